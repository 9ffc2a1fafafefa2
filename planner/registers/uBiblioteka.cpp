/*
 * Shows a modal window that browses one dictionary at a time and writes added, copied, edited and
 * deleted entries to the database. addDictionary builds a page, a grid and a list model for each
 * kind; chooser position p stands for dictionary p + 1. Showing the window or changing the choice
 * leads to ShowDictionary, which reads the list afresh, and closing empties the lists. A command
 * first calls followChooser so that grid and chooser agree, then runs the shared entry dialog or
 * its questions, writes, and reads the list again.
 */
#include "planner/registers/uBiblioteka.h"

#include "foundation/KXDialogLook.h"
#include "foundation/UKXUtilities.h"
#include "foundation/uQuestionForm.h"
#include "foundation/uShellTools.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrorLog.h"
#include "planner/data/uSettings.h"
#include "planner/registers/uEditBibliotekaAll.h"
#include "planner/ui/uErrorBox.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfBiblioteka *fBiblioteka = nullptr;

// ---------------------------------------------------------------- list

TDictionaryModel::TDictionaryModel(QObject *parent)
    : TRowsModel(parent)
{
}

bool TDictionaryModel::Reload(const QString &idType)
{
    QList<TDictionaryEntry> rows;
    const bool read = myDataBase->ReadDictionary(idType, rows).IsDone();
    // The swap happens whether or not the read succeeded, so entries of the former kind never stay
    // on view after a failure. Pointers got from CurrentEntry are invalid from here on.
    replaceRows([&] { FRows.swap(rows); });
    return read;
}

void TDictionaryModel::Clear()
{
    replaceRows([this] { FRows.clear(); });
}

// The pointer leads into FRows and holds only until the next Reload or Clear. Callers copy what
// they need before they open a dialog.
const TDictionaryEntry *TDictionaryModel::CurrentEntry() const
{
    const int row = currentRow();
    return row < 0 ? nullptr : &FRows.at(row);
}

// A flat list: a valid parent means a question about the children of a row, and rows have none.
int TDictionaryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

// The database key names the entry, so it can be found again after a Reload has changed the row
// numbers.
QVariant TDictionaryModel::keyOfRow(int row) const
{
    if (row < 0 || row >= FRows.size())
        return {};
    return FRows.at(row).IdDictionary;
}

// An unknown field name gives an empty text, just as an empty value does, so a misspelt column
// shows blank cells and no error.
QString TDictionaryModel::fieldText(int row, const QString &field, bool) const
{
    if (row < 0 || row >= FRows.size())
        return {};
    const TDictionaryEntry &e = FRows.at(row);
    if (field == QLatin1String("DESCRIPTION"))
        return e.Description;
    if (field == QLatin1String("ADDITIONAL1"))
        return e.Additional1;
    if (field == QLatin1String("ADDITIONAL2"))
        return e.Additional2;
    return {};
}

// ---------------------------------------------------------------- window

TfBiblioteka::TfBiblioteka(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fBiblioteka"));
    setWindowTitle(QStringLiteral("Biblioteka"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Biblioteka"), this);
    title->setObjectName(QStringLiteral("Label1"));
    CBSlownik = new QComboBox(this);
    CBSlownik->setObjectName(QStringLiteral("CBSlownik"));
    CBSlownik->setEditable(false);
    shelltools::SetHint(CBSlownik, QStringLiteral("Wybierz słownik"));
    head->addWidget(title);
    title->setBuddy(CBSlownik);
    head->addWidget(CBSlownik, 1);
    lay->addLayout(head);

    BlZakladki = new QStackedWidget(this);
    BlZakladki->setObjectName(QStringLiteral("BlZakladki"));
    lay->addWidget(BlZakladki, 1);

    // The menu and its four actions have to exist before addDictionary runs, because it attaches
    // the same actions to every grid.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Dodajpozycje1 = shelltools::MenuItem(PopupMenu1, "Dodajpozycje1", QStringLiteral("Dodaj pozycję"));
    Dodajpozycje1->setShortcut(QKeySequence(Qt::Key_Insert));
    EdytujPozycje1 = shelltools::MenuItem(PopupMenu1, "EdytujPozycje1", QStringLiteral("Edytuj pozycję"));
    EdytujPozycje1->setShortcut(QKeySequence(Qt::Key_F2));
    UsunPozycje1 = shelltools::MenuItem(PopupMenu1, "UsunPozycje1", QStringLiteral("Usuń pozycję"));
    UsunPozycje1->setShortcut(QKeySequence(Qt::Key_Delete));
    KopiujPozycje1 = shelltools::MenuItem(PopupMenu1, "KopiujPozycje1", QStringLiteral("Kopiuj pozycję"));
    KopiujPozycje1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    // The numbers run from 1 without gaps; slot 0 of Dictionaries stays unused.
    addDictionary(1, "apZESPO", "GridZESPO", QStringLiteral("ZESPO"), QStringLiteral("Nazwy zespołów"),
                  QStringLiteral("Nazwa zespołu"));
    addDictionary(2, "apTERMT", "gridTERMT", QStringLiteral("TERMT"), QStringLiteral("Rodzaj terminów"),
                  QStringLiteral("Rodzaj terminu"));
    // Has to equal the number of dictionaries added above: the loops and range checks of the
    // window run over 1..DicCount.
    DicCount = 2;
    apZESPO = Dictionaries[1].Page;
    GridZESPO = Dictionaries[1].Grid;
    apTERMT = Dictionaries[2].Page;
    gridTERMT = Dictionaries[2].Grid;
    // Items go in by rising n, so position 0 is dictionary 1 and position 1 is dictionary 2. A
    // different order would show one dictionary under another's name.
    for (int n = 1; n <= DicCount; ++n)
        CBSlownik->addItem(Dictionaries[n].ListCaption);

    auto *bottom = new QHBoxLayout;
    DodajButton = shelltools::SpeedButton(this, "DodajButton", QStringLiteral("Dodaj"), QStringLiteral("Dodaj nową pozycję"));
    EdytujButton = shelltools::SpeedButton(this, "EdytujButton", QStringLiteral("Edytuj"), QStringLiteral("Edytuj wskazaną pozycję"));
    UsunButton = shelltools::SpeedButton(this, "UsunButton", QStringLiteral("Usuń"), QStringLiteral("Usuń wskazaną pozycję"));
    KopiujButton = shelltools::SpeedButton(this, "KopiujButton", QStringLiteral("Kopiuj"),
                                           QStringLiteral("Stwórz kopię zaznaczonej pozycji"));
    SpeedButton3 = shelltools::SpeedButton(this, "SpeedButton3", QStringLiteral("Zamknij"));
    for (QToolButton *b : {DodajButton, EdytujButton, UsunButton, KopiujButton})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(SpeedButton3);
    lay->addLayout(bottom);
    resize(420, 380);

    connect(DodajButton, &QToolButton::clicked, this, &TfBiblioteka::DodajButtonClick);
    connect(EdytujButton, &QToolButton::clicked, this, &TfBiblioteka::EdytujButtonClick);
    connect(UsunButton, &QToolButton::clicked, this, &TfBiblioteka::UsunButtonClick);
    connect(KopiujButton, &QToolButton::clicked, this, &TfBiblioteka::KopiujButtonClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &QDialog::reject);
    connect(Dodajpozycje1, &QAction::triggered, this, &TfBiblioteka::DodajButtonClick);
    connect(EdytujPozycje1, &QAction::triggered, this, &TfBiblioteka::EdytujButtonClick);
    connect(UsunPozycje1, &QAction::triggered, this, &TfBiblioteka::UsunButtonClick);
    connect(KopiujPozycje1, &QAction::triggered, this, &TfBiblioteka::KopiujButtonClick);
    // A choice made in the closed list shows at once; one made in the open
    // list when it closes (Qt reports it then).
    connect(CBSlownik, &QComboBox::currentIndexChanged, this, [this](int) {
        // Execute sets the position before the window shows; showEvent then does the reading, so
        // changes made while hidden are left to it.
        if (isVisible())
            followChooser();
    });
    CBSlownik->installEventFilter(this);
}

// Fills slot n, which must lie in 1..MaxDictionaries. The page belongs to the stack, and the grid
// and its model to the page, so Qt's parent ownership frees them all with the window.
void TfBiblioteka::addDictionary(int n, const char *page, const char *grid, const QString &idType,
                                 const QString &listCaption, const QString &fieldCaption)
{
    TDicDetails &d = Dictionaries[n];
    d.Page = new QWidget(BlZakladki);
    d.Page->setObjectName(QLatin1String(page));
    auto *pl = new QVBoxLayout(d.Page);
    pl->setContentsMargins(0, 0, 0, 0);
    d.Grid = new QTableView(d.Page);
    d.Grid->setObjectName(QLatin1String(grid));
    d.Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    d.Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    d.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d.Grid->verticalHeader()->hide();
    d.Grid->setWordWrap(false);   // one line a row: long texts end in "…"
    d.Grid->horizontalHeader()->setStretchLastSection(true);
    pl->addWidget(d.Grid);
    BlZakladki->addWidget(d.Page);
    d.IdType = idType;
    d.ListCaption = listCaption;
    d.FieldCaption = fieldCaption;
    d.Source = new TDictionaryModel(d.Grid);
    d.Source->setObjectName(QLatin1String(grid) + QStringLiteral("Source"));
    // The list caption doubles as the column header; the field caption serves only as the label in
    // the entry dialog.
    d.Source->setColumns({{QStringLiteral("DESCRIPTION"), listCaption}});
    d.Source->attachView(d.Grid);
    for (QAction *a : {Dodajpozycje1, EdytujPozycje1, UsunPozycje1, KopiujPozycje1}) {
        // The actions are shared by the grids, and this context limits their keys to a focused
        // grid: Delete pressed in the chooser must not remove an entry.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        d.Grid->addAction(a);
    }
    d.Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QTableView *g = d.Grid;
    // For a scroll area Qt reports this position in viewport coordinates, so it is mapped through
    // the viewport; mapping through the grid would put the menu off by the header's height.
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint &p) { PopupMenu1->popup(g->viewport()->mapToGlobal(p)); });
    connect(g, &QAbstractItemView::doubleClicked, this, &TfBiblioteka::EdytujButtonClick);
    g->installEventFilter(this);
    TKXUtilities::GridMouseWheel(g);
}

void TfBiblioteka::Execute(int index)
{
    // Forces the index into the chooser's range: with two dictionaries 5 becomes 1 and -3 becomes
    // 0.
    CBSlownik->setCurrentIndex(qBound(0, index, DicCount - 1));
    kxlook::RunModal(this);
}

void TfBiblioteka::ShowDictionary(int n)
{
    // A chooser without a choice stands at -1 and arrives here as 0; the call then changes
    // nothing, FShown included.
    if (n < 1 || n > DicCount)
        return;
    FShown = n;
    BlZakladki->setCurrentWidget(Dictionaries[n].Page);
    Dictionaries[n].Source->Reload(Dictionaries[n].IdType);
    Dictionaries[n].Grid->setFocus();
}

void TfBiblioteka::followChooser()
{
    if (!isVisible())
        return;
    const int chosen = CBSlownik->currentIndex() + 1;
    // Reading only on a difference matters: Reload moves the choice to the first entry, so a
    // needless one would make Edit or Delete act on the wrong row.
    if (chosen != FShown)
        ShowDictionary(chosen);
}

QString TfBiblioteka::PrepareEditForm()
{
    // Goes by the chooser, not by FShown; the commands call followChooser beforehand so that both
    // mean the same dictionary. The bounds turn a missing choice into dictionary 1.
    const TDicDetails &d = Dictionaries[qBound(1, CBSlownik->currentIndex() + 1, DicCount)];
    fEditBibliotekaAll->LOpisPola2->clear();
    fEditBibliotekaAll->LOpisPola2->hide();
    // Only hides the field. Its text stays and is still written with the entry, so callers may
    // fill it before or after this call.
    fEditBibliotekaAll->FUzup1->hide();
    fEditBibliotekaAll->setWindowTitle(d.ListCaption);
    fEditBibliotekaAll->LOpisPola1->setText(d.FieldCaption);
    return d.IdType;
}

TDictionaryModel *TfBiblioteka::shownList() const
{
    return FShown >= 1 && FShown <= DicCount ? Dictionaries[FShown].Source : nullptr;
}

const TDictionaryEntry *TfBiblioteka::CurrentEntry() const
{
    const TDictionaryModel *list = shownList();
    return list ? list->CurrentEntry() : nullptr;
}

bool TfBiblioteka::SelectEntry(int key)
{
    TDictionaryModel *list = shownList();
    return list && list->selectKey(key);
}

// Counts as empty while no dictionary is shown, so commands that ask this stop before they touch a
// list.
bool TfBiblioteka::dictionaryEmpty() const
{
    const TDictionaryModel *list = shownList();
    return !list || list->rowCount() == 0;
}

void TfBiblioteka::DodajButtonClick()
{
    followChooser();
    const TDictionaryEntry *current = CurrentEntry();
    // With no entry chosen a copy starts from blank fields, like a plain addition.
    if (CopyMode && current) {
        // The fields are filled before the dialog runs, as its showEvent selects the text for
        // overtyping.
        fEditBibliotekaAll->FOpis->setText(current->Description);
        fEditBibliotekaAll->FUzup1->setText(current->Additional1);
    } else {
        fEditBibliotekaAll->FOpis->clear();
        fEditBibliotekaAll->FUzup1->clear();
    }
    const QString idType = PrepareEditForm();
    fEditBibliotekaAll->Saved = false;
    kxlook::RunModal(fEditBibliotekaAll);
    if (!fEditBibliotekaAll->Saved)
        return;
    // The -1 serves as the failure mark: only if GetNewKey has put another value here does the
    // insert go ahead.
    int key = -1;
    myDataBase->GetNewKey(1, key);
    if (key == -1) {
        ShowError(QStringLiteral("Nie udało się pobrać nowego klucza dla słowników"), true, 50);
        return;
    }
    // The second additional field is not used: always written empty.
    const TDictionaryEntry entry{key, idType, fEditBibliotekaAll->FOpis->text(), fEditBibliotekaAll->FUzup1->text(),
                                 QString()};
    if (!myDataBase->InsertDictionaryEntry(entry, 50))
        return;
    showWritten(idType, key);
}

// Finds the list by kind rather than by FShown, so the entry is shown in the dictionary it was
// written to. Reload comes first because the old rows lack a new entry, and because it resets the
// choice that selectKey then makes.
void TfBiblioteka::showWritten(const QString &idType, int key)
{
    for (int n = 1; n <= DicCount; ++n) {
        if (Dictionaries[n].IdType != idType)
            continue;
        Dictionaries[n].Source->Reload(idType);
        Dictionaries[n].Source->selectKey(key);
    }
}

void TfBiblioteka::KopiujButtonClick()
{
    followChooser();
    if (dictionaryEmpty())
        return;
    // The flag is up only for this one call, which returns after the entry dialog has closed. Left
    // up, it would turn the next plain addition into a copy.
    CopyMode = true;
    DodajButtonClick();
    CopyMode = false;
}

void TfBiblioteka::EdytujButtonClick()
{
    followChooser();
    if (dictionaryEmpty())
        return;
    const TDictionaryEntry *current = CurrentEntry();
    if (!current)
        return;
    // The key is copied before the dialog opens, since current points into the list's rows and a
    // Reload would invalidate it.
    const int key = current->IdDictionary;
    fEditBibliotekaAll->FOpis->setText(current->Description);
    fEditBibliotekaAll->FUzup1->setText(current->Additional1);
    const QString idType = PrepareEditForm();
    fEditBibliotekaAll->Saved = false;
    kxlook::RunModal(fEditBibliotekaAll);
    if (!fEditBibliotekaAll->Saved)
        return;
    const TDictionaryEntry entry{key, idType, fEditBibliotekaAll->FOpis->text(), fEditBibliotekaAll->FUzup1->text(),
                                 QString()};
    if (!myDataBase->UpdateDictionaryEntry(entry, 50))
        return;
    showWritten(idType, key);
}

void TfBiblioteka::UsunButtonClick()
{
    followChooser();
    if (dictionaryEmpty())
        return;
    const TDictionaryEntry *current = CurrentEntry();
    if (!current)
        return;
    // The key, not the row: the questions below run an event loop.
    const int key = current->IdDictionary;
    const TDicDetails &d = Dictionaries[FShown];
    if (!d.DeleteWarning.isEmpty()
        && !questionForm->Ask(QStringLiteral("Ostrzeżenie"),
                              d.DeleteWarning + QStringLiteral(" Czy mimo to chcesz usunąć zaznaczoną pozycję?")))
        return;
    // With the setting off the left side ends the test and the deletion goes ahead without this
    // question.
    if (configPP.pytajPrzedKasowaniem
        && !questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Czy na pewno usunąć zaznaczoną pozycję?")))
        return;
    // After a deletion the reading chooses the first entry; a failed one leaves the list and the
    // choice as they were.
    if (myDataBase->DeleteDictionaryEntry(key, 51))
        d.Source->Reload(d.IdType);
}

void TfBiblioteka::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Should the chooser have no valid position, FShown stays 0 and the commands find no entry to
    // work on.
    FShown = 0;
    ShowDictionary(CBSlownik->currentIndex() + 1);
}

// Accepting, rejecting and closing the window all pass through here, so the lists are emptied
// however it ends. Entry pointers do not outlive this call.
void TfBiblioteka::done(int r)
{
    for (int n = 1; n <= DicCount; ++n)
        Dictionaries[n].Source->Clear();
    FShown = 0;
    QDialog::done(r);
}

bool TfBiblioteka::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == CBSlownik && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter settles the choice at once; the key goes no further.
            followChooser();
            return true;
        }
        // Grids are the only table views given this filter, so the cast is enough to recognise
        // them.
        if (qobject_cast<QTableView *>(watched)) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EdytujButtonClick();
                return true;
            }
            if (key == Qt::Key_Escape) {
                reject();
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == CBSlownik) {
        // Leaving the chooser by Tab or mouse brings the grid in line with a choice that has not
        // been followed yet.
        followChooser();
    }
    return QDialog::eventFilter(watched, event);
}
