#include "foundation/KXWidgets.h"

#include "foundation/KXTranslations.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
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

namespace {

// The last folders by kind, for this run of the program only: the three
// programs share no settings file to keep them in.
QHash<QString, QString> &lastFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}

const char *const kShownFolder = "kxLastFolder";

// Brings a dialog made once and shown many times to its kind's last folder
// each time it opens, unless its caller has moved it meanwhile.
class TFolderKeeper : public QObject
{
public:
    TFolderKeeper(QFileDialog *dialog, const QString &kind) : QObject(dialog), FKind(kind)
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *d = static_cast<QFileDialog *>(watched);
            const QString last = LastFileFolder(FKind);
            const QString shown = d->property(kShownFolder).toString();
            if (QDir(d->directory().absolutePath()) == QDir(shown) && QDir(last) != QDir(shown)) {
                d->setDirectory(last);
                d->setProperty(kShownFolder, last);
            }
        }
        return false;
    }

private:
    QString FKind;
};

} // namespace

QString LastFileFolder(const QString &kind)
{
    const QString folder = lastFolders().value(kind);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void ForgetFileFolders()
{
    lastFolders().clear();
}

void PrepareFileDialog(QFileDialog *dialog, const QString &kind)
{
    SizeFileDialog(dialog);
    const QString folder = LastFileFolder(kind);
    dialog->setDirectory(folder);
    dialog->setProperty(kShownFolder, folder);
    new TFolderKeeper(dialog, kind);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [dialog, kind](const QStringList &files) {
        if (files.isEmpty())
            return;
        const QString chosen = QFileInfo(files.first()).absolutePath();
        lastFolders().insert(kind, chosen);
        dialog->setProperty(kShownFolder, chosen);
    });
}

void PrepareCsvExportDialog(QFileDialog *dialog, const QString &offeredName)
{
    dialog->setObjectName(QStringLiteral("CSVFileName"));
    dialog->setWindowTitle(QStringLiteral("Eksportuj dane do arkusza .CSV"));
    PrepareFileDialog(dialog, QStringLiteral("csv"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setNameFilters({QStringLiteral("Arkusz .CSV (*.csv)"), QStringLiteral("Wszystkie pliki (*.*)")});
    dialog->selectFile(offeredName);
}

} // namespace kxw
