/*
 * Runs a small modal dialog that asks for a year and leaves the answer for its caller to pick up.
 * Each opening clears the flag and offers the current year, so one lasting instance serves many
 * runs. Saving, by button or by Enter, checks the typed text against the box's limits before the
 * dialog closes. The caller reads Accepted after exec and then takes the year from the number box.
 */
#include "planner/planning/uNewPlan.h"

#include "dates/uDefinicje.h"
#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "planner/planning/uNumberBox.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

TfNewPlan *fNewPlan = nullptr;

TfNewPlan::TfNewPlan(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fNewPlan"));
    const QString title = QStringLiteral("Stwórz nowy plan urlopowy");
    setWindowTitle(title);
    auto *top = new QVBoxLayout(this);
    top->addWidget(kxw::Heading(this, "Label1", title));
    napis1 = new QLabel(QStringLiteral("Podaj rok planu urlopowego"), this);
    napis1->setObjectName(QStringLiteral("napis1"));
    top->addWidget(napis1);
    // Text that is no number is refused like a year out of range.
    idYear = new TNumberBox(this, "idYear", 1999, 2999, 0);
    idYear->installEventFilter(this);
    napis1->setBuddy(idYear);
    top->addWidget(idYear);
    auto *buttons = new QHBoxLayout;
    SpeedButton4 = kxw::SpeedButton(this, "SpeedButton4", QStringLiteral("Zapisz"), QStringLiteral("Zapisz zmiany"), false);
    SpeedButton6 = kxw::SpeedButton(this, "SpeedButton6", QStringLiteral("Anuluj"), QStringLiteral("Anuluj zmiany"), false);
    buttons->addStretch();
    buttons->addWidget(SpeedButton4);
    buttons->addWidget(SpeedButton6);
    top->addLayout(buttons);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfNewPlan::BitBtn1Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TfNewPlan::SpeedButton6Click);
}

void TfNewPlan::showEvent(QShowEvent *e)
{
    // A spontaneous show comes from the window system, as on restoring a minimised window, and
    // must not overwrite a year being typed.
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

void TfNewPlan::FormShow()
{
    Accepted = false;
    idYear->SetNumber(CurrentDate().year());
    idYear->selectAll();
    idYear->setFocus();
}

bool TfNewPlan::eventFilter(QObject *watched, QEvent *event)
{
    // Enter runs "Zapisz" on the text as typed (before the box corrects it).
    if (watched == idYear && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtn1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfNewPlan::BitBtn1Click()
{
    // Text such as "abc" reads as the fallback 0, which is below 1999, so it fails here too; the
    // dialog then stays open with the text untouched.
    if (!idYear->InRange()) {
        infoForm->ShowInfo(QStringLiteral("Błąd"), QStringLiteral("Niepoprawny rok."));
        return;
    }
    Accepted = true;
    accept();
}

void TfNewPlan::SpeedButton6Click()
{
    reject();
}
