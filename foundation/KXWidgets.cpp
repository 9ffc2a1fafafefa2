#include "foundation/KXWidgets.h"

#include "foundation/KXTranslations.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFileDialog>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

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

int ColumnWidth(const QHeaderView *header, const QString &title, int designWidth)
{
    // A highlighted section draws its title bold: measure the wider of the two.
    QFont f = header->font();
    if (header->highlightSections())
        f.setBold(true);
    const QFontMetrics fm(f);
    int text = 0;
    for (const QString &line : title.split(QLatin1Char('\n')))
        text = std::max(text, fm.horizontalAdvance(line));
    const QStyle *st = header->style();
    // A style sheet's sections may report no margin; the text still needs some air.
    const int need = text + 2 * std::max(3, st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header));
    return std::max(designWidth, need);
}

void SetColumnWidth(QTableView *view, int column, int designWidth)
{
    const QString title = view->model()
                              ? view->model()->headerData(column, Qt::Horizontal).toString()
                              : QString();
    view->setColumnWidth(column, ColumnWidth(view->horizontalHeader(), title, designWidth));
}

void SizeFileDialog(QFileDialog *dialog)
{
    kx::UseLocaleInFileDialog(dialog);
    QSize size(880, 540);
    if (QScreen *s = dialog->screen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(40, 40));
    dialog->resize(size);
    // Its own parts, found by the names Qt gives them: the places list wide
    // enough for their names, the details as wide as they need, the rest
    // for the file names.
    if (auto *split = dialog->findChild<QSplitter *>(QStringLiteral("splitter")))
        split->setSizes({170, size.width() - 170});
    if (auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *h = tree->header();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(QHeaderView::ResizeToContents);
        h->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

void SelectKey(QComboBox *combo, const QVariant &key)
{
    if (!combo)
        return;
    int found = -1;
    if (key.isValid()) {
        const QString text = key.toString();
        for (int i = 0; i < combo->count() && found < 0; ++i)
            if (combo->itemData(i, Qt::UserRole).toString() == text)
                found = i;
    }
    combo->setCurrentIndex(found);
}

} // namespace kxw
