#include "KXApplication.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>

#include <atomic>

namespace {

std::atomic<bool> g_terminated{false};

// Once the program is ending, a modal dialog that still gets shown closes at
// once as cancelled. Message boxes are left alone: they carry the few system
// notices that must still be seen at the end (single-instance warnings).
class ModalGuard : public QObject
{
public:
    using QObject::QObject;

    static bool closes(QObject *o)
    {
        auto *d = qobject_cast<QDialog *>(o);
        return d && !qobject_cast<QMessageBox *>(o) && d->isModal();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && g_terminated && watched->isWidgetType() && closes(watched))
            QMetaObject::invokeMethod(watched, "reject", Qt::QueuedConnection);
        return false;
    }
};

void installGuard()
{
    static QPointer<ModalGuard> guard;
    auto *app = qApp;
    if (!app || guard)
        return;
    guard = new ModalGuard(app);
    app->installEventFilter(guard);
}

} // namespace

namespace kxapp {

bool Terminated()
{
    return g_terminated;
}

void Terminate()
{
    g_terminated = true;
    if (!qApp)
        return;
    installGuard();
    // Modal dialogs that are open right now close as cancelled.
    QList<QPointer<QDialog>> open;
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets)
        if (w->isVisible() && ModalGuard::closes(w))
            open << static_cast<QDialog *>(w);
    for (const auto &d : open)
        if (d)
            d->reject();
    QCoreApplication::quit();
}

void ResetForTests()
{
    g_terminated = false;
}

} // namespace kxapp
