#pragma once

#include <QString>

class QLabel;
class QToolButton;
class QWidget;

// Small widget factories the forms share, so that every form's flat buttons
// and headings look and behave alike.
namespace kxw {

// A flat text button that never takes the keyboard focus (the keyboard stays
// in the form's fields). An empty tool tip leaves none; `autoRaise` false keeps
// the frame drawn at all times.
QToolButton *SpeedButton(QWidget *parent, const char *name, const QString &caption,
                         const QString &toolTip = QString(), bool autoRaise = true);

// A bold heading label, `pointDelta` points larger than its parent's font.
QLabel *Heading(QWidget *parent, const char *name, const QString &text, int pointDelta = 4);

} // namespace kxw
