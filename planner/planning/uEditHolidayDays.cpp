/*
 * Edits the leave entitlement of one employee: seven day counts and a description. The caller
 * fills the window with setData, runs it, and then looks at Accepted; the window itself writes
 * nothing to the database. Saving, by button or by Enter in a number box, first checks each box
 * against its limits, with an exception for values that were already stored outside them.
 */
#include "planner/planning/uEditHolidayDays.h"

#include "foundation/KXWidgets.h"
#include "foundation/uInfoForm.h"
#include "planner/data/uDataBase.h"
#include "planner/planning/uNumberBox.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

TfEditHolidayDays *fEditHolidayDays = nullptr;

namespace {
// Name of the dynamic property in which setData leaves the loaded number on each box, for
// IsInRange to compare with.
const char kStored[] = "storedValue";
}

TfEditHolidayDays::TfEditHolidayDays(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEditHolidayDays"));
    setWindowTitle(QStringLiteral("Edytuj wymiar urlopu"));
    auto *top = new QVBoxLayout(this);
    auto *titleLine = new QHBoxLayout;
    titleLine->addWidget(kxw::Heading(this, "Label1", QStringLiteral("Wymiar urlopu dla")));
    fEMPLOYEE = new QLabel(this);
    fEMPLOYEE->setObjectName(QStringLiteral("fEMPLOYEE"));
    titleLine->addWidget(fEMPLOYEE, 1);
    top->addLayout(titleLine);

    auto *form = new QFormLayout;
    // Gives each number box the same limits, 0 to 365, and the event filter that turns Enter into
    // saving. The description field is made without it, so Enter there is not caught by
    // eventFilter.
    auto box = [this](const char *name) {
        auto *b = new TNumberBox(this, name, 0, 365, -1);
        b->installEventFilter(this);
        return b;
    };
    fLASTYEARDAYS = box("fLASTYEARDAYS");
    fTHISYEARDAYS = box("fTHISYEARDAYS");
    fNURSINGDAYS = box("fNURSINGDAYS");
    fMATERNITYDAYS = box("fMATERNITYDAYS");
    fUNPAIDDAYS = box("fUNPAIDDAYS");
    fSICKDAYS = box("fSICKDAYS");
    fOTHERDAYS = box("fOTHERDAYS");
    fOTHERDESCR = new QLineEdit(this);
    fOTHERDESCR->setObjectName(QStringLiteral("fOTHERDESCR"));
    fOTHERDESCR->setMaxLength(255);
    form->addRow(QStringLiteral("Ilość zaległego urlopu"), fLASTYEARDAYS);
    auto *thisYear = new QHBoxLayout;
    thisYear->addWidget(fTHISYEARDAYS);
    thisYear->addWidget(new QLabel(QStringLiteral("*) zawiera dodatkowe dni jak poniżej"), this));
    form->addRow(QStringLiteral("Ilość urlopu należnego"), thisYear);
    form->addRow(QStringLiteral("Opieka nad dzieckiem"), fNURSINGDAYS);
    form->addRow(QStringLiteral("Macierzyńskie / urlop ojcowski"), fMATERNITYDAYS);
    form->addRow(QStringLiteral("Urlop bezpłatny"), fUNPAIDDAYS);
    form->addRow(QStringLiteral("Pobyt w szpitalu / choroba"), fSICKDAYS);
    form->addRow(QStringLiteral("Inne"), fOTHERDAYS);
    form->addRow(QStringLiteral("Inne: opis"), fOTHERDESCR);
    top->addLayout(form);

    auto *buttons = new QHBoxLayout;
    SpeedButton4 = kxw::SpeedButton(this, "SpeedButton4", QStringLiteral("&Zapisz"), QStringLiteral("Zapisz zmiany"), false);
    SpeedButton6 = kxw::SpeedButton(this, "SpeedButton6", QStringLiteral("&Anuluj"), QStringLiteral("Anuluj zmiany"), false);
    buttons->addStretch();
    buttons->addWidget(SpeedButton4);
    buttons->addWidget(SpeedButton6);
    top->addLayout(buttons);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfEditHolidayDays::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TfEditHolidayDays::SpeedButton6Click);
}

QList<TNumberBox *> TfEditHolidayDays::boxes() const
{
    // Both the check before saving and the Enter key rely on this list. A box missing from it
    // would be accepted unchecked; a new one also needs its pair in setData.
    return {fLASTYEARDAYS, fTHISYEARDAYS, fNURSINGDAYS, fMATERNITYDAYS, fUNPAIDDAYS, fSICKDAYS, fOTHERDAYS};
}

void TfEditHolidayDays::setData(const TmyDataBase::TPlanEntitlementRow &row)
{
    fEMPLOYEE->setText(row.Employee);
    const std::pair<TNumberBox *, int> fields[] = {
        {fLASTYEARDAYS, row.LastYearDays}, {fTHISYEARDAYS, row.ThisYearDays}, {fNURSINGDAYS, row.NursingDays},
        {fMATERNITYDAYS, row.MaternityDays}, {fUNPAIDDAYS, row.UnpaidDays}, {fSICKDAYS, row.SickDays},
        {fOTHERDAYS, row.OtherDays}};
    for (const auto &[box, v] : fields) {
        box->SetNumber(v);
        // Renewed at each call, so the exception in IsInRange applies to the employee now shown
        // and not to the previous one.
        box->setProperty(kStored, v);
    }
    fOTHERDESCR->setText(row.OtherDescr);
}

bool TfEditHolidayDays::IsInRange(const TNumberBox *box) const
{
    if (box->InRange())
        return true;
    // A carried-over balance may lie outside the limits: kept as stored.
    const QVariant stored = box->property(kStored);
    // The exception covers the unchanged value only. With 400 stored, "400" passes and "401" is
    // refused; the text is compared as well, so "0400" is refused too, while blanks around the
    // number do not matter.
    return stored.isValid() && box->TypedValue() == stored.toInt()
           && box->text().trimmed() == QString::number(stored.toInt());
}

void TfEditHolidayDays::showEvent(QShowEvent *e)
{
    // Reset at each real opening, so closing the window by its frame also counts as not accepted.
    // A restore from minimised is left out.
    if (!e->spontaneous())
        Accepted = false;
    QDialog::showEvent(e);
}

bool TfEditHolidayDays::eventFilter(QObject *watched, QEvent *event)
{
    // The cast serves only to compare addresses with the list, so it does no harm for other
    // watched objects. Returning true below ends the handling of the key, so neither the box nor
    // the dialog acts on the same Enter again.
    if (event->type() == QEvent::KeyPress && boxes().contains(static_cast<TNumberBox *>(watched))) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton4Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfEditHolidayDays::SpeedButton4Click()
{
    // Stops at the first box that fails and shows one message. The window stays open with the
    // input as typed.
    for (const TNumberBox *b : boxes())
        if (!IsInRange(b)) {
            infoForm->ShowInfo(QStringLiteral("Błąd"), QStringLiteral("Niepoprawna ilość dni urlopu. Sprawdź pola."));
            return;
        }
    // Set before accept, so code that reacts to the closing already sees the final value.
    Accepted = true;
    accept();
}

void TfEditHolidayDays::SpeedButton6Click()
{
    Accepted = false;
    reject();
}
