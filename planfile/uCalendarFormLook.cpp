#include "planfile/uCalendarFormLook.h"

#include <QBoxLayout>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

namespace calendarform {

QScrollArea *MakeMonthsBox(QWidget *window, QWidget **panel)
{
    auto *box = new QScrollArea(window);
    box->setObjectName(QStringLiteral("ScrollBox1"));
    *panel = new QWidget;
    (*panel)->setObjectName(QStringLiteral("panelCalendar"));
    (*panel)->setFixedSize(1185, 529);
    (*panel)->setAutoFillBackground(true);
    box->setWidget(*panel);
    return box;
}

void FitToMonths(QWidget *window, QBoxLayout *top, QScrollArea *box, QWidget *panel)
{
    const QMargins m = top->contentsMargins();
    const int fit = panel->width() + 2 * box->frameWidth() + m.left() + m.right();
    if (QScreen *s = window->screen(); s && fit > window->width())
        window->resize(std::min(fit, s->availableGeometry().width() - 40), window->height());
    const int others = top->sizeHint().height() - box->sizeHint().height();
    const int fitHeight = others + panel->height() + 2 * box->frameWidth();
    if (fitHeight < window->height())
        window->resize(window->width(), fitHeight);
}

} // namespace calendarform
