/*
 * Edits a table of dated notes held in memory, one slot at a time. FSlot tells which slot the
 * widgets currently hold, so the shown note has to be stored before another is loaded. The
 * previous and next buttons do that, and so does closing the window, which is why there is no
 * separate save step. Each new opening starts at slot 1. The database is not touched here; the
 * caller loads the table before the window opens and saves it after it closes.
 */
#include "planner/shell/uNotatki.h"

#include "foundation/KXWidgets.h"
#include "foundation/UKXUtilities.h"
#include "foundation/uQuestionForm.h"
#include "foundation/uShellTools.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TfNotatki *fNotatki = nullptr;

// Slots count from 1 and the array from 0. A number out of range is clamped instead of reading
// outside the table: 0 gives the first entry, and anything above NoteSlotCount gives the last.
TGlobalNote &NoteSlot(int n)
{
    return NoteTable[qBound(1, n, NoteSlotCount) - 1];
}

TfNotatki::TfNotatki(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fNotatki"));
    setWindowTitle(QStringLiteral("Notatki"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    auto *heading = kxw::Heading(this, "Label1", QStringLiteral("Edytuj notatki"));
    lay->addWidget(heading);

    auto *grid = new QGridLayout;
    auto *l1 = new QLabel(QStringLiteral("Numer notatki:"), this);
    l1->setObjectName(QStringLiteral("Label2"));
    ilosc_n = new QLineEdit(this);
    ilosc_n->setObjectName(QStringLiteral("ilosc_n"));
    ilosc_n->setReadOnly(true);
    // Only shows the number: the keyboard goes to the note.
    ilosc_n->setFocusPolicy(Qt::NoFocus);
    ilosc_n->setMaximumWidth(60);
    shelltools::SetHint(ilosc_n, QStringLiteral("Numer edytowanej notatki z listy notatek (od 1 do 30)"));
    l1->setBuddy(ilosc_n);
    grid->addWidget(l1, 0, 0);
    grid->addWidget(ilosc_n, 0, 1);
    auto *l2 = new QLabel(QStringLiteral("Termin notatki:"), this);
    l2->setObjectName(QStringLiteral("Label3"));
    termin = new QLineEdit(this);
    termin->setObjectName(QStringLiteral("termin"));
    // The mask is built from the blank date, so the field's empty form and its typing pattern
    // agree. The literal stands in when Utilities has not been created yet.
    termin->setInputMask(shelltools::DateInputMask(Utilities ? Utilities->BlankDate : QStringLiteral("  -  -    ")));
    termin->setMaximumWidth(110);
    shelltools::SetHint(termin, QStringLiteral("Termin od kiedy notatka nabiera ważności. Po tej dacie program bedzie "
                                               "wyświetlał przypomnienie o notatce"));
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    l2->setBuddy(termin);
    grid->addWidget(l2, 0, 2);
    grid->addWidget(termin, 0, 3);
    grid->addWidget(DateTimePicker1, 0, 4);
    lay->addLayout(grid);

    notatka = new QPlainTextEdit(this);
    notatka->setObjectName(QStringLiteral("notatka"));
    lay->addWidget(notatka, 1);

    auto *bottom = new QHBoxLayout;
    prev = shelltools::SpeedButton(this, "prev", QStringLiteral("&<<"), QStringLiteral("Poprzednia notatka z listy notatek"));
    next = shelltools::SpeedButton(this, "next", QStringLiteral("&>>"), QStringLiteral("Następna notatka z listy notatek"));
    usun = shelltools::SpeedButton(this, "usun", QStringLiteral("  Wyczyść   "), QStringLiteral("Czyści bieżącą notatkę"));
    SpeedButton1 = shelltools::SpeedButton(this, "SpeedButton1", QStringLiteral("    &OK        "));
    bottom->addWidget(prev);
    bottom->addWidget(next);
    bottom->addWidget(usun);
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    lay->addLayout(bottom);
    resize(520, 300);

    termin->installEventFilter(this);
    connect(prev, &QToolButton::clicked, this, &TfNotatki::prevClick);
    connect(next, &QToolButton::clicked, this, &TfNotatki::nextClick);
    connect(usun, &QToolButton::clicked, this, &TfNotatki::usunClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::accept);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TfNotatki::DateTimePicker1Change);
    // Cuts the text after each change, so pasting 300 characters keeps the first 250. The signals
    // are blocked because setPlainText would otherwise enter this handler again, and the cursor is
    // moved because setPlainText puts it back at the start.
    connect(notatka, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = notatka->toPlainText();
        if (t.size() > kMemoLength) {
            const QSignalBlocker block(notatka);
            notatka->setPlainText(t.left(kMemoLength));
            notatka->moveCursor(QTextCursor::End);
        }
    });
}

// Overwrites the widgets without saving them, so a caller that wants to keep the shown note calls
// StoreSlot first.
void TfNotatki::ShowSlot(int n)
{
    FSlot = n;
    const TGlobalNote &note = NoteSlot(n);
    ilosc_n->setText(QString::number(n));
    notatka->setPlainText(note.Text);
    termin->setText(note.Date);
    // Setting the picker emits dateChanged, whose handler writes the picked date into termin.
    // Without the flag, merely showing an undated note would give it a date.
    FLoading = true;
    DateTimePicker1->setDate(TKXUtilities::StrToDateDef(termin->displayText()).date());
    FLoading = false;
}

void TfNotatki::StoreSlot()
{
    TGlobalNote &note = NoteSlot(FSlot);
    const QString text = notatka->toPlainText();
    // A note without text is no note, so its date is cleared too and a date alone is not kept.
    if (TKXUtilities::TrimmedLength(text) == 0) {
        note.Text.clear();
        note.Date.clear();
        return;
    }
    // A wrong or half-typed date does not lose the text: the field goes back to the blank date and
    // the note is stored with that. displayText is read because text() of a masked field leaves
    // out the mask's blanks.
    if (!TKXUtilities::IsValidDate(termin->displayText()))
        termin->setText(Utilities ? Utilities->BlankDate : QString());
    note.Date = termin->displayText().left(10);
    note.Text = text.left(255);
}

void TfNotatki::prevClick()
{
    StoreSlot();
    // The slots form a ring: going back from 1 leads to 30, and going forward from 30 leads to 1.
    ShowSlot(FSlot == 1 ? kSlots : FSlot - 1);
}

void TfNotatki::nextClick()
{
    StoreSlot();
    ShowSlot(FSlot == kSlots ? 1 : FSlot + 1);
}

void TfNotatki::usunClick()
{
    if (configPP.pytajPrzedKasowaniem
        && !questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Czy usunąć bieżącą notatkę?")))
        return;
    // Both the fields and the table entry are cleared. If the fields kept their contents, the next
    // StoreSlot would bring the note back.
    termin->clear();
    notatka->clear();
    TGlobalNote &note = NoteSlot(FSlot);
    note.Text.clear();
    note.Date.clear();
}

void TfNotatki::DateTimePicker1Change()
{
    if (FLoading || !Utilities)
        return;
    termin->setText(DateTimePicker1->date().toString(Utilities->DateFormat));
}

// Accepting and rejecting both end here, so Escape or the window's close button does not discard
// changes. The store comes before QDialog::done, so the table is up to date when the modal run
// returns to the caller.
void TfNotatki::done(int r)
{
    // Every way of closing keeps the shown note.
    StoreSlot();
    QDialog::done(r);
}

void TfNotatki::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Loading slot 1 then would throw away the text being typed.
    if (!event->spontaneous()) {
        ShowSlot(1);
        notatka->setFocus();
    }
}

bool TfNotatki::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == termin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // In the date field Enter and Escape alike close the window as accepted. Returning true
        // keeps the key from being handled a second time by the field or the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
