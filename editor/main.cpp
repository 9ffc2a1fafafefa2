#include "KXDialogs.h"
#include "uEditSingleCalendar.h"
#include "uQuenbyMain.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenby RQ+ "));
    QApplication::setApplicationDisplayName(QString());
    // The program ends when the start screen's run is over, not when some
    // window happens to be the last one closed.
    QApplication::setQuitOnLastWindowClosed(false);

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
