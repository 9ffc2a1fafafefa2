#include "platform/fb/FbPrivateRoot.h"
#include "foundation/KXApplication.h"
#include "foundation/KXTranslations.h"
#include "foundation/uShellTools.h"
#include "planner/data/uDBWarmUp.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uProgramBlock.h"
#include "planner/shell/uSplashScreen.h"
#include "planner/shell/uVelmoraApp.h"
#include "platform/fb/FbTermination.h"

int main(int argc, char **argv)
{
    TVelmoraApplication app(argc, argv);
    kx::InstallPolishTranslations(app);
    fb::UsePrivateRoot(QCoreApplication::applicationDirPath());
    fb::SetTerminationHandler([] {
        QMetaObject::invokeMethod(qApp, [] {
            if (fMain)
                fMain->TerminateBySignal();
            else
                kxapp::Terminate();
        }, Qt::QueuedConnection);
    });

    fSplashScreen = new TfSplashScreen;
    fSplashScreen->show();
    QCoreApplication::processEvents();
    try {
        QCoreApplication::setApplicationName(QStringLiteral("Velmora RQ+"));
        CreateProgramWindows(QCoreApplication::arguments().mid(1));
    } catch (...) {
        delete fSplashScreen;
        fSplashScreen = nullptr;
        throw;
    }
    // The database engine gets ready while the splash window keeps its second.
    TDatabaseWarmUp warmUp;
    if (!kxapp::Terminated())
        warmUp.Start();
    fSplashScreen->FormHide();
    delete fSplashScreen;
    fSplashScreen = nullptr;
    warmUp.Wait();

    // The start-up runs from the loop once the window shows. After a second
    // instance's notice its first dialog closes at once and the loop ends.
    fMain->show();
    const int rc = app.exec();
    FreeProgramWindows();
    return rc;
}
