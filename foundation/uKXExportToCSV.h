#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

// Writes a grid as a sheet: every cell in double quotes, cells separated by
// ";", CR LF after every line, Windows-1250, no byte-order mark. Cell texts
// go out unchanged (callers clean them first where needed).
class TKXExportToCSV
{
public:
    // The model's rows and columns (display texts), top-level rows only.
    static bool ExportGrid(const QAbstractItemModel *grid, const QString &fileName);
    // A string grid: rows of cells; shorter rows get empty cells up to the
    // widest row.
    static bool ExportGrid(const QList<QStringList> &grid, const QString &fileName);
    // The bytes ExportGrid writes for a string grid.
    static QByteArray Format(const QList<QStringList> &grid);
};
