/*
 * Runs the modal entry dialog that other windows fill, show and read back. The caller sets the
 * texts and labels, runs it, and takes the fields only if Saved is true; nothing is written to a
 * database here. The same dialog object serves one entry after another, so Saved is reset at each
 * showing.
 */
#include "planner/registers/uEditBibliotekaAll.h"

#include "dates/uDefinicje.h"
#include "foundation/uInfoForm.h"
#include "foundation/uShellTools.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfEditBibliotekaAll *fEditBibliotekaAll = nullptr;

TfEditBibliotekaAll::TfEditBibliotekaAll(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("fEditBibliotekaAll"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    LOpisPola1 = new QLabel(this);
    LOpisPola1->setObjectName(QStringLiteral("LOpisPola1"));
    FOpis = new QLineEdit(this);
    FOpis->setObjectName(QStringLiteral("FOpis"));
    // Qt applies the limit to text set from code as well, so a longer text is cut to 100
    // characters on loading.
    FOpis->setMaxLength(100);
    LOpisPola2 = new QLabel(this);
    LOpisPola2->setObjectName(QStringLiteral("LOpisPola2"));
    FUzup1 = new QLineEdit(this);
    FUzup1->setObjectName(QStringLiteral("FUzup1"));
    FUzup1->setMaxLength(20);
    LOpisPola1->setBuddy(FOpis);
    LOpisPola2->setBuddy(FUzup1);
    grid->addWidget(LOpisPola1, 0, 0);
    grid->addWidget(FOpis, 1, 0);
    grid->addWidget(LOpisPola2, 2, 0);
    grid->addWidget(FUzup1, 3, 0);
    lay->addLayout(grid);
    // Spare height goes below the fields, so that each label stays on its field.
    lay->addStretch();
    auto *bottom = new QHBoxLayout;
    SpeedButton1 = shelltools::SpeedButton(this, "SpeedButton1", QStringLiteral("&Zapisz"), QStringLiteral("Zapisz zmiany"));
    SpeedButton2 = shelltools::SpeedButton(this, "SpeedButton2", QStringLiteral("&Anuluj"), QStringLiteral("Anuluj zmiany"));
    bottom->addStretch();
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(SpeedButton2);
    lay->addLayout(bottom);
    resize(380, 150);

    // The filter gives Enter and Escape in this field the work of the two buttons.
    FOpis->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfEditBibliotekaAll::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfEditBibliotekaAll::SpeedButton2Click);
}

void TfEditBibliotekaAll::SpeedButton1Click()
{
    // A refused text leaves the dialog open with the focus back in the field, so Saved is never
    // set for an entry that measures zero.
    if (TrimLen(FOpis->text()) == 0) {
        infoForm->ShowInfo(QStringLiteral("Uwaga"), QStringLiteral("Nie wypełniono pola"));
        FOpis->setFocus();
        return;
    }
    // Set before accept, which ends the modal run; the caller looks at this flag next.
    Saved = true;
    accept();
}

void TfEditBibliotekaAll::SpeedButton2Click()
{
    reject();
}

void TfEditBibliotekaAll::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Drops a true left from the previous entry; otherwise a cancelled dialog would read as saved.
    Saved = false;
    FOpis->setFocus();
    FOpis->selectAll();
}

bool TfEditBibliotekaAll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FOpis && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Takes the same path as the button, empty check included. Returning true keeps the
            // dialog from handling the key again.
            SpeedButton1Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            SpeedButton2Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
