/*
 * Turns a table model or a list of rows into the bytes of a sheet and writes them in one go. A
 * model is first read into rows, with its titles in front, and from there both kinds of input take
 * the same path through Format. Cells are adjusted only while being formatted, so Rows returns the
 * texts as the model shows them.
 */
#include "foundation/uKXExportToCSV.h"

#include "foundation/KXCodec.h"

#include <QAbstractItemModel>
#include <QRegularExpression>
#include "foundation/uKXTools.h"

namespace {

// Accepts an optional sign, digits and one decimal part with a point or comma: "-3" and "+1,5"
// pass, "-3+2" does not.
bool isPlainNumber(const QString &cell)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+([.,][0-9]+)?$"));
    return number.match(cell).hasMatch();
}

} // namespace

QString TKXExportToCSV::SafeCell(const QString &cell)
{
    // Numbers are let through before the sign is looked at, so "-3" stays a number while "-3+2"
    // becomes "'-3+2". The test for empty also guards front().
    if (cell.isEmpty() || isPlainNumber(cell))
        return cell;
    const QChar c = cell.front();
    if (c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r')
        return u'\'' + cell;
    return cell;
}

QByteArray TKXExportToCSV::Format(const QList<QStringList> &grid)
{
    qsizetype columns = 0;
    for (const QStringList &row : grid)
        columns = qMax(columns, row.size());
    QString text;
    // With no cells at all the result is empty, not a line of bare line ends.
    if (columns == 0)
        return QByteArray();
    for (const QStringList &row : grid) {
        for (qsizetype c = 0; c < columns; ++c) {
            text += u'"';
            // Rows "a","b" and "c" give two cells each, the last one being an empty pair of
            // quotes.
            if (c < row.size())
                text += SafeCell(row[c]);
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

QStringList TKXExportToCSV::TitleRow(const QAbstractItemModel *grid)
{
    QStringList titles;
    bool own = false;
    const int nc = grid ? grid->columnCount() : 0;
    for (int c = 0; c < nc; ++c) {
        const QVariant v = grid->headerData(c, Qt::Horizontal, Qt::DisplayRole);
        // Without headers of its own a model numbers its columns from 1.
        if (v.isValid() && !(v.typeId() == QMetaType::Int && v.toInt() == c + 1))
            own = true;
        titles << v.toString();
    }
    // One header of its own is enough to keep the whole row, including the default numbers of the
    // other columns.
    return own ? titles : QStringList();
}

QList<QStringList> TKXExportToCSV::Rows(const QAbstractItemModel *grid)
{
    QList<QStringList> rows;
    if (!grid)
        return rows;
    const int nr = grid->rowCount();
    const int nc = grid->columnCount();
    rows.reserve(nr + 1);
    // The title row is a row like any other.
    const QStringList titles = TitleRow(grid);
    if (!titles.isEmpty())
        rows << titles;
    for (int r = 0; r < nr; ++r) {
        QStringList cells;
        cells.reserve(nc);
        for (int c = 0; c < nc; ++c)
            cells << grid->data(grid->index(r, c), Qt::DisplayRole).toString();
        rows << cells;
    }
    return rows;
}

bool TKXExportToCSV::ExportGrid(const QAbstractItemModel *grid, const QString &fileName)
{
    // A missing model fails without touching the file, whereas a model without columns writes an
    // empty one.
    if (!grid)
        return false;
    return ExportGrid(Rows(grid), fileName);
}
