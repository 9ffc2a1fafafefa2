/*
 * Lets the user edit a leave plan on a year calendar while a count of remaining days follows each
 * click. ShowPlanYear prepares blank days, passes them through LoadYear and shows them; the
 * calendar reports each chosen or dropped day to DayToggled, which adjusts DaysLeft. SaveYear
 * checks the limit, reads the days back and hands them to StoreYear before closing. Marking mode
 * is kept in YearCalendar, and SetMarking keeps the button and panel colour in step with it.
 */
#include "planfile/uLeaveCalendarForm.h"

#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "planfile/UTCalendarSelector.h"
#include "planfile/uCalendarFormLook.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

namespace {

const QColor kPanelColor(0xC0, 0xD0, 0xF0);
const QColor kMarkingPanelColor(0xC2, 0xFF, 0xAE);
const QColor kOverLimitColor(0xFF, 0x00, 0x00);

// Captions of the button that switches the marking of unchangeable days.
QString markOnText()
{
    return QStringLiteral("&Włącz tryb oznaczania niezmienialnych dni urlopu");
}

QString markOffText()
{
    return QStringLiteral("&Wyłącz tryb oznaczania niezmienialnych dni urlopu");
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A flat button with its picture beside the text.
QToolButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *b = kxw::SpeedButton(parent, name, text, hint);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

// A legend cell: the text on its colour.
QLabel *legend(QWidget *parent, const char *name, const QString &text, const QColor &c)
{
    auto *l = label(parent, name, text);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, c);
    l->setPalette(pal);
    l->setAutoFillBackground(true);
    l->setMargin(3);
    return l;
}

} // namespace

TLeaveCalendarForm::TLeaveCalendarForm(const QString &name, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    const QString title = QStringLiteral("Edycja planu urlopowego");
    setWindowTitle(title);
    resize(982, 712);

    m_top = new QVBoxLayout(this);

    auto *titleLine = new QHBoxLayout;
    Label1 = kxw::Heading(this, "Label1", title);
    yearName = label(this, "yearName", QString());
    // Copies the heading's font, so the year at the right end of the line matches the title.
    yearName->setFont(Label1->font());
    titleLine->addWidget(Label1);
    titleLine->addStretch();
    titleLine->addWidget(yearName);
    m_top->addLayout(titleLine);

    labelEmployee = label(this, "labelEmployee", QString());
    m_top->addWidget(labelEmployee);

    CountsLine = new QHBoxLayout;
    Label2 = label(this, "Label2", QStringLiteral("Urlop należny:"));
    labelThisYear = label(this, "labelThisYear", QString());
    Label3 = label(this, "Label3", QStringLiteral("Urlop zaległy:"));
    labelLastYear = label(this, "labelLastYear", QString());
    Label5 = label(this, "Label5", QStringLiteral("Urlopu do wykorzystania łącznie:"));
    labelSummary = label(this, "labelSummary", QString());
    Label6 = label(this, "Label6", QStringLiteral("Pozostało:"));
    labelLeft = label(this, "labelLeft", QString());
    for (QLabel *l : {labelThisYear, labelLastYear, labelSummary, labelLeft}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    for (QLabel *l : {Label2, labelThisYear, Label3, labelLastYear, Label5, labelSummary, Label6, labelLeft})
        CountsLine->addWidget(l);
    CountsLine->addStretch();
    m_top->addLayout(CountsLine);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    panelCalendar = new QWidget;
    panelCalendar->setObjectName(QStringLiteral("panelCalendar"));
    // Holds the whole year: the fourth month column ends at x = 1179 and the third row at y = 519.
    // The scroll area does not resize its widget by default, so a smaller window gets scroll bars.
    panelCalendar->setFixedSize(1185, 529);
    panelCalendar->setAutoFillBackground(true);
    // The scroll area takes ownership of the panel, which was created without a parent.
    ScrollBox1->setWidget(panelCalendar);
    m_top->addWidget(ScrollBox1, 1);

    auto *bottom = new QHBoxLayout;
    SBZapisz = button(this, "SBZapisz", QStringLiteral("&Zapisz zmiany"),
                      QStringLiteral("Zapisuje zmiany wprowadzone w kalendarzu"));
    SBZapisz->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    SBAnuluj = button(this, "SBAnuluj", QStringLiteral("&Anuluj zmiany"), QStringLiteral("Anuluje wprowadzone zmiany"));
    SBAnuluj->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    SBNiezmienialne = button(this, "SBNiezmienialne", markOnText(),
                             QStringLiteral("&Włącz tryb oznaczania dni urlopu, które nie powinny być zmieniane"));
    SBNiezmienialne->setIcon(SBZapisz->icon());
    // The legend uses the default colours, the same ones YearCalendar starts with; changing the
    // calendar's colours means changing the legend too.
    const TCalendarColors colors;
    StaticText1 = legend(this, "StaticText1", QStringLiteral("Dni niezmienialne"), colors.FixedChosenColor);
    StaticText2 = legend(this, "StaticText2", QStringLiteral("Dni urlopu"), colors.ChosenColor);
    bottom->addWidget(SBNiezmienialne);
    bottom->addWidget(StaticText1);
    bottom->addWidget(StaticText2);
    bottom->addStretch();
    bottom->addWidget(SBZapisz);
    bottom->addWidget(SBAnuluj);
    m_top->addLayout(bottom);

    connect(SBZapisz, &QToolButton::clicked, this, &TLeaveCalendarForm::SBZapiszClick);
    connect(SBAnuluj, &QToolButton::clicked, this, &TLeaveCalendarForm::SBAnulujClick);
    connect(SBNiezmienialne, &QToolButton::clicked, this, &TLeaveCalendarForm::SBNiezmienialneClick);

    SetPanelColor(kPanelColor);
    YearCalendar = new TYearCalendarSelector(panelCalendar);
    // Must be set before ShowYear, which copies the handler to the twelve months.
    YearCalendar->OnDayChange = [this](bool chosen) { DayToggled(chosen); };
}

TLeaveCalendarForm::~TLeaveCalendarForm()
{
    // Runs before the base class deletes the child widgets, so the calendar can still remove its
    // months and titles from panelCalendar.
    delete YearCalendar;
}

void TLeaveCalendarForm::FitToMonths()
{
    // All four month columns where the screen has room.
    calendarform::FitToMonths(this, m_top, ScrollBox1, panelCalendar);
}

void TLeaveCalendarForm::SetPanelColor(const QColor &c)
{
    QPalette pal = panelCalendar->palette();
    pal.setColor(QPalette::Window, c);
    panelCalendar->setPalette(pal);
}

void TLeaveCalendarForm::showEvent(QShowEvent *e)
{
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored; FormShow must run only when the program opens the form.
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

void TLeaveCalendarForm::ShowPlanYear(int planYear)
{
    yearName->setText(QString::number(planYear));
    // Removes the controls of the year shown before, ahead of the new data.
    YearCalendar->HideYear();
    // Each plan year opens in choosing mode, even if marking was left on.
    SetMarking(false);

    TYearDays year;
    // Every day starts active, not chosen and not fixed. All 31 entries are filled for short
    // months too; the layout stops at the month's real end, so 30 February never appears.
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 31; ++d)
            year[m][d] = TDayState{quint8(d), 1, 0, 0};
    LoadYear(year);
    ShowDaysLeft();

    YearCalendar->SetYearData(planYear, year);
    YearCalendar->ShowYear(false);
}

// The normal colour is taken from labelSummary because labelLeft may still be red from an earlier
// call.
void TLeaveCalendarForm::ShowDaysLeft()
{
    labelLeft->setText(QString::number(DaysLeft));
    QPalette pal = labelLeft->palette();
    pal.setColor(QPalette::WindowText,
                 DaysLeft < 0 ? kOverLimitColor : labelSummary->palette().color(QPalette::WindowText));
    labelLeft->setPalette(pal);
}

// Choosing a day uses one up and dropping it gives it back: from 1 left, choosing two days gives
// -1, shown in red. Clicks in marking mode do not come here, so marking a day leaves the count
// alone.
void TLeaveCalendarForm::DayToggled(bool chosen)
{
    DaysLeft += chosen ? -1 : 1;
    ShowDaysLeft();
}

// With checkLimit set, a negative DaysLeft shows a message and keeps the form open with the edits
// in place; exactly 0 left is accepted. Without it the plan is stored whatever the count.
void TLeaveCalendarForm::SaveYear(bool checkLimit)
{
    if (DaysLeft < 0 && checkLimit) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Wybrano więcej dni urlopu niż przysługujący limit. Popraw grafik."));
        return;
    }
    // GetYearData overwrites every month, so nothing needs to be filled in beforehand.
    TYearDays year;
    YearCalendar->GetYearData(year);
    StoreYear(year);
    accept();
}

void TLeaveCalendarForm::SBAnulujClick()
{
    reject();
}

void TLeaveCalendarForm::SBNiezmienialneClick()
{
    SetMarking(!YearCalendar->MarkUnchangeableMode());
}

// Switches clicks between choosing days and marking them unchangeable. The button shows what the
// next press will do, so its text and icon are the opposite of the current mode, while the panel
// colour shows the mode itself. It needs YearCalendar to exist.
void TLeaveCalendarForm::SetMarking(bool on)
{
    YearCalendar->SetMarkUnchangeableMode(on);
    SBNiezmienialne->setIcon(on ? SBAnuluj->icon() : SBZapisz->icon());
    SBNiezmienialne->setText(on ? markOffText() : markOnText());
    SetPanelColor(on ? kMarkingPanelColor : kPanelColor);
}
