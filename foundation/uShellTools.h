#pragma once

#include <QString>

class QAction;
class QMenu;
class QTableView;
class QToolButton;
class QWidget;

namespace shelltools {

// How long a hint stays on the screen (ms).
inline constexpr int kHintHidePause = 20000;

// A hint in the "short|long" form: the short part becomes the tool tip, the
// long part (or the whole hint) the status-bar text.
void SetHint(QWidget *w, const QString &hint);
void SetHint(QAction *a, const QString &hint);

// A flat button that never takes the keyboard focus, with a hint in the
// "short|long" form.
QToolButton *SpeedButton(QWidget *parent, const char *name, const QString &caption,
                         const QString &hint = QString());

// The input mask of a date field: digits where the blank date text has
// blanks, the separators as literals, a blank for an empty position.
QString DateInputMask(const QString &blankDate);

// A menu item with its object name.
QAction *MenuItem(QMenu *menu, const char *name, const QString &caption);

// A browse grid of the main window: whole rows, read only, columns kept in
// their designed order, the mouse wheel moving the current row.
void SetupGrid(QTableView *grid);

// A window's stored size: a width of 0 or more gives the stored width and
// height; -1 (never stored) leaves the designed size.
void ApplyStoredSize(QWidget *w, int width, int height);

} // namespace shelltools
