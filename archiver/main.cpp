#include "foundation/KXApplication.h"
#include "foundation/KXTranslations.h"
#include "archiver/uArchiwizacja.h"
#include "foundation/uInfoForm.h"
#include "foundation/uQuestionForm.h"
#include "platform/os/KXTerminationSignals.h"
#include "archiver/uSelectSoft.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before the application object makes its threads: they all inherit it.
    kxos::BlockTerminationSignals();
    QApplication app(argc, argv);
    kx::InstallPolishTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Archiwizacja bazy danych"));

    int rc = 0;
    {
        TfArchiwizacja window;
        fArchiwizacja = &window;
        // A termination signal stops a running script in order before the end.
        kxos::WatchTerminationSignals([&window](int signal) { window.EndBySignal(signal); });
        // A second copy has shown its notice and ends here, doing nothing else.
        if (!kxapp::Terminated()) {
            fSelectSoft = new TfSelectSoft(&window);
            infoForm = new TinfoForm;
            questionForm = new TquestionForm;
            window.show();
            rc = app.exec();
            delete questionForm;
            questionForm = nullptr;
            delete infoForm;
            infoForm = nullptr;
        }
        kxos::WatchTerminationSignals(nullptr);
        if (window.EndSignal())
            rc = 128 + window.EndSignal();
    }
    return rc;
}
