#pragma once

#include <QIcon>
#include <QString>
#include <QStyle>

class QDialog;
class QLabel;
class QToolButton;
class QWidget;

// Shared look of the three message dialogs: tool-window frame with a close
// box only, fixed client size, Arial 8 pt in black, a grey strip down the
// left side with the picture of the message's kind, flat picture buttons
// 89 x 30 that never take the focus.
namespace kxlook {

inline constexpr int kStripWidth = 49;
inline constexpr int kButtonWidth = 89;
inline constexpr int kButtonHeight = 30;
inline constexpr int kPictureSize = 32;

enum class MessageKind { Information, Question, Warning, Error };

// The kind a message's caption says ("Błąd" an error, "Uwaga" and
// "Ostrzeżenie" a warning); any other caption gives the dialog's usual kind.
MessageKind KindOfCaption(const QString &caption, MessageKind usual);
// The picture of a kind: the desktop theme's own where it has one, else the
// style's standard one.
QIcon MessageIcon(MessageKind kind, const QWidget *w);
// Puts the kind's picture on the dialog's strip.
void ShowKind(QDialog *dlg, MessageKind kind);

void SetUpWindow(QDialog *dlg, const QString &caption, int clientWidth, int clientHeight);
QLabel *MakeLabel(QWidget *parent, int x, int y, int w, int h);
// A button with its picture (one of the style's standard ones) beside the text.
QToolButton *MakeButton(QWidget *parent, const char *name, const QString &text, int x, int y,
                        QStyle::StandardPixmap picture);
// Centres the dialog on its screen.
void Centre(QDialog *dlg);
// Runs the dialog modally; once the program is ending it returns at once as
// cancelled without showing anything.
int RunModal(QDialog *dlg);

} // namespace kxlook
