/*
 * Runs the two dialogs that write a year's leave plans to files and read them back, for employees
 * picked from a list. The shared base lays out the window, lists the plan's employees by year and
 * team, and guards long runs; the derived dialogs add their controls and pass the selected ids to
 * TWorkingWithXML. SetPlan comes before showing, showEvent leads to FormShow, which fills and
 * selects the list, and a button slot then does the work under a TRunGuard. That guard keeps
 * FRunning set, and while it is set the command slots and reject return at once.
 */
#include "planner/planning/uPlanExchange.h"

#include "foundation/KXApplication.h"
#include "foundation/KXDialogLook.h"

#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "planner/data/uDataBase.h"
#include "planner/ui/uTeamsModel.h"
#include "planner/data/uSettings.h"
#include "planner/planning/UWorkingWithXml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

TfExportPlan *fExportPlan = nullptr;
TfImportPlan *fImportPlan = nullptr;
// Milliseconds the progress window waits before it appears. It is static and not const, so one
// assignment changes it for both dialogs; Progress reads it anew for each run.
int TPlanEmployeesDialog::ProgressDelayMs = 400;

namespace {
// The employee's id sits behind the visible name, so the selection yields ids even when two
// employees have the same name.
constexpr int IdRole = Qt::UserRole;
}

// Builds only the common part. The derived constructors must still fill FBody and FButtons and
// give SpeedButton4 its text and its slot; here it gets neither.
TPlanEmployeesDialog::TPlanEmployeesDialog(const char *name, const QString &caption, const QString &header,
                                           const QString &question, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    resize(520, 560);
    auto *lay = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    Label4 = kxw::Heading(this, "Label4", header, 2);
    nameYear = kxw::Heading(this, "nameYear", QString(), 2);
    // Room between the long heading and the year.
    head->setSpacing(16);
    head->addWidget(Label4, 1);
    head->addWidget(nameYear);
    lay->addLayout(head);

    auto *filter = new QHBoxLayout;
    Label21 = new QLabel(QStringLiteral("Pokaż pracowników zespołu:"), this);
    Label21->setObjectName(QStringLiteral("Label21"));
    fIDDICUNIT = new QComboBox(this);
    fIDDICUNIT->setObjectName(QStringLiteral("fIDDICUNIT"));
    fIDDICUNIT->setToolTip(QStringLiteral("Wybierz zespół, dla którego pokazać pracowników"));
    fIDDICUNIT->setMinimumWidth(200);
    FTeams = new TTeamsModel(this);
    // Only the binding is made here; the teams are read in showEvent, so the box is current at
    // each opening.
    FTeams->Attach(fIDDICUNIT);
    SpeedButton2 = kxw::SpeedButton(this, "SpeedButton2", QStringLiteral("Wszyscy"),
                                    QStringLiteral("Pokaż wszystkich pracowników"));
    Label21->setBuddy(fIDDICUNIT);
    filter->addWidget(Label21);
    filter->addWidget(fIDDICUNIT, 1);
    filter->addWidget(SpeedButton2);
    lay->addLayout(filter);

    Label3 = new QLabel(question, this);
    Label3->setObjectName(QStringLiteral("Label3"));
    fEMPLOYEES = new QListWidget(this);
    fEMPLOYEES->setObjectName(QStringLiteral("fEMPLOYEES"));
    fEMPLOYEES->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fEMPLOYEES->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label6 = new QLabel(QStringLiteral("*) Aby zaznaczyć kilku pracowników użyj klawiszy <ctrl> lub <shift>"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setTextFormat(Qt::PlainText);
    lay->addWidget(Label3);
    lay->addWidget(fEMPLOYEES, 1);
    lay->addWidget(Label6);
    FBody = new QVBoxLayout;
    lay->addLayout(FBody);
    FButtons = new QHBoxLayout;
    FButtons->addStretch();
    lay->addLayout(FButtons);

    SpeedButton4 = kxw::SpeedButton(this, "SpeedButton4", QString(), QStringLiteral("Zapisz zmiany"), false);
    SpeedButton6 = kxw::SpeedButton(this, "SpeedButton6", QStringLiteral("&Anuluj"), QStringLiteral("Anuluj zmiany"),
                                    false);
    connect(SpeedButton6, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton2, &QToolButton::clicked, this, &TPlanEmployeesDialog::SpeedButton2Click);
    // QComboBox sends activated only for a choice made by the user. SelectKey in SetTeamKey can
    // therefore move the box without calling this slot back.
    connect(fIDDICUNIT, &QComboBox::activated, this, &TPlanEmployeesDialog::fIDDICUNITCloseUp);
}

TPlanEmployeesDialog::TRunGuard::TRunGuard(TPlanEmployeesDialog &dialog)
    : FDialog(dialog)
{
    // Set before the controls go off, so that a command arriving at any point of the run finds the
    // flag and returns.
    FDialog.FRunning = true;
    for (QWidget *w : FDialog.findChildren<QWidget *>()) {
        // Only the dialog's own controls: the progress window stays usable.
        if (w->window() != &FDialog || !w->isEnabled())
            continue;
        // Only widgets that were enabled until now are put on the list, so the destructor does not
        // switch on a control that was already off before the run. Labels are left alone because
        // they take no commands.
        if (qobject_cast<QToolButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QListWidget *>(w)
            || qobject_cast<QCheckBox *>(w) || qobject_cast<QPlainTextEdit *>(w)) {
            w->setEnabled(false);
            FDisabled << w;
        }
    }
}

// Runs on every way out of the block, also when an exception unwinds it. The list holds plain
// pointers, so no control of the dialog may be deleted while the guard lives.
TPlanEmployeesDialog::TRunGuard::~TRunGuard()
{
    for (QWidget *w : std::as_const(FDisabled))
        w->setEnabled(true);
    FDialog.FRunning = false;
}

void TPlanEmployeesDialog::reject()
{
    // QDialog sends both Esc and the close box through reject, so this one test holds the window
    // open until the run ends.
    if (FRunning)
        return;
    QDialog::reject();
}

void TPlanEmployeesDialog::SetPlan(int year, int team)
{
    PlanYear = year;
    SetTeamKey(team);
}

int TPlanEmployeesDialog::ShowFor(int year, int team)
{
    SetPlan(year, team);
    return exec();
}

void TPlanEmployeesDialog::SetTeamKey(int key)
{
    // The key is kept apart from the combo box because the team may not be in its list yet;
    // showEvent selects it again once the teams are read.
    TeamKey = key;
    TTeamsModel::SelectKey(fIDDICUNIT, key);
}

void TPlanEmployeesDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window. The teams are reread only when the program shows the dialog, and the choice is then
    // put back from TeamKey, which does not depend on the box's rows.
    if (!event->spontaneous()) {
        FTeams->Reload();
        TTeamsModel::SelectKey(fIDDICUNIT, TeamKey);
    }
    FormShow();
    // Filling in may change the size: centred by the size it shows with.
    kxlook::Centre(this);
}

// Also called after each team change, so the selection and Done start over then too. The list must
// be built before selectAll, since items added later would not be selected.
void TPlanEmployeesDialog::FormShow()
{
    buildList();
    fEMPLOYEES->selectAll();
    nameYear->setText(QStringLiteral("Plan na rok ") + QString::number(PlanYear));
    Done = false;
}

void TPlanEmployeesDialog::buildList()
{
    // Cleared before the database is tested: without a database the list ends up empty instead of
    // keeping employees of an earlier year or team.
    fEMPLOYEES->clear();
    if (!myDataBase)
        return;
    QList<TmyDataBase::TPlanEntitlementRow> rows;
    myDataBase->ReadPlanEntitlements(PlanYear, TeamKey, rows);
    for (const TmyDataBase::TPlanEntitlementRow &r : rows) {
        // Giving the list as parent appends the item and makes the list its owner; the next clear
        // deletes it.
        auto *item = new QListWidgetItem(r.Employee, fEMPLOYEES);
        item->setData(IdRole, r.IdEmployee);
    }
}

QStringList TPlanEmployeesDialog::SelectedIds() const
{
    QStringList ids;
    // Goes through the rows from the top, because selectedItems does not promise the order of the
    // list.
    for (int i = 0; i < fEMPLOYEES->count(); ++i)
        if (fEMPLOYEES->item(i)->isSelected())
            ids << fEMPLOYEES->item(i)->data(IdRole).toString();
    return ids;
}

void TPlanEmployeesDialog::SpeedButton2Click()
{
    if (FRunning)
        return;
    // Any key of 0 or below stands for everybody, so -1 removes the team filter. SetTeamKey does
    // not refill the list, hence the FormShow after it.
    SetTeamKey(-1);
    FormShow();
}

void TPlanEmployeesDialog::fIDDICUNITCloseUp(int index)
{
    if (FRunning)
        return;
    // Only the stored key needs to change, as the box already shows the row the user picked.
    TeamKey = FTeams->KeyOfRow(index, TeamKey);
    FormShow();
}

// The returned function holds the progress window by reference, so the window must outlive it.
// Both are used within one block by the callers.
std::function<bool(int, int)> TPlanEmployeesDialog::Progress(QProgressDialog &dialog, const QString &text)
{
    dialog.setObjectName(QStringLiteral("progressDialog"));
    dialog.setWindowTitle(windowTitle());
    dialog.setLabelText(text);
    dialog.setCancelButtonText(QStringLiteral("&Przerwij"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(ProgressDelayMs);
    // By default the window resets and hides itself when the value reaches the maximum. With both
    // switched off it stays until its owner destroys it.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    return [&dialog](int done, int total) {
        // The maximum goes first so that the value is measured against this run's total. A total
        // of 0 would give the range 0 to 0, which Qt draws as a busy bar; qMax turns it into 0 to
        // 1.
        dialog.setMaximum(qMax(total, 1));
        dialog.setValue(done);
        // The window keeps answering between two employees.
        QCoreApplication::processEvents();
        // A termination signal stops the run as the stop button does.
        return !dialog.wasCanceled() && !kxapp::Terminated();
    };
}

// --- export ---

TfExportPlan::TfExportPlan(QWidget *parent)
    : TPlanEmployeesDialog("fExportPlan", QStringLiteral("Wygeneruj plan do edycji"),
                           QStringLiteral("Wygeneruj plany dla pracowników i zapisz do zewnętrznych plików"),
                           QStringLiteral("Dla których pracowników wygenerować plany?"), parent)
{
    fADDDAYS = new QCheckBox(QStringLiteral("Dołącz do planu już istniejące wskazane dni urlopu"), this);
    fADDDAYS->setObjectName(QStringLiteral("fADDDAYS"));
    fCHECKRANGE = new QCheckBox(QStringLiteral("Kontroluj ilość dni urlopu względem przysługującego wymiaru urlopu"),
                                this);
    fCHECKRANGE->setObjectName(QStringLiteral("fCHECKRANGE"));
    Label1 = new QLabel(QStringLiteral("Komentarz:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    fCOMMENTS = new QPlainTextEdit(this);
    fCOMMENTS->setObjectName(QStringLiteral("fCOMMENTS"));
    fCOMMENTS->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fCOMMENTS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fCOMMENTS->setLineWrapMode(QPlainTextEdit::NoWrap);
    fCOMMENTS->setMaximumHeight(90);
    FBody->addWidget(fADDDAYS);
    FBody->addWidget(fCHECKRANGE);
    Label1->setBuddy(fCOMMENTS);
    FBody->addWidget(Label1);
    FBody->addWidget(fCOMMENTS);
    SpeedButton4->setText(QStringLiteral("&Wygeneruj"));
    FButtons->addWidget(SpeedButton4);
    FButtons->addWidget(SpeedButton6);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfExportPlan::SpeedButton4Click);
}

// Puts the options back to their starting values before the base fills the list. The base calls
// this virtual method on a team change as well, so the comment and both boxes are reset then too.
void TfExportPlan::FormShow()
{
    fCOMMENTS->clear();
    fADDDAYS->setChecked(true);
    // The starting value comes from the program's settings; a change made in the box holds for
    // this dialog only and is not written back here.
    fCHECKRANGE->setChecked(configPP.sprawdzZakresUrlopu);
    TPlanEmployeesDialog::FormShow();
}

void TfExportPlan::SpeedButton4Click()
{
    if (FRunning)
        return;
    const QStringList ids = SelectedIds();
    // With nobody selected the dialog stays open, so the user can select and try again.
    if (ids.isEmpty()) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Nie wskazano żadnego pracownika, dla którego ma być wygenerowany plan."));
        return;
    }
    bool ok = false;
    {
        // Declared before the progress window, so it is destroyed after it: the controls come back
        // on only when that window is gone. It also means the guard's sweep does not meet the
        // progress window.
        TRunGuard running(*this);
        TWorkingWithXML xml(PlanYear);
        QProgressDialog progress(this);
        ok = xml.ExportPlans(ids, fCOMMENTS->toPlainText(), fADDDAYS->isChecked(), fCHECKRANGE->isChecked(),
                             Progress(progress, QStringLiteral("Generowanie planów urlopowych...")));
        // Shown inside the block, so the dialog's controls are still off behind the message. A
        // failure that was not a stop gets no message here.
        if (!ok && xml.Stopped())
            infoForm->ShowInfo(QStringLiteral("Informacja"),
                               QStringLiteral("Generowanie planów zostało przerwane. Nie wszystkie plany zostały "
                                              "zapisane."));
    }
    if (ok) {
        Done = true;
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Generowanie planów zakończyło się sukcesem."));
    }
    // The dialog closes after a failed or stopped run as well, so the result of exec does not tell
    // success; Done does.
    accept();
}

// --- import ---

TfImportPlan::TfImportPlan(QWidget *parent)
    : TPlanEmployeesDialog("fImportPlan", QStringLiteral("Wczytaj plany z plików"),
                           QStringLiteral("Wczytaj plany z zewnętrznych plików"),
                           QStringLiteral("Dla których pracowników wczytać plany?"), parent)
{
    SpeedButton1 = kxw::SpeedButton(this, "SpeedButton1", QStringLiteral("&Zaznacz zmienione"),
                                    QStringLiteral("Zaznacz pracowników, którzy dokonali zmian w swoich planach "
                                                   "urlopowych"),
                                    false);
    SpeedButton4->setText(QStringLiteral("&Wczytaj"));
    // Position 0 lies before the stretch that the base put in, so this button stands at the left
    // edge while the two added next stand at the right.
    FButtons->insertWidget(0, SpeedButton1);
    FButtons->addWidget(SpeedButton4);
    FButtons->addWidget(SpeedButton6);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfImportPlan::SpeedButton4Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfImportPlan::SelectChangedPlans);
}

void TfImportPlan::SpeedButton4Click()
{
    if (FRunning)
        return;
    const QStringList ids = SelectedIds();
    if (ids.isEmpty()) {
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Nie wskazano żadnego pracownika, dla którego ma być wczytany plan."));
        return;
    }
    // Lives outside the guarded block because its counts and skipped files are read for the
    // messages after the run.
    TWorkingWithXML xml(PlanYear);
    bool ok = false;
    {
        TRunGuard running(*this);
        QProgressDialog progress(this);
        ok = xml.ImportPlans(ids, Progress(progress, QStringLiteral("Wczytywanie planów urlopowych...")));
    }
    // Starts with a space because it is appended to a finished sentence in either message below;
    // with nothing skipped it is empty and adds nothing.
    const QString skipped =
        xml.SkippedCount() > 0
            ? QStringLiteral(" Pominięto jednak ") + QString::number(xml.SkippedCount())
                  + QStringLiteral(" planów urlopowych ze względu na brak dostępu do plików planów urlopowych.")
                  + QStringLiteral(" Pominięte pliki: ") + xml.SkippedText() + u'.'
            : QString();
    // Success needs both a good result and no stop, so a run that was stopped does not set Done
    // even if ImportPlans returned true. A failure that is not a stop gets no message here, and
    // Done stays false.
    if (ok && !xml.Stopped()) {
        Done = true;
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Wczytywanie planów zakończyło się sukcesem.") + skipped);
    } else if (xml.Stopped() && !xml.FolderUnreadable()) {
        // Stopped part-way, also before the first plan was stored: what was
        // stored stays, but the plan is not reported as read back.
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Wczytywanie planów zostało przerwane. Wczytano ")
                               + QString::number(xml.StoredCount()) + QStringLiteral(" z ")
                               + QString::number(ids.size())
                               + QStringLiteral(" wskazanych planów urlopowych; plany pozostałych pracowników nie "
                                                "zostały zmienione.")
                               + skipped);
    }
    accept();
}

// Replaces the selection with the employees whose files have changes and leaves the dialog open;
// the plans are stored only when the user then presses SpeedButton4.
void TfImportPlan::SelectChangedPlans()
{
    if (FRunning)
        return;
    // Cleared before the scan, so a scan that finds nothing leaves nobody selected.
    fEMPLOYEES->clearSelection();
    TWorkingWithXML xml(PlanYear);
    QStringList changed;
    bool found = false;
    {
        TRunGuard running(*this);
        QProgressDialog progress(this);
        found = xml.FindChangedPlans(changed, Progress(progress, QStringLiteral("Wyszukiwanie zmienionych planów...")));
    }
    if (found) {
        // A set keeps each test quick however many plans changed. Only listed employees are
        // visited, so a changed plan of someone outside the chosen team is passed over.
        const QSet<QString> ids(changed.cbegin(), changed.cend());
        for (int i = 0; i < fEMPLOYEES->count(); ++i)
            if (ids.contains(fEMPLOYEES->item(i)->data(IdRole).toString()))
                fEMPLOYEES->item(i)->setSelected(true);
    }
    const QString skipped = xml.SkippedFiles().isEmpty()
                                ? QString()
                                : QStringLiteral("Pominięto pliki planów, których nie można wczytać: ")
                                      + xml.SkippedText() + u'.';
    if (xml.FolderUnreadable())
        return;   // said once, nothing was read
    // Plans that were found show by the selection alone; a message then follows only if files were
    // skipped.
    if (!found)
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Nie znaleziono żadnego planu który wymagałby wczytania. Wszyskie plany są "
                                          "aktualne.")
                               + (skipped.isEmpty() ? QString() : u' ' + skipped));
    else if (!skipped.isEmpty())
        infoForm->ShowInfo(QStringLiteral("Informacja"), skipped);
}
