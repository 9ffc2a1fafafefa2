/*
 * Runs the window that decides which employees belong to a plan and what leave each is entitled
 * to. ShowFor stores the year, folder and team, and showing the window loads both lists from them.
 * The employee commands write to the database at once and then reread what they touched, so OK
 * only closes. The folder is different: it stays in its field for the caller to store. Changed,
 * cleared at each opening, is read by the caller afterwards. Edits use the shared
 * fEditHolidayDays, fBatchEdit and fSelectDir windows, which must exist before their buttons are
 * pressed.
 */
#include "planner/planning/uPlanConfig.h"

#include "foundation/UKXUtilities.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "planner/ui/uTeamsModel.h"
#include "planner/planning/uNumberBox.h"
#include "foundation/uFormTools.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

TfPlanConfig *fPlanConfig = nullptr;

namespace {

// The plan's employees, their other kinds of leave (from "Opieka" on) on
// yellow cells under white titles, so that they stand apart from the leave
// entitlement itself.
class TEntitlementsModel : public TValueRowsModel<TmyDataBase::TPlanEntitlementRow>
{
public:
    // Index of "Opieka" in the column list the constructor builds: "Pracownik" 0, "Zaległy" 1,
    // "Wymiar urlopu" 2, "Opieka" 3. A column put in before it must move this number too.
    static constexpr int FirstLeaveKind = 3;
    using TValueRowsModel::TValueRowsModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the background is answered here, for columns 3 to 8; text and the other roles come
        // from the base model.
        if (role == Qt::BackgroundRole && index.isValid() && index.column() >= FirstLeaveKind)
            return QColor(Qt::yellow);
        return TValueRowsModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section >= FirstLeaveKind) {
            // White on the planner's title blue: white on the grey of the
            // other titles could not be read.
            if (role == Qt::ForegroundRole)
                return QColor(Qt::white);
            if (role == Qt::BackgroundRole)
                return QColor(0x90, 0xA0, 0xC0);
        }
        return TValueRowsModel::headerData(section, orientation, role);
    }
};

} // namespace

TfPlanConfig::TfPlanConfig(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fPlanConfig"));
    setWindowTitle(QStringLiteral("Konfiguracja planu urlopowego"));
    resize(1100, 620);
    auto *top = new QVBoxLayout(this);
    auto *titleLine = new QHBoxLayout;
    auto *title = kxw::Heading(this, "Label1", QStringLiteral("Konfiguruj plan urlopowy / dodaj pracowników"));
    nameYear = new QLabel(this);
    nameYear->setObjectName(QStringLiteral("nameYear"));
    nameYear->setFont(title->font());
    titleLine->addWidget(title);
    titleLine->addStretch();
    titleLine->addWidget(nameYear);
    top->addLayout(titleLine);

    auto *middle = new QHBoxLayout;
    // Left: employees outside the plan.
    auto *left = new QVBoxLayout;
    auto *teamLabel = new QLabel(QStringLiteral("Pokaż pracowników zespołu:"), this);
    left->addWidget(teamLabel);
    auto *teamLine = new QHBoxLayout;
    fIDDICUNIT = new QComboBox(this);
    fIDDICUNIT->setObjectName(QStringLiteral("fIDDICUNIT"));
    fIDDICUNIT->setToolTip(QStringLiteral("Wybierz zespół, dla którego pokazać pracowników"));
    FTeams = new TTeamsModel(this);
    FTeams->Attach(fIDDICUNIT);
    SpeedButton2 = kxw::SpeedButton(this, "SpeedButton2", QString(), QStringLiteral("Pokaż wszystkich pracowników"));
    SetPicture(SpeedButton2, QStyle::SP_DialogResetButton, QStringLiteral("X"));
    teamLabel->setBuddy(fIDDICUNIT);
    teamLine->addWidget(fIDDICUNIT, 1);
    teamLine->addWidget(SpeedButton2);
    left->addLayout(teamLine);
    left->addWidget(new QLabel(QStringLiteral("Pracownicy nie przypisani do planu:"), this));
    emploreeToAdd = new QListWidget(this);
    emploreeToAdd->setObjectName(QStringLiteral("emploreeToAdd"));
    emploreeToAdd->setToolTip(QStringLiteral("Lista pracowników, którzy nie zostali dodani do planu urlopowego"));
    // Several rows may be marked here because addEmployee collects all selected ones; the grid on
    // the right takes one, as its commands use the current row.
    emploreeToAdd->setSelectionMode(QAbstractItemView::ExtendedSelection);
    emploreeToAdd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    emploreeToAdd->installEventFilter(this);
    left->addWidget(emploreeToAdd, 1);
    left->addWidget(new QLabel(QStringLiteral("*) Aby zaznaczyć kilku pracowników użyj klawiszy <ctrl> lub <shift>"), this));
    middle->addLayout(left, 2);

    // Middle: commands.
    auto *cmds = new QVBoxLayout;
    // The fallback -1 lies below the minimum 0, so text that is no number fails InRange; a
    // fallback of 0 would pass as zero days.
    holidaySize = new TNumberBox(this, "holidaySize", 0, 365, -1);
    cmds->addWidget(BuddyLabel(QStringLiteral("Domyślny wymiar urlopu:"), holidaySize, this));
    holidaySize->setToolTip(QStringLiteral("Domyśly wymiar urlopu jaki będzie użyty podczas dodawania pracowników do planu"));
    // Set here and not in FormShow, so a default typed by the user stays for the next opening of
    // the same instance.
    holidaySize->SetNumber(26);
    cmds->addWidget(holidaySize);
    SpeedButton7 = kxw::SpeedButton(this, "SpeedButton7", QStringLiteral("Dodaj do planu >>"),
                                    QStringLiteral("Dodaj wskazanego pracownika do planu (Możesz również dodawać "
                                                   "klikając dwukrotnie na nazwisku pracownika)"), false);
    SpeedButton9 = kxw::SpeedButton(this, "SpeedButton9", QStringLiteral("Edytuj wymiar urlopu"),
                                    QStringLiteral("Edytuj wymiar urlopu dla wskazanego pracownika (również "
                                                   "klawisz <enter> na liście po prawej)"), false);
    SpeedButton3 = kxw::SpeedButton(this, "SpeedButton3", QStringLiteral("Zmień wymiar hurtowo"),
                                    QStringLiteral("Zmień wymiar urlopu dla zaznaczonych pracowników"), false);
    SpeedButton8 = kxw::SpeedButton(this, "SpeedButton8", QStringLiteral("<< Usuń z planu"),
                                    QStringLiteral("Usuń wskazanego pracownika z planu (również klawisz <del> "
                                                   "na liście po prawo)"), false);
    for (QToolButton *b : {SpeedButton7, SpeedButton9, SpeedButton3, SpeedButton8}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cmds->addWidget(b);
    }
    cmds->addStretch();
    middle->addLayout(cmds);

    // Right: the plan's employees.
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Pracownicy w planie urlopowym"), this));
    calendarGrid = new QTableView(this);
    calendarGrid->setObjectName(QStringLiteral("calendarGrid"));
    calendarGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    calendarGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    calendarGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    calendarGrid->verticalHeader()->hide();
    calendarGrid->setWordWrap(false);   // one line a row: long texts end in "…"
    calendarGrid->installEventFilter(this);
    // The wheel moves the current record, as in the register grids: the
    // commands act on the current record, not on the rows in sight.
    TKXUtilities::GridMouseWheel(calendarGrid);
    // The model is built only when the database module exists at this point; otherwise the grid
    // has none, which is why showEntitlements and currentEmployee test FEntitlements.
    if (myDataBase) {
        using Row = TmyDataBase::TPlanEntitlementRow;
        // Makes a column's text function from a pointer to an int field: count(&Row::SickDays)
        // yields a function that turns a row with 5 sick days into "5". The inner lambda copies
        // the pointer, since it outlives the call.
        const auto count = [](int Row::*field) {
            return [field](const Row &r) { return QString::number(r.*field); };
        };
        FEntitlements = new TEntitlementsModel(
            {{QStringLiteral("Pracownik"), [](const Row &r) { return r.Employee; }},
             {QStringLiteral("Zaległy"), count(&Row::LastYearDays)},
             {QStringLiteral("Wymiar urlopu"), count(&Row::ThisYearDays)},
             {QStringLiteral("Opieka"), count(&Row::NursingDays)},
             {QStringLiteral("Macierz."), count(&Row::MaternityDays)},
             {QStringLiteral("Bezpłat."), count(&Row::UnpaidDays)},
             {QStringLiteral("Choroba"), count(&Row::SickDays)},
             {QStringLiteral("Inne"), count(&Row::OtherDays)},
             {QStringLiteral("Inne: opis"), [](const Row &r) { return r.OtherDescr; }}},
            [](const Row &r) { return r.IdEmployee; }, calendarGrid);
        calendarGrid->setModel(FEntitlements);
        const int widths[] = {218, 68, 126, 60};
        for (int c = 0; c < 4; ++c)
            kxw::SetColumnWidth(calendarGrid, c, widths[c]);
        kxw::SetColumnWidth(calendarGrid, 8, 218);
    }
    // A moved column goes back where it was.
    calendarGrid->horizontalHeader()->setSectionsMovable(false);
    right->addWidget(calendarGrid, 1);
    middle->addLayout(right, 5);
    top->addLayout(middle, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    edytuj2 = PopupMenu1->addAction(QStringLiteral("Edytuj pozycję"));
    edytuj2->setObjectName(QStringLiteral("edytuj2"));
    edytuj2->setShortcut(QKeySequence(Qt::Key_F2));
    Usun2 = PopupMenu1->addAction(QStringLiteral("Usuń pozycję"));
    Usun2->setObjectName(QStringLiteral("Usun2"));
    Usun2->setShortcut(QKeySequence(Qt::Key_Delete));
    for (QAction *a : {edytuj2, Usun2}) {
        // With WidgetShortcut the keys work only while the grid has the focus, so Delete in the
        // folder field still deletes text. The actions are added to the grid because a shortcut
        // belongs to the widgets that carry its action.
        a->setShortcutContext(Qt::WidgetShortcut);
        calendarGrid->addAction(a);
    }
    calendarGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the click in viewport coordinates, so the viewport does the mapping to
    // the screen.
    connect(calendarGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(calendarGrid->viewport()->mapToGlobal(p)); });

    // Bottom: the plan folder.
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *bottom = new QHBoxLayout(Panel3);
    fPLANDIR = new QLineEdit(Panel3);
    bottom->addWidget(BuddyLabel(QStringLiteral("Lokalizacja plików planu urlopowego"), fPLANDIR, Panel3));
    fPLANDIR->setObjectName(QStringLiteral("fPLANDIR"));
    fPLANDIR->setMaxLength(200);
    fPLANDIR->setToolTip(QStringLiteral("Lokalizacja plików planu urlopowego poszczególnych pracowników"));
    fPLANDIR->installEventFilter(this);
    OpenSlowniki1 = kxw::SpeedButton(Panel3, "OpenSlowniki1", QString(),
                                     QStringLiteral("Wskaż lokalizację plików planu urlopowego poszczególnych pracowników"));
    SetPicture(OpenSlowniki1, QStyle::SP_DirOpenIcon, QStringLiteral("[...]"));
    SpeedButton1 = kxw::SpeedButton(Panel3, "SpeedButton1", QStringLiteral("OK"), QString(), false);
    bottom->addWidget(fPLANDIR, 1);
    bottom->addWidget(OpenSlowniki1);
    bottom->addWidget(SpeedButton1);
    top->addWidget(Panel3);

    // activated comes only from the user's choice, so selecting a team from SetTeam or FormShow
    // does not trigger a Refill of its own.
    connect(fIDDICUNIT, &QComboBox::activated, this, [this](int) { fIDDICUNITCloseUp(); });
    connect(SpeedButton2, &QToolButton::clicked, this, &TfPlanConfig::SpeedButton2Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TfPlanConfig::SpeedButton7Click);
    // The item clicked is not passed on: addEmployee works from the selection, which the first
    // click has already set.
    connect(emploreeToAdd, &QListWidget::itemDoubleClicked, this, [this] { SpeedButton7Click(); });
    connect(SpeedButton9, &QToolButton::clicked, this, &TfPlanConfig::SpeedButton9Click);
    connect(edytuj2, &QAction::triggered, this, &TfPlanConfig::SpeedButton9Click);
    connect(calendarGrid, &QAbstractItemView::doubleClicked, this, [this] { SpeedButton9Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, &TfPlanConfig::SpeedButton3Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &TfPlanConfig::SpeedButton8Click);
    connect(Usun2, &QAction::triggered, this, &TfPlanConfig::SpeedButton8Click);
    connect(OpenSlowniki1, &QToolButton::clicked, this, &TfPlanConfig::OpenSlowniki1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::accept);
}

int TfPlanConfig::ShowFor(int year, const QString &planDir, int team)
{
    // The state must be in place before exec, because exec shows the window and FormShow reads it
    // then.
    SetTeam(team);
    PlanYear = year;
    PlanDir = planDir;
    return exec();
}

void TfPlanConfig::SetTeam(int team)
{
    // The key is kept apart from the combo box so that FormShow can select it again after the
    // teams are reloaded.
    m_team = team;
    TTeamsModel::SelectKey(fIDDICUNIT, team);
}

int TfPlanConfig::Team() const
{
    return m_team;
}

void TfPlanConfig::showEvent(QShowEvent *e)
{
    // A show from the window system, as after minimising, must not clear Changed or replace a
    // folder being typed with PlanDir.
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

void TfPlanConfig::FormShow()
{
    // The teams as they are now.
    FTeams->Reload();
    // Selected again because the selection made by SetTeam belonged to the list before Reload.
    TTeamsModel::SelectKey(fIDDICUNIT, m_team);
    Changed = false;
    fPLANDIR->setText(PlanDir);
    Refill();
    nameYear->setText(QStringLiteral("Plan na rok ") + QString::number(PlanYear));
}

// Rereads both sides, as an added or removed employee moves from one to the other; PlanYear and
// m_team must be set beforehand.
void TfPlanConfig::Refill()
{
    QList<TEmployeeChoice> outside;
    const bool read = myDataBase->ReadEmployeesOutsidePlan(PlanYear, m_team, outside).IsDone();
    showEntitlements();
    emploreeToAdd->clear();
    // A failed read leaves the left list empty, not showing employees of an earlier team or plan.
    if (!read)
        return;
    for (const TEmployeeChoice &e : outside) {
        auto *item = new QListWidgetItem(e.Employee, emploreeToAdd);
        item->setData(Qt::UserRole, e.IdEmployee);
    }
}

// Replaces the grid's rows and then chooses the current one: without an id the first, with an id
// that employee's row, so an edit does not lose its place.
void TfPlanConfig::showEntitlements(const QString &id)
{
    if (!FEntitlements)
        return;
    QList<TmyDataBase::TPlanEntitlementRow> rows;
    myDataBase->ReadPlanEntitlements(PlanYear, 0, rows);
    FEntitlements->SetRows(rows);
    FEntitlements->MakeCurrent(calendarGrid, id.isEmpty() ? 0 : FEntitlements->RowOfKey(id));
}

QString TfPlanConfig::currentEmployee() const
{
    const TmyDataBase::TPlanEntitlementRow *row = FEntitlements ? FEntitlements->CurrentOf(calendarGrid) : nullptr;
    // An empty id stands for no model or no current row; the callers stop on it.
    return row ? row->IdEmployee : QString();
}

void TfPlanConfig::fIDDICUNITCloseUp()
{
    m_team = TTeamsModel::ChosenKey(fIDDICUNIT, 0);
    Refill();
}

void TfPlanConfig::SpeedButton2Click()
{
    // Takes over a folder typed but not yet left: a Qt tool button by default gets no focus from a
    // click, so the field's FocusOut may not have come.
    if (fPLANDIR->text() != PlanDir)
        fPLANDIRExit();
    SetTeam(-1);
    Refill();
}

void TfPlanConfig::addEmployee(QListWidget *list)
{
    // Checked before the selection is looked at, so a wrong number is reported even with nobody
    // selected. The range includes its ends: 0 and 365 pass, 366 does not.
    if (!holidaySize->InRange()) {
        infoForm->ShowInfo(QStringLiteral("Błąd"), QStringLiteral("Niepoprawna ilość dni urlopu."));
        return;
    }
    QStringList ids;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            ids << list->item(i)->data(Qt::UserRole).toString();
    if (ids.isEmpty())
        return;
    // All ids go in one call with the same number of days; the lists are reread only when it
    // reports success.
    if (myDataBase->AddEmployeesToPlan(PlanYear, ids, holidaySize->TypedValue()))
        Refill();
}

void TfPlanConfig::SpeedButton7Click()
{
    addEmployee(emploreeToAdd);
    Changed = true;
}

void TfPlanConfig::SpeedButton8Click()
{
    const QString id = currentEmployee();
    if (id.isEmpty())
        return;
    // A failed removal leaves the lists and Changed as they were.
    if (!myDataBase->RemoveEmployeeFromPlan(PlanYear, id))
        return;
    Refill();
    Changed = true;
}

void TfPlanConfig::SpeedButton9Click()
{
    // The id is taken before the dialog runs, and later both keys the record and finds the row
    // again.
    const QString id = currentEmployee();
    if (id.isEmpty())
        return;
    // A non-empty id means that CurrentOf has just returned a row, so the pointer is not null.
    fEditHolidayDays->setData(*FEntitlements->CurrentOf(calendarGrid));
    kxlook::Centre(fEditHolidayDays);
    fEditHolidayDays->exec();
    if (!fEditHolidayDays->Accepted)
        return;
    TEntitlementRecord e;
    e.IdYear = PlanYear;
    e.IdEmployee = id;
    e.LastYearDays = fEditHolidayDays->fLASTYEARDAYS->TypedValue();
    e.ThisYearDays = fEditHolidayDays->fTHISYEARDAYS->TypedValue();
    e.NursingDays = fEditHolidayDays->fNURSINGDAYS->TypedValue();
    e.MaternityDays = fEditHolidayDays->fMATERNITYDAYS->TypedValue();
    e.UnpaidDays = fEditHolidayDays->fUNPAIDDAYS->TypedValue();
    e.SickDays = fEditHolidayDays->fSICKDAYS->TypedValue();
    e.OtherDays = fEditHolidayDays->fOTHERDAYS->TypedValue();
    e.OtherDescr = fEditHolidayDays->fOTHERDESCR->text();
    if (!myDataBase->UpdateEmployeeEntitlement(e))
        return;
    // Only the grid is reread, since an edit does not change who is in the plan; the id brings the
    // same employee's row back as current.
    showEntitlements(id);
    Changed = true;
}

void TfPlanConfig::SpeedButton3Click()
{
    fBatchEdit->ShowFor(PlanYear);
    if (fBatchEdit->Applied)
        showEntitlements();
}

void TfPlanConfig::OpenSlowniki1Click()
{
    kxlook::Centre(fSelectDir);
    fSelectDir->exec();
    if (!fSelectDir->Accepted)
        return;
    // PlanDir is not touched here: it follows later in fPLANDIRExit, and TPlanCommands::Configure
    // compares the field's text, not PlanDir.
    fPLANDIR->setText(fSelectDir->Directory());
    Changed = true;
}

void TfPlanConfig::fPLANDIRExit()
{
    // The text is taken over before the check, which only warns: a missing folder stays in the
    // field and in PlanDir.
    PlanDir = fPLANDIR->text();
    if (!DirExists(PlanDir))
        infoForm->ShowInfo(QStringLiteral("Uwaga"), QStringLiteral("Podana ścieżka nieistnieje. Podaj poprawną lokalizację"));
}

bool TfPlanConfig::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fPLANDIR && event->type() == QEvent::FocusOut) {
        // Leaving the folder panel for another control of this window; not a
        // dialog or menu coming up over it.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // isVisible leaves the check out when the focus goes because the window has been hidden.
        // The event is not consumed, so the field still handles its own FocusOut.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
            fPLANDIRExit();
    } else if (watched == calendarGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton9Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
