#pragma once

#include <QDialog>

class QLabel;
class QScrollArea;
class QToolButton;
class TWorkingWithSingleXML;
class TYearCalendarSelector;

// The plan editor's leave calendar: one employee's plan year from the plan
// object; saving hands the chosen and unchangeable days back to the object.
class TfEditSingleCalendar : public QDialog
{
    Q_OBJECT
public:
    explicit TfEditSingleCalendar(QWidget *parent = nullptr);
    ~TfEditSingleCalendar() override;

    TWorkingWithSingleXML *Plan = nullptr;
    int DaysLeft = 0;
    TYearCalendarSelector *YearCalendar = nullptr;

    QLabel *yearName = nullptr;
    QLabel *labelEmployee = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *labelThisYear = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *labelLastYear = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *labelSummary = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *labelLeft = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *panelCalendar = nullptr;
    QToolButton *SBNiezmienialne = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    QToolButton *SBZapisz = nullptr;
    QToolButton *SBAnuluj = nullptr;

    void FormShow();
    void SBZapiszClick();
    void SBAnulujClick();
    void SBNiezmienialneClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void DayToggled(bool chosen);
    void ShowDaysLeft();
    void SetPanelColor(const QColor &c);
};

extern TfEditSingleCalendar *fEditSingleCalendar;
