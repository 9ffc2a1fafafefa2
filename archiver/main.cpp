#include "foundation/KXApplication.h"
#include "foundation/KXTranslations.h"
#include "archiver/uArchiwizacja.h"
#include "archiver/uSignalWatch.h"
#include "foundation/uInfoForm.h"
#include "foundation/uQuestionForm.h"
#include "archiver/uSelectSoft.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kx::InstallPolishTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Archiwizacja bazy danych"));
    // A termination signal stops a running script in order before the end.
    TSignalWatch signalWatch;

    int rc = 0;
    {
        TfArchiwizacja window;
        fArchiwizacja = &window;
        QObject::connect(&signalWatch, &TSignalWatch::Received, &window, &TfArchiwizacja::EndBySignal);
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
        if (window.EndSignal())
            rc = 128 + window.EndSignal();
    }
    return rc;
}
