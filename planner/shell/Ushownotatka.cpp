/*
 * Shows one note in a modal dialog and, on request, empties its slot. The caller sets NoteIndex,
 * the text and whether deleting is allowed; OK just closes, while UsunClick asks first if configPP
 * says so, clears the slot and saves the global notes.
 */
#include "planner/shell/Ushownotatka.h"

#include "foundation/KXWidgets.h"
#include "foundation/uQuestionForm.h"
#include "foundation/uShellTools.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/shell/uNotatki.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfShowNotatka *fShowNotatka = nullptr;

TfShowNotatka::TfShowNotatka(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fShowNotatka"));
    setWindowTitle(QStringLiteral("Notatka"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    auto *heading = kxw::Heading(this, "Label1", QStringLiteral("Znaleziono notatkę na dziś"));
    lay->addWidget(heading);
    notatka = new QPlainTextEdit(this);
    notatka->setObjectName(QStringLiteral("notatka"));
    notatka->setReadOnly(true);
    lay->addWidget(notatka, 1);
    auto *bottom = new QHBoxLayout;
    Usun = shelltools::SpeedButton(this, "Usun", QStringLiteral("  Usuń      "));
    SpeedButton1 = shelltools::SpeedButton(this, "SpeedButton1", QStringLiteral("    &OK        "));
    bottom->addWidget(Usun);
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    lay->addLayout(bottom);
    resize(420, 220);
    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::accept);
    connect(Usun, &QToolButton::clicked, this, &TfShowNotatka::UsunClick);
}

void TfShowNotatka::SetNote(const QString &text)
{
    notatka->setPlainText(text);
}

void TfShowNotatka::UsunClick()
{
    // The button is hidden under an employee login; its click must not act either.
    if (Usun->isHidden())
        return;
    // With the setting off the note goes without a question. A refusal closes the dialog as well
    // and leaves the note as it was.
    if (configPP.pytajPrzedKasowaniem
        && !questionForm->Ask(QStringLiteral("Pytanie"), QStringLiteral("Czy usunąć notatkę?"))) {
        accept();
        return;
    }
    // Slots count from 1, so the initial NoteIndex of 0 fails this test and the dialog closes with
    // nothing cleared or saved.
    if (NoteIndex >= 1 && NoteIndex <= TfNotatki::kSlots) {
        TGlobalNote &note = NoteSlot(NoteIndex);
        note.Text.clear();
        note.Date.clear();
        myDataBase->SaveGlobalNotes();
    }
    accept();
}

void TfShowNotatka::SetDeleteAllowed(bool allowed)
{
    // The visibility doubles as the permission: UsunClick tests it through isHidden, so hiding the
    // button for another reason would also block deleting.
    Usun->setVisible(allowed);
}
