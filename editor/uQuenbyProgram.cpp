/*
 * Creates the forms and dialogs, lets the start screen's run take place inside the event loop, and
 * leaves the loop when finished() arrives. The forms reach each other through globals, so they
 * must exist before the loop starts. Afterwards they are destroyed and the application settings
 * changed here are put back.
 */
#include "editor/uQuenbyProgram.h"

#include "foundation/KXDialogs.h"
#include "editor/uEditSingleCalendar.h"
#include "editor/uQuenbyMain.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTimer>
#include <QToolTip>

namespace {

// Hints stay up for 20 seconds.
class THintPause : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && !w->toolTip().isEmpty()) {
                QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), w->toolTip(), w, QRect(), 20000);
                // Stops the event here, so the widget's own handling does not show the hint again
                // with the default time.
                return true;
            }
        }
        return false;
    }
};

} // namespace

int RunQuenby(QApplication &app, const QStringList &arguments)
{
    // The program ends when the start screen's run is over, not when some
    // window happens to be the last one closed.
    const bool quitOnLast = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    THintPause hintPause;
    app.installEventFilter(&hintPause);

    fQuenbyMain = new TfQuenbyMain;
    fEditSingleCalendar = new TfEditSingleCalendar;
    CreateMessageDialogs();

    QObject::connect(fQuenbyMain, &TfQuenbyMain::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // The zero timer fires only once app.exec() is running, so FormShow's dialogs open within the
    // main loop.
    QTimer::singleShot(0, fQuenbyMain, [arguments] { fQuenbyMain->FormShow(arguments); });
    const int rc = app.exec();

    // Deleted first, because it still points to the plan object that fQuenbyMain frees.
    delete fEditSingleCalendar;
    fEditSingleCalendar = nullptr;
    delete fQuenbyMain;
    fQuenbyMain = nullptr;
    app.removeEventFilter(&hintPause);
    QApplication::setQuitOnLastWindowClosed(quitOnLast);
    return rc;
}
