#pragma once

#include <QChar>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QTableView;
class QWheelEvent;

// Per-program utilities: the user-data folder, the date-entry texts built
// from the system date separator, and small string and date-text routines.
class TKXUtilities
{
public:
    TKXUtilities();

    // Text of an empty date entry field: "  -  -    " with the date separator.
    QString BlankDate;
    // Qt date format of day, month and four-digit year: "dd-MM-yyyy".
    QString DateFormat;

    void SetAppSubfolder(const QString &subfolder);
    // $XDG_DATA_HOME (default ~/.local/share) followed by the sub-folder,
    // fixed by the first call. The folder is not checked or created.
    QString GetAppDataPath();

    // "a,,b" -> a, "", b; ",a" -> "", a; "a," -> a; "" -> nothing.
    static QStringList Split(QChar sep, const QString &s);
    static QString Spaces(int count);
    // Length without leading and trailing characters of codes 0-32.
    static int TrimmedLength(const QString &s);
    // "dd?mm?yyyy": ten characters, digits in place, year >= 1000, month
    // 1-12, day 1-31 (not held against the month); separators not looked at.
    static bool IsValidDate(const QString &s);
    // The date in S at midnight, or the current date and time when S holds
    // no valid or no existing date.
    static QDateTime StrToDateDef(const QString &s);

    // The system's date separator (taken from the system locale's short date
    // format), unless one has been set with SetDateSeparator.
    static QChar DateSeparator();
    // Pins the separator (tests); a null QChar goes back to the system's.
    static void SetDateSeparator(QChar sep);
    // Replaces the clock used by StrToDateDef (tests); nullptr restores it.
    static void SetNowFunction(std::function<QDateTime()> now);

    // Makes the mouse wheel move the grid's current row instead of scrolling.
    static void GridMouseWheel(QTableView *grid);
    // One wheel event over the grid: true when it was consumed.
    static bool HandleGridWheel(QTableView *grid, QWheelEvent *event);

private:
    QString FAppDataPath;
    QString FAppSubfolder;
};

// Routes a grid's wheel events (on the grid and on its viewport) through
// TKXUtilities::HandleGridWheel; every other event passes on unchanged.
class TKXGridWheelFilter : public QObject
{
    Q_OBJECT
public:
    explicit TKXGridWheelFilter(QTableView *grid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_grid;
};

extern TKXUtilities *Utilities;
