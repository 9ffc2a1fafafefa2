#include "foundation/KXApplication.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <pthread.h>

namespace {

std::atomic<bool> g_terminated{false};

// Once the program is ending, a modal dialog that still gets shown closes at
// once as cancelled.
class ModalGuard : public QObject
{
public:
    using QObject::QObject;

    static bool closes(QObject *o)
    {
        auto *d = qobject_cast<QDialog *>(o);
        return d && d->isModal();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && g_terminated && watched->isWidgetType() && closes(watched))
            QMetaObject::invokeMethod(watched, "reject", Qt::QueuedConnection);
        return false;
    }
};

// Ends the event loop. QCoreApplication::exit does nothing while no loop
// runs, so a request made before the main loop starts (e.g. from the main
// window's creation) must be repeated until the loop is there to end.
QPointer<QTimer> g_ender;

void startEnder()
{
    if (g_ender)
        return;
    g_ender = new QTimer(qApp);
    g_ender->setInterval(0);
    QObject::connect(g_ender, &QTimer::timeout, [] {
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
    });
    g_ender->start();
}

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
    RejectOpenDialogs();
    // Not quit(): that lets a window refuse; the request to end is final.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
    startEnder();
}

void RejectOpenDialogs()
{
    QList<QPointer<QDialog>> open;
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets)
        if (w->isVisible() && ModalGuard::closes(w))
            open << static_cast<QDialog *>(w);
    for (const auto &d : open)
        if (d)
            d->reject();
}

void UnblockSignalsInChild()
{
    // An ignored signal stays ignored across exec; a handled one does not.
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
        signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    pthread_sigmask(SIG_SETMASK, &none, nullptr);
}

void ResetForTests()
{
    g_terminated = false;
    delete g_ender;
    // An ended loop leaves Qt refusing to run new loops until the main loop
    // has run once more; let it run and end at once.
    if (qApp && QThread::currentThread()->loopLevel() == 0) {
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        QCoreApplication::exec();
    }
}

} // namespace kxapp
