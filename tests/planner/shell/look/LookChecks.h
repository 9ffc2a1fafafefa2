#pragma once

// What a user sees wrong in a window, found without comparing pixels: input
// fields whose label is not tied to them, texts wider than their control,
// column titles cut off, a window off the centre of its screen or parent, a
// tab order that jumps back up the form. Each finding is one line naming the
// window and the control.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListView>
#include <QTreeView>
#include <QFont>
#include <QLocale>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace look {

inline QString nameOf(const QWidget *w)
{
    const QString n = w->objectName();
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

inline QString where(const QWidget *window, const QWidget *w)
{
    return nameOf(window) + u'/' + nameOf(w);
}

// Shown to the user: visible in the window and not on a hidden tab page.
inline bool seen(const QWidget *window, const QWidget *w)
{
    return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0;
}

inline QRect rectIn(const QWidget *window, const QWidget *w)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Text as the control draws it: mnemonic markers and rich text stripped.
inline QString shownText(QString t, bool mnemonic)
{
    if (Qt::mightBeRichText(t)) {
        QTextDocument d;
        d.setHtml(t);
        t = d.toPlainText();
    }
    if (mnemonic) {
        t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        t.remove(u'&');
        t.replace(u'\x01', u'&');
    }
    return t;
}

inline int widest(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(u'\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

// The input fields a user types or picks in (not the line edit inside a
// spin box or combo box).
inline QList<QWidget *> fields(QWidget *window)
{
    QList<QWidget *> r;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!seen(window, w) || !w->isEnabled())
            continue;
        const bool field = qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                           || qobject_cast<QComboBox *>(w);
        if (!field)
            continue;
        QWidget *p = w->parentWidget();
        if (qobject_cast<QLineEdit *>(w) && (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p)))
            continue;
        r << w;
    }
    return r;
}

// A label that stands for a field: in the same row left of it, or just above it.
inline bool labels(const QWidget *window, const QLabel *l, const QWidget *field)
{
    if (l->text().trimmed().isEmpty() || !seen(window, l))
        return false;
    // A window's heading (bold, larger) names the window, not a field.
    if (l->font().bold() && l->font().pointSizeF() > QApplication::font().pointSizeF())
        return false;
    const QRect lr = rectIn(window, l);
    const QRect fr = rectIn(window, field);
    const bool sameRow = lr.center().y() >= fr.top() && lr.center().y() <= fr.bottom() && lr.right() <= fr.left()
                         && fr.left() - lr.right() <= 40;
    const bool above = lr.bottom() <= fr.top() && fr.top() - lr.bottom() <= 8 && lr.left() >= fr.left() - 4
                       && lr.left() <= fr.right();
    if (!sameRow && !above)
        return false;
    // Another field between them takes the label.
    for (QWidget *other : window->findChildren<QWidget *>()) {
        if (other == field || !seen(window, other) || other->isAncestorOf(field) || field->isAncestorOf(other))
            continue;
        if (!(qobject_cast<QLineEdit *>(other) || qobject_cast<QAbstractSpinBox *>(other)
              || qobject_cast<QComboBox *>(other)))
            continue;
        const QRect o = rectIn(window, other);
        if (sameRow && o.left() >= lr.right() && o.right() <= fr.left() && o.center().y() >= fr.top()
            && o.center().y() <= fr.bottom())
            return false;
        if (above && o.top() >= lr.bottom() && o.bottom() <= fr.top())
            return false;
    }
    return true;
}

// Every field with a label beside or above it has a label tied to it, so
// that the label's mnemonic and screen readers reach the field.
inline QStringList untiedLabels(QWidget *window)
{
    QStringList out;
    const QList<QLabel *> all = window->findChildren<QLabel *>();
    for (QWidget *f : fields(window)) {
        bool hasLabel = false;
        bool tied = false;
        for (QLabel *l : all) {
            if (l->buddy() == f)
                tied = true;
            else if (!l->buddy() && labels(window, l, f))
                hasLabel = true;
        }
        if (hasLabel && !tied)
            out << where(window, f) + QStringLiteral(": label not tied");
    }
    return out;
}

// A tied label stands on its field: just above it, or beside it on its line.
inline QStringList strayLabels(QWidget *window)
{
    QStringList out;
    for (QLabel *l : window->findChildren<QLabel *>()) {
        QWidget *f = l->buddy();
        if (!f || !seen(window, l) || !seen(window, f))
            continue;
        // Where the text is drawn, not the label's whole box.
        const QRect box = rectIn(window, l);
        const int lines = int(shownText(l->text(), true).count(u'\n')) + 1;
        const int textHeight = std::min(box.height(), lines * l->fontMetrics().height());
        int top = box.center().y() - textHeight / 2;
        if (l->alignment() & Qt::AlignTop)
            top = box.top();
        else if (l->alignment() & Qt::AlignBottom)
            top = box.bottom() - textHeight;
        const QRect lr(box.left(), top, box.width(), textHeight);
        const QRect fr = rectIn(window, f);
        const bool above = lr.bottom() < fr.top();
        const bool ok = above ? fr.top() - lr.bottom() <= 12
                              : lr.center().y() >= fr.top() && lr.center().y() <= fr.bottom();
        if (!ok)
            out << where(window, l) + QStringLiteral(" stands away from ") + nameOf(f);
    }
    return out;
}

// Texts of labels, buttons and group boxes fit their controls; column titles
// of grids fit their columns.
inline QStringList cutTexts(QWidget *window)
{
    QStringList out;
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (!seen(window, l) || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        const QString t = shownText(l->text(), l->buddy() != nullptr);
        const QRect cr = l->contentsRect();
        const int need = widest(l->fontMetrics(), t) + std::max(0, l->margin()) * 2
                         + (l->indent() > 0 ? l->indent() : 0);
        if (need > cr.width())
            out << where(window, l) + QStringLiteral(": \"%1\" needs %2, has %3").arg(t).arg(need).arg(cr.width());
        else if (l->fontMetrics().height() > cr.height() + 1)
            out << where(window, l) + QStringLiteral(": \"%1\" too low").arg(t);
    }
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!seen(window, b))
            continue;
        if (b->text().isEmpty()) {
            // A button with neither text nor picture is a blank patch to the user.
            const bool inner = qobject_cast<QTabBar *>(b->parentWidget()) || b->inherits("QLineEditIconButton")
                               || (b->parentWidget() && b->parentWidget()->inherits("QCalendarWidget"));
            auto *tb = qobject_cast<QToolButton *>(b);
            const bool drawsIcon = !(tb && tb->toolButtonStyle() == Qt::ToolButtonTextOnly)
                                   && !b->icon().pixmap(b->iconSize()).isNull();
            if (!inner && !qobject_cast<QCheckBox *>(b) && !qobject_cast<QRadioButton *>(b) && !drawsIcon)
                out << where(window, b) + QStringLiteral(": shows nothing");
            continue;
        }
        const QString t = shownText(b->text(), true);
        int need = 0;
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) {
            need = b->sizeHint().width();
        } else if (auto *tb = qobject_cast<QToolButton *>(b)) {
            if (tb->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            if (tb->parentWidget() && qobject_cast<QTabBar *>(tb->parentWidget()))
                continue;
            need = widest(b->fontMetrics(), t) + 4;
            if (tb->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tb->icon().isNull())
                need += tb->iconSize().width() + 4;
        } else if (qobject_cast<QPushButton *>(b)) {
            need = widest(b->fontMetrics(), t) + 8 + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        } else {
            continue;
        }
        if (need > b->width())
            out << where(window, b) + QStringLiteral(": \"%1\" needs %2, has %3").arg(t).arg(need).arg(b->width());
    }
    for (QGroupBox *g : window->findChildren<QGroupBox *>()) {
        if (!seen(window, g) || g->title().isEmpty())
            continue;
        const int need = widest(g->fontMetrics(), shownText(g->title(), true)) + 16
                         + (g->isCheckable() ? 20 : 0);
        if (need > g->width())
            out << where(window, g) + QStringLiteral(": title needs %1, has %2").arg(need).arg(g->width());
    }
    for (QTableView *v : window->findChildren<QTableView *>()) {
        QHeaderView *h = v->horizontalHeader();
        if (!seen(window, v) || !h->isVisible() || !v->model())
            continue;
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                continue;
            const QString t = v->model()->headerData(c, Qt::Horizontal).toString();
            // A highlighted section's title is drawn bold.
            QFont f = h->font();
            if (h->highlightSections())
                f.setBold(true);
            const int need = widest(QFontMetrics(f), t) + 6;
            if (need > h->sectionSize(c))
                out << where(window, v) + QStringLiteral(": column \"%1\" needs %2, has %3")
                                              .arg(t).arg(need).arg(h->sectionSize(c));
        }
    }
    return out;
}

// Centred on its parent window, or on its screen when it has none or is
// centred there (the program centres its dialogs on the screen).
inline QString offCentre(QWidget *window, int tolerance = 12)
{
    // Left to the platform, a window lands where its guess of the frame
    // puts it (on X11 without a window manager: at the screen's top edge).
    // Qt clears this mark after placing a dialog itself.
    if (!window->testAttribute(Qt::WA_Moved))
        return nameOf(window) + QStringLiteral(": not centred by the program");
    const QPoint c = window->frameGeometry().center();
    QList<QRect> targets;
    if (QWidget *p = window->parentWidget())
        targets << p->window()->frameGeometry();
    if (QScreen *s = window->screen())
        targets << s->availableGeometry();
    for (const QRect &t : targets) {
        if (window->width() > t.width() || window->height() > t.height())
            return QString();
        const QPoint d = t.center() - c;
        if (std::abs(d.x()) <= tolerance && std::abs(d.y()) <= tolerance)
            return QString();
    }
    return nameOf(window) + QStringLiteral(": not centred (at %1,%2 size %3x%4)")
                                .arg(window->x()).arg(window->y()).arg(window->width()).arg(window->height());
}

// Tab moves down a form: a field that stands below another one (and overlaps
// it sideways) comes after it in the tab order.
inline QStringList tabJumps(QWidget *window)
{
    QStringList out;
    QList<QWidget *> chain;
    QWidget *w = window;
    for (int guard = 0; guard < 2000; ++guard) {
        w = w->nextInFocusChain();
        if (w == window)
            break;
        if (w->window() == window && seen(window, w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    }
    const QList<QWidget *> fs = fields(window);
    auto pageOf = [window](QWidget *x) -> QWidget * {
        for (QWidget *p = x->parentWidget(); p && p != window; p = p->parentWidget())
            if (p->parentWidget() && qobject_cast<QTabWidget *>(p->parentWidget()->parentWidget()))
                return p;
        return window;
    };
    for (QWidget *a : fs) {
        for (QWidget *b : fs) {
            if (a == b || pageOf(a) != pageOf(b))
                continue;
            const QRect ra = rectIn(window, a);
            const QRect rb = rectIn(window, b);
            const bool below = rb.top() >= ra.bottom() && rb.left() < ra.right() && rb.right() > ra.left();
            if (!below)
                continue;
            const int ia = int(chain.indexOf(a));
            const int ib = int(chain.indexOf(b));
            if (ia >= 0 && ib >= 0 && ib < ia)
                out << where(window, b) + QStringLiteral(" comes before ") + nameOf(a) + QStringLiteral(" above it");
        }
    }
    return out;
}

// A scroll area hides part of its fixed-size content behind a scroll bar
// although the screen has room for the window to show it all.
inline QStringList needlessScrolling(QWidget *window)
{
    QStringList out;
    QScreen *s = window->screen();
    if (!s)
        return out;
    const QRect avail = s->availableGeometry();
    for (QScrollArea *a : window->findChildren<QScrollArea *>()) {
        QWidget *content = a->widget();
        if (!seen(window, a) || !content || a->widgetResizable())
            continue;
        const int extraW = content->width() - a->viewport()->width();
        const int extraH = content->height() - a->viewport()->height();
        if ((extraW > 0 && window->width() + extraW <= avail.width())
            || (extraH > 0 && window->height() + extraH <= avail.height()))
            out << where(window, a) + QStringLiteral(": scrolls though the screen has room (%1x%2 more)")
                                          .arg(std::max(0, extraW)).arg(std::max(0, extraH));
    }
    return out;
}

// Controls switched off look it, and Qt's own date and calendar controls
// speak Polish (month and day names).
inline QStringList offLooksAndLanguage(QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!seen(window, w))
            continue;
        if (!w->isEnabled() && (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w))) {
            const QPalette &p = w->palette();
            if (p.color(QPalette::Disabled, w->foregroundRole()) == p.color(QPalette::Active, w->foregroundRole()))
                out << where(window, w) + QStringLiteral(": disabled but looks enabled");
        }
        if (qobject_cast<QDateTimeEdit *>(w) && w->locale().language() != QLocale::Polish)
            out << where(window, w) + QStringLiteral(": not in Polish (%1)").arg(static_cast<QDateTimeEdit *>(w)->text());
    }
    return out;
}

// The file list and the places of Qt's file dialog show their texts whole.
inline QStringList cutFileEntries(QFileDialog *dialog)
{
    QStringList out;
    if (auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView")); tree && tree->isVisible()) {
        QAbstractItemModel *m = tree->model();
        const QModelIndex root = tree->rootIndex();
        for (int c = 0; c < m->columnCount(root); ++c) {
            if (tree->isColumnHidden(c))
                continue;
            for (int r = 0; r < std::min(m->rowCount(root), 30); ++r) {
                const QModelIndex i = m->index(r, c, root);
                const int icon = i.data(Qt::DecorationRole).isNull() ? 0 : tree->iconSize().width() + 8;
                const int indent = c == 0 ? tree->indentation() * (tree->rootIsDecorated() ? 1 : 0) : 0;
                const int need = tree->fontMetrics().horizontalAdvance(i.data().toString()) + icon + indent + 6;
                if (need > tree->columnWidth(c)) {
                    out << where(dialog, tree) + QStringLiteral(": \"%1\" needs %2, has %3")
                                                     .arg(i.data().toString()).arg(need).arg(tree->columnWidth(c));
                    break;
                }
            }
        }
    }
    if (auto *side = dialog->findChild<QListView *>(QStringLiteral("sidebar")); side && side->isVisible()) {
        QAbstractItemModel *m = side->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex i = m->index(r, 0);
            const int need = side->fontMetrics().horizontalAdvance(i.data().toString()) + side->iconSize().width() + 12;
            if (need > side->viewport()->width())
                out << where(dialog, side) + QStringLiteral(": \"%1\" needs %2, has %3")
                                                 .arg(i.data().toString()).arg(need).arg(side->viewport()->width());
        }
    }
    return out;
}

// The file list writes the size and date of the entry `name` of the folder
// shown as the default locale does (the programs' own is Polish), not as the
// system's.
inline QStringList fileListNotInLocale(QFileDialog *dialog, const QString &name)
{
    auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree)
        return {QStringLiteral("no file list")};
    QAbstractItemModel *m = tree->model();
    int row = -1;
    // The folder loads in the background.
    const bool listed = QTest::qWaitFor([&] {
        const QModelIndex root = tree->rootIndex();
        for (int r = 0; r < m->rowCount(root); ++r)
            if (m->index(r, 0, root).data().toString() == name)
                row = r;
        return row >= 0;
    }, 5000);
    if (!listed)
        return {name + QStringLiteral(" not listed")};
    const QModelIndex root = tree->rootIndex();
    const QFileInfo info(dialog->directory().filePath(name));
    QStringList out;
    const QString date = m->index(row, 3, root).data().toString();
    const QString wantDate = QLocale().toString(info.lastModified(), QLocale::ShortFormat);
    if (date != wantDate)
        out << where(dialog, tree) + QStringLiteral(": date \"%1\", not \"%2\"").arg(date, wantDate);
    const QString size = m->index(row, 1, root).data().toString();
    const QString wantSize = QLocale().formattedDataSize(info.size());
    if (size != wantSize)
        out << where(dialog, tree) + QStringLiteral(": size \"%1\", not \"%2\"").arg(size, wantSize);
    return out;
}

// A file of 1536 bytes last changed on 18 December 2026 at 10:00, whose size
// and date read differently in Polish than in the C locale.
inline bool writeDatedFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(1536, 'x')) != 1536 || !f.flush())
        return false;
    return f.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(10, 0)), QFileDevice::FileModificationTime);
}

// Everything above for one window, on each page of its tab widgets.
inline QStringList findings(QWidget *window)
{
    QStringList r;
    const QString c = offCentre(window);
    if (!c.isEmpty())
        r << c;
    auto once = [&] {
        r += untiedLabels(window) + strayLabels(window) + cutTexts(window) + tabJumps(window) + offLooksAndLanguage(window)
             + needlessScrolling(window);
    };
    const QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
    once();
    for (QTabWidget *t : tabs) {
        if (!seen(window, t))
            continue;
        const int was = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == was || !t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            QApplication::processEvents();
            once();
        }
        t->setCurrentIndex(was);
    }
    r.removeDuplicates();
    return r;
}

} // namespace look
