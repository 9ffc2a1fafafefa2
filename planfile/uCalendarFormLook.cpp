/*
 * Widens a year-calendar window to show every month column, stopping 40 pixels short of the
 * screen's available width, then cuts any height left over below the months.
 */
#include "planfile/uCalendarFormLook.h"

#include <QBoxLayout>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

namespace calendarform {

void FitToMonths(QWidget *window, QBoxLayout *top, QScrollArea *box, QWidget *panel)
{
    const QMargins m = top->contentsMargins();
    const int fit = panel->width() + 2 * box->frameWidth() + m.left() + m.right();
    if (QScreen *s = window->screen(); s && fit > window->width())
        window->resize(std::min(fit, s->availableGeometry().width() - 40), window->height());
    // Height of everything except the scroll box: margins, spacing and the other rows.
    const int others = top->sizeHint().height() - box->sizeHint().height();
    const int fitHeight = others + panel->height() + 2 * box->frameWidth();
    if (fitHeight < window->height())
        window->resize(window->width(), fitHeight);
}

} // namespace calendarform
