/*
 * Carries out the commands on the employee and deadline lists: add, copy, edit, preview, delete,
 * sort, search and CSV export, and shows the due deadlines. A command asks page() which list it
 * concerns. Adding and editing fill a shared dialog, run it, read it back only when Saved is set,
 * write through myDataBase and then reload the list and select the row by its key. FCopyMode,
 * FStoredPassword and FFindFromCurrent carry state from one step to the next.
 * CreateRegisterWindows must have run first, since the commands use the shared dialogs without
 * checking them.
 */
#include "planner/registers/uRegisterCommands.h"

#include "foundation/KXDialogLook.h"
#include "foundation/KXPasswordHash.h"
#include "foundation/uInfoForm.h"
#include "foundation/uKXExportToCSV.h"
#include "foundation/uQuestionForm.h"
#include "foundation/uShellTools.h"
#include "planner/data/uCommonRoutines.h"
#include "planner/data/uDataBase.h"
#include "planner/ui/uEmployeesModel.h"
#include "planner/data/uErrorLog.h"
#include "foundation/uFormTools.h"
#include "planner/data/uSettings.h"
#include "planner/registers/uBiblioteka.h"
#include "planner/registers/uEditBibliotekaAll.h"
#include "planner/registers/uOsobowa.h"
#include "planner/registers/uScheduler.h"
#include "planner/registers/uTermsModel.h"
#include "planner/ui/uErrorBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Upper lies daysAhead days after today, Lower one day more than daysAfter before it: on 10 May
// with 7 and 3 the window is 17 May and 6 May. With daysAfter 0, Lower is 0 and not a date counted
// from today.
TReminderWindow ReminderWindow(TIntDate today, int daysAhead, int daysAfter)
{
    TReminderWindow w;
    w.Upper = IntDateAddDays(today, daysAhead);
    w.Lower = daysAfter == 0 ? 0 : IntDateAddDays(today, -(daysAfter + 1));
    return w;
}

// ---------------------------------------------------------------- find dialog

TFindDialog::TFindDialog(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FindText"));
    setWindowTitle(QStringLiteral("Znajdź"));
    // Not modal, so the list stays usable between two searches; the page can therefore change
    // while this is open, and FindTextFind asks for it each time.
    setModal(false);
    auto *lay = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *l = new QLabel(QStringLiteral("Znajdź:"), this);
    FindWhat = new QLineEdit(this);
    FindWhat->setObjectName(QStringLiteral("FindWhat"));
    l->setBuddy(FindWhat);
    FindButton = shelltools::SpeedButton(this, "FindButton", QStringLiteral("&Znajdź następny"));
    row->addWidget(l);
    row->addWidget(FindWhat, 1);
    row->addWidget(FindButton);
    lay->addLayout(row);
    // The search always matches the case as typed.
    MatchCase = new QCheckBox(QStringLiteral("&Uwzględniaj wielkość liter"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    MatchCase->setChecked(true);
    MatchCase->setEnabled(false);
    lay->addWidget(MatchCase);
    // The dialog does no searching itself: button and Enter both hand the text to whoever is
    // connected to Find.
    connect(FindButton, &QToolButton::clicked, this, [this] { emit Find(FindWhat->text()); });
    connect(FindWhat, &QLineEdit::returnPressed, this, [this] { emit Find(FindWhat->text()); });
}

// ---------------------------------------------------------------- commands

TRegisterCommands::TRegisterCommands(QTableView *osobowaGrid, QWidget *window)
    : QObject(window), m_osobowaGrid(osobowaGrid), m_window(window)
{
    setObjectName(QStringLiteral("RegisterCommands"));
    FindText = new TFindDialog(window);
    connect(FindText, &TFindDialog::Find, this, &TRegisterCommands::FindTextFind);
    // The employee grid may be null; employees() then answers null too and the employee commands
    // find no list to work on.
    if (m_osobowaGrid) {
        m_osobowaGrid->horizontalHeader()->setSectionsClickable(true);
        m_osobowaGrid->installEventFilter(this);
    }
    if (m_osobowaGrid)
        connect(m_osobowaGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
                &TRegisterCommands::osobowaGridTitleClick);
}

// The grid must not be null. Call this once for a grid: a second call would connect the header
// again, and one click would then sort twice.
void TRegisterCommands::SetDeadlineGrid(QTableView *grid)
{
    m_terminarzGrid = grid;
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->installEventFilter(this);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TRegisterCommands::terminarzGridTitleClick);
}

// Restricted use counts as no page at all, so a command that stops at TPage::Other needs no check
// of its own for it.
TRegisterCommands::TPage TRegisterCommands::page() const
{
    return Restricted() ? TPage::Other : ActivePage();
}

QTableView *TRegisterCommands::gridOf(TPage p) const
{
    return p == TPage::Employees ? m_osobowaGrid : p == TPage::Deadlines ? m_terminarzGrid : nullptr;
}

// Null for TPage::Other, for a grid not set, and for a grid whose model is not a TRowsModel;
// callers have to test it.
TRowsModel *TRegisterCommands::listOf(TPage p) const
{
    QTableView *grid = gridOf(p);
    return grid ? qobject_cast<TRowsModel *>(grid->model()) : nullptr;
}

TEmployeesModel *TRegisterCommands::employees() const
{
    return m_osobowaGrid ? qobject_cast<TEmployeesModel *>(m_osobowaGrid->model()) : nullptr;
}

TTermsModel *TRegisterCommands::terms() const
{
    return m_terminarzGrid ? qobject_cast<TTermsModel *>(m_terminarzGrid->model()) : nullptr;
}

namespace {

void info(const QString &caption, const QString &text)
{
    infoForm->ShowInfo(caption, text);
}

} // namespace

// --- employees

void TRegisterCommands::ShowEmployees(const QString &key)
{
    TEmployeesModel *m = employees();
    if (!m)
        return;
    // Sort order and the rest of the query live in EmployeeQuery, so they outlast the reload. With
    // an empty key, as after a delete or a sort, the first row stays current.
    m->Reload(EmployeeQuery);   // stands on the first row
    if (!key.isEmpty())
        m->selectKey(key);
}

// The row belongs to the model, and the result may be null. Copy what is needed from it before
// anything that can reload the list.
const TmyDataBase::TEmployeeRow *TRegisterCommands::CurrentEmployee() const
{
    const TEmployeesModel *m = employees();
    return m ? m->Row(m->currentRow()) : nullptr;
}

// Has to run before the dialog is shown: showEvent picks the password field's placeholder by
// HasStoredPassword. FStoredPassword keeps the stored value for employeeRecord.
void TRegisterCommands::employeeSetField(const TmyDataBase::TEmployeeRow &row)
{
    fOsobowa->fIDEMPLOYEE->setText(row.IdEmployee);
    // The stored password is never shown: an empty field keeps it.
    FStoredPassword = row.Pwd;
    fOsobowa->HasStoredPassword = !FStoredPassword.isEmpty();
    fOsobowa->fPWD->clear();
    // No team is -1, or NULL in databases written by earlier versions of
    // this program: both show no team and are saved as -1.
    fOsobowa->SetUnitKey(row.IdDicUnit);
    // Whatever is not T shows as dismissed, so a row with an empty Act is written back as N when
    // saved.
    fOsobowa->fACT->setChecked(row.Act != QLatin1String("T"));
    fOsobowa->fSURNAME->setText(row.Surname);
    fOsobowa->fNAME->setText(row.Name);
    fOsobowa->fEMAIL->setText(row.Email);
    fOsobowa->fFILENAME->setText(row.FileName);
}

// The password has three outcomes: typed text is hashed, an empty field with a stored password
// passes that value on as it is, and an empty field without one gives an empty password. Hashing
// the stored value again would make it stop matching.
TEmployeeRecord TRegisterCommands::employeeRecord() const
{
    TEmployeeRecord r = fOsobowa->TypedRecord();
    const QString typed = fOsobowa->fPWD->text();
    if (typed.isEmpty())
        r.Pwd = fOsobowa->HasStoredPassword ? FStoredPassword : QString();
    else
        r.Pwd = pwdhash::Make(typed);
    return r;
}

// A copy starts from the current row but with number and file name emptied, as both must be the
// new employee's own; its stored password is kept unless another is typed. Without a current row
// even a copy starts blank.
void TRegisterCommands::employeeDodaj()
{
    const TmyDataBase::TEmployeeRow *current = CurrentEmployee();
    if (FCopyMode && current) {
        employeeSetField(*current);
        fOsobowa->fIDEMPLOYEE->setEnabled(true);
        fOsobowa->fIDEMPLOYEE->clear();
        fOsobowa->fFILENAME->clear();
    } else {
        // The dialog still holds what its last use left, perhaps a locked number. FStoredPassword
        // must go as well, or the new employee would get the password of the row shown before.
        fOsobowa->fIDEMPLOYEE->setEnabled(true);
        fOsobowa->fIDEMPLOYEE->clear();
        fOsobowa->fPWD->clear();
        FStoredPassword.clear();
        fOsobowa->HasStoredPassword = false;
        fOsobowa->SetUnitKey(-1);
        fOsobowa->fACT->setChecked(false);
        for (QLineEdit *e : {fOsobowa->fSURNAME, fOsobowa->fNAME, fOsobowa->fEMAIL, fOsobowa->fFILENAME})
            e->clear();
    }
    FCopyMode = false;
    // Runs the dialog again, with the typed texts still in it, until the row is stored or the user
    // cancels.
    for (;;) {
        fOsobowa->Saved = false;
        kxlook::RunModal(fOsobowa);
        if (!fOsobowa->Saved)
            return;
        const QString fileName = fOsobowa->fFILENAME->text();
        // No row of the new employee exists yet, so a hit belongs to someone else. This comes
        // before the test for a usable name, which the dialog left to its caller.
        if (myDataBase->RecordExists(fileName, QStringLiteral("EMPLOYEES"), QStringLiteral("FILENAME"))) {
            info(QStringLiteral("Uwaga"),
                 QStringLiteral("Nazwa pliku została już przypisana innemu pracownikowi. Podaj inną nazwę."));
            continue;
        }
        if (!IsUsableFileName(fileName)) {
            info(QStringLiteral("Uwaga"), QStringLiteral("Niepoprawna nazwa pliku. Podaj inną nazwę."));
            continue;
        }
        const TEmployeeRecord r = employeeRecord();
        // The continue statements belong to the for loop, not to the switch: a duplicate number or
        // a failed insert brings the dialog back for correction.
        switch (myDataBase->InsertEmployee(r, 9).Kind()) {
        case TDbResult::TKind::Done:
            ShowEmployees(r.IdEmployee);
            return;
        case TDbResult::TKind::Duplicate:
            info(QStringLiteral("Uwaga"), QStringLiteral("Istnieje już osoba o podanym numerze ewidencyjnym"));
            continue;
        case TDbResult::TKind::Failed:
            continue;
        }
    }
}

void TRegisterCommands::employeeEdytuj()
{
    // The number is the key of the row to be written, so it is locked here; employeeDodaj unlocks
    // it again.
    fOsobowa->fIDEMPLOYEE->setEnabled(false);
    const TmyDataBase::TEmployeeRow *current = CurrentEmployee();
    if (!current)
        return;
    // Copies, because the current row's pointer should not be relied on once the dialog has run.
    const QString oldId = current->IdEmployee;
    const QString oldFile = current->FileName;
    employeeSetField(*current);
    for (;;) {
        fOsobowa->Saved = false;
        kxlook::RunModal(fOsobowa);
        if (!fOsobowa->Saved)
            return;
        const QString fileName = fOsobowa->fFILENAME->text();
        // An unchanged name is not checked: RecordExists would find the employee's own row and
        // refuse it.
        if (fileName != oldFile) {
            if (myDataBase->RecordExists(fileName, QStringLiteral("EMPLOYEES"), QStringLiteral("FILENAME"))) {
                info(QStringLiteral("Uwaga"),
                     QStringLiteral("Nazwa pliku została już przypisana innemu pracownikowi. Podaj inną nazwę."));
                continue;
            }
            if (!IsUsableFileName(fileName)) {
                info(QStringLiteral("Uwaga"), QStringLiteral("Niepoprawna nazwa pliku. Podaj inną nazwę."));
                continue;
            }
        }
        // The number is not edited here: the row keeps its stored number
        // (blanks included), which its plans and deadlines refer to.
        TEmployeeRecord r = employeeRecord();
        r.IdEmployee = oldId;
        if (myDataBase->UpdateEmployee(oldId, r, 15))
            ShowEmployees(oldId);
        return;
    }
}

// --- deadlines

void TRegisterCommands::schedulerSetField()
{
    if (const TTermRow *row = terms() ? terms()->CurrentTerm() : nullptr)
        fScheduler->ShowRecord(row->Term);
}

// Leaves IdTerm for the caller to set: schedulerDodaj takes a new key, schedulerEdytuj the key of
// the edited row. A checked box gives T here, while in the employee dialog it gives N. The
// description is trimmed, the other text is not.
TDeadlineRecord TRegisterCommands::deadlineRecord() const
{
    TDeadlineRecord r;
    r.IdDicClass = fScheduler->KindKey();
    r.Act = fScheduler->fACT->isChecked() ? QStringLiteral("T") : QStringLiteral("N");
    r.DateSince = TextToIntDate(fScheduler->fDATESINCE->text(), true);
    r.IdEmployee = fScheduler->EmployeeKey();
    r.Description = fScheduler->fDESCRIPTION->toPlainText().trimmed();
    r.Other = fScheduler->fOTHER->text();
    return r;
}

void TRegisterCommands::schedulerDodaj()
{
    TTermsModel *list = terms();
    if (FCopyMode && list && list->CurrentTerm())
        schedulerSetField();
    else
        fScheduler->ShowBlank();
    FCopyMode = false;
    // The dialog object is reused, so a true left by its last save could make a cancelled one look
    // saved.
    fScheduler->Saved = false;
    kxlook::RunModal(fScheduler);
    if (!fScheduler->Saved)
        return;
    TDeadlineRecord r = deadlineRecord();
    // The key is fetched only after the user has saved, so a cancelled dialog asks for none. A key
    // of -1 afterwards means there is none, and the insert is not tried.
    myDataBase->GetNewKey(2, r.IdTerm);
    if (r.IdTerm == -1) {
        ShowError(QStringLiteral("Nie udało się pobrać nowego klucza dla tabeli Scheduler"), true, 262110);
        return;
    }
    if (!myDataBase->InsertDeadline(r, 262110))
        return;
    // The deadline is stored even when there is no list to show it in.
    if (list) {
        list->Reload();
        list->selectKey(r.IdTerm);
    }
}

void TRegisterCommands::schedulerEdytuj()
{
    TTermsModel *list = terms();
    const TTermRow *row = list ? list->CurrentTerm() : nullptr;
    if (!row)
        return;
    // Taken before the dialog runs, since the row pointer may not outlive a reload; it also finds
    // the row again afterwards.
    const int key = row->Term.IdTerm;
    schedulerSetField();
    fScheduler->Saved = false;
    kxlook::RunModal(fScheduler);
    if (!fScheduler->Saved)
        return;
    TDeadlineRecord r = deadlineRecord();
    r.IdTerm = key;
    if (!myDataBase->UpdateDeadline(r, 262112))
        return;
    list->Reload();
    list->selectKey(key);
}

// Shows the record in the same dialog that adding and editing use, locked for the time. It must be
// unlocked afterwards, or the next edit would open locked. Saved is not looked at, so nothing is
// written.
void TRegisterCommands::previewRecord(const QString &which)
{
    if (which == QLatin1String("osobowa")) {
        const TmyDataBase::TEmployeeRow *current = CurrentEmployee();
        if (!current)
            return;
        employeeSetField(*current);
        SetFormEditable(fOsobowa, false);
        kxlook::RunModal(fOsobowa);
        SetFormEditable(fOsobowa, true);
    } else if (which == QLatin1String("terminarz")) {
        if (!terms() || !terms()->CurrentTerm())
            return;
        schedulerSetField();
        SetFormEditable(fScheduler, false);
        kxlook::RunModal(fScheduler);
        SetFormEditable(fScheduler, true);
    }
}

// --- sorting

namespace {

// The same field again turns the direction round; another field keeps the direction in force.
// Ascending by one title, a second click on it gives descending, and a click on another title then
// sorts by that one, still descending.
void sortBy(TmyDataBase::TEmployeeListQuery &q, const QString &field)
{
    if (field == q.SortField)
        q.SortAsc = !q.SortAsc;
    q.SortField = field;
}

} // namespace

void TRegisterCommands::osobowaGridTitleClick(int column)
{
    TEmployeesModel *list = employees();
    // Empty without a list, or for a column that has no field to sort by; such a click does
    // nothing.
    const QString field = list ? list->fieldOfColumn(column) : QString();
    if (field.isEmpty() || Restricted())
        return;
    sortBy(EmployeeQuery, field);
    ShowEmployees(QString());
    // Every title black, the clicked one white.
    list->setHighlightedTitle(column);
}

void TRegisterCommands::terminarzGridTitleClick(int column)
{
    TTermsModel *list = terms();
    const QString field = list ? list->fieldOfColumn(column) : QString();
    if (field.isEmpty() || Restricted())
        return;
    // The deadline list holds its own sort order in the model, whereas that of the employees is in
    // EmployeeQuery.
    list->SortBy(field);
    list->setHighlightedTitle(column);
}

// --- due deadlines

QStringList TRegisterCommands::DueLines(const QList<TTermRow> &due)
{
    // Each deadline gives four to six entries: date, kind and person if known, description, a
    // blank line and a rule of dashes. The result is empty only when nothing is due, which
    // CheckTerms relies on.
    QStringList lines;
    for (const TTermRow &row : due) {
        lines << QStringLiteral("Termin na dzień: ") + IntDateToText(row.Term.DateSince, true);
        if (!row.ClassName.isEmpty())
            lines << QStringLiteral("Rodzaj terminu: ") + row.ClassName;
        if (!row.Employee.isEmpty())
            lines << QStringLiteral("Osoba: ") + row.Employee;
        QString description = row.Term.Description.trimmed();
        // CR LF is replaced first; the other way round, each CR LF would become two line breaks.
        description.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        lines << description;
        lines << QString();
        lines << QString(51, u'-');
    }
    return lines;
}

void TRegisterCommands::checkTerms(bool ReportWhenNone)
{
    if (!Restricted())
        CheckTerms(ReportWhenNone);
}

void CheckTerms(bool ReportWhenNone)
{
    const QDate d = CurrentDate();
    // dataWsteczna is used as the days ahead and dataWstecznaMin as the days back.
    const TReminderWindow w = ReminderWindow(EncodeIntDate(d.day(), d.month(), d.year()), configPP.dataWsteczna,
                                             configPP.dataWstecznaMin);
    fSprawdzenieDat->output->clear();
    QList<TTermRow> due;
    // A failed read ends here, so it is not reported as no deadlines found.
    if (!myDataBase->ReadDueTerms(w.Upper, w.Lower, due))
        return;
    const QStringList lines = TRegisterCommands::DueLines(due);
    if (!lines.isEmpty()) {
        fSprawdzenieDat->output->setPlainText(lines.join(u'\n'));
        kxlook::RunModal(fSprawdzenieDat);
    } else if (ReportWhenNone) {
        info(QStringLiteral("Informacja"), QStringLiteral("Nie znaleziono żadnych terminów."));
    }
}

// --- generic commands

void TRegisterCommands::SBPodgladClick()
{
    switch (page()) {
    case TPage::Employees: previewRecord(QStringLiteral("osobowa")); break;
    case TPage::Deadlines: previewRecord(QStringLiteral("terminarz")); break;
    case TPage::Other: break;
    }
}

void TRegisterCommands::SBDodajClick()
{
    switch (page()) {
    case TPage::Employees: employeeDodaj(); break;
    case TPage::Deadlines: schedulerDodaj(); break;
    case TPage::Other: break;
    }
}

void TRegisterCommands::SBKopiujClick()
{
    if (page() == TPage::Other || !EditEnabled())
        return;
    // SBDodajClick reads the flag to choose a filled or a blank dialog. It is cleared again
    // afterwards, or the next plain add could turn into a copy.
    FCopyMode = true;
    SBDodajClick();
    FCopyMode = false;
}

void TRegisterCommands::SBEdytujClick()
{
    if (page() == TPage::Other)
        return;
    // Without the right to edit, the command, also when given by Enter in the grid, opens the
    // locked preview instead.
    if (!EditEnabled()) {
        SBPodgladClick();
        return;
    }
    if (page() == TPage::Employees)
        employeeEdytuj();
    else
        schedulerEdytuj();
}

void TRegisterCommands::SBUsunClick()
{
    const TPage p = page();
    if (p == TPage::Other || !DeleteEnabled())
        return;
    const TmyDataBase::TEmployeeRow *employee = p == TPage::Employees ? CurrentEmployee() : nullptr;
    TTermsModel *m = p == TPage::Deadlines ? terms() : nullptr;
    const TTermRow *term = m ? m->CurrentTerm() : nullptr;
    // The pointer of the page not in use is null by design, so only the one for this page is
    // tested.
    if (p == TPage::Employees ? !employee : !term)
        return;
    // Taken before the question: the list may be read again meanwhile.
    const QString employeeId = employee ? employee->IdEmployee : QString();
    const int termKey = term ? term->Term.IdTerm : 0;
    if (configPP.pytajPrzedKasowaniem
        && !questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Czy na pewno usunąć zaznaczoną pozycję?")))
        return;
    // The list is reloaded only after a successful delete; otherwise the row stays shown.
    if (p == TPage::Employees) {
        if (myDataBase->DeleteEmployee(employeeId, 16))
            ShowEmployees(QString());
    } else if (m) {
        if (myDataBase->DeleteDeadline(termKey, 262055))
            m->Reload();
    }
}

void TRegisterCommands::SBSzukajClick()
{
    const TPage p = page();
    if (p == TPage::Other)
        return;
    if (TRowsModel *list = listOf(p))
        list->setCurrentRow(0);
    // Makes the first search include row 0 itself; without it FindTextFind would begin at row 1.
    FFindFromCurrent = true;
    FindText->show();
    FindText->raise();
    FindText->activateWindow();
}

// Raises only a to z, by 32 (a is 97, A is 65). Polish letters stay as they are, so a search finds
// jan in JAN but not ł in Ł.
QString TRegisterCommands::AsciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

// Joins the shown cells without a separator, so a search can match across two neighbouring
// columns: Jan followed by Kowalski contains nKow. Hidden columns are not searched.
QString TRegisterCommands::RowText(QTableView *grid, int row)
{
    QString text;
    QAbstractItemModel *m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            text += m->data(m->index(row, c), Qt::DisplayRole).toString();
    return text;
}

void TRegisterCommands::FindTextFind(const QString &text)
{
    const TPage p = page();
    if (p == TPage::Other)
        return;
    // The grid's current row is where the search stands.
    QTableView *grid = gridOf(p);
    TRowsModel *list = listOf(p);
    int row = list ? list->currentRow() : -1;
    if (row < 0)
        return;
    // The first search tests the current row too, later ones start below it so as not to find the
    // same row again. With hits in rows 2 and 5, the first search from row 0 stops at 2, the next
    // starts at 3 and stops at 5, and a third runs past the end.
    if (FFindFromCurrent)
        FFindFromCurrent = false;
    else
        ++row;
    const QString wanted = AsciiUpper(text);
    for (const int rows = list->rowCount();; ++row) {
        if (row >= rows) {
            list->setCurrentRow(0);
            info(QStringLiteral("Informacja"),
                 QStringLiteral("Podany tekst nie został znaleziony lub dotarto do ostatniej pozycji tabeli. "
                                "Spróbuj przeszukać listę od początku."));
            return;
        }
        // Both sides are raised alike. An empty text is contained in any row, so it just moves on
        // one row at a time.
        if (AsciiUpper(RowText(grid, row)).contains(wanted)) {
            list->setCurrentRow(row);
            return;
        }
    }
}

// The order matters: existing backquotes become apostrophes first, then double quotes become
// backquotes. Reversed, the double quotes would end as apostrophes too. The result holds no double
// quote.
QString TRegisterCommands::CsvCell(const QString &text)
{
    QString out = text;
    out.replace(u'`', u'\'');
    out.replace(u'"', u'`');
    return out;
}

QList<QStringList> TRegisterCommands::GridSheet(QTableView *grid)
{
    QList<QStringList> sheet;
    auto *list = qobject_cast<TRowsModel *>(grid->model());
    if (!list)
        return sheet;
    // The columns are fixed once, so titles and cells stay in step. They follow the model's order,
    // and the cells come from sheetText, not from the displayed text.
    QList<int> shown;
    QStringList titles;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        titles << list->headerData(c, Qt::Horizontal).toString();
        shown << c;
    }
    sheet << titles;
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c : std::as_const(shown))
            cells << CsvCell(list->sheetText(r, list->fieldOfColumn(c)));
        sheet << cells;
    }
    return sheet;
}

void TRegisterCommands::SBCsvClick()
{
    // The page is asked for once, before the file dialog, so the proposed name and the exported
    // grid belong together.
    const TPage p = page();
    if (Restricted())
        return;
    const QString base = p == TPage::Employees ? QStringLiteral("Pracownicy")
                         : p == TPage::Deadlines ? QStringLiteral("Terminy")
                                                 : QStringLiteral("nazwa_tabeli");
    QFileDialog dlg(m_window);
    kxw::PrepareCsvExportDialog(&dlg, base + QStringLiteral(".csv"));
    if (kxlook::RunModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    QTableView *grid = gridOf(p);
    if (!grid)
        return;
    if (TKXExportToCSV::ExportGrid(GridSheet(grid), dlg.selectedFiles().constFirst()))
        info(QStringLiteral("Informacja"), QStringLiteral("Eksport zakończony poprawnie"));
    else
        info(QStringLiteral("Informacja"), QStringLiteral("Nie udało się wyeksportować danych"));
}

// Enter in either grid acts as the edit command and is swallowed, so the table does not handle it
// as well.
bool TRegisterCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_osobowaGrid || watched == m_terminarzGrid)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SBEdytujClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- windows

void CreateRegisterWindows()
{
    // This one pointer stands for all five windows, so a repeated call creates nothing. They have
    // no parent and live until FreeRegisterWindows.
    if (fEditBibliotekaAll)
        return;
    fEditBibliotekaAll = new TfEditBibliotekaAll;
    fBiblioteka = new TfBiblioteka;
    fOsobowa = new TfOsobowa;
    fScheduler = new TfScheduler;
    fSprawdzenieDat = new TfSprawdzenieDat;
}

// Deletes in the reverse order of creation. Each pointer is set to null, so a second call does no
// harm and CreateRegisterWindows can build the windows again. Being widgets, they must go before
// the QApplication does.
void FreeRegisterWindows()
{
    delete fSprawdzenieDat;
    fSprawdzenieDat = nullptr;
    delete fScheduler;
    fScheduler = nullptr;
    delete fOsobowa;
    fOsobowa = nullptr;
    delete fBiblioteka;
    fBiblioteka = nullptr;
    delete fEditBibliotekaAll;
    fEditBibliotekaAll = nullptr;
}
