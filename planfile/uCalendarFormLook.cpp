#include "planfile/uCalendarFormLook.h"

#include "foundation/KXWidgets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

namespace calendarform {

QString MarkOnText()
{
    return QStringLiteral("&Włącz tryb oznaczania niezmienialnych dni urlopu");
}

QString MarkOffText()
{
    return QStringLiteral("&Wyłącz tryb oznaczania niezmienialnych dni urlopu");
}

QLabel *Label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QToolButton *Button(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *b = kxw::SpeedButton(parent, name, text, hint);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

QLabel *Legend(QWidget *parent, const char *name, const QString &text, const QColor &c)
{
    auto *l = Label(parent, name, text);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, c);
    l->setPalette(pal);
    l->setAutoFillBackground(true);
    l->setMargin(3);
    return l;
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
