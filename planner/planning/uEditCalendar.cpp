#include "planner/planning/uEditCalendar.h"

#include <algorithm>

#include "planfile/uCalendarFormLook.h"
#include "foundation/KXDialogLook.h"
#include "dates/uDefinicje.h"
#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "planfile/UTCalendarSelector.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/planning/uEditHolidayDays.h"
#include "planner/data/uFormTools.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

TfEditCalendar *fEditCalendar = nullptr;

namespace {

// A day of the plan year, when the value is one.
bool dayOf(int value, int year, int &month, int &day)
{
    month = IntDateMonth(value);
    day = IntDateDay(value);
    return IntDateYear(value) == year && QDate::isValid(year, month, day);
}

} // namespace

TfEditCalendar::TfEditCalendar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEditCalendar"));
    const QString title = QStringLiteral("Edycja planu urlopowego");
    setWindowTitle(title);
    resize(982, 712);

    auto *top = new QVBoxLayout(this);
    auto *titleLine = new QHBoxLayout;
    auto *titleLabel = kxw::Heading(this, "Label1", title);
    yearName = calendarform::Label(this, "yearName", QString());
    yearName->setFont(titleLabel->font());
    titleLine->addWidget(titleLabel);
    titleLine->addStretch();
    titleLine->addWidget(yearName);
    top->addLayout(titleLine);

    labelEmployee = calendarform::Label(this, "labelEmployee", QString());
    top->addWidget(labelEmployee);

    auto *counts = new QHBoxLayout;
    labelThisYear = calendarform::Label(this, "labelThisYear", QString());
    labelLastYear = calendarform::Label(this, "labelLastYear", QString());
    labelSummary = calendarform::Label(this, "labelSummary", QString());
    labelLeft = calendarform::Label(this, "labelLeft", QString());
    for (QLabel *l : {labelThisYear, labelLastYear, labelSummary, labelLeft}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    counts->addWidget(calendarform::Label(this, "Label2", QStringLiteral("Urlop należny:")));
    counts->addWidget(labelThisYear);
    counts->addWidget(calendarform::Label(this, "Label3", QStringLiteral("Urlop zaległy:")));
    counts->addWidget(labelLastYear);
    counts->addWidget(calendarform::Label(this, "Label5", QStringLiteral("Urlopu do wykorzystania łącznie:")));
    counts->addWidget(labelSummary);
    counts->addWidget(calendarform::Label(this, "Label6", QStringLiteral("Pozostało:")));
    counts->addWidget(labelLeft);
    SpeedButton7 = kxw::SpeedButton(this, "SpeedButton7", QString(), QString());
    SetPicture(SpeedButton7, QStyle::SP_FileDialogDetailedView, QStringLiteral("Wymiar"));
    counts->addWidget(SpeedButton7);
    counts->addStretch();
    top->addLayout(counts);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    panelCalendar = new QWidget;
    panelCalendar->setObjectName(QStringLiteral("panelCalendar"));
    panelCalendar->setFixedSize(1185, 529);
    panelCalendar->setAutoFillBackground(true);
    ScrollBox1->setWidget(panelCalendar);
    top->addWidget(ScrollBox1, 1);

    auto *bottom = new QHBoxLayout;
    SBZapisz = calendarform::Button(this, "SBZapisz", QStringLiteral("&Zapisz zmiany"),
                          QStringLiteral("Zapisuje zmiany wprowadzone w kalendarzu"));
    SBZapisz->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SBAnuluj = calendarform::Button(this, "SBAnuluj", QStringLiteral("&Anuluj zmiany"), QStringLiteral("Anuluje wprowadzone zmiany"));
    SBAnuluj->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    SBNiezmienialne = calendarform::Button(this, "SBNiezmienialne", calendarform::MarkOnText(),
                                 QStringLiteral("&Włącz tryb oznaczania dni urlopu, które nie powinny być zmieniane"));
    SBNiezmienialne->setIcon(SBZapisz->icon());
    const TCalendarColors colors;
    StaticText1 = calendarform::Legend(this, "StaticText1", QStringLiteral("Dni niezmienialne"), colors.FixedChosenColor);
    StaticText2 = calendarform::Legend(this, "StaticText2", QStringLiteral("Dni urlopu"), colors.ChosenColor);
    bottom->addWidget(SBNiezmienialne);
    bottom->addWidget(StaticText1);
    bottom->addWidget(StaticText2);
    bottom->addStretch();
    bottom->addWidget(SBZapisz);
    bottom->addWidget(SBAnuluj);
    top->addLayout(bottom);

    connect(SBZapisz, &QToolButton::clicked, this, &TfEditCalendar::SBZapiszClick);
    connect(SBAnuluj, &QToolButton::clicked, this, &TfEditCalendar::SBAnulujClick);
    connect(SBNiezmienialne, &QToolButton::clicked, this, &TfEditCalendar::SBNiezmienialneClick);
    connect(SpeedButton7, &QToolButton::clicked, this, &TfEditCalendar::SpeedButton7Click);

    SetPanelColor(calendarform::kPanelColor);
    YearCalendar = new TYearCalendarSelector(panelCalendar);
    YearCalendar->OnDayChange = [this](bool chosen) { DayToggled(chosen); };

    calendarform::FitToMonths(this, top, ScrollBox1, panelCalendar);
}

TfEditCalendar::~TfEditCalendar()
{
    delete YearCalendar;
}

void TfEditCalendar::SetPanelColor(const QColor &c)
{
    QPalette pal = panelCalendar->palette();
    pal.setColor(QPalette::Window, c);
    panelCalendar->setPalette(pal);
}

void TfEditCalendar::showEvent(QShowEvent *e)
{
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

void TfEditCalendar::FormShow()
{
    yearName->setText(QString::number(PlanYear));
    YearCalendar->HideYear();

    MarkUnchangeableMode = false;
    SetPanelColor(calendarform::kPanelColor);
    SBNiezmienialne->setIcon(SBZapisz->icon());
    SBNiezmienialne->setText(calendarform::MarkOnText());

    TYearDays year;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            year[m][d] = TDayState{quint8(d), 1, 0, 0};

    // Whatever could not be read leaves the form unable to save: saving would
    // replace the stored days with the part that was shown.
    const std::optional<TmyDataBase::TPlanEmployee> emp = myDataBase->ReadPlanEmployee(PlanYear, EmployeeId);
    bool loaded = emp.has_value();
    int lastYear = 0, thisYear = 0;
    if (loaded) {
        labelEmployee->setText(emp->Employee);
        lastYear = emp->LastYearDays;
        thisYear = emp->ThisYearDays;
    } else {
        labelEmployee->setText(QString());
        loaded = false;
    }
    labelLastYear->setText(QString::number(lastYear));
    labelThisYear->setText(QString::number(thisYear));
    DaysLeft = lastYear + thisYear;
    labelSummary->setText(QString::number(DaysLeft));

    int m = 0, d = 0;
    bool read = false;
    for (int day : myDataBase->ReadFreeDays(PlanYear, &read))
        if (dayOf(day, PlanYear, m, d)) {
            year[m][d].Active = 0;
            year[m][d].Fixed = 0;
        }
    loaded = loaded && read;
    for (int day : myDataBase->ReadChosenDays(PlanYear, EmployeeId, &read))
        if (dayOf(day, PlanYear, m, d)) {
            year[m][d].Selected = 1;
            --DaysLeft;
        }
    loaded = loaded && read;
    for (int day : myDataBase->ReadFixedDays(PlanYear, EmployeeId, &read))
        if (dayOf(day, PlanYear, m, d))
            year[m][d].Fixed = 1;
    loaded = loaded && read;
    m_loaded = loaded;
    ShowDaysLeft();

    YearCalendar->SetYearData(PlanYear, year);
    YearCalendar->ShowYear(false);

    const bool editable = !EmployeeMode;
    panelCalendar->setEnabled(editable);
    SBZapisz->setEnabled(editable && m_loaded);
    SBNiezmienialne->setEnabled(editable);
}

void TfEditCalendar::ShowDaysLeft()
{
    labelLeft->setText(QString::number(DaysLeft));
    QPalette pal = labelLeft->palette();
    pal.setColor(QPalette::WindowText,
                 DaysLeft < 0 ? calendarform::kOverLimitColor : labelSummary->palette().color(QPalette::WindowText));
    labelLeft->setPalette(pal);
}

void TfEditCalendar::DayToggled(bool chosen)
{
    DaysLeft += chosen ? -1 : 1;
    ShowDaysLeft();
}

void TfEditCalendar::SBZapiszClick()
{
    // The handler checks for itself: a disabled button is not the only guard.
    if (EmployeeMode || !m_loaded)
        return;
    if (DaysLeft < 0 && configPP.sprawdzZakresUrlopu) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Wybrano więcej dni urlopu niż przysługujący limit. Popraw grafik."));
        return;
    }
    TYearDays year;
    YearCalendar->GetYearData(year);
    QList<int> chosen, fixed;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            if (!QDate::isValid(PlanYear, m, d))
                continue;
            if (year[m][d].Selected)
                chosen << EncodeIntDate(d, m, PlanYear);
            if (year[m][d].Fixed)
                fixed << EncodeIntDate(d, m, PlanYear);
        }
    myDataBase->SaveEmployeeDays(PlanYear, EmployeeId, chosen, fixed);
    accept();
}

void TfEditCalendar::SBAnulujClick()
{
    reject();
}

void TfEditCalendar::SBNiezmienialneClick()
{
    if (EmployeeMode)
        return;
    if (MarkUnchangeableMode) {
        MarkUnchangeableMode = false;
        SBNiezmienialne->setIcon(SBZapisz->icon());
        SBNiezmienialne->setText(calendarform::MarkOnText());
        SetPanelColor(calendarform::kPanelColor);
    } else {
        MarkUnchangeableMode = true;
        SBNiezmienialne->setIcon(SBAnuluj->icon());
        SBNiezmienialne->setText(calendarform::MarkOffText());
        SetPanelColor(calendarform::kMarkingPanelColor);
    }
}

void TfEditCalendar::SpeedButton7Click()
{
    bool read = false;
    const QList<TmyDataBase::TPlanEntitlementRow> rows = myDataBase->ReadPlanEntitlements(PlanYear, 0, &read);
    const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                  [this](const TmyDataBase::TPlanEntitlementRow &r) { return r.IdEmployee == EmployeeId; });
    if (!read || row == rows.cend())
        return;
    fEditHolidayDays->setData(*row);
    SetFormEditable(fEditHolidayDays, false);
    kxlook::Centre(fEditHolidayDays);
    fEditHolidayDays->exec();
    SetFormEditable(fEditHolidayDays, true);
}
