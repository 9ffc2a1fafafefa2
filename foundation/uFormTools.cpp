/*
 * Exports grids to a sheet file and switches edit forms between editing and viewing. The export
 * calls only pass rows on to TKXExportToCSV. The form switch gathers the form's controls once,
 * then goes over them twice: first to set each control's state by its type, then to relabel the
 * button that closes or cancels. The remaining helpers build labels and picture buttons.
 */
#include "foundation/uFormTools.h"

#include "foundation/KXTranslations.h"

#include "foundation/uKXExportToCSV.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QIcon>
#include <QScreen>
#include <QSplitter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

bool SaveRowsToCsv(const QList<QStringList> &rows, const QString &fileName)
{
    return TKXExportToCSV::ExportGrid(rows, fileName);
}

bool SaveGridToCsv(const QTableWidget *grid, const QString &fileName)
{
    // The title row (the grid's own column headers) included.
    return grid && SaveRowsToCsv(TKXExportToCSV::Rows(grid->model()), fileName);
}

namespace {

// The form's own controls: its descendants, but not the parts Qt builds inside
// a control (tab-bar scroll arrows, a line edit's clear button, a spin box's
// line edit, a date editor's calendar).
QList<QWidget *> formControls(QWidget *container)
{
    // Goes down through plain containers such as panels and group boxes, but stops at a control,
    // which is listed without its inner widgets.
    QList<QWidget *> found;
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // Child windows, such as a dialog whose parent is this form, are left out together with
        // their contents.
        if (!w || w->isWindow())
            continue;
        found << w;
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                             || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                             || qobject_cast<QTabBar *>(w) || qobject_cast<QAbstractItemView *>(w)
                             || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
        if (!control)
            found << formControls(w);
    }
    return found;
}

} // namespace

void SetFormEditable(QWidget *form, bool editable)
{
    if (!form)
        return;
    // The order of the tests below matters, since the first matching type decides. QDateTimeEdit
    // derives from QAbstractSpinBox and would only become read-only if it were tested second.
    // Types not named here, such as push buttons and item views, keep their state.
    const QList<QWidget *> children = formControls(form);
    for (QWidget *w : children) {
        // Date editors are spin boxes too: they follow the picker rule.
        if (auto *d = qobject_cast<QDateTimeEdit *>(w))
            d->setEnabled(editable);
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            s->setReadOnly(!editable);
        else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // A combo box's own line edit follows its combo box.
            if (!qobject_cast<QComboBox *>(e->parentWidget()))
                e->setReadOnly(!editable);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            m->setReadOnly(!editable);
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            t->setReadOnly(!editable);
        else if (auto *c = qobject_cast<QComboBox *>(w))
            c->setEnabled(editable);
        else if (auto *k = qobject_cast<QCheckBox *>(w))
            k->setEnabled(editable);
        else if (auto *b = qobject_cast<QToolButton *>(w))
            b->setVisible(editable);
    }
    // Has to follow the first pass, which hides the tool buttons when editing ends. The button
    // that read "&Anuluj" then becomes "&OK" and is shown again, so the form can still be closed.
    // The button is recognised by its exact text, ampersand included, so a changed caption would
    // stop the swap.
    for (QWidget *w : children) {
        auto *b = qobject_cast<QToolButton *>(w);
        if (!b)
            continue;
        if (editable && b->text() == QStringLiteral("&OK")) {
            b->setText(QStringLiteral("&Anuluj"));
            b->setToolTip(QStringLiteral("Anuluj zmiany"));
            b->setVisible(true);
        } else if (!editable && b->text() == QStringLiteral("&Anuluj")) {
            b->setText(QStringLiteral("&OK"));
            b->setToolTip(QStringLiteral("Zamknij"));
            b->setVisible(true);
        }
    }
}

QLabel *BuddyLabel(const QString &text, QWidget *field, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(field);
    return l;
}

void SetPicture(QToolButton *button, QStyle::StandardPixmap picture, const QString &fallback)
{
    const QIcon icon = button->style()->standardIcon(picture, nullptr, button);
    // The pixmap is tested rather than the icon, because an icon object can exist and still have
    // nothing to draw at this size.
    if (icon.pixmap(button->iconSize()).isNull()) {
        button->setText(fallback);
        // Text only, so an icon set earlier does not appear beside the fallback.
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return;
    }
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

