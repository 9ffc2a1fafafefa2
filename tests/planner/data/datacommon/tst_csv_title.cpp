/*
 * Saves a small grid with SaveGridToCsv and compares the file byte for byte in cp1250, once with
 * column titles and once without. Both cases share the same two data rows, so the expected texts
 * differ only by the leading title line.
 */
#include "foundation/KXCodec.h"
#include "planner/data/uErrors.h"
#include "foundation/uFormTools.h"

#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

// The import log sheet keeps the grid's title row.
class TestCsvTitle : public QObject
{
    Q_OBJECT
private slots:
    void titleRowWritten_data();
    void titleRowWritten();
};

void TestCsvTitle::titleRowWritten_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("expected");
    const QString rows = QString::fromUtf8("\"Kowalski\";\"Jan\";\"Błąd\"\r\n\"Nowak\";\"\";\"OK\"\r\n");
    QTest::newRow("title row") << QStringList{"Nazwisko", QString::fromUtf8("Imię"), "Status"}
                               << QString::fromUtf8("\"Nazwisko\";\"Imię\";\"Status\"\r\n") + rows;
    QTest::newRow("no titles of its own") << QStringList{} << rows;
}

void TestCsvTitle::titleRowWritten()
{
    QFETCH(QStringList, titles);
    QFETCH(QString, expected);
    QTableWidget grid(2, 3);
    const QList<QStringList> cells{{"Kowalski", "Jan", QString::fromUtf8("Błąd")}, {"Nowak", "", "OK"}};
    // Nowak's empty second cell gets no item at all, so the saved row has to turn a missing item
    // into an empty quoted field.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            if (!cells[r][c].isEmpty())
                grid.setItem(r, c, new QTableWidgetItem(cells[r][c]));
    // With no labels set the file starts straight at the first data row.
    if (!titles.isEmpty())
        grid.setHorizontalHeaderLabels(titles);
    QTemporaryDir dir;
    const QString path = dir.filePath("log.csv");
    QVERIFY(SaveGridToCsv(&grid, path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), cp1250::encode(expected));
}

QTEST_MAIN(TestCsvTitle)
#include "tst_csv_title.moc"
