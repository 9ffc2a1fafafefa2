/*
 * Edits the days off of one plan year on a twelve-month calendar, and supplies the holiday
 * calculation and the text-file reader its buttons use. ShowFor sets the year, and the show event
 * makes FormShow load the stored days into YearCalendar, which then holds the working state. The
 * bulk commands for clearing, holidays and file import copy that state out with YearData, change
 * the copy and put it back with SetYear. Nothing reaches the database until SpeedButton1Click,
 * which works only if the year was loaded successfully.
 */
#include "planner/planning/uCalendar.h"

#include "foundation/KXCodec.h"
#include "foundation/KXSafeFile.h"
#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "foundation/uQuestionForm.h"
#include "planfile/UTCalendarSelector.h"
#include "planfile/uCalendarFormLook.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "foundation/uFormTools.h"
#include "planner/ui/uErrorBox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

TfCalendar *fCalendar = nullptr;

std::function<QString(QWidget *)> TfCalendar::ChooseFile = [](QWidget *parent) {
    QFileDialog d(parent, QStringLiteral("Wybierz plik kalendarza"));
    d.setObjectName(QStringLiteral("wczytajKalendarz"));
    kxw::PrepareFileDialog(&d, QStringLiteral("kalendarz"));
    d.setNameFilter(QStringLiteral("Wszystkie pliki (*)"));
    d.setFileMode(QFileDialog::ExistingFile);
    // Cancelling and accepting without a file both give an empty string, which SpeedButton5Click
    // takes as nothing chosen.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
};

QList<TIntDate> StatutoryHolidays(int year)
{
    QList<TIntDate> days;
    // Pairs are day first, then month, matching the argument order of EncodeIntDate: {6, 1} is 6
    // January.
    const int fixed[][2] = {{1, 1}, {6, 1}, {1, 5}, {3, 5}, {15, 8}, {1, 11}, {11, 11}, {25, 12}, {26, 12}};
    for (const auto &f : fixed)
        days << EncodeIntDate(f[0], f[1], year);
    // Christmas Eve is a statutory day off since 2025.
    if (year >= 2025)
        days << EncodeIntDate(24, 12, year);
    const TIntDate easter = EasterSunday(year);
    // The offsets are added through QDate because they cross month ends. For Easter on 20 April
    // 2025 they give 20 April, 21 April, 8 June and 19 June.
    const QDate e(IntDateYear(easter), IntDateMonth(easter), IntDateDay(easter));
    for (int add : {0, 1, 49, 60}) {
        const QDate d = e.addDays(add);
        days << EncodeIntDate(d.day(), d.month(), d.year());
    }
    // The movable days were appended after the December ones, so the list has to be sorted to be
    // in date order.
    std::sort(days.begin(), days.end());
    return days;
}

bool ReadFreeDaysFile(const QString &fileName, int planYear, TYearDays &year, QString *why)
{
    QByteArray bytes;
    const kxfile::TReadResult read = kxfile::ReadFile(fileName, kxfile::DaysOffLimit, kxfile::TLinks::Follow, bytes);
    if (!read.Ok()) {
        if (why)
            *why = read.Reason;
        return false;
    }
    // Work starts from a copy of the caller's marks, so the file adds days off and clears none.
    TYearDays marked = year;
    const QStringList lines = cp1250::decode(bytes).split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Splitting at the line feed leaves the carriage return of a Windows line end on the text,
        // and the eleventh character would make the date check refuse the line.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!IsDateText(line))
            continue;
        // Fields are cut by position: "25-12-2012" gives 25 from offset 0, 12 from offset 3 and
        // 2012 from offset 6.
        const int d = line.left(2).toInt();
        const int m = line.mid(3, 2).toInt();
        const int y = line.mid(6, 4).toInt();
        // The validity test also protects the array access below, as it lets through just months 1
        // to 12 and days that exist in them. A line such as 31-02 of the plan year is skipped
        // without failing the whole file.
        if (y != planYear || !QDate::isValid(y, m, d))
            continue;
        marked[m][d].Selected = 1;
    }
    year = marked;
    return true;
}

namespace {

QToolButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = kxw::SpeedButton(parent, name, caption, hint);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

} // namespace

TfCalendar::TfCalendar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fCalendar"));
    setWindowTitle(QStringLiteral("Kalendarz dni wolnych od pracy"));
    resize(1000, 720);

    auto *top = new QVBoxLayout(this);
    auto *titleLine = new QHBoxLayout;
    auto *title = kxw::Heading(this, "Label1", QStringLiteral("Edycja kalendarza dni  wolnych od pracy"));
    auto *yearTitle = new QLabel(QStringLiteral("Kalendarz na rok"), this);
    yearTitle->setObjectName(QStringLiteral("Label2"));
    yearName = new QLabel(this);
    yearName->setObjectName(QStringLiteral("yearName"));
    yearName->setFont(title->font());
    titleLine->addWidget(title);
    titleLine->addStretch();
    titleLine->addWidget(yearTitle);
    titleLine->addWidget(yearName);
    top->addLayout(titleLine);

    auto *tools = new QHBoxLayout;
    SpeedButton2 = button(this, "SpeedButton2", QStringLiteral("Zaznacz dni tygodnia"),
                          QStringLiteral("Zaznacza wybrany dzień tygodnia w całym kalendarzu"));
    cbWeekDay = new QComboBox(this);
    cbWeekDay->setObjectName(QStringLiteral("cbWeekDay"));
    cbWeekDay->addItems({QStringLiteral("Poniedziałek"), QStringLiteral("Wtorek"), QStringLiteral("Środa"),
                         QStringLiteral("Czwartek"), QStringLiteral("Piątek"), QStringLiteral("Sobota"),
                         QStringLiteral("Niedziela")});
    cbWeekDay->setToolTip(QStringLiteral("Wybierz dzień tygodnia do zaznaczenia"));
    SpeedButton4 = button(this, "SpeedButton4", QStringLiteral("Zaznacz dni ustawowo wolne"),
                          QStringLiteral("Zaznacza wszystkie dni świąteczne ustawowo wolne od pracy"));
    SpeedButton5 = button(this, "SpeedButton5", QStringLiteral(" Wczytaj kalendarz z pliku"),
                          QStringLiteral("Wczytuje kalendarz dni wolnych z pliku zewnętrznego (Format pliku: "
                                         "daty w formacie DD-MM-RRRR, każda w nowej linii)"));
    SpeedButton7 = button(this, "SpeedButton7", QString(), QString());
    SetPicture(SpeedButton7, QStyle::SP_MessageBoxQuestion, QStringLiteral("?"));
    SpeedButton3 = button(this, "SpeedButton3", QStringLiteral("Odznacz wszystkie"),
                          QStringLiteral("Odznacza wszystkie dni w całym kalendarzu"));
    tools->addWidget(SpeedButton2);
    tools->addWidget(cbWeekDay);
    tools->addWidget(SpeedButton4);
    tools->addWidget(SpeedButton5);
    tools->addWidget(SpeedButton7);
    tools->addWidget(SpeedButton3);
    tools->addStretch();
    top->addLayout(tools);

    // Sets panelCalendar through the pointer, so this must come before the palette change and
    // before YearCalendar is built on the panel.
    ScrollBox1 = calendarform::MakeMonthsBox(this, &panelCalendar);
    QPalette pal = panelCalendar->palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xD0, 0xF0));
    panelCalendar->setPalette(pal);
    top->addWidget(ScrollBox1, 1);

    auto *bottom = new QHBoxLayout;
    SpeedButton1 = button(this, "SpeedButton1", QStringLiteral("&Zapisz zmiany"),
                          QStringLiteral("Zapisuje zmiany wprowadzone w kalendarzu"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SpeedButton6 = button(this, "SpeedButton6", QStringLiteral("&Anuluj zmiany"),
                          QStringLiteral("Anuluje wprowadzone zmiany"));
    SpeedButton6->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(SpeedButton6);
    top->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, &TfCalendar::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfCalendar::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfCalendar::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfCalendar::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TfCalendar::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TfCalendar::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TfCalendar::SpeedButton7Click);

    YearCalendar = new TYearCalendarSelector(panelCalendar);

    calendarform::FitToMonths(this, top, ScrollBox1, panelCalendar);
}

TfCalendar::~TfCalendar()
{
    // The selector is no child widget in Qt's ownership here, so it is deleted by hand. This body
    // runs before the base class destroys the child widgets, so the panel still exists at this
    // point.
    delete YearCalendar;
}

void TfCalendar::showEvent(QShowEvent *e)
{
    // The load happens for a real opening only. Repeating it when a minimised window comes back
    // would throw away ticks that are not saved yet.
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

int TfCalendar::ShowFor(int year)
{
    // Must be set before exec, because the show event it triggers loads the days of PlanYear.
    PlanYear = year;
    return exec();
}

void TfCalendar::FormShow()
{
    cbWeekDay->setCurrentIndex(0);
    Saved = false;
    // Here a click ticks a day off, never marks it unchangeable.
    YearCalendar->SetMarkUnchangeableMode(false);
    yearName->setText(QString::number(PlanYear));
    YearCalendar->HideYear();
    TYearDays year;
    // Each month gets 31 slots, so dates that do not exist, such as 30 February, have one too.
    // Code that turns slots back into dates must filter them, as SpeedButton1Click does.
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            year[m][d] = TDayState{quint8(d), 1, 0, 0};
    // A year that could not be read cannot be saved: saving replaces every
    // stored day off of the year with what is shown.
    QList<int> freeDays;
    m_loaded = myDataBase->ReadFreeDays(PlanYear, freeDays).IsDone();
    // Slots are addressed by month and day alone, so a date of another year has to be dropped
    // here: 1 January 2026 would otherwise tick 1 January in the calendar of 2025.
    for (int day : freeDays)
        if (IntDateYear(day) == PlanYear)
            year[IntDateMonth(day)][IntDateDay(day)].Selected = 1;
    SpeedButton1->setEnabled(m_loaded);
    YearCalendar->SetYearData(PlanYear, year);
    YearCalendar->ShowYear(false);
}

TYearDays TfCalendar::YearData() const
{
    // Read from the selector and not from the database, so ticks made since the last save are
    // included.
    TYearDays year;
    YearCalendar->GetYearData(year);
    return year;
}

void TfCalendar::SetYear(const TYearDays &year)
{
    // Replaces the whole state held by the selector, so callers start from YearData to keep what
    // is already ticked. The stored days are not touched.
    YearCalendar->SetYearData(PlanYear, year);
    YearCalendar->RedrawYear();
}

void TfCalendar::SpeedButton2Click()
{
    if (!questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Czy zaznaczyć wszyskie wybrane dni tygodnia (")
                                                          + cbWeekDay->currentText() + QStringLiteral(") ?")))
        return;
    // The list starts with Monday at index 0, while the weekday argument counts from 1: Monday is
    // passed as 1 and Sunday as 7.
    YearCalendar->MarkWeekDay(cbWeekDay->currentIndex() + 1, true);
    YearCalendar->RedrawYear();
}

void TfCalendar::SpeedButton3Click()
{
    if (!questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Czy odznaczyć wszystkie dni?")))
        return;
    TYearDays year = YearData();
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            // Both marks are cleared in all 31 slots of each month. The result is only on screen
            // until it is saved, so cancelling brings the stored days back at the next opening.
            year[m][d].Selected = 0;
            year[m][d].Fixed = 0;
        }
    SetYear(year);
}

void TfCalendar::SpeedButton4Click()
{
    if (!questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Czy zaznaczyć wszyskie stałe święta?")))
        return;
    TYearDays year = YearData();
    // Holidays are added to the present ticks; days marked by hand or by weekday stay marked.
    for (TIntDate day : StatutoryHolidays(PlanYear))
        year[IntDateMonth(day)][IntDateDay(day)].Selected = 1;
    SetYear(year);
}

void TfCalendar::SpeedButton5Click()
{
    // Calling an empty std::function throws, so an unset ChooseFile is treated as if no file had
    // been chosen.
    const QString fileName = ChooseFile ? ChooseFile(this) : QString();
    if (fileName.isEmpty())
        return;
    TYearDays year = YearData();
    QString why;
    // On failure the method leaves before SetYear, so the calendar keeps showing what it did
    // before.
    if (!ReadFreeDaysFile(fileName, PlanYear, year, &why)) {
        ShowError(QStringLiteral("Wystąpił błąd podczas odczytu pliku. Powód: ") + why + u'.', true, 101854);
        return;
    }
    SetYear(year);
}

void TfCalendar::SpeedButton7Click()
{
    infoForm->ShowInfo(QStringLiteral("Informacja"),
                       QStringLiteral("Plik dni wolnych, to plik tekstowy zawierający w kolejnych wierszach ")
                           + QStringLiteral(" poszczególne daty w formacie DD-MM-RRRR. Przykład:")
                           + QStringLiteral("\n01-01-2012\n03-01-2012\n25-12-2012"));
}

void TfCalendar::SpeedButton1Click()
{
    // The handler checks for itself: a disabled button is not the only guard.
    if (!m_loaded)
        return;
    // Slots are walked month by month, which yields the days in date order, and those without a
    // real date are left out. An empty list is passed on as well: it stands for a year with no
    // days off.
    const TYearDays year = YearData();
    QList<int> days;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            if (year[m][d].Selected && QDate::isValid(PlanYear, m, d))
                days << EncodeIntDate(d, m, PlanYear);
    // The window closes whether or not the write succeeded, so a caller learns from Saved, not
    // from the result of ShowFor, whether the days were stored.
    Saved = myDataBase->SaveFreeDays(PlanYear, days).IsDone();
    accept();
}

void TfCalendar::SpeedButton6Click()
{
    // No undo is needed: the changes live in the selector, and FormShow overwrites it at the next
    // opening.
    reject();
}
