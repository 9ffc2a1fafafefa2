#include "foundation/uShellTools.h"

#include "foundation/KXWidgets.h"

#include "foundation/UKXUtilities.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

namespace shelltools {

QString DateInputMask(const QString &blankDate)
{
    QString mask;
    for (QChar c : blankDate) {
        if (c == u' ')
            mask += u'9';
        else if (QStringLiteral("AaNnXx90DdHhBb#><!{}[]\\;").contains(c))
            mask += u'\\' + QString(c);
        else
            mask += c;
    }
    return mask + QStringLiteral("; ");
}


namespace {
QString shortPart(const QString &hint)
{
    const int bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}
QString longPart(const QString &hint)
{
    const int bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}
} // namespace

void SetHint(QWidget *w, const QString &hint)
{
    w->setToolTip(shortPart(hint));
    w->setStatusTip(longPart(hint));
    w->setToolTipDuration(kHintHidePause);
}

void SetHint(QAction *a, const QString &hint)
{
    a->setToolTip(shortPart(hint));
    a->setStatusTip(longPart(hint));
}

QToolButton *SpeedButton(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = kxw::SpeedButton(parent, name, caption);
    if (!hint.isEmpty())
        SetHint(b, hint);
    return b;
}

QAction *MenuItem(QMenu *menu, const char *name, const QString &caption)
{
    auto *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

void SetupGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // A row is one line high: a text too long for its cell is cut with "…",
    // not wrapped onto lines the row has no room for.
    grid->setWordWrap(false);
    // One row is chosen at a time: bold titles over it would only get cut off
    // in the designed column widths.
    grid->horizontalHeader()->setHighlightSections(false);
    // The columns keep their designed order: a dragged column is put back.
    grid->horizontalHeader()->setSectionsMovable(false);
    QHeaderView *h = grid->horizontalHeader();
    QObject::connect(h, &QHeaderView::sectionMoved, grid, [h](int, int oldVisual, int newVisual) {
        const QSignalBlocker block(h);
        h->moveSection(newVisual, oldVisual);
    });
    TKXUtilities::GridMouseWheel(grid);
}

void ApplyStoredSize(QWidget *w, int width, int height)
{
    if (w && width >= 0 && height >= 0)
        w->resize(width, height);
}

} // namespace shelltools
