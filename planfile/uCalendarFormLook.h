#pragma once

class QBoxLayout;
class QScrollArea;
class QWidget;

// Sizing shared by the year-calendar windows: the leave calendar form and
// the planner's calendar of days off.
namespace calendarform {

// Sizes a year-calendar window (top layout `top`, months `panel` inside
// `box`) so that all four month columns show where its screen has room, and
// no empty band is left under the months.
void FitToMonths(QWidget *window, QBoxLayout *top, QScrollArea *box, QWidget *panel);

} // namespace calendarform
