/*
 * Puts a yes/no question to the user and returns the answer as a bool. Ask sets the texts, clears
 * m_answer and runs the dialog modally; the two button handlers store the answer before they close
 * it. Only the "&Tak" handler stores true.
 */
#include "foundation/uQuestionForm.h"

#include "foundation/KXDialogLook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

TquestionForm *questionForm = nullptr;

namespace {
constexpr int kWidth = 393;
constexpr int kHeight = 130;
} // namespace

TquestionForm::TquestionForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("questionForm"));
    kxlook::SetUpWindow(this, QStringLiteral("Zdecyduj"), kWidth, kHeight);
    napis1 = kxlook::MakeLabel(this, kxlook::kStripWidth + 8, 2, 328, 89);
    const int y = kHeight - 4 - kxlook::kButtonHeight;
    const int x2 = kWidth - 8 - kxlook::kButtonWidth;
    SpeedButton1 = kxlook::MakeButton(this, "SpeedButton1", QStringLiteral("&Tak"), x2 - 4 - kxlook::kButtonWidth, y,
                                      QStyle::SP_DialogYesButton);
    SpeedButton2 = kxlook::MakeButton(this, "SpeedButton2", QStringLiteral("&Nie"), x2, y,
                                      QStyle::SP_DialogNoButton);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        m_answer = true;
        accept();
    });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        m_answer = false;
        reject();
    });
}

bool TquestionForm::Ask(const QString &caption, const QString &question)
{
    setWindowTitle(caption);
    napis1->setText(question);
    kxlook::ShowKind(this, kxlook::KindOfCaption(caption, kxlook::MessageKind::Question));
    // No is the starting answer, so closing the window without pressing a button, for example from
    // its title bar, also counts as no.
    m_answer = false;
    kxlook::RunModal(this);
    return m_answer;
}

void TquestionForm::showEvent(QShowEvent *e)
{
    m_answer = false;
    QDialog::showEvent(e);
}

void TquestionForm::keyPressEvent(QKeyEvent *e)
{
    // Enter is stopped here and never reaches QDialog; Esc takes the same path as "&Nie", and
    // other keys keep their usual handling.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;  // no default answer
    case Qt::Key_Escape:
        m_answer = false;
        reject();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
