#include "foundation/KXTranslations.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kx {

namespace {

// Qt's file list with its size and date columns in the default locale.
class TLocaleFileListModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid() || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == 3)
            return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        if (info.isDir())
            return QIdentityProxyModel::data(index, role);
        return QLocale().formattedDataSize(info.size());
    }
};

} // namespace

bool InstallPolishTranslations(QCoreApplication &app)
{
    // Date pickers and calendars take their names and formats from the locale.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // Owned by the application, so it lives as long as the texts are used.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

void UseLocaleInFileDialog(QFileDialog *dialog)
{
    // Only Qt's own dialog has a list to look at.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setProxyModel(new TLocaleFileListModel(dialog));
}

} // namespace kx
