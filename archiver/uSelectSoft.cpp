/*
 * Offers the products in a small tool window and reports the position picked. The list is filled
 * in the order of archiwizacja::Products, so ItemIndex is also an index into that table. The
 * button and Enter in the list both end in accept, even with nothing picked, so the caller must
 * expect -1.
 */
#include "archiver/uSelectSoft.h"

#include "archiver/uArchiwizacja.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfSelectSoft *fSelectSoft = nullptr;

TfSelectSoft::TfSelectSoft(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fSelectSoft"));
    setWindowTitle(QStringLiteral("Wybierz program"));

    cbSoft = new QComboBox(this);
    cbSoft->setObjectName(QStringLiteral("cbSoft"));
    cbSoft->setEditable(false);
    for (int i = 0; i < archiwizacja::ProductCount; ++i)
        cbSoft->addItem(archiwizacja::Products[i].name);
    // The first item added to an empty combo box becomes current by itself; clearing it after the
    // loop makes -1 mean that nothing was picked.
    cbSoft->setCurrentIndex(-1);
    cbSoft->setMinimumWidth(180);
    cbSoft->installEventFilter(this);

    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto *row = new QHBoxLayout(this);
    row->addWidget(cbSoft, 1);
    row->addWidget(BitBtn1);
    // The window keeps to the layout's size hint and cannot be resized.
    row->setSizeConstraint(QLayout::SetFixedSize);
}

int TfSelectSoft::ItemIndex() const
{
    return cbSoft->currentIndex();
}

void TfSelectSoft::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    cbSoft->setFocus();
}

// Enter in the list closes the chooser like the button does.
bool TfSelectSoft::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the key, so the combo box does not handle it as well after accept.
    if (watched == cbSoft && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
