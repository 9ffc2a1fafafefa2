/*
 * Builds and shows a modal failure dialog: a summary on top, the script's output in a read-only
 * box below it, and an OK button. The constructor lays the widgets out once. ShowError then
 * replaces both texts and runs the dialog, so one instance can report several failures in turn.
 */
#include "archiver/uBladSkryptu.h"

#include "foundation/KXDialogLook.h"

#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TfBladSkryptu::TfBladSkryptu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fBladSkryptu"));
    setWindowTitle(QStringLiteral("Błąd"));
    setModal(true);

    napis1 = new QLabel(this);
    napis1->setObjectName(QStringLiteral("napis1"));
    napis1->setWordWrap(true);
    napis1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Otherwise QLabel guesses the format from the content, and a message that looks like markup
    // would lose its tags.
    napis1->setTextFormat(Qt::PlainText);

    memoKomunikat = new QPlainTextEdit(this);
    memoKomunikat->setObjectName(QStringLiteral("memoKomunikat"));
    memoKomunikat->setReadOnly(true);
    memoKomunikat->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A long path may hold no blank to break at, so a line may also be split inside a word.
    memoKomunikat->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    SpeedButton1 = new QPushButton(QStringLiteral("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setDefault(true);
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton1);
    auto *all = new QVBoxLayout(this);
    all->addWidget(napis1);
    all->addWidget(memoKomunikat, 1);
    all->addLayout(buttons);

    // Room for a few lines of gbak's message at a readable width; a longer
    // one scrolls, and the window can be made larger.
    const QFontMetrics fm(memoKomunikat->font());
    // At an average character width of 6 pixels, 80 characters need 480, so 560 wins; at 8 pixels
    // the width becomes 640.
    const int width = std::max(560, fm.averageCharWidth() * 80);
    napis1->setMinimumWidth(width);
    memoKomunikat->setMinimumSize(width, fm.lineSpacing() * 8 + 12);
}

void TfBladSkryptu::ShowError(const QString &what, const QString &output)
{
    napis1->setText(what);
    memoKomunikat->setPlainText(output);
    SpeedButton1->setFocus();
    kxlook::RunModal(this);
}
