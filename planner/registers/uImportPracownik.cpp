/*
 * Imports employees from a .CSV sheet in three steps: LoadSheet fills the grid, zweryfikujClick
 * checks the rows, and rozpocznijClick stores them. Grid row 0 holds titles, and the last two
 * columns hold a status and a remark. Verification puts good rows into ImportBuffer under their
 * grid row number; the import reads only that buffer, so changing the mapping switches the import
 * off until the rows are checked again. Long steps run between beginWork and endWork, with FBusy
 * turning away the handlers meanwhile. The import is all or nothing.
 */
#include "planner/registers/uImportPracownik.h"

#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXIniFile.h"
#include "foundation/KXPasswordHash.h"
#include "foundation/KXSafeFile.h"
#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "foundation/uQuestionForm.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "foundation/uFormTools.h"
#include "planner/data/uSettings.h"
#include "planner/registers/uImportSheet.h"
#include "planner/ui/uErrorBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TfImportPracownik *fImportPracownik = nullptr;
// Zero stands for the default count of pwdhash; a positive value replaces it in hashPasswords.
int TfImportPracownik::PasswordIterations = 0;

namespace {

// The first entry of each mapping box, so index 0 means no column and index i means sheet column
// i.
const QString kNoColumn = QStringLiteral("Brak danych");
const QString kStatusOk = QStringLiteral("Ok");
const QString kStatusFailed = QStringLiteral("Błędy");
const QString kStatusRolledBack = QStringLiteral("Wycofano");
// Marker in element 8 of a buffer row: the row is not to be imported.
const QString kBufferError = QStringLiteral("ERR");

// Counts from 1, like the mapping boxes: "Kolumna #3" is box index 3 but grid column 2.
QString columnTitle(int i)
{
    return QStringLiteral("Kolumna #") + QString::number(i);
}

// The caller deletes the dialog after use; the parent would otherwise keep each one until the
// window itself goes.
QFileDialog *sheetDialog(QWidget *parent, const char *name, const QString &title, bool save)
{
    auto *d = new QFileDialog(parent);
    d->setObjectName(QLatin1String(name));
    kxw::PrepareFileDialog(d, QStringLiteral("csv"));
    d->setWindowTitle(title);
    d->setNameFilters({QStringLiteral("Arkusz .CSV (*.csv)"), QStringLiteral("Wszystkie pliki (*.*)")});
    if (save) {
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setFileMode(QFileDialog::AnyFile);
        d->setDefaultSuffix(QStringLiteral("csv"));
    } else {
        d->setAcceptMode(QFileDialog::AcceptOpen);
        d->setFileMode(QFileDialog::ExistingFile);
    }
    return d;
}

} // namespace

TfImportPracownik::TfImportPracownik(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fImportPracownik"));
    setWindowTitle(QStringLiteral("Import pracowników"));
    setModal(true);
    resize(760, 620);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Holds all the controls, so that beginWork can switch them off in one call. They are created
    // with the dialog as parent, and Qt moves them under FBody once their layouts join its layout.
    FBody = new QWidget(this);
    outer->addWidget(FBody);
    auto *lay = new QVBoxLayout(FBody);

    auto *top = new QHBoxLayout;
    auto *sepLabel = new QLabel(QStringLiteral("Separator kolumn"), this);
    separator = new QComboBox(this);
    separator->setObjectName(QStringLiteral("separator"));
    separator->setEditable(true);
    separator->addItems({QStringLiteral(";"), QStringLiteral(",")});
    // One character at most, because LoadSheet splits by the first character alone. The field may
    // still be empty, which LoadSheet refuses.
    separator->lineEdit()->setMaxLength(1);
    sepLabel->setBuddy(separator);
    nieCzysc = new QCheckBox(QStringLiteral("Nie czyść ustawień po wczytaniu .CSV"), this);
    nieCzysc->setObjectName(QStringLiteral("nieCzysc"));
    nieCzysc->setChecked(true);
    SpeedButton1 = kxw::SpeedButton(this, "SpeedButton1", QStringLiteral("Załaduj &arkusz .CSV"), QString(), false);
    top->addWidget(sepLabel);
    top->addWidget(separator);
    top->addWidget(nieCzysc);
    top->addStretch();
    top->addWidget(SpeedButton1);
    lay->addLayout(top);

    auto *zwRow = new QHBoxLayout;
    auto *zwLabel = new QLabel(QStringLiteral("Symbol oznaczający pracownika zwolnionego"), this);
    symbolZW = new QComboBox(this);
    symbolZW->setObjectName(QStringLiteral("symbolZW"));
    symbolZW->setEditable(true);
    symbolZW->addItems({QStringLiteral("T"), QStringLiteral("TAK"), QStringLiteral("TRUE"), QStringLiteral("YES"),
                        QStringLiteral("+"), QStringLiteral("1")});
    zwLabel->setBuddy(symbolZW);
    zwRow->addWidget(zwLabel);
    zwRow->addWidget(symbolZW);
    zwRow->addStretch();
    lay->addLayout(zwRow);

    auto *gridLabel = new QLabel(QStringLiteral("Obraz załadowanego arkusza:"), this);
    lay->addWidget(gridLabel);
    CSV = new QTableWidget(this);
    CSV->setObjectName(QStringLiteral("CSV"));
    CSV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CSV->horizontalHeader()->hide();
    CSV->verticalHeader()->hide();
    CSV->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    CSV->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    gridLabel->setBuddy(CSV);
    lay->addWidget(CSV, 1);

    lay->addWidget(new QLabel(QStringLiteral("Przypisz kolumnom arkusza odpowiednie znaczenie merytoryczne"), this));
    auto *map = new QGridLayout;
    const QString captions[8] = {QStringLiteral("Numer ewidencyjny *)"), QStringLiteral("Imię"),
                                 QStringLiteral("Nazwisko *)"),          QStringLiteral("Zespół"),
                                 QStringLiteral("Email"),                QStringLiteral("Hasło *)"),
                                 QStringLiteral("Nazwa pliku planu *)"), QStringLiteral("Pracownik zwolniony?")};
    for (int k = 0; k < 8; ++k) {
        cb[k] = new QComboBox(this);
        cb[k]->setObjectName(QStringLiteral("cb") + QString::number(k + 1));
        auto *l = new QLabel(captions[k], this);
        l->setBuddy(cb[k]);
        // Two label and box pairs to a row: k = 5 gives row 2, with the label in column 2 and the
        // box in column 3.
        map->addWidget(l, k / 2, (k % 2) * 2);
        map->addWidget(cb[k], k / 2, (k % 2) * 2 + 1);
        connect(cb[k], &QComboBox::currentIndexChanged, this, &TfImportPracownik::cb1Change);
    }
    lay->addLayout(map);
    lay->addWidget(new QLabel(QStringLiteral("*) Informacje wymagane"), this));
    pominPierwszy = new QCheckBox(QStringLiteral("Pomiń pierwszy wiersz"), this);
    pominPierwszy->setObjectName(QStringLiteral("pominPierwszy"));
    lay->addWidget(pominPierwszy);

    auto *buttons = new QHBoxLayout;
    zweryfikuj = kxw::SpeedButton(this, "zweryfikuj", QStringLiteral("Zw&eryfikuj"), QString(), false);
    rozpocznij = kxw::SpeedButton(this, "rozpocznij", QStringLiteral("Importuj"), QString(), false);
    zapisz = kxw::SpeedButton(this, "zapisz", QStringLiteral("Zapisz log"), QString(), false);
    SpeedButton6 = kxw::SpeedButton(this, "SpeedButton6", QStringLiteral("&Zamknij"), QString(), false);
    for (QToolButton *b : {zweryfikuj, rozpocznij, zapisz})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(SpeedButton6);
    lay->addLayout(buttons);

    connect(symbolZW, &QComboBox::currentTextChanged, this, &TfImportPracownik::cb1Change);
    // clicked comes only from the user, not from setChecked, so resetting or restoring the box in
    // code does not run cb1Change.
    connect(pominPierwszy, &QCheckBox::clicked, this, &TfImportPracownik::cb1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfImportPracownik::SpeedButton1Click);
    connect(zweryfikuj, &QToolButton::clicked, this, &TfImportPracownik::zweryfikujClick);
    connect(rozpocznij, &QToolButton::clicked, this, &TfImportPracownik::rozpocznijClick);
    connect(zapisz, &QToolButton::clicked, this, &TfImportPracownik::zapiszClick);
    connect(SpeedButton6, &QToolButton::clicked, this, &TfImportPracownik::SpeedButton6Click);

    FormShow();
}

TfImportPracownik::~TfImportPracownik() = default;

void TfImportPracownik::showEvent(QShowEvent *e)
{
    FormShow();
    QDialog::showEvent(e);
}

void TfImportPracownik::FormShow()
{
    // A loaded sheet and its mapping survive closing and reopening the window; only a window
    // without a sheet returns to its starting state.
    if (SheetLoaded)
        return;
    zweryfikuj->setEnabled(false);
    rozpocznij->setEnabled(false);
    zapisz->setEnabled(false);
    separator->setCurrentText(QStringLiteral(";"));
    symbolZW->setCurrentText(QStringLiteral("T"));
    pominPierwszy->setChecked(false);
    resetGrid();
    for (QComboBox *c : cb) {
        // Without the blocker, clearing and refilling each box would run cb1Change again and
        // again.
        const QSignalBlocker block(c);
        c->clear();
        c->addItem(kNoColumn);
        c->setCurrentIndex(0);
    }
}

void TfImportPracownik::resetGrid()
{
    CSV->clear();
    // A single column marks the grid as having no sheet: cb1Change tests for more than one, and a
    // loaded sheet has at least three.
    CSV->setColumnCount(1);
    CSV->setRowCount(2);
}

// An existing item keeps its font and gets new text; a new one belongs to the table, which deletes
// it.
void TfImportPracownik::setCell(int r, int c, const QString &text)
{
    if (QTableWidgetItem *it = CSV->item(r, c))
        it->setText(text);
    else
        CSV->setItem(r, c, new QTableWidgetItem(text));
}

QString TfImportPracownik::cellText(int r, int c) const
{
    const QTableWidgetItem *it = CSV->item(r, c);
    // A cell that was never set has no item and reads as empty, as happens in rows shorter than
    // the widest one.
    return it ? it->text() : QString();
}

// Leaves out the two result columns: a grid of 7 columns holds a sheet of 5, with the status in
// column 5 and the remark in column 6. The empty grid of one column gives 0, not -1.
int TfImportPracownik::sheetColumns() const
{
    return std::max(0, CSV->columnCount() - 2);
}

QString TfImportPracownik::RowStatus(int r) const
{
    return cellText(r, sheetColumns());
}

QString TfImportPracownik::RowRemark(int r) const
{
    return cellText(r, sheetColumns() + 1);
}

void TfImportPracownik::setRowResult(int r, const QString &status, const QString &remark)
{
    setCell(r, sheetColumns(), status);
    setCell(r, sheetColumns() + 1, remark);
}

// ---------------------------------------------------------------- progress

QProgressDialog *TfImportPracownik::beginWork(const QString &label, int total)
{
    // stepWork lets events through, so other handlers can be called in the middle of the work;
    // they test this flag and return. Disabling FBody is not enough, since Escape and the window's
    // close button reach the dialog itself.
    FBusy = true;
    FBody->setEnabled(false);
    // Not modal: the import window stays the modal one and its controls are
    // off until the work ends.
    auto *p = new QProgressDialog(label, QStringLiteral("Anuluj"), 0, std::max(total, 1), this);
    p->setObjectName(QStringLiteral("importProgress"));
    p->setWindowTitle(windowTitle());
    p->setWindowModality(Qt::NonModal);
    p->setMinimumDuration(300);
    // With these two left on, the progress window would reset and hide itself on reaching its
    // maximum while the caller still works with it. endWork is what ends it.
    p->setAutoClose(false);
    p->setAutoReset(false);
    p->setValue(0);
    return p;
}

bool TfImportPracownik::stepWork(QProgressDialog *p, int done)
{
    // Clamped, because the range is at least 0..1 and callers may count past its end.
    p->setValue(std::min(done, p->maximum()));
    // Delivers the click on the stop button and repaints the bar. False only asks for a stop;
    // whether to obey is up to the caller.
    QCoreApplication::processEvents();
    // A termination signal stops the run as the stop button does.
    return !p->wasCanceled() && !kxapp::Terminated();
}

void TfImportPracownik::endWork(QProgressDialog *p)
{
    // Gone at once: a progress window that never showed would otherwise pop
    // up later from its own timer.
    delete p;
    FBody->setEnabled(true);
    FBusy = false;
}

// ---------------------------------------------------------------- loading

void TfImportPracownik::SpeedButton1Click()
{
    if (FBusy)
        return;
    QFileDialog *d = sheetDialog(this, "OpenCSV", QStringLiteral("Otwórz arkusz .CSV"), false);
    const bool chosen = kxlook::RunModal(d) == QDialog::Accepted && !d->selectedFiles().isEmpty();
    // The name is copied out before the dialog is deleted. LoadSheet runs afterwards, with no file
    // dialog left open.
    const QString file = chosen ? d->selectedFiles().constFirst() : QString();
    delete d;
    if (chosen)
        LoadSheet(file);
}

void TfImportPracownik::LoadSheet(const QString &fileName)
{
    // All three go off first, so an early return below does not leave the import of a former sheet
    // on offer.
    zweryfikuj->setEnabled(false);
    rozpocznij->setEnabled(false);
    zapisz->setEnabled(false);
    // Only a regular file of sane size, opened without waiting on a pipe.
    QByteArray bytes;
    const kxfile::TReadResult read = kxfile::ReadFile(fileName, kxfile::SheetLimit, kxfile::TLinks::Follow, bytes);
    if (!read.Ok()) {
        ShowError(QStringLiteral("Błąd podczas otwierania pliku. Jeśli plik otwarty jest w innym programie (Np. MS "
                                 "Excel), zamknij go i spróbuj załadować go ponownie. ")
                      + read.Reason,
                  true, 809);
        return;
    }
    // The grid is emptied only once the file has been read, so a failed read leaves the former
    // sheet in view.
    resetGrid();
    const QString sep = separator->currentText();
    if (sep.isEmpty()) {
        infoForm->ShowInfo(QStringLiteral("Błąd"), QStringLiteral("Niepoprawny separator kolumn!"));
        return;
    }

    const QStringList lines = SheetLines(foreigntext::Decode(bytes));
    // Each line counts twice, once for splitting and once for filling the grid: 1000 lines give a
    // range of 0..2000, and filling starts at 1000.
    QProgressDialog *p = beginWork(QStringLiteral("Wczytywanie arkusza..."), int(lines.size()) * 2);
    QList<QStringList> rows;
    rows.reserve(lines.size());
    int width = 1;
    bool cancelled = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        rows << SplitSheetLine(lines.at(i), sep.at(0));
        // The widest row sets the column count, and an empty file still gets one column.
        width = std::max(width, int(rows.last().size()));
        // True at the end of each full batch, so events are not processed for every row; a shorter
        // last batch reports nothing.
        if (i % BatchRows == BatchRows - 1 && !stepWork(p, int(i + 1))) {
            cancelled = true;
            break;
        }
    }
    if (cancelled) {
        endWork(p);
        // Stopping is possible only in this first half, before the grid has been filled, so no
        // partial sheet is left behind.
        resetGrid();
        return;
    }
    // Holds back repainting while cells are set one by one; it is turned on again once the widths
    // are settled.
    CSV->setUpdatesEnabled(false);
    // Three lines with at most 4 cells give 6 columns and 4 rows: two result columns and the title
    // row come on top.
    CSV->setColumnCount(width + 2);
    CSV->setRowCount(int(rows.size()) + 1);
    for (int i = 0; i < width; ++i) {
        setCell(0, i, columnTitle(i + 1));
        CSV->setColumnWidth(i, 100);
    }
    setCell(0, width, QStringLiteral("Zaimportowano?"));
    setCell(0, width + 1, QStringLiteral("Uwagi"));
    CSV->setColumnWidth(width, 100);
    CSV->setColumnWidth(width + 1, 200);
    for (int c = 0; c < width + 2; ++c) {
        QFont bold = CSV->font();
        bold.setBold(true);
        // Every title cell was set just above, so item does not return null here.
        CSV->item(0, c)->setFont(bold);
    }
    // An empty file still leaves one blank row under the titles, as in the reset grid.
    if (rows.isEmpty())
        CSV->setRowCount(2);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        for (qsizetype c = 0; c < cells.size(); ++c)
            setCell(int(r + 1), int(c), cells.at(c));
        setRowResult(int(r + 1), QString(), QString());
        // The answer is ignored on purpose of this phase: once filling has begun, it runs to the
        // end.
        if (r % BatchRows == BatchRows - 1)
            stepWork(p, int(lines.size() + r + 1));
    }
    // Columns as wide as the texts shown in them (within reason), so that
    // names and addresses are not cut short.
    for (int c = 0; c < width + 2; ++c) {
        // The width set above is the lower bound: text needing 40 leaves a sheet column at 100,
        // while text needing 450 stops at 300. The remarks never go below 200.
        const int least = CSV->columnWidth(c);
        CSV->resizeColumnToContents(c);
        CSV->setColumnWidth(c, std::clamp(CSV->columnWidth(c), least, 300));
    }
    CSV->setUpdatesEnabled(true);
    endWork(p);

    // SheetLoaded still speaks of the previous sheet here, so this has to come before it is set
    // below. The mapping is kept only for the same number of columns: a sheet of 5 needs boxes of
    // 6 entries, the "no column" entry included.
    const bool keep = SheetLoaded && nieCzysc->isChecked() && cb[0]->count() == width + 1;
    if (!keep) {
        for (QComboBox *c : cb) {
            const QSignalBlocker block(c);
            c->clear();
            c->addItem(kNoColumn);
            for (int i = 1; i <= width; ++i)
                c->addItem(columnTitle(i));
            c->setCurrentIndex(0);
        }
    }
    // Comes after the boxes are rebuilt. The import stays off, because the buffer does not yet
    // match the new sheet.
    zweryfikuj->setEnabled(true);
    rozpocznij->setEnabled(false);
    zapisz->setEnabled(false);
    SheetLoaded = true;
    // A yes replaces even a mapping that was kept from the previous sheet.
    if (questionForm->Ask(QStringLiteral("Pytanie"),
                          QStringLiteral("Arkusz załadowany poprawnie. Czy przywrócić poprzednią konfigurację imporu?")))
        restoreSettings();
}

// ---------------------------------------------------------------- settings

void TfImportPracownik::restoreSettings()
{
    const QFileInfo fi(ImportSettingsFileName());
    // A missing file is no error and goes on to the reading below. One that exists but cannot be
    // read or parsed is reported, and the boxes stay as they are.
    if (fi.exists() && (!fi.isReadable() || !TKXIniFile(fi.filePath()).Loaded())) {
        infoForm->ShowInfo(QStringLiteral("Uwaga"),
                           QStringLiteral("Nie można odczytać konfiguracji importu z pliku ") + fi.filePath()
                               + QStringLiteral(" (brak uprawnień do odczytu albo plik jest uszkodzony)."));
        return;
    }
    const TImportSettings stored = ReadImportSettings(1);
    // A stored number may exceed this sheet's columns: 7 in a box of 5 entries leaves the box with
    // no choice, index -1, which verification takes as no column.
    for (int k = 0; k < 8; ++k)
        cb[k]->setCurrentIndex(stored.Columns[k]);
    pominPierwszy->setChecked(stored.SkipFirst);
    symbolZW->setCurrentText(stored.ZwSymbol);
}

TImportSettings TfImportPracownik::shownSettings() const
{
    TImportSettings shown;
    for (int k = 0; k < 8; ++k)
        shown.Columns[k] = cb[k]->currentIndex();
    shown.SkipFirst = pominPierwszy->isChecked();
    shown.ZwSymbol = symbolZW->currentText();
    return shown;
}

void TfImportPracownik::storeSettings()
{
    // The file lives in the program folder, which an installation may keep
    // read-only: the user learns that the mapping was not kept. A file marked
    // read-only is left alone whoever runs the program.
    const QFileInfo fi(ImportSettingsFileName());
    const QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Marked only if all three write bits are clear: mode 0444 is, 0644 is not. A file that does
    // not exist yet is not marked and may be created.
    const bool markedReadOnly = fi.isFile() && !(fi.permissions() & anyWrite);
    // The order matters: for a marked file the test ends on the left and no write is tried.
    if (markedReadOnly || !WriteImportSettings(1, shownSettings()))
        infoForm->ShowInfo(QStringLiteral("Uwaga"),
                           QStringLiteral("Nie udało się zapamiętać konfiguracji importu: plik ")
                               + ImportSettingsFileName()
                               + QStringLiteral(" jest tylko do odczytu albo folder programu nie pozwala na zapis."));
}

// ---------------------------------------------------------------- choices

void TfImportPracownik::cb1Change()
{
    // Whatever was verified no longer fits the new choices, so the import and the log go off and
    // verification is offered again, provided a sheet is loaded.
    zweryfikuj->setEnabled(CSV->columnCount() > 1);
    rozpocznij->setEnabled(false);
    zapisz->setEnabled(false);
}

// ---------------------------------------------------------------- verifying

void TfImportPracownik::zweryfikujClick()
{
    if (FBusy)
        return;
    zweryfikuj->setEnabled(false);
    HasErrors = false;
    // Row 0 holds the titles, so data start at row 1, or at row 2 when the sheet's own first line
    // is to be skipped.
    const int first = pominPierwszy->isChecked() ? 2 : 1;
    const int rowCount = CSV->rowCount();
    // One entry per grid row, under the same number: elements 0 to 7 carry the fields and 8 the
    // marker. All start as marked, so title, skipped and failed rows stay out of the import unless
    // a check clears them.
    ImportBuffer = QList<QStringList>(rowCount, QStringList(9, QString()));
    for (QStringList &b : ImportBuffer)
        b[8] = kBufferError;
    // The loop may start at row 2; a result left in row 1 by an earlier check would then stay on
    // view.
    if (rowCount > 1)
        setRowResult(1, QString(), QString());

    int choice[ImportFieldCount];
    // A box without a choice reports -1 and is treated as index 0, no column.
    for (int k = 0; k < ImportFieldCount; ++k)
        choice[k] = std::max(0, cb[k]->currentIndex());
    const QString symbol = symbolZW->currentText();
    const int width = sheetColumns();

    TmyDataBase::TImportReferences refs;
    // A failed read has been reported; every row then says why it was not verified.
    const TDbResult references = myDataBase ? myDataBase->ReadImportReferences(refs)
                                            : TDbResult::Failed(QStringLiteral("brak połączenia z bazą danych"), 802);
    const bool readable = references.IsDone();
    // Without a database object there was no read that could report the failure, so it is shown
    // here.
    if (!myDataBase)
        ShowError(references);

    QProgressDialog *p = beginWork(QStringLiteral("Weryfikacja arkusza..."), rowCount);
    QSet<QString> numbers, files;
    for (int r = first; r < rowCount; ++r) {
        if (!readable) {
            setRowResult(r, kStatusFailed, QStringLiteral("Błąd bazy danych ") + references.Message());
            HasErrors = true;
            continue;
        }
        QStringList cells;
        cells.reserve(width);
        // Takes the sheet's own cells only; the status and remark columns are not passed to the
        // check.
        for (int c = 0; c < width; ++c)
            cells << cellText(r, c);
        const TImportRowCheck check = VerifyImportRow(cells, choice, symbol, refs, numbers, files);
        if (!check.Ok) {
            setRowResult(r, kStatusFailed, check.Remark);
            HasErrors = true;
        } else {
            setRowResult(r, kStatusOk, QString());
            const TEmployeeRecord &e = check.Record;
            // The order has to match the indexes 0 to 7 read in rozpocznijClick. The closing empty
            // string clears the marker and so admits the row. A team of 12 is kept as "12", while
            // 0 becomes "-1" and is read back as NoTeam.
            ImportBuffer[r] = {e.IdEmployee, e.Name, e.Surname,
                               e.IdDicUnit > 0 ? QString::number(e.IdDicUnit) : QStringLiteral("-1"),
                               e.Email, e.Pwd, e.FileName, e.Act, QString()};
        }
        if (r % BatchRows == 0)
            stepWork(p, r);   // a verification runs to its end
    }
    endWork(p);
    zweryfikuj->setEnabled(false);
    // Goes on even after errors: failed rows keep their marker and are left out, and the import
    // asks about that first.
    rozpocznij->setEnabled(true);
    zapisz->setEnabled(true);
    if (HasErrors)
        infoForm->ShowInfo(QStringLiteral("Uwaga"), QStringLiteral("Wykryto błędy weryfikacji danych. Sprawdź "
                                                                  "komentarz w kolumnie po prawo w tabeli .CSV"));
    else
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Nie wykryto problemów. Arkusz .CSV wydaje się być poprawny."));
}

// ---------------------------------------------------------------- importing

bool TfImportPracownik::hashPasswords(QList<TEmployeeRecord> &rows, QProgressDialog *p)
{
    const int iterations = PasswordIterations > 0 ? PasswordIterations : pwdhash::kDefaultIterations;
    const QString total = QString::number(rows.size());
    // All cores, before the transaction opens: no lock is held meanwhile.
    return HashImportPasswords(rows, iterations, [p, total](int hashed) {
        // Receives the count hashed so far, which covers the first half of the progress range.
        // Returning false asks for the hashing to stop.
        p->setLabelText(QStringLiteral("Szyfrowanie haseł: ") + QString::number(hashed) + QStringLiteral(" z ")
                        + total);
        p->setValue(std::min(hashed, p->maximum()));
        return !p->wasCanceled() && !kxapp::Terminated();
    });
}

void TfImportPracownik::rozpocznijClick()
{
    if (FBusy)
        return;
    const QString question = QStringLiteral("Zalecamy wykonanie archiwizacji bazy danych przed dokonaniem importu. ")
                             + (HasErrors ? QStringLiteral("W zweryfikowanym arkuszu wykryto błędy. Czy kontynuować "
                                                           "import danych z pominięciem usterek?")
                                          : QStringLiteral("Czy kontynuować import danych?"));
    if (!questionForm->Ask(QStringLiteral("Uwaga"), question))
        return;
    const int first = pominPierwszy->isChecked() ? 2 : 1;
    QList<TEmployeeRecord> records;
    QList<int> gridRows;
    // Bounded by the buffer and the grid, since an entry is used together with the grid row of the
    // same number.
    for (int r = first; r < ImportBuffer.size() && r < CSV->rowCount(); ++r) {
        const QStringList &b = ImportBuffer.at(r);
        if (b.value(8) == kBufferError)
            continue;
        TEmployeeRecord e;
        e.IdEmployee = b.value(0);
        e.Name = b.value(1);
        e.Surname = b.value(2);
        bool ok = false;
        const int team = b.value(3).toInt(&ok);
        // "12" gives team 12; "-1" or text that is no number gives NoTeam.
        e.IdDicUnit = ok && team > 0 ? team : TEmployeeRecord::NoTeam;
        e.Email = b.value(4);
        e.Pwd = b.value(5);
        e.FileName = b.value(6);
        e.Act = b.value(7);
        records << e;
        // Runs parallel to records and leads back to the grid. With rows 1, 2 and 4 good and 3
        // failed it holds 1, 2, 4, so a FailedRow of 2 means grid row 4.
        gridRows << r;
    }

    // The passwords are stored as hashes, the slow part of a large sheet.
    QProgressDialog *p = beginWork(QStringLiteral("Import pracowników..."), int(records.size()) * 2);
    TmyDataBase::TImportOutcome out;
    // Hashing comes first and a stop there counts as a cancelled import, with the database not yet
    // touched.
    if (!hashPasswords(records, p)) {
        out.Cancelled = true;
    } else if (!myDataBase) {
        // Pins the missing connection on the first record, so that its row shows the message; with
        // no records there is no row to name.
        out.FailedRow = records.isEmpty() ? -1 : 0;
        out.Result = TDbResult::Failed(QStringLiteral("brak połączenia z bazą danych"), 0);
    } else {
        const int hashed = int(records.size());
        p->setLabelText(QStringLiteral("Zapisywanie pracowników..."));
        // The rows stored are counted on top of those hashed: with 50 records, storing the tenth
        // puts the bar at 60 of 100.
        out = myDataBase->ImportEmployees(records, [this, p, hashed](int done) { return stepWork(p, hashed + done); });
    }
    endWork(p);

    // The last test catches a failure that is not tied to any one row.
    const bool failed = out.Cancelled || out.FailedRow >= 0 || !out.Result;
    if (failed) {
        // Nothing of this import is stored: no row may still read as done.
        const QString where = out.FailedRow >= 0 && out.FailedRow < gridRows.size() && !out.Cancelled
                                  ? QStringLiteral("błąd w wierszu ") + QString::number(gridRows.at(out.FailedRow))
                                  : QStringLiteral("import przerwany przez użytkownika");
        for (int i = 0; i < gridRows.size(); ++i)
            setRowResult(gridRows.at(i), kStatusRolledBack,
                         QStringLiteral("Nie zaimportowano: cały import wycofany (") + where + QStringLiteral(")"));
        // Has to follow the loop above, which marks all rows as rolled back; the one that caused
        // it then gets its own status and reason.
        if (!out.Cancelled && out.FailedRow >= 0 && out.FailedRow < gridRows.size())
            setRowResult(gridRows.at(out.FailedRow), kStatusFailed,
                         out.Result.IsDuplicate() ? QStringLiteral("Istnieje już osoba o podanym numerze ewidencyjnym")
                                                  : QStringLiteral("Błąd bazy danych ") + out.Result.Message());
        // Rows added before the failure were undone too, so the closing message has to report
        // none.
        out.Added = 0;
    }
    QString text = QStringLiteral("Operacja zakończona");
    if (failed)
        text += QStringLiteral(" Podczas importu pojawiły się błędy. Prosze sprawdzić ich opis w tabeli .CSV");
    text += QStringLiteral(". Dodano wierszy: ") + QString::number(out.Added) + QStringLiteral(".");
    infoForm->ShowInfo(QStringLiteral("Informacja"), text);
}

// ---------------------------------------------------------------- log sheet

void TfImportPracownik::zapiszClick()
{
    if (FBusy)
        return;
    QFileDialog *d = sheetDialog(this, "SaveCSV", QStringLiteral("Zapisz wyniku importu do arkusza .CSV"), true);
    const bool chosen = kxlook::RunModal(d) == QDialog::Accepted && !d->selectedFiles().isEmpty();
    // Copied before the dialog is deleted, as in SpeedButton1Click.
    const QString file = chosen ? d->selectedFiles().constFirst() : QString();
    delete d;
    if (!chosen)
        return;
    // The log is the grid itself, so it shows the statuses and remarks of the last verification or
    // import.
    if (SaveGridToCsv(CSV, file))
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Arkusz wynikowy zapisano."));
    else
        infoForm->ShowInfo(QStringLiteral("Informacja"),
                           QStringLiteral("Wystąpił błąd podczas zapisu arkusza wynikowego."));
}

// ---------------------------------------------------------------- closing

void TfImportPracownik::SpeedButton6Click()
{
    // For a visible dialog Qt turns close into reject, so the button, Escape and the window frame
    // all meet the same question there.
    close();
}

void TfImportPracownik::reject()
{
    // Refuses to close during a run, whose loops still use this window's grid and progress dialog.
    if (FBusy)
        return;
    // The answer decides only whether the mapping is stored; the window closes either way, even if
    // storing fails.
    if (questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Czy zapamiętać konfigurację imporu?")))
        storeSettings();
    QDialog::reject();
}
