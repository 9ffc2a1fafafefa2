#pragma once

class QCoreApplication;
class QFileDialog;

namespace kx {

// Loads Qt's own Polish texts (file dialogs, date pickers, standard buttons)
// into the application and makes Polish the default locale of the widgets
// made afterwards (month and day names); false when the texts cannot be found.
bool InstallPolishTranslations(QCoreApplication &app);

// Makes the file dialog Qt's own (not the desktop's) and shows its files'
// sizes and dates in the default locale: Qt's file list formats them in the
// system locale, which the default locale does not change.
void UseLocaleInFileDialog(QFileDialog *dialog);

} // namespace kx
