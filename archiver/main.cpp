#include "foundation/KXApplication.h"
#include "foundation/KXTranslations.h"
#include "archiver/uArchiwizacja.h"
#include "foundation/uInfoForm.h"
#include "archiver/uSelectSoft.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kx::InstallPolishTranslations(app);
    QApplication::setApplicationName(QStringLiteral("Archiwizacja bazy danych"));

    int rc = 0;
    {
        TfArchiwizacja window;
        fArchiwizacja = &window;
        // A second copy has shown its notice and ends here, doing nothing else.
        if (!kxapp::Terminated()) {
            fSelectSoft = new TfSelectSoft(&window);
            infoForm = new TinfoForm;
            window.show();
            rc = app.exec();
            delete infoForm;
            infoForm = nullptr;
        }
    }
    return rc;
}
