/*
 * Builds the page where leave reports and forms are set up and previewed. The constructor makes
 * the controls, the signal connections and the key holders; AttachLookups later binds the look-up
 * lists to their models, and Activate rereads those models while TLookupKey puts the chosen rows
 * back. The schedule buttons turn the filters into a TReportRequest, have DMRaporty load it and
 * preview the result. The form buttons copy the field texts into DMRaporty instead and preview one
 * shared report with different templates. Both routes end in showReport.
 */
#include "planner/shell/uReportsPage.h"
#include "planner/planning/uPlansModel.h"

#include "dates/uDefinicje.h"
#include "planner/data/uDataBase.h"
#include "planner/ui/uEmployeesModel.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/ui/uTeamsModel.h"
#include "planner/reports/uDMRaporty.h"
#include "foundation/KXWidgets.h"
#include "foundation/uShellTools.h"
#include "foundation/uInfoForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using shelltools::SpeedButton;

// Keeps the key a look-up list shows over the rereadings of the rows behind
// it (a reread resets the model, and the list would fall back to its first
// row).
class TLookupKey : public QObject
{
public:
    // The none value is what key() returns while no row is current, and also the key remembered at
    // first. Its type should suit the list: 0 for number keys, an empty text for employee keys.
    // The combo box is the parent and so owns this object.
    TLookupKey(QComboBox *combo, const QVariant &none)
        : QObject(combo), m_combo(combo), m_none(none), m_key(none)
    {
        // Remembers the key on an index change, except while m_restoring is set: those changes
        // come from the model being swapped or reset, not from a choice, and would overwrite the
        // key that has to be put back.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_restoring)
                m_key = key();
        });
    }

    // The list shows column Column of the model's rows; the items carry
    // their keys in Qt::UserRole.
    void attach(QAbstractItemModel *model, int Column = 0)
    {
        // Setting a model can move the list to its first row. The flag keeps that row's key out of
        // m_key, and index -1 then leaves the list with nothing chosen. Call this once per object,
        // since another call would add a second set of reset handlers.
        m_restoring = true;
        m_combo->setModel(model);
        m_combo->setModelColumn(Column);
        m_combo->setCurrentIndex(-1);
        m_restoring = false;
        // The flag has to go up before the reset, because the list changes its own index while the
        // rows are replaced. With key 7 chosen, m_key stays 7 through the reset and is handed to
        // SelectKey afterwards.
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_restoring = true; });
        // Connected after the list's own handler, so it runs after it.
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            // The key is selected while the flag is still up, so the index change it causes does
            // not write to m_key. Clearing the flag first would let a failed selection replace the
            // remembered key.
            kxw::SelectKey(m_combo, m_key);
            m_restoring = false;
        });
    }

    // Reads the row that is current now, not m_key, which serves the restoring alone. Without a
    // model or with index -1 the none value comes back, so the number keys read as 0 and the
    // employee keys as an empty text.
    QVariant key() const
    {
        const int row = m_combo->currentIndex();
        return m_combo->model() && row >= 0 ? m_combo->itemData(row, Qt::UserRole) : m_none;
    }

private:
    QComboBox *m_combo;
    QVariant m_none;
    QVariant m_key;
    bool m_restoring = false;
};

namespace {

const QString kInformacja = QStringLiteral("Informacja");
const QString kUwaga = QStringLiteral("Uwaga");

// The buddy has to exist already, which is why the constructor makes a group's fields before it
// lays out their labels.
QLabel *label(QWidget *parent, const char *name, const QString &text, QWidget *field)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(field);
    l->setObjectName(QLatin1String(name));
    return l;
}

QComboBox *combo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Ten characters is just a length limit and does not make the text a date; the leave dates are
// tested with IsDateText when the application is printed.
QLineEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(10);
    return e;
}

// Click focus keeps the picker out of the Tab order, so the keyboard moves through the text fields
// and the picker is opened with the mouse.
QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setFocusPolicy(Qt::ClickFocus);
    return d;
}

} // namespace

TReportsPage::TReportsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RaportyTab"));
    auto *lay = new QVBoxLayout(this);

    auto *g1 = new QGroupBox(QStringLiteral("Wydruki grafiku urlopów:"), this);
    g1->setObjectName(QStringLiteral("GroupBox1"));
    auto *l1 = new QGridLayout(g1);
    filtrPlanUrlopowy = combo(g1, "filtrPlanUrlopowy");
    filtrMiesiac = combo(g1, "filtrMiesiac");
    // The position in this list is the month number used by the reports: 0 is the whole year, 1 is
    // January and 12 is December. Adding or reordering items would shift the month sent in the
    // request.
    filtrMiesiac->addItems({QStringLiteral("(Cały rok)"), QStringLiteral("Styczeń"), QStringLiteral("Luty"),
                            QStringLiteral("Marzec"), QStringLiteral("Kwiecień"), QStringLiteral("Maj"),
                            QStringLiteral("Czerwiec"), QStringLiteral("Lipiec"), QStringLiteral("Sierpień"),
                            QStringLiteral("Wrzesień"), QStringLiteral("Październik"), QStringLiteral("Listopad"),
                            QStringLiteral("Grudzień")});
    filtrZespol = combo(g1, "filtrZespol");
    SpeedButton2 = SpeedButton(g1, "SpeedButton2", QStringLiteral("X"), QStringLiteral("Nie wskazuj żadnego zespołu"));
    filtrPracownik = combo(g1, "filtrPracownik");
    SpeedButton1 = SpeedButton(g1, "SpeedButton1", QStringLiteral("X"), QStringLiteral("Nie wskazuj żadnego pracownika"));
    SpeedButton37 = SpeedButton(g1, "SpeedButton37", QStringLiteral("Grafik urlopów na wskazany miesiąc"));
    SpeedButton38 = SpeedButton(g1, "SpeedButton38", QStringLiteral("Zestawienie dni urlopów"));
    SpeedButton3 = SpeedButton(g1, "SpeedButton3", QStringLiteral("Grafik urlopów na wskazany rok"));
    l1->addWidget(label(g1, "Label11", QStringLiteral("Wybierz plan urlopowy:"), filtrPlanUrlopowy), 0, 0);
    l1->addWidget(filtrPlanUrlopowy, 0, 1);
    l1->addWidget(label(g1, "Label12", QStringLiteral("Wybierz miesiąc:"), filtrMiesiac), 1, 0);
    l1->addWidget(filtrMiesiac, 1, 1);
    l1->addWidget(label(g1, "Label13", QStringLiteral("Pracownicy z zespołu:"), filtrZespol), 2, 0);
    l1->addWidget(filtrZespol, 2, 1);
    l1->addWidget(SpeedButton2, 2, 2);
    l1->addWidget(label(g1, "Label14", QStringLiteral("Dla pracownika:"), filtrPracownik), 3, 0);
    l1->addWidget(filtrPracownik, 3, 1);
    l1->addWidget(SpeedButton1, 3, 2);
    l1->addWidget(SpeedButton37, 0, 3);
    l1->addWidget(SpeedButton38, 1, 3);
    l1->addWidget(SpeedButton3, 2, 3);
    lay->addWidget(g1);

    auto *g2 = new QGroupBox(QStringLiteral(" Wnioski, oświadczenia:"), this);
    g2->setObjectName(QStringLiteral("GroupBox2"));
    auto *l2 = new QGridLayout(g2);
    filtrDlaPracownika = combo(g2, "filtrDlaPracownika");
    SpeedButton6 = SpeedButton(g2, "SpeedButton6", QStringLiteral("X"), QStringLiteral("Nie wskazuj żadnego pracownika"));
    dataWydruku = dateEdit(g2, "dataWydruku");
    DTPDataWydruku = datePicker(g2, "DTPDataWydruku");
    filtrRodzajWniosku = combo(g2, "filtrRodzajWniosku");
    // SpeedButton5Click recognises the occasional leave by its position, 2, so a change of order
    // here needs the same change there.
    filtrRodzajWniosku->addItems({QStringLiteral("Urlopu wypoczynkowego"), QStringLiteral("Urlopu bezpłatngo"),
                                  QStringLiteral("Urlopu okolicznościowego"), QStringLiteral("Opieki nad dzieckiem")});
    filtrUrlopOd = dateEdit(g2, "filtrUrlopOd");
    DTPfiltrUrlopOd = datePicker(g2, "DTPfiltrUrlopOd");
    filtrUrlopDo = dateEdit(g2, "filtrUrlopDo");
    DTPfiltrUrlopDo = datePicker(g2, "DTPfiltrUrlopDo");
    filtrIleDni = new QLineEdit(g2);
    filtrIleDni->setObjectName(QStringLiteral("filtrIleDni"));
    filtrIleDni->setMaxLength(18);
    SpeedButton4 = SpeedButton(g2, "SpeedButton4", QStringLiteral("Oświadczenie opiekuna dziecka"));
    SpeedButton5 = SpeedButton(g2, "SpeedButton5", QStringLiteral("Wniosek urlopowy"));
    RichEdit1 = new QTextEdit(g2);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    // Disabling the box as well as making it read-only keeps it from taking focus or a text
    // selection; it is a note to read beside the form.
    RichEdit1->setEnabled(false);
    RichEdit1->setPlainText(QStringLiteral(
        " WYMIAR URLOPU OKOLICZNOŚCIOWEGO:\n"
        "       2 dni: ślub, urodzenie dziecka, zgon małżonka, dziecka, ojca, matki, ojczyma, macochy\n"
        "       1 dzień: ślub dziecka, zgon siostry, brata, teściowej, teścia, babki, dziadka\n"
        " OPIEKA NAD DZIECKIEM: 2 dni"));
    l2->addWidget(label(g2, "Label21", QStringLiteral("Dla pracownika:"), filtrDlaPracownika), 0, 0);
    l2->addWidget(filtrDlaPracownika, 0, 1);
    l2->addWidget(SpeedButton6, 0, 2);
    l2->addWidget(label(g2, "Label22", QStringLiteral("Data wydruku:"), dataWydruku), 1, 0);
    l2->addWidget(dataWydruku, 1, 1);
    l2->addWidget(DTPDataWydruku, 1, 2);
    l2->addWidget(label(g2, "Label23", QStringLiteral("o udzielenie:"), filtrRodzajWniosku), 2, 0);
    l2->addWidget(filtrRodzajWniosku, 2, 1);
    l2->addWidget(label(g2, "Label24", QStringLiteral("Urlop od:"), filtrUrlopOd), 3, 0);
    l2->addWidget(filtrUrlopOd, 3, 1);
    l2->addWidget(DTPfiltrUrlopOd, 3, 2);
    l2->addWidget(label(g2, "Label25", QStringLiteral("Urlop do:"), filtrUrlopDo), 4, 0);
    l2->addWidget(filtrUrlopDo, 4, 1);
    l2->addWidget(DTPfiltrUrlopDo, 4, 2);
    l2->addWidget(label(g2, "Label26", QStringLiteral("ile dni:"), filtrIleDni), 5, 0);
    l2->addWidget(filtrIleDni, 5, 1);
    l2->addWidget(SpeedButton4, 0, 3);
    l2->addWidget(SpeedButton5, 1, 3);
    l2->addWidget(RichEdit1, 6, 0, 1, 4);
    lay->addWidget(g2);
    lay->addStretch();

    // The handlers are connected after the controls are built, so nothing set up above runs them.
    // The date pickers write into the text fields, and it is those texts that get printed.
    connect(SpeedButton37, &QToolButton::clicked, this, &TReportsPage::SpeedButton37Click);
    connect(SpeedButton38, &QToolButton::clicked, this, &TReportsPage::SpeedButton38Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TReportsPage::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TReportsPage::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TReportsPage::SpeedButton5Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TReportsPage::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TReportsPage::SpeedButton1Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TReportsPage::SpeedButton6Click);
    connect(DTPDataWydruku, &QDateEdit::dateChanged, this, &TReportsPage::DTPDataWydrukuChange);
    connect(DTPfiltrUrlopOd, &QDateEdit::dateChanged, this, &TReportsPage::DTPfiltrUrlopOdChange);
    connect(DTPfiltrUrlopDo, &QDateEdit::dateChanged, this, &TReportsPage::DTPfiltrUrlopDoChange);

    // The second argument fixes what "nothing chosen" means for the list: 0 for plans and teams,
    // an empty text for the two employee lists. The lists get their rows later, in AttachLookups.
    FPlanKey = new TLookupKey(filtrPlanUrlopowy, 0);
    FTeamKey = new TLookupKey(filtrZespol, 0);
    FTeams = new TTeamsModel(this);
    FEmployees = new TEmployeesModel(this);
    FEmployeeKey = new TLookupKey(filtrPracownik, QString());
    FFormEmployeeKey = new TLookupKey(filtrDlaPracownika, QString());
}

void TReportsPage::AttachLookups()
{
    // The plans model is made here and not in the constructor, so FPlans is null until this has
    // run; Activate tests for that. A second call would make another model and connect the key
    // holders again.
    FPlans = new TPlansModel({TPlansModel::Year}, this);
    FPlanKey->attach(FPlans);
    FTeamKey->attach(FTeams);
    // Both employee lists share one model, but separate key holders, so the filter and the form
    // can show different people and a reread restores each choice.
    FEmployeeKey->attach(FEmployees, TEmployeesModel::ColName);
    FFormEmployeeKey->attach(FEmployees, TEmployeesModel::ColName);
}

// No chosen plan gives 0, which checkPlan takes as a refusal. A key that cannot be read as a
// number also becomes 0 through toInt.
int TReportsPage::PlanKey() const
{
    return FPlanKey->key().toInt();
}

int TReportsPage::TeamKey() const
{
    return FTeamKey->key().toInt();
}

QString TReportsPage::EmployeeKey() const
{
    return FEmployeeKey->key().toString();
}

QString TReportsPage::FormEmployeeKey() const
{
    return FFormEmployeeKey->key().toString();
}

// Rereading resets the models, and the TLookupKey objects then reselect what was chosen. The
// employees are read once for both lists that show them.
void TReportsPage::Activate()
{
    if (FPlans)
        FPlans->Reload();
    FEmployees->Reload();
    FTeams->Reload();
}

void TReportsPage::ResetFilters()
{
    filtrMiesiac->setCurrentIndex(0);
    for (QComboBox *c : {filtrPlanUrlopowy, filtrZespol, filtrDlaPracownika})
        kxw::SelectKey(c, 0);
    kxw::SelectKey(filtrPracownik, QString());
    filtrRodzajWniosku->setCurrentIndex(0);
    const QDate today = CurrentDate();
    // The texts are written directly because a picker reports a change only when its date differs.
    // If it already stands at today, setDate sends no signal and a date typed by hand would
    // otherwise stay in the field.
    for (QLineEdit *e : {dataWydruku, filtrUrlopOd, filtrUrlopDo})
        e->setText(today.toString(DateFormatText));
    for (QDateEdit *d : {DTPDataWydruku, DTPfiltrUrlopOd, DTPfiltrUrlopDo})
        d->setDate(today);
}

// --------------------------------------------------------------- printouts

bool TReportsPage::checkPlan()
{
    // Key 0 means that no plan is chosen. The message is shown here, so a caller just returns when
    // it gets false.
    if (PlanKey() != 0)
        return true;
    infoForm->ShowInfo(kInformacja, QStringLiteral("Nie wybrano planu uropowego, dla którego ma być generowany raport"));
    return false;
}

// The plan's key doubles as the report year. Month and MonthName are left alone here, and the
// handlers that need them fill them in. The team name goes in only with a nonzero team key, so the
// request does not carry a name for an unset filter.
TReportRequest TReportsPage::reportRequest() const
{
    TReportRequest r;
    r.Year = PlanKey();
    r.Team = TeamKey();
    r.EmployeeId = EmployeeKey();
    r.TeamName = TeamKey() != 0 ? filtrZespol->currentText() : QString();
    return r;
}

// Looks for the template in the raporty folder under the program folder. Only TReportAborted is
// swallowed here; another exception passes on to the caller and, from a button click, reaches
// TVelmoraApplication::notify.
void TReportsPage::showReport(rpt::Report &report, const QString &templateName)
{
    try {
        TDMRaporty::ShowReport(report, ProgramFolder() + QStringLiteral("/raporty/") + templateName, window());
    } catch (const TReportAborted &) {
        // The database error has been shown; nothing is previewed.
    }
}

// Monthly leave schedule.
void TReportsPage::SpeedButton37Click()
{
    if (!checkPlan())
        return;
    // This report needs a single month, so both the whole-year item at index 0 and an empty
    // selection at -1 are refused.
    if (filtrMiesiac->currentIndex() <= 0) {
        infoForm->ShowInfo(kInformacja, QStringLiteral("Nie wybrano w filtrze miesiąca, dla którego ma być generowany raport"));
        return;
    }
    // A failed read has been shown; the preview still opens.
    TReportRequest request = reportRequest();
    // The index needs no conversion: March is item 3 and goes out as Month 3, together with the
    // name shown in the list.
    request.Month = filtrMiesiac->currentIndex();
    request.MonthName = filtrMiesiac->currentText();
    DMRaporty->Load(request);
    showReport(DMRaporty->fGrafik, QStringLiteral("grafikMiesieczny.frf"));
}

// Leave-days summary: the whole year, or one month's days.
void TReportsPage::SpeedButton38Click()
{
    if (!checkPlan())
        return;
    TReportRequest request = reportRequest();
    // Month 0 asks for the whole year. It stays 0 for the first item or an empty selection, while
    // choosing June sends 6 and the month's name.
    request.Month = 0;
    if (filtrMiesiac->currentIndex() > 0) {
        request.Month = filtrMiesiac->currentIndex();
        request.MonthName = filtrMiesiac->currentText();
    }
    DMRaporty->Load(request);
    showReport(DMRaporty->rZestawienie, QStringLiteral("zestawienieDniUrlopow.frf"));
}

// Yearly leave schedule; the template's month prefixes set the month.
void TReportsPage::SpeedButton3Click()
{
    if (!checkPlan())
        return;
    // The month filter is not consulted, so a month chosen there has no effect on the yearly
    // schedule. The team and employee filters still go in with the request.
    DMRaporty->Load(reportRequest());
    showReport(DMRaporty->frGrafikRok, QStringLiteral("grafikRoczny.frf"));
}

// Child carer's statement.
void TReportsPage::SpeedButton4Click()
{
    // The form needs no plan and no Load: its texts go straight into DMRaporty. With no employee
    // chosen the name is an empty text and the form is still printed.
    DMRaporty->FormEmployee = filtrDlaPracownika->currentIndex() >= 0 ? filtrDlaPracownika->currentText() : QString();
    DMRaporty->FormPrintDate = dataWydruku->text();
    showReport(DMRaporty->frDruki, QStringLiteral("oswiadczenieopiekuna.frf"));
}

// Leave application.
void TReportsPage::SpeedButton5Click()
{
    // These fields live in DMRaporty and outlast the click. They are written before the dates are
    // checked, so a refused date leaves them set until a form button is pressed again.
    DMRaporty->FormEmployee = filtrDlaPracownika->currentIndex() >= 0 ? filtrDlaPracownika->currentText() : QString();
    DMRaporty->FormPrintDate = dataWydruku->text();
    // The kind is assigned afresh before the occasion is added, so repeated printing does not pile
    // up suffixes. Item 2 gets " z tytułu " and a line of 72 dots; the other kinds are printed as
    // they stand in the list.
    DMRaporty->FormLeaveKind = filtrRodzajWniosku->currentText();
    // The occasion is written in by hand.
    if (filtrRodzajWniosku->currentIndex() == 2)
        DMRaporty->FormLeaveKind += QStringLiteral(" z tytułu ") + QString(72, u'.');
    // The start date is tested before the end date, so with both wrong the user is sent to the
    // start first. Focus goes to the field to correct and nothing is previewed.
    if (!IsDateText(filtrUrlopOd->text())) {
        infoForm->ShowInfo(kUwaga, QStringLiteral("Niepoprawny format daty urlopu (Od). Popraw pole."));
        filtrUrlopOd->setFocus();
        return;
    }
    if (!IsDateText(filtrUrlopDo->text())) {
        infoForm->ShowInfo(kUwaga, QStringLiteral("Niepoprawny format daty urlopu (Do). Popraw pole."));
        filtrUrlopDo->setFocus();
        return;
    }
    DMRaporty->FormLeaveFrom = filtrUrlopOd->text();
    DMRaporty->FormLeaveTo = filtrUrlopDo->text();
    // The day count is passed on as typed; it is not worked out from the two dates.
    DMRaporty->FormDayCount = filtrIleDni->text();
    showReport(DMRaporty->frDruki, QStringLiteral("wniosekurlopowy.frf"));
}

// The copy goes one way: a date picked here replaces the text, but typing in the text field does
// not move the picker. The same holds for the two leave dates below.
void TReportsPage::DTPDataWydrukuChange(const QDate &date)
{
    dataWydruku->setText(date.toString(DateFormatText));
}

void TReportsPage::DTPfiltrUrlopOdChange(const QDate &date)
{
    filtrUrlopOd->setText(date.toString(DateFormatText));
}

void TReportsPage::DTPfiltrUrlopDoChange(const QDate &date)
{
    filtrUrlopDo->setText(date.toString(DateFormatText));
}

// The choice is changed through the list itself, so TLookupKey notices the index change and the
// next reread does not bring the old team back.
void TReportsPage::SpeedButton2Click()
{
    kxw::SelectKey(filtrZespol, 0);
}

void TReportsPage::SpeedButton1Click()
{
    kxw::SelectKey(filtrPracownik, QString());
}

void TReportsPage::SpeedButton6Click()
{
    kxw::SelectKey(filtrDlaPracownika, QString());
}
