#include "foundation/KXDialogLook.h"

#include "foundation/KXApplication.h"
#include "foundation/KXWidgets.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QProgressDialog>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace kxlook {

MessageKind KindOfCaption(const QString &caption, MessageKind usual)
{
    if (caption == QStringLiteral("Błąd"))
        return MessageKind::Error;
    if (caption == QStringLiteral("Uwaga") || caption == QStringLiteral("Ostrzeżenie"))
        return MessageKind::Warning;
    return usual;
}

QIcon MessageIcon(MessageKind kind, const QWidget *w)
{
    QString name;
    QStyle::StandardPixmap standard = QStyle::SP_MessageBoxInformation;
    switch (kind) {
    case MessageKind::Information:
        name = QStringLiteral("dialog-information");
        standard = QStyle::SP_MessageBoxInformation;
        break;
    case MessageKind::Question:
        name = QStringLiteral("dialog-question");
        standard = QStyle::SP_MessageBoxQuestion;
        break;
    case MessageKind::Warning:
        name = QStringLiteral("dialog-warning");
        standard = QStyle::SP_MessageBoxWarning;
        break;
    case MessageKind::Error:
        name = QStringLiteral("dialog-error");
        standard = QStyle::SP_MessageBoxCritical;
        break;
    }
    return QIcon::fromTheme(name, w->style()->standardIcon(standard, nullptr, w));
}

void ShowKind(QDialog *dlg, MessageKind kind)
{
    if (auto *picture = dlg->findChild<QLabel *>(QStringLiteral("picture")))
        picture->setPixmap(MessageIcon(kind, dlg).pixmap(QSize(kPictureSize, kPictureSize),
                                                         dlg->devicePixelRatio()));
}

void SetUpWindow(QDialog *dlg, const QString &caption, int clientWidth, int clientHeight)
{
    dlg->setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::WindowCloseButtonHint);
    dlg->setWindowTitle(caption);
    dlg->setModal(true);
    // Qt picks a near font by itself when Arial is not installed.
    QFont f(QStringLiteral("Arial"), 8);
    dlg->setFont(f);
    QPalette p = dlg->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    dlg->setPalette(p);
    dlg->setFixedSize(clientWidth, clientHeight);

    auto *strip = new QFrame(dlg);
    strip->setObjectName(QStringLiteral("strip"));
    strip->setGeometry(0, 0, kStripWidth, clientHeight);
    strip->setAutoFillBackground(true);
    QPalette sp = strip->palette();
    sp.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    strip->setPalette(sp);
    auto *picture = new QLabel(strip);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setGeometry((kStripWidth - kPictureSize) / 2, 10, kPictureSize, kPictureSize);
    picture->setAlignment(Qt::AlignCenter);
}

QLabel *MakeLabel(QWidget *parent, int x, int y, int w, int h)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QStringLiteral("napis1"));
    l->setGeometry(x, y, w, h);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setTextFormat(Qt::PlainText);
    // Fixed size: text that does not fit is cut off.
    l->setFixedSize(w, h);
    return l;
}

QToolButton *MakeButton(QWidget *parent, const char *name, const QString &text, int x, int y,
                        QStyle::StandardPixmap picture)
{
    auto *b = kxw::SpeedButton(parent, name, text);
    b->setGeometry(x, y, kButtonWidth, kButtonHeight);
    const QIcon icon = b->style()->standardIcon(picture, nullptr, b);
    if (!icon.isNull()) {
        b->setIcon(icon);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return b;
}

void Centre(QDialog *dlg)
{
    QScreen *s = dlg->screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    // Before its first showing a dialog still has Qt's default size; measure
    // the size it will show with, as showing itself would set it.
    if (QLayout *l = dlg->layout())
        l->activate();
    if (!dlg->testAttribute(Qt::WA_Resized))
        dlg->adjustSize();
    const QRect r = s->availableGeometry();
    dlg->move(r.center() - QPoint(dlg->width() / 2, dlg->height() / 2));
}

namespace {

// The progress window of a run that is under way, shown now if its delay has
// not ended yet: its own timer would otherwise bring it up over a box raised
// meanwhile and hide the box's text.
QWidget *runningProgress(const QDialog *dlg)
{
    QWidget *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *p = qobject_cast<QProgressDialog *>(w);
        if (!p || p == dlg || p->wasCanceled())
            continue;
        // One that ended or never began stays hidden.
        if (!p->isVisible() && p->value() >= p->minimum() && p->value() < p->maximum())
            QMetaObject::invokeMethod(p, "forceShow", Qt::DirectConnection);
        if (p->isVisible())
            found = p;
    }
    return found;
}

} // namespace

int RunModal(QDialog *dlg)
{
    if (kxapp::Terminated())
        return QDialog::Rejected;
    Centre(dlg);
    // A box raised during a run belongs above its progress window: shown
    // after it and kept above it by the window manager.
    QPointer<QWindow> before;
    const QPointer<QWidget> progress = runningProgress(dlg);
    if (progress && progress->windowHandle()) {
        dlg->winId();
        before = dlg->windowHandle()->transientParent();
        dlg->windowHandle()->setTransientParent(progress->windowHandle());
    }
    const int result = dlg->exec();
    if (progress && dlg->windowHandle())
        dlg->windowHandle()->setTransientParent(before);
    return result;
}

} // namespace kxlook
