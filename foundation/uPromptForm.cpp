/*
 * Asks the user for one line of text and reports whether it was confirmed. Prompt fills in the
 * window, clears m_result and runs the dialog modally; confirm and cancel set m_result and close
 * it, and Prompt then returns that value. The typed text is not returned but stays in wynik, where
 * the caller reads it.
 */
#include "foundation/uPromptForm.h"

#include "foundation/KXDialogLook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TpromptForm *promptForm = nullptr;

namespace {
constexpr int kWidth = 385;
constexpr int kHeight = 118;
} // namespace

TpromptForm::TpromptForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("promptForm"));
    kxlook::SetUpWindow(this, QStringLiteral("Wprowadź"), kWidth, kHeight);
    const int x = kxlook::kStripWidth + 8;
    napis1 = kxlook::MakeLabel(this, x, 4, 321, 41);
    wynik = new QLineEdit(this);
    wynik->setObjectName(QStringLiteral("wynik"));
    wynik->setGeometry(x, 50, 321, 21);
    // An "&" letter in the label text becomes a shortcut that moves the focus to wynik.
    napis1->setBuddy(wynik);
    // Hidden input shows '*' for every character, whatever the style's default.
    wynik->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    const int y = kHeight - 4 - kxlook::kButtonHeight;
    const int x2 = kWidth - 8 - kxlook::kButtonWidth;
    SpeedButton1 = kxlook::MakeButton(this, "SpeedButton1", QStringLiteral("&Ok"), x2 - 4 - kxlook::kButtonWidth, y,
                                      QStyle::SP_DialogOkButton);
    SpeedButton2 = kxlook::MakeButton(this, "SpeedButton2", QStringLiteral("&Anuluj"), x2, y,
                                      QStyle::SP_DialogCancelButton);
    connect(SpeedButton1, &QToolButton::clicked, this, &TpromptForm::confirm);
    connect(SpeedButton2, &QToolButton::clicked, this, &TpromptForm::cancel);
    connect(wynik, &QLineEdit::returnPressed, this, &TpromptForm::confirm);
    setFocusProxy(wynik);
}

bool TpromptForm::Prompt(const QString &caption, const QString &labelText, const QString &def)
{
    setWindowTitle(caption);
    napis1->setText(labelText);
    kxlook::ShowKind(this, kxlook::KindOfCaption(caption, kxlook::MessageKind::Question));
    wynik->setText(def);
    // Set both ways on every call, so a hidden prompt does not leave the next one hidden.
    wynik->setEchoMode(PasswordMode ? QLineEdit::Password : QLineEdit::Normal);
    m_result = false;
    kxlook::RunModal(this);
    // Hidden input holds for one call only, whatever its outcome.
    PasswordMode = false;
    return m_result;
}

void TpromptForm::confirm()
{
    // Once the dialog is closed, a late click or Enter must not turn a cancelled result into a
    // confirmed one.
    if (!isVisible())
        return;
    m_result = true;
    accept();
}

void TpromptForm::cancel()
{
    m_result = false;
    reject();
}

void TpromptForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_result = false;
    // With the default text selected, the first typed character replaces it.
    wynik->selectAll();
    wynik->setFocus(Qt::OtherFocusReason);
}

void TpromptForm::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;  // only Enter in wynik confirms (handled there)
    case Qt::Key_Escape:
        cancel();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
