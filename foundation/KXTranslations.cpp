#include "foundation/KXTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kx {

bool InstallPolishTranslations(QCoreApplication &app)
{
    // Date pickers and calendars take their names and formats from the locale.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // Owned by the application, so it lives as long as the texts are used.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace kx
