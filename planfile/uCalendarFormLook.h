#pragma once

#include <QColor>
#include <QString>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;
class QWidget;

// The look shared by the two year-calendar forms where leave days are chosen:
// the planner's leave editor and the plan editor's calendar form.
namespace calendarform {

inline const QColor kPanelColor(0xC0, 0xD0, 0xF0);
inline const QColor kMarkingPanelColor(0xC2, 0xFF, 0xAE);
inline const QColor kOverLimitColor(0xFF, 0x00, 0x00);

// Captions of the button that switches the marking of unchangeable days.
QString MarkOnText();
QString MarkOffText();

QLabel *Label(QWidget *parent, const char *name, const QString &text);
// A flat button with its picture beside the text.
QToolButton *Button(QWidget *parent, const char *name, const QString &text, const QString &hint);
// A legend cell: the text on its colour.
QLabel *Legend(QWidget *parent, const char *name, const QString &text, const QColor &c);

// Sizes a year-calendar window (top layout `top`, months `panel` inside
// `box`) so that all four month columns show where its screen has room, and
// no empty band is left under the months.
void FitToMonths(QWidget *window, QBoxLayout *top, QScrollArea *box, QWidget *panel);

} // namespace calendarform
