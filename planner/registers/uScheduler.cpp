/*
 * Provides two modal windows: an editor for one deadline and a read-only list of due deadlines
 * that can be saved as text. The editor is filled by ShowRecord or ShowBlank before it is shown,
 * since its show event copies the typed date into the calendar picker. Saving checks the date,
 * sets Saved and closes the window; nothing is written to the database here, so the caller reads
 * the fields afterwards. The choice lists are read anew at each filling, and selections are held
 * as keys rather than positions.
 */
#include "planner/registers/uScheduler.h"

#include "dates/uDefinicje.h"
#include "foundation/KXCodec.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "foundation/uKXTools.h"
#include "foundation/uShellTools.h"
#include "planner/data/uDataBase.h"
#include "foundation/uFormTools.h"
#include "planner/data/uRecords.h"
#include "planner/registers/uBiblioteka.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Both pointers are null until something assigns them, so code that may run before the windows are
// created has to test them.
TfScheduler *fScheduler = nullptr;
TfSprawdzenieDat *fSprawdzenieDat = nullptr;

namespace {


QComboBox *choiceList(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Picks the item whose key equals the value; none when there is none.
void selectData(QComboBox *combo, const QVariant &key)
{
    // An invalid key clears the selection directly, and findData also answers -1 when nothing
    // matches, so a key that has left the list shows as no choice.
    combo->setCurrentIndex(key.isValid() ? combo->findData(key) : -1);
}

// Qt reports the main Return key and the keypad's Enter as different keys; both count here.
bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TfScheduler::TfScheduler(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fScheduler"));
    setWindowTitle(QStringLiteral("Edytuj termin"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(kxw::Heading(this, "Label1", QStringLiteral("Termin")));

    fIDDICCLASS = choiceList(this, "fIDDICCLASS");
    shelltools::SetHint(fIDDICCLASS, QStringLiteral("Rodzaj terminu ze słownika"));
    goToSlownik1 = shelltools::SpeedButton(this, "goToSlownik1", QStringLiteral("[...]"), QStringLiteral("Edytuj słowniki"));
    SpeedButton2 = shelltools::SpeedButton(this, "SpeedButton2", QStringLiteral("X"),
                                           QStringLiteral("Nie wskazuj żadnego rodzaju"));
    fACT = new QCheckBox(QStringLiteral("Termin aktywny"), this);
    fACT->setObjectName(QStringLiteral("fACT"));
    shelltools::SetHint(fACT, QStringLiteral("Zaznacz to pole jeśli termin jest aktywny"));
    fDATESINCE = new QLineEdit(this);
    fDATESINCE->setObjectName(QStringLiteral("fDATESINCE"));
    // The mask is built from the blank date text. If that is still empty, a literal of two, two
    // and four blanks with two dashes stands in, which makes 10 characters, the same as the length
    // limit below.
    fDATESINCE->setInputMask(shelltools::DateInputMask(BlankDateText.isEmpty() ? QStringLiteral("  -  -    ") : BlankDateText));
    fDATESINCE->setMaxLength(10);
    shelltools::SetHint(fDATESINCE, QStringLiteral("Data terminu"));
    DTPDATESINCE = new QDateEdit(this);
    DTPDATESINCE->setObjectName(QStringLiteral("DTPDATESINCE"));
    DTPDATESINCE->setCalendarPopup(true);
    shelltools::SetHint(DTPDATESINCE, QStringLiteral("Wybierz datę z kalendarza"));
    fIDEMPLOYEE = choiceList(this, "fIDEMPLOYEE");
    shelltools::SetHint(fIDEMPLOYEE, QStringLiteral("Wybierz z kartoteki osobowej pracownika"));
    SpeedButton1 = shelltools::SpeedButton(this, "SpeedButton1", QStringLiteral("X"),
                                           QStringLiteral("Nie wskazuj żadnego pracownika"));
    fDESCRIPTION = new QPlainTextEdit(this);
    fDESCRIPTION->setObjectName(QStringLiteral("fDESCRIPTION"));
    shelltools::SetHint(fDESCRIPTION, QStringLiteral("Opis terminu"));
    fOTHER = new QLineEdit(this);
    fOTHER->setObjectName(QStringLiteral("fOTHER"));
    fOTHER->setMaxLength(254);
    shelltools::SetHint(fOTHER, QStringLiteral("Inne informacje"));

    auto *grid = new QGridLayout;
    auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // The buddy link tells Qt which field a label describes, which also lets assistive tools name
    // the field. Label6 is a plain hint and goes without one.
    auto tied = [&](const char *name, const QString &text, QWidget *field) {
        QLabel *l = label(name, text);
        l->setBuddy(field);
        return l;
    };
    grid->addWidget(tied("Label2", QStringLiteral("Rodzaj terminu"), fIDDICCLASS), 0, 0);
    auto *kind = new QHBoxLayout;
    kind->addWidget(fIDDICCLASS, 1);
    kind->addWidget(goToSlownik1);
    kind->addWidget(SpeedButton2);
    grid->addLayout(kind, 0, 1);
    grid->addWidget(fACT, 1, 1);
    grid->addWidget(tied("Label3", QStringLiteral("Data terrminu"), fDATESINCE), 2, 0);
    auto *date = new QHBoxLayout;
    date->addWidget(fDATESINCE);
    // The format note belongs to the typed date, not to the picker beside it.
    date->addWidget(tied("Label4", QStringLiteral("DD-MM-RRRR"), fDATESINCE));
    date->addWidget(DTPDATESINCE);
    date->addStretch();
    grid->addLayout(date, 2, 1);
    grid->addWidget(tied("Label5", QStringLiteral("Pracownik"), fIDEMPLOYEE), 3, 0);
    auto *empl = new QHBoxLayout;
    empl->addWidget(fIDEMPLOYEE, 1);
    empl->addWidget(SpeedButton1);
    grid->addLayout(empl, 3, 1);
    grid->addWidget(label("Label6", QStringLiteral("Jeśli brakuje pracownika dopisz go w kartotece osobowej.")), 4, 1);
    grid->addWidget(tied("Label7", QStringLiteral("Opis"), fDESCRIPTION), 5, 0);
    grid->addWidget(fDESCRIPTION, 5, 1);
    grid->addWidget(tied("Label8", QStringLiteral("Inne"), fOTHER), 6, 0);
    grid->addWidget(fOTHER, 6, 1);
    lay->addLayout(grid);
    auto *bottom = new QHBoxLayout;
    SpeedButton4 = shelltools::SpeedButton(this, "SpeedButton4", QStringLiteral("&Zapisz"), QStringLiteral("Zapisz zmiany"));
    SpeedButton6 = shelltools::SpeedButton(this, "SpeedButton6", QStringLiteral("&Anuluj"), QStringLiteral("Anuluj zmiany"));
    bottom->addStretch();
    bottom->addWidget(SpeedButton4);
    bottom->addWidget(SpeedButton6);
    lay->addLayout(bottom);
    // Tab follows the form down, the picker right after the typed date.
    QWidget *order[] = {fIDDICCLASS, goToSlownik1, SpeedButton2, fACT, fDATESINCE, DTPDATESINCE,
                        fIDEMPLOYEE, SpeedButton1, fDESCRIPTION, fOTHER, SpeedButton4, SpeedButton6};
    // Starts at 1 because each call links a widget to the one before it: 12 widgets give 11 links.
    // A new field has to be put into the array at its place to be reached in order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    resize(520, 420);

    // Key presses go to the focused field before the dialog, so the fields are watched directly.
    // The description is left out on purpose of its content: Return there has to start a new line.
    for (QWidget *w : std::initializer_list<QWidget *>{fDATESINCE, fOTHER, fIDDICCLASS, fIDEMPLOYEE})
        w->installEventFilter(this);
    // A plain text box has no length limit of its own, so the text is cut after each change:
    // pasting 1200 characters leaves the first 1000. Signals are blocked so that setPlainText does
    // not call this handler again, and the cursor is moved because setPlainText puts it at the
    // start.
    connect(fDESCRIPTION, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = fDESCRIPTION->toPlainText();
        if (t.size() > 1000) {
            const QSignalBlocker block(fDESCRIPTION);
            fDESCRIPTION->setPlainText(t.left(1000));
            fDESCRIPTION->moveCursor(QTextCursor::End);
        }
    });
    connect(SpeedButton4, &QToolButton::clicked, this, &TfScheduler::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TfScheduler::SpeedButton6Click);
    connect(goToSlownik1, &QToolButton::clicked, this, &TfScheduler::goToSlownik1Click);
    // Key 0 means no kind; it clears the list as long as no entry carries that key.
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SetKindKey(0); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SetEmployeeKey(QString()); });
    connect(DTPDATESINCE, &QDateEdit::dateChanged, this, &TfScheduler::DTPDATESINCEChange);
}

// Returns 0 when nothing is chosen and -1 when the chosen entry's data is not a number, so a
// caller can tell the two apart.
int TfScheduler::KindKey() const
{
    if (fIDDICCLASS->currentIndex() < 0)
        return 0;
    bool ok = false;
    const int key = fIDDICCLASS->currentData(Qt::UserRole).toInt(&ok);
    return ok ? key : -1;
}

void TfScheduler::SetKindKey(int key)
{
    selectData(fIDDICCLASS, key);
}

// An empty string stands for no employee, matching what SetEmployeeKey accepts to clear the
// choice.
QString TfScheduler::EmployeeKey() const
{
    if (fIDEMPLOYEE->currentIndex() < 0)
        return QString();
    return fIDEMPLOYEE->currentData(Qt::UserRole).toString();
}

void TfScheduler::SetEmployeeKey(const QString &key)
{
    // The empty key is turned into an invalid QVariant, so it clears the choice without being
    // searched for among the entries.
    selectData(fIDEMPLOYEE, key.isEmpty() ? QVariant() : QVariant(key));
}

void TfScheduler::loadKinds()
{
    QList<TDictionaryEntry> kinds;
    myDataBase->ReadTermKinds(kinds);
    // Blocked while the list is rebuilt, so that no selection signals go out for the passing
    // states.
    const QSignalBlocker block(fIDDICCLASS);
    fIDDICCLASS->clear();
    for (const TDictionaryEntry &k : std::as_const(kinds))
        fIDDICCLASS->addItem(k.Description, k.IdDictionary);
    // A combo box makes the first item added to an empty list current; this undoes that, so no
    // kind looks chosen until a key is set.
    fIDDICCLASS->setCurrentIndex(-1);
}

void TfScheduler::loadEmployees()
{
    QList<TEmployeeChoice> people;
    myDataBase->ReadEmployeeChoices(people);
    const QSignalBlocker block(fIDEMPLOYEE);
    fIDEMPLOYEE->clear();
    for (const TEmployeeChoice &p : std::as_const(people))
        fIDEMPLOYEE->addItem(p.Employee, p.IdEmployee);
    // Same reason as for the kinds: otherwise the first employee would appear as chosen.
    fIDEMPLOYEE->setCurrentIndex(-1);
}

// The lists are loaded before the keys are set, because a key can only be found among entries
// already there. A kind or employee missing from the lists leaves its field unselected, and the
// key read back is then 0 or empty.
void TfScheduler::ShowRecord(const TDeadlineRecord &r)
{
    loadKinds();
    loadEmployees();
    SetKindKey(r.IdDicClass);
    // Only "T" ticks the box; any other text, the empty one included, shows the deadline as
    // inactive.
    fACT->setChecked(r.Act == QLatin1String("T"));
    fDATESINCE->setText(IntDateToText(r.DateSince, true));
    SetEmployeeKey(r.IdEmployee);
    fDESCRIPTION->setPlainText(r.Description);
    fOTHER->setText(r.Other);
}

// Sets every field, because the same window is used again and would otherwise keep the values of
// the record shown before. A new deadline starts active, with no kind, employee or date.
void TfScheduler::ShowBlank()
{
    loadKinds();
    loadEmployees();
    SetKindKey(0);
    fACT->setChecked(true);
    fDATESINCE->setText(BlankDateText);
    SetEmployeeKey(QString());
    fDESCRIPTION->clear();
    fOTHER->clear();
}

void TfScheduler::SpeedButton4Click()
{
    // A date that fails the check keeps the window open with the focus on the field, and Saved
    // stays as it was. The other fields are not checked.
    if (!IsDateText(fDATESINCE->text())) {
        infoForm->ShowInfo(QStringLiteral("Uwaga"), QStringLiteral("Niepoprawny format daty terminu. Popraw pole."));
        fDATESINCE->setFocus();
        return;
    }
    // Set before accept, so it is already true when the caller gets control back.
    Saved = true;
    accept();
}

void TfScheduler::SpeedButton6Click()
{
    reject();
}

void TfScheduler::goToSlownik1Click()
{
    // The key is remembered rather than the position, since editing the dictionary may add, remove
    // or reorder entries. If the kind is gone after the reload, nothing is selected.
    const int key = KindKey();
    fBiblioteka->Execute(1);
    loadKinds();
    SetKindKey(key);
}

// The picker only feeds the typed field, which is the one checked on saving. Typing does not move
// the picker until the window is shown again.
void TfScheduler::DTPDATESINCEChange()
{
    fDATESINCE->setText(DTPDATESINCE->date().toString(DateFormatText));
}

void TfScheduler::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Cleared at each showing, so a value left from an earlier save cannot be taken for this one.
    Saved = false;
    fIDDICCLASS->setFocus();
    {
        // Without the block, setting the picker would run DTPDATESINCEChange and write the
        // picker's date over the text, which would also fill in a date left blank.
        const QSignalBlocker block(DTPDATESINCE);
        DTPDATESINCE->setDate(TextToDate(fDATESINCE->text()).date());
    }
    // The dictionary button follows the Save button: when the caller has hidden Save, it
    // disappears too. Qt shows the children before it sends this event, so isVisible already gives
    // the right answer.
    goToSlownik1->setVisible(SpeedButton4->isVisible());
}

bool TfScheduler::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (auto *c = qobject_cast<QComboBox *>(watched)) {
            // While the drop-down list is open, Return and Escape belong to it, to pick an entry
            // or close it, so they must not save or cancel the whole form.
            if (c->view() && c->view()->isVisible())
                return false;
        }
        // Return takes the same path as the Save button, date check included. Returning true ends
        // the event here, so neither the field nor the dialog handles the key a second time.
        if (isReturn(key)) {
            SpeedButton4Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            SpeedButton6Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- due list

TfSprawdzenieDat::TfSprawdzenieDat(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fSprawdzenieDat"));
    setWindowTitle(QStringLiteral("Sprawdzenie terminów"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(kxw::Heading(this, "Label1", QStringLiteral("Wkrótce upłynie bądź już upłynął termin dla:")));
    output = new QPlainTextEdit(this);
    output->setObjectName(QStringLiteral("output"));
    output->setReadOnly(true);
    output->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text box normally holds the focus, so Escape is caught there by the filter.
    output->installEventFilter(this);
    lay->addWidget(output, 1);
    auto *bottom = new QHBoxLayout;
    SBDoPliku = shelltools::SpeedButton(this, "SBDoPliku", QStringLiteral("Zapisz wynik"),
                                        QStringLiteral("Zapisz tabelę do pliku tekstowego"));
    SpeedButton1 = shelltools::SpeedButton(this, "SpeedButton1", QStringLiteral("     &Ok       "),
                                           QStringLiteral("Zamknij okno"));
    bottom->addWidget(SBDoPliku);
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    lay->addLayout(bottom);
    resize(480, 400);
    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::accept);
    connect(SBDoPliku, &QToolButton::clicked, this, &TfSprawdzenieDat::SBDoPlikuClick);
}

// Each line is encoded separately and ended with CR LF, the last one included: "a" and "b" on two
// lines give "a\r\nb\r\n". An empty box still gives one empty line, because splitting an empty
// text yields one empty part.
QByteArray TfSprawdzenieDat::FileBytes() const
{
    QByteArray out;
    const QStringList lines = output->toPlainText().split(u'\n');
    for (const QString &l : lines)
        out += cp1250::encode(l) + "\r\n";
    return out;
}

void TfSprawdzenieDat::SBDoPlikuClick()
{
    QFileDialog dlg(this, QStringLiteral("Zapisz wynik sprawdzania terminów do pliku tekstowego"));
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    kxw::PrepareFileDialog(&dlg, QStringLiteral("txt"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // Adds ".txt" to a name typed without an extension, so the suggested SprawdzoneTerminy becomes
    // SprawdzoneTerminy.txt.
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    dlg.setNameFilters({QStringLiteral("Plik tekstowy (*.txt)"), QStringLiteral("Wszystkie pliki (*.*)")});
    dlg.selectFile(QStringLiteral("SprawdzoneTerminy"));
    // Cancelling leaves without writing or reporting anything; the list window itself stays open.
    if (kxlook::RunModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString fileName = dlg.selectedFiles().constFirst();
    // The outcome of the write only decides which message appears, so after a failure the user can
    // press the button again.
    if (TKXTools::WriteFileAtomically(FileBytes(), fileName))
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Dane zostały zapisane w pliku: ") + fileName);
    else
        infoForm->ShowInfo(QStringLiteral("Informacja"), QStringLiteral("Zapisywanie danych nie powiodło się"));
}

bool TfSprawdzenieDat::eventFilter(QObject *watched, QEvent *event)
{
    // Only Escape is taken; other keys go on, so scrolling, selecting and copying in the list
    // still work.
    if (watched == output && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
