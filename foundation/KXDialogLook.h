#pragma once

#include <QString>

class QDialog;
class QLabel;
class QToolButton;
class QWidget;

// Shared look of the three message dialogs: tool-window frame with a close
// box only, fixed client size, Arial 8 pt in black, a grey strip down the
// left side, flat buttons 89 x 30 that never take the focus.
namespace kxlook {

inline constexpr int kStripWidth = 49;
inline constexpr int kButtonWidth = 89;
inline constexpr int kButtonHeight = 30;

void SetUpWindow(QDialog *dlg, const QString &caption, int clientWidth, int clientHeight);
QLabel *MakeLabel(QWidget *parent, int x, int y, int w, int h);
QToolButton *MakeButton(QWidget *parent, const char *name, const QString &text, int x, int y);
// Centres the dialog on its screen.
void Centre(QDialog *dlg);
// Runs the dialog modally; once the program is ending it returns at once as
// cancelled without showing anything.
int RunModal(QDialog *dlg);

} // namespace kxlook
