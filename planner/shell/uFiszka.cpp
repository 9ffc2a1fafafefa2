/*
 * Keeps temporary notes in a window of its own with one memo, a stay-on-top box and an OK button.
 * The text lives in the memo and nowhere else here, so it lasts as long as the window object does.
 */
#include "planner/shell/uFiszka.h"

#include "foundation/uShellTools.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfFiszka *fFiszka = nullptr;

TfFiszka::TfFiszka(QWidget *parent)
    : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fFiszka"));
    setWindowTitle(QStringLiteral("Fiszka - notatki tymczasowe"));
    setModal(false);
    auto *lay = new QVBoxLayout(this);
    MemoFiszka = new QPlainTextEdit(this);
    MemoFiszka->setObjectName(QStringLiteral("MemoFiszka"));
    lay->addWidget(MemoFiszka);
    auto *bottom = new QHBoxLayout;
    cbTop = new QCheckBox(QStringLiteral("Okno zawsze na wierzchu"), this);
    cbTop->setObjectName(QStringLiteral("cbTop"));
    bottom->addWidget(cbTop);
    bottom->addStretch();
    SpeedButton3 = shelltools::SpeedButton(this, "SpeedButton3", QStringLiteral("  &OK    "));
    bottom->addWidget(SpeedButton3);
    lay->addLayout(bottom);
    resize(420, 320);

    connect(cbTop, &QCheckBox::clicked, this, &TfFiszka::cbTopClick);
    // OK hides the window without destroying it, so the notes are still there when it is shown
    // again.
    connect(SpeedButton3, &QToolButton::clicked, this, &QDialog::hide);
}

// Replaces whatever the memo holds: a call in the middle of work would discard the user's notes.
void TfFiszka::ShowIntroduction()
{
    MemoFiszka->clear();
    MemoFiszka->setPlainText(QStringLiteral("To jest notatnik, w którym możesz zapisywać informacje tymczasowe.\n"
                                            "Zawartość tego notatnika czyszczona jest po zakończeniu pracy."));
}

void TfFiszka::cbTopClick()
{
    // Has to be read before the flag changes, as afterwards the answer is false even for a window
    // that was open. A pad that was hidden stays hidden.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, cbTop->isChecked());
    if (wasVisible)
        show();   // changing the flags hides the window
}
