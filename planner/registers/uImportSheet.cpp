#include "planner/registers/uImportSheet.h"

#include "planner/data/uCommonRoutines.h"
#include "planner/data/uEmployeeRules.h"
#include "foundation/KXPasswordHash.h"

#include <atomic>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

QStringList SplitSheetLine(const QString &line, QChar separator)
{
    const QString pair = QStringLiteral("\"\"");
    QStringList fields;
    QString rest = line;
    for (;;) {
        const bool quoted = rest.startsWith(u'"');
        const QString delimiter = quoted ? QStringLiteral("\"") + separator : QString(separator);
        const qsizetype p = rest.indexOf(delimiter) + 1;   // 1-based; 0 = none
        if (p == 0) {
            if (quoted)
                rest = rest.size() >= 2 ? rest.mid(1, rest.size() - 2) : QString();
            fields << ReplaceFirst(rest, pair, QString());
            return fields;
        }
        const qsizetype len = delimiter.size();
        const QString field = p > len ? rest.mid(len - 1, p - len) : QString();
        fields << ReplaceFirst(field, pair, QString());
        rest = rest.mid(p - 1 + len);
    }
}

QStringList SheetLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return lines;
}

namespace {
// Only the letters a to z match regardless of case.
bool sameTextAscii(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a.at(i), y = b.at(i);
        if (x.unicode() >= 'A' && x.unicode() <= 'Z')
            x = QChar(x.unicode() + 32);
        if (y.unicode() >= 'A' && y.unicode() <= 'Z')
            y = QChar(y.unicode() + 32);
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

TImportRowCheck VerifyImportRow(const QStringList &cells, const int choice[ImportFieldCount],
                                const QString &dismissedSymbol, const TmyDataBase::TImportReferences &refs,
                                QSet<QString> &sheetNumbers, QSet<QString> &sheetFiles)
{
    TImportRowCheck r;
    auto chosen = [&](TImportField f) { return choice[f] >= 1; };
    auto cell = [&](TImportField f) { return chosen(f) ? cells.value(choice[f] - 1) : QString(); };
    auto fail = [&](const QString &remark) {
        r.Ok = false;
        r.Remark = remark;
        return r;
    };

    if (!chosen(ifNumber))
        return fail(QStringLiteral("Brak numeru ewidencyjnego"));
    // Blanks at either end are no part of the number, as in the employee
    // dialog; a number someone has already, blanks aside, is taken.
    const QString number = cell(ifNumber).trimmed();
    if (refs.Numbers.contains(EmployeeNumberKey(number)))
        return fail(QStringLiteral("Pracownik o podanym numerze ewidencyjnym już istnieje"));
    r.Record.IdEmployee = number;
    r.Record.Name = cell(ifName).trimmed();
    if (!chosen(ifSurname))
        return fail(QStringLiteral("Brak nazwiska"));
    r.Record.Surname = cell(ifSurname).trimmed();
    const QString team = cell(ifTeam).trimmed();
    r.Record.IdDicUnit = TEmployeeRecord::NoTeam;
    if (!team.isEmpty()) {
        const auto it = refs.Teams.constFind(TextAsCompared(team));
        if (it == refs.Teams.constEnd())
            return fail(QStringLiteral("Brak wskazanego zespołu w słownikach"));
        r.Record.IdDicUnit = it.value();
    }
    r.Record.Email = cell(ifEmail).trimmed();
    const QString password = cell(ifPassword).trimmed();
    if (password.isEmpty())
        return fail(QStringLiteral("Brak hasła"));
    r.Record.Pwd = password;
    r.Record.FileName = cell(ifFileName).trimmed();
    if (r.Record.FileName.isEmpty())
        return fail(QStringLiteral("Brak nazwy pliku planu"));
    r.Record.Act = QStringLiteral("T");
    if (chosen(ifDismissed) && sameTextAscii(cell(ifDismissed), dismissedSymbol))
        r.Record.Act = QStringLiteral("N");

    // The rules of the employee dialog, then what the database would refuse
    // only at the insert.
    const TEmployeeProblem problem = CheckEmployeeRecord(r.Record, password, true);
    if (problem != TEmployeeProblem::None)
        return fail(EmployeeProblemText(problem));
    const QString fileKey = TextAsCompared(r.Record.FileName);
    if (refs.FileNames.contains(fileKey))
        return fail(QStringLiteral("Nazwa pliku planu została już przypisana innemu pracownikowi"));
    const QString numberKey = EmployeeNumberKey(number);
    if (sheetNumbers.contains(numberKey))
        return fail(QStringLiteral("Numer ewidencyjny powtarza się w arkuszu"));
    if (sheetFiles.contains(fileKey))
        return fail(QStringLiteral("Nazwa pliku planu powtarza się w arkuszu"));
    sheetNumbers.insert(numberKey);
    sheetFiles.insert(fileKey);
    r.Ok = true;
    return r;
}

bool HashImportPasswords(QList<TEmployeeRecord> &rows, int iterations, const std::function<bool(int)> &progress)
{
    auto goOn = [&](int hashed) { return !progress || progress(hashed); };
    if (rows.isEmpty())
        return goOn(0);
    rows.detach();   // the workers write into this list's own rows
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    bool stopped = false;
    // Cancelling the future leaves the workers' blocks of rows (up to a
    // few thousand on a large sheet) to be hashed to their end; this flag
    // makes each worker drop the rest at once, so a stop is felt at once.
    std::atomic<bool> dropRest{false};
    auto look = [&] {
        if (!stopped && !watcher.isFinished() && !goOn(watcher.progressValue())) {
            stopped = true;
            dropRest = true;
            watcher.cancel();   // rows not begun stay; those in hand finish
        }
    };
    QObject::connect(&watcher, &QFutureWatcher<void>::progressValueChanged, &loop, look);
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    // A slow hash reports no progress for a while: the stop is looked at
    // in between as well.
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, &loop, look);
    beat.start(50);
    // A pool of its own: Qt's painting splits large fills over the global
    // pool, and hashes filling that pool would freeze the window (and its
    // stop button) until they end.
    QThreadPool pool;
    pool.setMaxThreadCount(QThread::idealThreadCount());
    watcher.setFuture(QtConcurrent::map(&pool, rows, [iterations, &dropRest](TEmployeeRecord &r) {
        if (!dropRest.load(std::memory_order_relaxed))
            r.Pwd = pwdhash::Make(r.Pwd, iterations);
    }));
    if (!watcher.isFinished())
        loop.exec();
    beat.stop();
    watcher.waitForFinished();
    if (stopped || watcher.isCanceled())
        return false;
    return goOn(int(rows.size()));
}
