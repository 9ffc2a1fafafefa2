#include "editor/uEditSingleCalendar.h"

#include "planfile/uCalendarFormLook.h"
#include "foundation/KXWidgets.h"
#include "planfile/UTCalendarSelector.h"
#include "editor/UWorkingWithSimpleXml.h"
#include "dates/uDefinicje.h"
#include "foundation/uInfoForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

TfEditSingleCalendar *fEditSingleCalendar = nullptr;

namespace {

int wholeNumber(const QString &s)
{
    int n = 0;
    planfile::ParseWholeNumber(s, n);
    return n;
}

} // namespace

TfEditSingleCalendar::TfEditSingleCalendar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEditSingleCalendar"));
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
    Label2 = calendarform::Label(this, "Label2", QStringLiteral("Urlop należny:"));
    labelThisYear = calendarform::Label(this, "labelThisYear", QString());
    Label3 = calendarform::Label(this, "Label3", QStringLiteral("Urlop zaległy:"));
    labelLastYear = calendarform::Label(this, "labelLastYear", QString());
    Label5 = calendarform::Label(this, "Label5", QStringLiteral("Urlopu do wykorzystania łącznie:"));
    labelSummary = calendarform::Label(this, "labelSummary", QString());
    Label6 = calendarform::Label(this, "Label6", QStringLiteral("Pozostało:"));
    labelLeft = calendarform::Label(this, "labelLeft", QString());
    for (QLabel *l : {labelThisYear, labelLastYear, labelSummary, labelLeft}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    for (QWidget *w : {static_cast<QWidget *>(Label2), static_cast<QWidget *>(labelThisYear),
                       static_cast<QWidget *>(Label3), static_cast<QWidget *>(labelLastYear),
                       static_cast<QWidget *>(Label5), static_cast<QWidget *>(labelSummary),
                       static_cast<QWidget *>(Label6), static_cast<QWidget *>(labelLeft)})
        counts->addWidget(w);
    counts->addStretch();
    top->addLayout(counts);
    // Each caption names its value (screen readers announce them together).
    titleLabel->setBuddy(yearName);
    Label2->setBuddy(labelThisYear);
    Label3->setBuddy(labelLastYear);
    Label5->setBuddy(labelSummary);
    Label6->setBuddy(labelLeft);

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
    SBAnuluj = calendarform::Button(this, "SBAnuluj", QStringLiteral("&Anuluj zmiany"),
                          QStringLiteral("Anuluje wprowadzone zmiany"));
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

    connect(SBZapisz, &QToolButton::clicked, this, &TfEditSingleCalendar::SBZapiszClick);
    connect(SBAnuluj, &QToolButton::clicked, this, &TfEditSingleCalendar::SBAnulujClick);
    connect(SBNiezmienialne, &QToolButton::clicked, this, &TfEditSingleCalendar::SBNiezmienialneClick);

    // FormCreate
    SetPanelColor(calendarform::kPanelColor);
    YearCalendar = new TYearCalendarSelector(panelCalendar);
    YearCalendar->OnDayChange = [this](bool chosen) { DayToggled(chosen); };

    // All four month columns where the screen has room.
    calendarform::FitToMonths(this, top, ScrollBox1, panelCalendar);
}

TfEditSingleCalendar::~TfEditSingleCalendar()
{
    delete YearCalendar;
}

void TfEditSingleCalendar::SetPanelColor(const QColor &c)
{
    QPalette pal = panelCalendar->palette();
    pal.setColor(QPalette::Window, c);
    panelCalendar->setPalette(pal);
}

void TfEditSingleCalendar::showEvent(QShowEvent *e)
{
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

void TfEditSingleCalendar::FormShow()
{
    if (!Plan)
        return;
    const TPlanCommonData &plan = Plan->FPlanData;
    const TEmployeeCommonData &emp = Plan->FEmployeeData;

    yearName->setText(QString::number(plan.IdYear));
    YearCalendar->HideYear();

    MarkUnchangeableMode = false;
    SetPanelColor(calendarform::kPanelColor);
    SBNiezmienialne->setIcon(SBZapisz->icon());
    SBNiezmienialne->setText(calendarform::MarkOnText());

    TYearDays year;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            year[m][d] = TDayState{quint8(d), 1, 0, 0};

    labelEmployee->setText(emp.Name + u' ' + emp.Surname + QStringLiteral(" (") + emp.IdEmployee + u')');
    labelLastYear->setText(QString::number(emp.LastYearDays));
    labelThisYear->setText(QString::number(emp.ThisYearDays));
    // Kept within what a plan can hold, so the sums below cannot overflow.
    const auto bounded = [](int n) { return std::clamp(n, -kMaxDayCount, kMaxDayCount); };
    DaysLeft = bounded(emp.LastYearDays) + bounded(emp.ThisYearDays);
    labelSummary->setText(QString::number(DaysLeft));

    // Only the month and the day of a value count.
    for (const QString &v : plan.FreeDays) {
        const int n = wholeNumber(v);
        year[IntDateMonth(n)][IntDateDay(n)].Active = 0;
    }
    for (const QString &v : emp.SelectedDays) {
        const int n = wholeNumber(v);
        year[IntDateMonth(n)][IntDateDay(n)].Selected = 1;
        --DaysLeft;
    }
    for (const QString &v : emp.UnchangeableDays) {
        const int n = wholeNumber(v);
        year[IntDateMonth(n)][IntDateDay(n)].Fixed = 1;
    }
    ShowDaysLeft();

    YearCalendar->SetYearData(plan.IdYear, year);
    YearCalendar->ShowYear(false);
}

void TfEditSingleCalendar::ShowDaysLeft()
{
    labelLeft->setText(QString::number(DaysLeft));
    QPalette pal = labelLeft->palette();
    pal.setColor(QPalette::WindowText,
                 DaysLeft < 0 ? calendarform::kOverLimitColor : labelSummary->palette().color(QPalette::WindowText));
    labelLeft->setPalette(pal);
}

void TfEditSingleCalendar::DayToggled(bool chosen)
{
    DaysLeft += chosen ? -1 : 1;
    ShowDaysLeft();
}

void TfEditSingleCalendar::SBZapiszClick()
{
    if (!Plan)
        return;
    if (DaysLeft < 0 && Plan->FPlanData.CheckRange) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Wybrano więcej dni urlopu niż przysługujący limit. Popraw grafik."));
        return;
    }
    TYearDays year;
    YearCalendar->GetYearData(year);
    TEmployeeCommonData &emp = Plan->FEmployeeData;
    emp.SelectedDays.clear();
    emp.UnchangeableDays.clear();
    const int idYear = Plan->FPlanData.IdYear;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d) {
            const QString date = QString::number(EncodeIntDate(d, m, idYear));
            if (year[m][d].Selected)
                emp.SelectedDays.append(date);
            if (year[m][d].Fixed)
                emp.UnchangeableDays.append(date);
        }
    accept();
}

void TfEditSingleCalendar::SBAnulujClick()
{
    reject();
}

void TfEditSingleCalendar::SBNiezmienialneClick()
{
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
