#include "planfile/uCalendarFormLook.h"

#include "foundation/KXWidgets.h"

#include <QLabel>
#include <QPalette>
#include <QToolButton>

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

} // namespace calendarform
