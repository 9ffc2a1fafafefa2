/*
 * Starts the Qt application with Polish translations, hands the command line to RunQuenby and
 * returns its result once the message dialogs are freed.
 */
#include "foundation/KXDialogs.h"
#include "foundation/KXTranslations.h"
#include "editor/uQuenbyProgram.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kx::InstallPolishTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Quenby RQ+ "));
    QApplication::setApplicationDisplayName(QString());
    const int rc = RunQuenby(app, QCoreApplication::arguments());
    FreeMessageDialogs();
    return rc;
}
