#include "foundation/KXWidgets.h"

#include <QLabel>
#include <QToolButton>

namespace kxw {

QToolButton *SpeedButton(QWidget *parent, const char *name, const QString &caption,
                         const QString &toolTip, bool autoRaise)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(autoRaise);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (!toolTip.isEmpty())
        b->setToolTip(toolTip);
    return b;
}

QLabel *Heading(QWidget *parent, const char *name, const QString &text, int pointDelta)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + pointDelta);
    l->setFont(f);
    return l;
}

} // namespace kxw
