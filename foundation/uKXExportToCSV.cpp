#include "foundation/uKXExportToCSV.h"

#include "foundation/KXCodec.h"

#include <QAbstractItemModel>
#include "foundation/uKXTools.h"

QByteArray TKXExportToCSV::Format(const QList<QStringList> &grid)
{
    qsizetype columns = 0;
    for (const QStringList &row : grid)
        columns = qMax(columns, row.size());
    QString text;
    if (columns == 0)
        return QByteArray();
    for (const QStringList &row : grid) {
        for (qsizetype c = 0; c < columns; ++c) {
            text += u'"';
            if (c < row.size())
                text += row[c];
            text += u'"';
            text += c + 1 < columns ? QStringLiteral(";") : QStringLiteral("\r\n");
        }
    }
    return cp1250::encode(text);
}

bool TKXExportToCSV::ExportGrid(const QList<QStringList> &grid, const QString &fileName)
{
    // Written beside and renamed: a failed export leaves an older sheet intact.
    return TKXTools::WriteFileAtomically(Format(grid), fileName);
}

bool TKXExportToCSV::ExportGrid(const QAbstractItemModel *grid, const QString &fileName)
{
    if (!grid)
        return false;
    QList<QStringList> rows;
    const int nr = grid->rowCount();
    const int nc = grid->columnCount();
    rows.reserve(nr);
    for (int r = 0; r < nr; ++r) {
        QStringList cells;
        cells.reserve(nc);
        for (int c = 0; c < nc; ++c)
            cells << grid->data(grid->index(r, c), Qt::DisplayRole).toString();
        rows << cells;
    }
    return ExportGrid(rows, fileName);
}
