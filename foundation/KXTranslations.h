#pragma once

class QCoreApplication;

namespace kx {

// Loads Qt's own Polish texts (file dialogs, date pickers, standard buttons)
// into the application and makes Polish the default locale of the widgets
// made afterwards (month and day names); false when the texts cannot be found.
bool InstallPolishTranslations(QCoreApplication &app);

} // namespace kx
