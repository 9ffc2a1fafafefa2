/*
 * Lets a test drive the report engine without a database and then check what was asked and in
 * which order. The constructor hooks two data sets and the page, value and cell events of a report
 * to one object. The data set events move row and row2, the value event reads the lists at those
 * positions, and the requests end up as text in log. Fill the lists before prepare, since an empty
 * list ends its set at once.
 */
#pragma once

#include "platform/report/Report.h"

#include <QStringList>

// Stands in for a report data module: answers the engine's requests from a
// list of rows and writes every request into a log.
struct FakeModule
{
    QStringList log;
    QStringList employees;        // rows of dsRows
    QStringList month2;           // rows of dsMonth2
    int row = 0;
    int row2 = 0;
    int pageNo = 0;
    int sum = 0;
    rpt::RangeDataSet rows;
    rpt::RangeDataSet rows2;

    // The handlers capture this and the report is given the addresses of rows and rows2, so the
    // object must stay in place, uncopied, while the report is prepared.
    explicit FakeModule(rpt::Report &report)
    {
        // Page 1 has already raised pageNo to 1 when this rewind sets it to 1 again, so page 2
        // then gives 2.
        rows.OnFirst = [this] { log << QStringLiteral("first dsRows"); row = 0; pageNo = 1; sum = 0; };
        rows.OnNext = [this] { log << QStringLiteral("next dsRows"); ++row; };
        rows.OnCheckEOF = [this] { return row >= employees.size(); };
        rows2.OnFirst = [this] { log << QStringLiteral("first dsMonth2"); row2 = 0; };
        rows2.OnNext = [this] { log << QStringLiteral("next dsMonth2"); ++row2; };
        rows2.OnCheckEOF = [this] { return row2 >= month2.size(); };
        report.setDataSet(QStringLiteral("dsRows"), &rows);
        report.setDataSet(QStringLiteral("dsMonth2"), &rows2);
        report.OnBeginPage = [this](int n) {
            ++pageNo;
            log << QStringLiteral("page %1").arg(n);
        };
        report.OnGetValue = [this](const QString &name, QVariant &value) {
            log << QStringLiteral("get ") + name;
            if (name == QLatin1String("EMPLOYEE"))
                value = employees.value(row);
            else if (name == QLatin1String("THISYEARDAYS")) {
                // Asking has a side effect: 100 rows give 2000, and a value asked twice for one
                // cell would spoil the total.
                sum += 20;
                value = 20;
            } else if (name == QLatin1String("SUM1"))
                value = sum;
            else if (name == QLatin1String("PAGE"))
                value = pageNo;
            else if (name == QLatin1String("ROK"))
                value = 2026;
            else if (name == QLatin1String("ZESPOL"))
                value = QStringLiteral("Zespół: Księgowość");
            else if (name == QLatin1String("D05"))
                value = QStringLiteral("V");
            else if (name == QLatin1String("mc02EMPLOYEE"))
                value = month2.value(row2);
            else if (name == QLatin1String("DETALE"))
                value = QStringLiteral("\r\r    Opis dodatkowych dni urlopu:\r    Inne: 2 (szkolenie)");
        };
        report.OnBeforePrint = [this](rpt::CellEvent &cell) {
            log << QStringLiteral("cell %1 %2").arg(cell.cell.name, cell.lines.value(0));
        };
    }

    static QStringList names(int count, const QString &stem)
    {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out << QStringLiteral("%1 %2").arg(stem).arg(i);
        return out;
    }
};

// All texts of cells named `name`, in page order.
inline QStringList cellTexts(const rpt::PreparedReport &r, const QString &name)
{
    QStringList out;
    for (const rpt::PreparedPage &p : r.pages)
        for (const rpt::PreparedCell &c : p.cells)
            if (c.name == name)
                out << c.text;
    return out;
}

inline QString sampleTemplate()
{
    return QStringLiteral(VELMORA_TEST_DATA "/sample.frf");
}
