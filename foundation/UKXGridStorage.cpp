/*
 * Keeps a list of grids with the column widths they had when registered, and moves their current
 * widths to and from the settings file. Loading, saving and restoring all walk that one list, so a
 * grid has to be added before the call that should reach it. Widths travel as comma-separated
 * numbers under the grid's name. The records belong to the storage object, the grids do not.
 */
#include "foundation/UKXGridStorage.h"

#include "foundation/KXIniFile.h"
#include "foundation/KXWidgets.h"
#include "foundation/UKXUtilities.h"

#include <QHeaderView>
#include <QTableView>

namespace {

int columnCount(const QTableView *grid)
{
    return grid->horizontalHeader()->count();
}

// Walks the registered grids in registration order.
template<typename F>
void forEachGrid(TKXObjectVector *grids, F f)
{
    TKXObjectIterator *it = grids->CreateIterator();
    while (it->HasNext()) {
        auto *data = static_cast<TDBGridData *>(it->Next());
        // A QPointer turns null once its grid is destroyed. Such a record is passed over, so the
        // callbacks may use Grid without checking it.
        if (data->Grid)
            f(*data);
    }
    grids->ReleaseIterator(it);
}

} // namespace

TKXGridStorage::TKXGridStorage(const QString &iniFileName)
    : FIniFileName(iniFileName)
    , FDBGrids(new TKXObjectVector)
{
}

TKXGridStorage::~TKXGridStorage()
{
    FDBGrids->FreeWithItems();
}

void TKXGridStorage::AddDBGrid(QTableView *grid, const QString &name)
{
    auto *data = new TDBGridData;
    data->Name = name;
    data->Grid = grid;
    const int n = grid ? columnCount(grid) : 0;
    for (int i = 0; i < n && i <= 39; ++i)
        data->DefaultWidths[size_t(i)] = grid->columnWidth(i);
    FDBGrids->Add(data);
}

void TKXGridStorage::Load()
{
    const TKXIniFile ini(FIniFileName);
    forEachGrid(FDBGrids, [&](TDBGridData &d) {
        const QString value = ini.ReadString(QLatin1String(Section), d.Name, QString());
        if (value.isEmpty())
            return;
        const QStringList parts = TKXUtilities::Split(u',', value);
        // The value must hold one number per current column: "30,101" is not applied to a grid of
        // three columns.
        if (parts.size() != columnCount(d.Grid))
            return;
        // Collected first and applied only when every part has parsed, so "30,x,202" changes no
        // column at all.
        QList<int> widths;
        for (const QString &p : parts) {
            bool ok = false;
            const int w = p.toInt(&ok, 10);
            if (!ok)
                return;
            widths << w;
        }
        for (int i = 0; i < widths.size(); ++i)
            d.Grid->setColumnWidth(i, widths[i]);
    });
}

bool TKXGridStorage::Save()
{
    try {
        TKXIniFile ini(FIniFileName);
        forEachGrid(FDBGrids, [&](TDBGridData &d) {
            QStringList widths;
            const int n = columnCount(d.Grid);
            for (int i = 0; i < n; ++i)
                widths << QString::number(d.Grid->columnWidth(i));
            ini.WriteString(QLatin1String(Section), d.Name, widths.join(u','));
        });
        // Checked before UpdateFile, so settings that did not load are not written back over the
        // file.
        if (!ini.Loaded()) {
            m_error = QStringLiteral("Nie można odczytać pliku %1").arg(FIniFileName);
            return false;
        }
        if (!ini.UpdateFile()) {
            m_error = QStringLiteral("Nie można zapisać pliku %1: %2").arg(FIniFileName, ini.ErrorString());
            return false;
        }
        m_error.clear();
        return true;
    } catch (...) {
        m_error = QStringLiteral("Nie można zapisać pliku %1").arg(FIniFileName);
        return false;
    }
}

void TKXGridStorage::RestoreDefaults()
{
    forEachGrid(FDBGrids, [](TDBGridData &d) {
        const int n = columnCount(d.Grid);
        // A recorded 0 leaves its column alone, and columns from index 40 on have no recorded
        // width to return to.
        for (int i = 0; i < n && i <= 39; ++i)
            if (d.DefaultWidths[size_t(i)] != 0)
                kxw::SetColumnWidth(d.Grid, i, d.DefaultWidths[size_t(i)]);
    });
}
