#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

// Writes a grid as a sheet: every cell in double quotes, cells separated by
// ";", CR LF after every line, Windows-1250, no byte-order mark. Cell texts
// go out unchanged (callers clean them first where needed), except that a
// cell a sheet program would run as a formula is neutralised.
class TKXExportToCSV
{
public:
    // The model's title row (its own column headers, when it has any) and
    // then its rows (display texts), top-level rows only.
    static bool ExportGrid(const QAbstractItemModel *grid, const QString &fileName);
    // The column headers the model sets itself; empty when it only numbers
    // its columns.
    static QStringList TitleRow(const QAbstractItemModel *grid);
    // Title row and rows of the model, as ExportGrid writes them.
    static QList<QStringList> Rows(const QAbstractItemModel *grid);
    // A string grid: rows of cells; shorter rows get empty cells up to the
    // widest row.
    static bool ExportGrid(const QList<QStringList> &grid, const QString &fileName);
    // A cell beginning with "=", "+", "-", "@", a tab or a carriage return,
    // with an apostrophe in front so that it stays text; a plain number such
    // as "-3" unchanged.
    static QString SafeCell(const QString &cell);
    // The bytes ExportGrid writes for a string grid.
    static QByteArray Format(const QList<QStringList> &grid);
};
