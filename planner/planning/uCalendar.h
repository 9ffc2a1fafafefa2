#pragma once

#include "dates/uDefinicje.h"

#include <QDialog>
#include <QList>

#include <functional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QScrollArea;
class QShowEvent;
class QToolButton;
class TYearCalendarSelector;
struct TYearDays;

// Statutory days off of a year: nine fixed dates (ten from 2025 on, with
// 24 December), Easter Sunday and Monday, Easter + 49 and Easter + 60 days;
// in date order.
QList<TIntDate> StatutoryHolidays(int year);

// Marks (Selected 1) the dates of a days-off text file that belong to the year:
// every line of exactly ten characters DD?MM?YYYY (a CR before the line end is
// not part of the line) naming a real date of that year. False, with the year
// untouched and why (when given) saying why, when the file cannot be read:
// only a regular file of at most the days-off limit is read.
bool ReadFreeDaysFile(const QString &fileName, int planYear, TYearDays &year, QString *why = nullptr);

// The days-off calendar of one plan year: ticked days are days off.
class TfCalendar : public QDialog
{
    Q_OBJECT
public:
    explicit TfCalendar(QWidget *parent = nullptr);
    ~TfCalendar() override;

    // Shows the days off of the year and runs the window.
    int ShowFor(int year);
    int Year() const { return PlanYear; }
    bool Saved = false;
    TYearCalendarSelector *YearCalendar = nullptr;

    // The open dialog of "Wczytaj kalendarz z pliku" (tests replace it);
    // an empty result means nothing was chosen.
    static std::function<QString(QWidget *)> ChooseFile;

    QLabel *yearName = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *panelCalendar = nullptr;
    QComboBox *cbWeekDay = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    QToolButton *SpeedButton7 = nullptr;

    void FormShow();
    void SpeedButton1Click();   // save
    void SpeedButton2Click();   // weekday
    void SpeedButton3Click();   // clear all
    void SpeedButton4Click();   // statutory holidays
    void SpeedButton5Click();   // read a file
    void SpeedButton6Click();   // cancel
    void SpeedButton7Click();   // file format help

    // The year as shown now.
    TYearDays YearData() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    int PlanYear = 0;
    void SetYear(const TYearDays &year);

    bool m_loaded = false;
};

extern TfCalendar *fCalendar;
