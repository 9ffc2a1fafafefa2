#pragma once

class QCoreApplication;

namespace kx {

// Loads Qt's own Polish texts (file dialogs, date pickers, standard buttons)
// into the application; false when they cannot be found.
bool InstallPolishTranslations(QCoreApplication &app);

} // namespace kx
