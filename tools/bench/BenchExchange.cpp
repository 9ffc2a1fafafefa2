// Plan exchange paths: export and import of every employee's plan file and
// the plan preview, each beside its floor.
#include "tools/bench/Bench.h"
#include "tools/bench/BenchPlain.h"

#include "planfile/uPlanFileCommon.h"
#include "planner/data/uDataBase.h"
#include "planner/planning/UWorkingWithXml.h"
#include "planner/planning/uEmployeesPlans.h"
#include "tests/support/TestSupport.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QSaveFile>
#include <QTableView>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

// Passed by the export of both sides and by the import's set-up; the floor's files can match byte
// for byte only while both exports get the same text.
const QString kComment = QStringLiteral("Plan urlopowy – proszę wypełnić do końca stycznia");



// Every file of a folder: names and a digest of their bytes.
QString folderDigest(const QString &dir)
{
    // Entries are sorted by name so that the digest does not depend on the order the file system
    // lists them in. Each name is hashed before its bytes, so a renamed file changes the result
    // too. An unreadable file comes back as text instead of an exception, which shows up as a
    // different check value.
    QCryptographicHash h(QCryptographicHash::Sha1);
    const QStringList names = QDir(dir).entryList(QDir::Files, QDir::Name);
    for (const QString &n : names) {
        QFile f(dir + u'/' + n);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("unreadable ") + n;
        h.addData(n.toUtf8());
        h.addData(f.readAll());
    }
    return QStringLiteral("%1 files %2").arg(names.size()).arg(QString::fromLatin1(h.result().toHex().left(12)));
}

// Removes the files directly in the folder and leaves subfolders alone. A folder that does not
// exist yet lists nothing, so the call does nothing then.
void clearFolder(const QString &dir)
{
    QDir d(dir);
    for (const QString &n : d.entryList(QDir::Files))
        d.remove(n);
}

QStringList allIds(int employees)
{
    QStringList ids;
    for (int i = 0; i < employees; ++i)
        ids << EmployeeId(i);
    return ids;
}

// The rows of the plan the floors read, in one transaction.
struct PlanRows
{
    struct Emp
    {
        TEmployeeCommonData data;
    };
    QString planDir;
    // Day numbers as decimal text, in ascending order, the form BuildPlanText is given.
    QStringList freeDays;
    QList<Emp> emps;
};

// Appends to out, so it must be passed in empty. The order of the queries matters: free days and
// employees are read first, because the day rows at the end are filtered by the one and attached
// through the other.
void readPlanRows(fb::Database &db, PlanRows &out)
{
    fb::Transaction tr(db);
    fb::TransactionGuard g(tr);
    fb::Statement st(db, tr);
    // Every query here takes the plan year as its single parameter. After execute(true) the first
    // row is already current, so the loops test eof() before they call next(). The caller closes
    // the result before the next run.
    auto run = [&](const QString &sql) {
        st.setSql(sql);
        st.prepare();
        st.param(0) = kPlanYear;
        st.execute(true);
    };
    run(QStringLiteral("SELECT PLANDIR FROM HOLIDAYPLANS WHERE IDYEAR = ?"));
    out.planDir = st.eof() ? QString() : st.field(0).asString();
    st.close();
    // The free days a second time, as numbers, for quick lookups while the employees' days are
    // read.
    QSet<int> off;
    run(QStringLiteral("SELECT FREEDAY FROM CALENDAR WHERE IDYEAR = ? ORDER BY FREEDAY"));
    for (; !st.eof(); st.next()) {
        out.freeDays << QString::number(st.field(0).asInt());
        off.insert(st.field(0).asInt());
    }
    st.close();
    // Maps an employee's id to the position in out.emps. Positions stay right while the list
    // grows, where pointers to its elements could be left dangling.
    QHash<QString, qsizetype> index;
    run(QStringLiteral("SELECT S.IDEMPLOYEE, NAME, SURNAME, LASTYEARDAYS, THISYEARDAYS, CHECKSUM, FILENAME, PWD "
                       "FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E ON S.IDEMPLOYEE = E.IDEMPLOYEE "
                       "WHERE IDYEAR = ? ORDER BY S.IDEMPLOYEE"));
    for (; !st.eof(); st.next()) {
        PlanRows::Emp e;
        e.data.IdEmployee = st.field(0).asString();
        e.data.Name = st.field(1).asString();
        e.data.Surname = st.field(2).asString();
        e.data.LastYearDays = st.field(3).asInt();
        e.data.ThisYearDays = st.field(4).asInt();
        e.data.CheckSum = st.field(5).asInt();
        e.data.FileName = st.field(6).asString();
        e.data.Password = st.field(7).asString();
        // Must come before the append: the size at this moment is the position the new element
        // will get, 0 for the first employee.
        index.insert(e.data.IdEmployee, out.emps.size());
        out.emps.append(e);
    }
    st.close();
    // Pass 0 fills SelectedDays from the holidays, pass 1 fills UnchangeableDays from the constant
    // days; the filter is the same for both.
    for (int kind = 0; kind < 2; ++kind) {
        run(kind == 0 ? QStringLiteral("SELECT IDEMPLOYEE, SELECTEDDAY FROM EMPLOYEEHOLIDAYS WHERE IDYEAR = ? "
                                       "ORDER BY IDEMPLOYEE, SELECTEDDAY")
                      : QStringLiteral("SELECT IDEMPLOYEE, SELECTEDDAY FROM EMPLOYEECONSTDAYS WHERE IDYEAR = ? "
                                       "ORDER BY IDEMPLOYEE, SELECTEDDAY"));
        for (; !st.eof(); st.next()) {
            const int day = st.field(1).asInt();
            const auto it = index.constFind(st.field(0).asString());
            // Drops days of employees who have no settings row for the year, and days that are
            // free in the calendar anyway. An employee with 12 stored days, 2 of them on free
            // days, ends up with 10.
            if (it == index.constEnd() || off.contains(day))
                continue;
            TEmployeeCommonData &d = out.emps[*it].data;
            (kind == 0 ? d.SelectedDays : d.UnchangeableDays) << QString::number(day);
        }
        st.close();
    }
    g.commit();
}

// ------------------------------------------------------------------ export

Pair exportPair(const std::shared_ptr<PlainDb> &plain, const Context &ctx)
{
    // ExportPlans is not told a folder below, so the check sees its files only if the plan's own
    // folder is this one.
    const QString oursDir = ctx.workDir + QStringLiteral("/plans");
    const QString floorDir = ctx.workDir + QStringLiteral("/plans_floor");
    // QSaveFile does not create missing folders, so the floor's folder has to exist before the
    // first run.
    QDir().mkpath(floorDir);
    const QStringList ids = allIds(ctx.employees);
    Pair p;
    p.path = QStringLiteral("export N plan files");
    p.note = QStringLiteral("atomic writes on both sides");
    // Empties only the folder of the side about to run, so that the digest covers files written by
    // this run and the other side's files stay.
    p.setUp = [oursDir, floorDir](int, bool ours) { clearFolder(ours ? oursDir : floorDir); };
    p.ours = [ids](int) {
        TWorkingWithXML x(kPlanYear);
        if (!x.ExportPlans(ids, kComment, true, false))
            throw std::runtime_error("ExportPlans failed");
    };
    // Reads the whole plan first, then builds, scrambles and writes one file per employee. The
    // checksum is taken as stored in the database, not computed again.
    p.floor = [plain, floorDir](int) {
        PlanRows rows;
        readPlanRows(plain->db, rows);
        for (const PlanRows::Emp &e : rows.emps) {
            const QString text = planfile::BuildPlanText(kPlanYear, e.data, e.data.CheckSum, rows.freeDays,
                                                         kComment, false);
            // QSaveFile writes to a temporary file and puts it under the final name only on
            // commit(); leaving without the commit discards it.
            QSaveFile f(floorDir + u'/' + e.data.FileName + QStringLiteral(".kxvm"));
            const QByteArray bytes = planfile::ScramblePlanText(text);
            // The order of the tests matters: nothing is written unless the file opened, and a
            // short write stops before commit(), so no truncated plan file appears under the final
            // name.
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
                throw std::runtime_error("floor: cannot write a plan file");
        }
    };
    p.check = [oursDir, floorDir](int, bool ours) { return folderDigest(ours ? oursDir : floorDir); };
    return p;
}

// ------------------------------------------------------------------ import

Pair importPair(const std::shared_ptr<PlainDb> &plain, const Context &ctx)
{
    // Both sides import the files in this folder, the one the export of our side fills; the
    // floor's export folder is not used here.
    const QString oursDir = ctx.workDir + QStringLiteral("/plans");
    const QStringList ids = allIds(ctx.employees);
    Pair p;
    p.path = QStringLiteral("import N plan files");
    p.note = QStringLiteral("one transaction per employee on both sides");
    // The days are gone and the counters cleared before each side, so that
    // each must store every file's rows again.
    p.setUp = [plain, oursDir, ids](int, bool) {
        // The export has to come before the deletes below, or the files would be made from a plan
        // whose days are already gone. Files left by an earlier run are used again when their
        // number equals the number of employees.
        if (QDir(oursDir).entryList(QDir::Files).size() != ids.size()) {
            TWorkingWithXML x(kPlanYear);
            x.ExportPlans(ids, kComment, true, false);
        }
        plain->exec(QStringLiteral("DELETE FROM EMPLOYEEHOLIDAYS WHERE IDYEAR = %1").arg(kPlanYear));
        plain->exec(QStringLiteral("UPDATE EMPLOYEESSETTINGS SET CHECKSUM = 0 WHERE IDYEAR = %1").arg(kPlanYear));
    };
    p.ours = [ids](int) {
        TWorkingWithXML x(kPlanYear);
        // Success alone is not enough: the number of stored plans must equal the number of ids, so
        // a run that passed over an employee fails instead of looking fast.
        if (!x.ImportPlans(ids) || x.StoredCount() != ids.size())
            throw std::runtime_error("ImportPlans failed");
    };
    p.floor = [plain, oursDir](int) {
        fb::Database &db = plain->db;
        // File names of the plan's employees.
        QList<QPair<QString, QString>> files;
        {
            // The names are collected and this transaction is committed before any writing starts,
            // so no open cursor spans the commits made per employee below.
            fb::Transaction tr(db);
            fb::TransactionGuard g(tr);
            fb::Statement st(db, tr);
            st.setSql(QStringLiteral("SELECT S.IDEMPLOYEE, FILENAME FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E "
                                     "ON S.IDEMPLOYEE = E.IDEMPLOYEE WHERE IDYEAR = ?"));
            st.prepare();
            st.param(0) = kPlanYear;
            for (st.execute(true); !st.eof(); st.next())
                files.append({st.field(0).asString(), st.field(1).asString()});
            st.close();
            g.commit();
        }
        // The five statements share one transaction object, which is started anew for each
        // employee. Their texts are set once, outside the loop; only the parameters change from
        // file to file.
        fb::Transaction tr(db);
        fb::Statement delH(db, tr), insH(db, tr), delC(db, tr), insC(db, tr), upd(db, tr);
        delH.setSql(QStringLiteral("DELETE FROM EMPLOYEEHOLIDAYS WHERE IDYEAR = ? AND IDEMPLOYEE = ?"));
        insH.setSql(QStringLiteral("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (?, ?, ?)"));
        delC.setSql(QStringLiteral("DELETE FROM EMPLOYEECONSTDAYS WHERE IDYEAR = ? AND IDEMPLOYEE = ?"));
        insC.setSql(QStringLiteral("INSERT INTO EMPLOYEECONSTDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (?, ?, ?)"));
        upd.setSql(QStringLiteral("UPDATE EMPLOYEESSETTINGS SET CHECKSUM = ? WHERE IDYEAR = ? AND IDEMPLOYEE = ?"));
        for (const auto &[id, name] : files) {
            // The file is read and parsed before the guard is created, so a missing or damaged one
            // throws with no transaction begun for that employee. Employees handled earlier stay
            // committed.
            QFile f(oursDir + u'/' + name + QStringLiteral(".kxvm"));
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error("floor: cannot read a plan file");
            TEmployeeCommonData e;
            if (!planfile::ParsePlannerPlan(planfile::UnscramblePlanText(f.readAll()), e))
                throw std::runtime_error("floor: damaged plan file");
            fb::TransactionGuard g(tr);
            // Old rows go first so that the inserts replace them. The set-up empties only
            // EMPLOYEEHOLIDAYS, so for EMPLOYEECONSTDAYS this delete alone keeps a repeated run
            // from adding the same days again.
            for (fb::Statement *d : {&delH, &delC}) {
                d->param(0) = kPlanYear;
                d->param(1) = id;
                d->execute();
            }
            // Pairs each insert with the list it stores. The pairs hold pointers, so neither the
            // statements nor the lists are copied.
            for (auto [ins, days] : {std::pair{&insH, &e.SelectedDays}, std::pair{&insC, &e.UnchangeableDays}})
                for (const QString &day : *days) {
                    ins->param(0) = kPlanYear;
                    ins->param(1) = id;
                    ins->param(2) = day.toInt();
                    ins->execute();
                }
            upd.param(0) = e.CheckSum;
            upd.param(1) = kPlanYear;
            upd.param(2) = id;
            upd.execute();
            g.commit();
        }
    };
    // The side is ignored because both write the same tables. MOD leaves month and day, so
    // 20240715 adds 715 to the sum; with the row count and the latest day this tells different
    // sets of days apart in most cases without comparing rows.
    p.check = [plain](int, bool) {
        return plain->row(QStringLiteral("SELECT COUNT(*), SUM(MOD(SELECTEDDAY, 10000)), MAX(SELECTEDDAY) FROM EMPLOYEEHOLIDAYS WHERE IDYEAR = %1")
                              .arg(kPlanYear))
               + QLatin1Char('/')
               + plain->row(QStringLiteral("SELECT SUM(CHECKSUM) FROM EMPLOYEESSETTINGS WHERE IDYEAR = %1")
                                .arg(kPlanYear));
    };
    return p;
}

// ----------------------------------------------------------------- preview


// The same rows and columns as plain texts.
class TrivialModel : public QAbstractTableModel
{
public:
    QList<QStringList> rows;
    // Kept apart from the rows because it may be larger than the number of texts a row holds.
    int columns = 0;
    // A table has no children, so a valid parent must report no rows; the same goes for the
    // columns.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const QStringList &r = rows.at(index.row());
        // Columns beyond the stored texts read as empty. The preview floor stores four texts per
        // row, so the cells from column 4 on need no memory of their own.
        return index.column() < r.size() ? r.at(index.column()) : QString();
    }
};

Pair previewPair(const std::shared_ptr<PlainDb> &plain)
{
    // Each run leaves its row and column count here and the check reads it afterwards. The strings
    // are shared because the lambdas outlive this function; until a side has run, its text is
    // empty.
    auto shown = std::make_shared<QString>();
    auto floorShown = std::make_shared<QString>();
    Pair p;
    p.path = QStringLiteral("plan preview: open to first painted frame");
    p.note = QStringLiteral("offscreen");
    p.ours = [shown](int) {
        auto w = std::make_unique<TfEmployeesPlans>();
        w->SetPlan(kPlanYear, 0);
        // Created before show() so that the first paint cannot be missed, and declared after the
        // window so that it is destroyed while the viewport still exists.
        PaintWait pw(w->DrawGrid->viewport());
        w->show();
        pw.wait();
        *shown = QStringLiteral("%1 rows, %2 columns")
                     .arg(w->DrawGrid->model()->rowCount())
                     .arg(w->DrawGrid->model()->columnCount());
    };
    p.floor = [plain, floorShown](int) {
        PlanRows rows;
        readPlanRows(plain->db, rows);
        const int days = QDate(kPlanYear, 1, 1).daysInYear();
        TrivialModel model;
        // Takes the preview's own constant plus one column per day, 365 or 366, so that both sides
        // lay out a table of the same width.
        model.columns = TEmployeesPlansModel::FixedColumns + days;
        model.rows.reserve(rows.emps.size());
        for (const PlanRows::Emp &e : rows.emps) {
            QStringList r;
            // Name, days available, days left and an empty text. With 26 days this year, 4 from
            // last year and 12 selected, the row shows 30 and 18. Selected days on free days were
            // already dropped by readPlanRows.
            r << e.data.Surname + u' ' + e.data.Name << QString::number(e.data.ThisYearDays + e.data.LastYearDays)
              << QString::number(e.data.ThisYearDays + e.data.LastYearDays - int(e.data.SelectedDays.size()))
              << QString();
            model.rows.append(r);
        }
        // Declared after the model, so the view is destroyed first and never points to a model
        // that is gone.
        QTableView view;
        view.resize(1000, 600);
        view.setModel(&model);
        PaintWait pw(view.viewport());
        view.show();
        pw.wait();
        *floorShown = QStringLiteral("%1 rows, %2 columns").arg(model.rowCount()).arg(model.columnCount());
    };
    p.check = [shown, floorShown](int, bool ours) { return ours ? *shown : *floorShown; };
    return p;
}

} // namespace

QList<Pair> MakeExchangePairs(Context &ctx)
{
    // One connection serves all the pairs; the lambdas that use it hold shared pointers, so it
    // stays open as long as one of them exists.
    auto plain = std::make_shared<PlainDb>(ctx.dbPath);
    return {exportPair(plain, ctx), importPair(plain, ctx), previewPair(plain)};
}

} // namespace bench
