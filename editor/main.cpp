#include "KXDialogs.h"
#include "uEditSingleCalendar.h"
#include "uQuenbyMain.h"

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
                return true;
            }
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenby RQ+ "));
    QApplication::setApplicationDisplayName(QString());
    // The program ends when the start screen's run is over, not when some
    // window happens to be the last one closed.
    QApplication::setQuitOnLastWindowClosed(false);
    THintPause hintPause;
    app.installEventFilter(&hintPause);

    fQuenbyMain = new TfQuenbyMain;
    fEditSingleCalendar = new TfEditSingleCalendar;
    CreateMessageDialogs();

    QObject::connect(fQuenbyMain, &TfQuenbyMain::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    const QStringList arguments = QCoreApplication::arguments();
    QTimer::singleShot(0, fQuenbyMain, [arguments] { fQuenbyMain->FormShow(arguments); });
    const int rc = app.exec();

    FreeMessageDialogs();
    delete fEditSingleCalendar;
    delete fQuenbyMain;
    return rc;
}
