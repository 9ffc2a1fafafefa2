/*
 * Supplies the program's data folder, its date texts and small string routines, and turns wheel
 * events over a table into moves of its current row. The date separator and the clock are state
 * shared by the whole program, and each can be overridden. Date texts are built once in the
 * constructor, while the folder path is built on first request and then kept. Wheel events reach
 * HandleGridWheel through a filter object that lives as long as its grid.
 */
#include "foundation/UKXUtilities.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLocale>
#include <QTableView>
#include <QWheelEvent>

TKXUtilities *Utilities = nullptr;

namespace {

QChar g_separator;                         // null: the system's
std::function<QDateTime()> g_now;          // empty: the real clock

// Takes the first character of the short date format that is no letter, digit, quote or space:
// "dd.MM.yyyy" gives ".", and a format without such a character gives "-".
QChar systemSeparator()
{
    const QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (QChar c : f)
        if (!c.isLetterOrNumber() && c != u'\'' && !c.isSpace())
            return c;
    return u'-';
}

} // namespace

TKXUtilities::TKXUtilities()
{
    // Read once here: a separator set later does not change BlankDate or DateFormat of an existing
    // object.
    const QChar sep = DateSeparator();
    BlankDate = QStringLiteral("  ") + sep + QStringLiteral("  ") + sep + QStringLiteral("    ");
    DateFormat = QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy");
}

void TKXUtilities::SetAppSubfolder(const QString &subfolder)
{
    FAppSubfolder = subfolder;
}

QString TKXUtilities::GetAppDataPath()
{
    // The path is kept after the first call, so a sub-folder set later no longer affects it.
    if (FAppDataPath.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_DATA_HOME");
        // A relative value is invalid for XDG and is ignored.
        if (base.isEmpty() || !QDir::isAbsolutePath(base))
            base = QDir(QDir::homePath()).filePath(QStringLiteral(".local/share"));
        while (base.size() > 1 && base.endsWith(u'/'))
            base.chop(1);
        // The sub-folder is joined on as it stands, so it must bring its own leading slash or
        // backslash: "\A\B" ends up as "/A/B" after the base.
        QString sub = FAppSubfolder;
        sub.replace(u'\\', u'/');
        FAppDataPath = base + sub;
    }
    return FAppDataPath;
}

QStringList TKXUtilities::Split(QChar sep, const QString &s)
{
    QStringList list;
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = s.indexOf(sep, start);
        if (at < 0)
            break;
        list << s.mid(start, at - start);
        start = at + 1;
    }
    if (start < s.size())
        list << s.mid(start);
    return list;
}

QString TKXUtilities::Spaces(int count)
{
    return count > 0 ? QString(count, u' ') : QString();
}

int TKXUtilities::TrimmedLength(const QString &s)
{
    // The second loop stops at b, so a text of blanks alone gives 0.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return int(e - b);
}

bool TKXUtilities::IsValidDate(const QString &s)
{
    if (s.size() != 10)
        return false;
    // Positions 2 and 5 are left out, which is why any separator passes. Comparing with "0" and
    // "9" admits ASCII digits only.
    const QString digits = s.mid(6, 4) + s.mid(3, 2) + s.mid(0, 2);
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    const int year = s.mid(6, 4).toInt();
    const int month = s.mid(3, 2).toInt();
    const int day = s.mid(0, 2).toInt();
    return year >= 1000 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

QDateTime TKXUtilities::StrToDateDef(const QString &s)
{
    const QDateTime now = g_now ? g_now() : QDateTime::currentDateTime();
    if (!IsValidDate(s))
        return now;
    const QDate d(s.mid(6, 4).toInt(), s.mid(3, 2).toInt(), s.mid(0, 2).toInt());
    // IsValidDate lets 31-02-2024 through because it does not compare day with month; QDate
    // rejects it here.
    if (!d.isValid())
        return now;
    return QDateTime(d, QTime(0, 0));
}

QChar TKXUtilities::DateSeparator()
{
    return g_separator.isNull() ? systemSeparator() : g_separator;
}

void TKXUtilities::SetDateSeparator(QChar sep)
{
    g_separator = sep;
}

void TKXUtilities::SetNowFunction(std::function<QDateTime()> now)
{
    g_now = std::move(now);
}

void TKXUtilities::GridMouseWheel(QTableView *grid)
{
    // The grid is the filter's parent and deletes it, so the pointer need not be kept.
    if (grid)
        new TKXGridWheelFilter(grid);
}

bool TKXUtilities::HandleGridWheel(QTableView *grid, QWheelEvent *event)
{
    const QPoint p = grid->mapFromGlobal(event->globalPosition().toPoint());
    if (p.x() < 0 || p.x() > grid->width() || p.y() < 0 || p.y() > grid->height())
        return true;  // consumed without effect
    // A delta of 60 gives 0 notches and moves nothing; -240 gives -2, which takes row 5 to row 7.
    const int notches = event->angleDelta().y() / 120;  // toward zero, nothing carried over
    if (notches == 0)
        return true;
    QAbstractItemModel *model = grid->model();
    if (!model)
        return true;
    const int rows = model->rowCount(grid->rootIndex());
    if (rows <= 0)
        return true;
    const QModelIndex cur = grid->currentIndex();
    const int row = cur.isValid() ? cur.row() : 0;
    const int col = cur.isValid() ? cur.column() : 0;
    const int target = qBound(0, row - notches, rows - 1);
    // Without a current cell the row counts as 0, so the index is set even when the target is also
    // 0; otherwise the grid would stay without a current cell.
    if (target != row || !cur.isValid())
        grid->setCurrentIndex(model->index(target, col, grid->rootIndex()));
    return true;
}

TKXGridWheelFilter::TKXGridWheelFilter(QTableView *grid)
    : QObject(grid)
    , m_grid(grid)
{
    grid->installEventFilter(this);
    // The viewport is a widget of its own and receives the wheel events over the cells, so
    // filtering the grid alone would miss them.
    grid->viewport()->installEventFilter(this);
}

bool TKXGridWheelFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && (watched == m_grid || watched == m_grid->viewport()))
        return TKXUtilities::HandleGridWheel(m_grid, static_cast<QWheelEvent *>(event));
    return false;
}
