/*
 * Shows a short message in a fixed-size modal dialog with one button. The constructor builds the
 * label and button once, and ShowInfo fills in caption and text for each message, so one instance
 * can serve repeatedly.
 */
#include "foundation/uInfoForm.h"

#include "foundation/KXApplication.h"
#include "foundation/KXDialogLook.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

TinfoForm *infoForm = nullptr;

namespace {
constexpr int kWidth = 393;
constexpr int kHeight = 124;
} // namespace

TinfoForm::TinfoForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("infoForm"));
    kxlook::SetUpWindow(this, QStringLiteral("Informacja"), kWidth, kHeight);
    napis1 = kxlook::MakeLabel(this, kxlook::kStripWidth + 8, 2, 328, 87);
    // The position is counted back from the right and bottom edges, so the button follows changes
    // to kWidth and kHeight.
    SpeedButton1 = kxlook::MakeButton(this, "SpeedButton1", QStringLiteral("&OK"),
                                      kWidth - 8 - kxlook::kButtonWidth, kHeight - 3 - kxlook::kButtonHeight,
                                      QStyle::SP_DialogOkButton);
    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::accept);
}

void TinfoForm::ShowInfo(const QString &caption, const QString &text)
{
    setWindowTitle(caption);
    napis1->setText(text);
    kxlook::ShowKind(this, kxlook::KindOfCaption(caption, kxlook::MessageKind::Information));
    // Repaints and other queued work run before the message appears.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Asked only after the events have run, because one of them may have ended the program.
    if (kxapp::Terminated())
        return;
    kxlook::RunModal(this);
}

void TinfoForm::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Esc accepts as well, where QDialog by itself would reject, so these keys give the same
        // result as the button.
        accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
