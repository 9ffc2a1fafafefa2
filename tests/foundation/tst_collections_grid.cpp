/*
 * Exercises a list of object pointers with its iterators, and a store that keeps the column widths
 * of table views in an ini file. The list tests fill it with items that can count their own
 * destruction, which shows whether the list, an iterator or the caller frees them. The grid tests
 * register a real table view under a key, then save, load or restore, and compare widths or the
 * bytes on disk. Each test builds its own list or temporary folder, so no state passes from one to
 * the next.
 */
#include "foundation/KXIniFile.h"
#include "foundation/UKXCollections.h"
#include "foundation/UKXGridStorage.h"

#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// An item that counts its own destruction.
struct Item : TKXBaseObject
{
    explicit Item(int v, int *freedCounter = nullptr) : value(v), freed(freedCounter) {}
    ~Item() override
    {
        // The counter is optional; when given, it must outlive the item, because the destructor
        // writes to it.
        if (freed)
            ++*freed;
    }
    int value;
    int *freed;
};

int valueOf(TKXBaseObject *o)
{
    // The cast is unchecked. It holds because the tests put nothing but Item objects into the
    // lists.
    return static_cast<Item *>(o)->value;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so a comparison with expected text fails for a
    // missing file too.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A grid of `columns` columns with the given widths.
struct Grid
{
    // Declared before the view so that it is destroyed after it; the view points to the model.
    QStandardItemModel model;
    QTableView view;
    explicit Grid(const QList<int> &widths)
        : model(2, int(widths.size()))
    {
        view.setModel(&model);
        // The tests set widths as small as 1, so the header's own minimum must not stand in the
        // way.
        view.horizontalHeader()->setMinimumSectionSize(1);
        for (int i = 0; i < widths.size(); ++i)
            view.setColumnWidth(i, widths[i]);
    }
    QList<int> widths() const
    {
        QList<int> w;
        for (int i = 0; i < model.columnCount(); ++i)
            w << view.columnWidth(i);
        return w;
    }
};

} // namespace

class TestCollectionsGrid : public QObject
{
    Q_OBJECT
private slots:
    void addReturnsIndex();
    void popAndExtractOnEmptyRaise();
    void getOutOfRange_data();
    void getOutOfRange();
    void extractFirstMovesOthersDown();
    void popTakesLast();
    void iteratorWalksInOrder();
    void iteratorOverEmptyList();
    void iteratorSeesCountAnew();
    void freeingCollectionFreesIteratorsNotItems();
    void freeWithItemsFreesItems();

    void saveWritesAllGrids();
    void loadRules_data();
    void loadRules();
    void loadMissingFileKeepsWidths();
    void restoreDefaults();
    void restoreLeavesZeroAndBeyond40();
    void saveFailureReturnsFalse();
};

void TestCollectionsGrid::addReturnsIndex()
{
    TKXObjectVector v;
    QCOMPARE(v.Add(new Item(1)), 0);
    QCOMPARE(v.Add(new Item(2)), 1);
    QCOMPARE(v.Count(), 2);
    // FreeItems deletes the items and leaves an empty list, not a dead one: Count can still be
    // asked.
    v.FreeItems();
    QCOMPARE(v.Count(), 0);
}

void TestCollectionsGrid::popAndExtractOnEmptyRaise()
{
    TKXObjectVector v;
    // QFAIL returns from the test, so it is reached only if nothing was thrown. Pop on an empty
    // list and Extract with a bad index raise different exception types with different texts.
    try {
        v.Pop();
        QFAIL("Pop raised nothing");
    } catch (const EEmptyVectorException &e) {
        QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("TKXObjectVector: Vector is empty."));
    }
    try {
        v.Extract(0);
        QFAIL("Extract raised nothing");
    } catch (const EIndexOutOfRangeException &e) {
        QCOMPARE(e.Message(), QStringLiteral("TKXObjectVector: Index out of range."));
    }
}

void TestCollectionsGrid::getOutOfRange_data()
{
    QTest::addColumn<int>("index");
    // The list holds two items, so 0 and 1 are valid: -1 lies just below the range and 2 is the
    // first index past it.
    QTest::newRow("-1") << -1;
    QTest::newRow("Count") << 2;
    QTest::newRow("far") << 1000;
}

void TestCollectionsGrid::getOutOfRange()
{
    QFETCH(int, index);
    int freed = 0;
    TKXObjectVector v;
    v.Add(new Item(1, &freed));
    v.Add(new Item(2, &freed));
    QVERIFY_THROWS_EXCEPTION(EIndexOutOfRangeException, v.Get(index));
    QVERIFY_THROWS_EXCEPTION(EIndexOutOfRangeException, v.Extract(index));
    // Nothing changed.
    QCOMPARE(v.Count(), 2);
    QCOMPARE(valueOf(v.Get(1)), 2);
    v.FreeItems();
    QCOMPARE(freed, 2);
}

void TestCollectionsGrid::extractFirstMovesOthersDown()
{
    TKXObjectVector v;
    for (int i = 1; i <= 3; ++i)
        v.Add(new Item(i));
    // Extract hands the item to the caller, hence the unique_ptr. From 1, 2, 3 it takes 1, and 2
    // and 3 move to indexes 0 and 1; FreeItems then frees just those two.
    std::unique_ptr<TKXBaseObject> first(v.Extract(0));
    QCOMPARE(valueOf(first.get()), 1);
    QCOMPARE(v.Count(), 2);
    QCOMPARE(valueOf(v.Get(0)), 2);
    QCOMPARE(valueOf(v.Get(1)), 3);
    v.FreeItems();
}

void TestCollectionsGrid::popTakesLast()
{
    TKXObjectVector v;
    v.Add(new Item(1));
    v.Add(new Item(2));
    std::unique_ptr<TKXBaseObject> last(v.Pop());
    QCOMPARE(valueOf(last.get()), 2);
    QCOMPARE(v.Count(), 1);
    v.FreeItems();
}

void TestCollectionsGrid::iteratorWalksInOrder()
{
    TKXObjectVector v;
    for (int i = 1; i <= 3; ++i)
        v.Add(new Item(i));
    // The vector made the iterator, so it goes back through ReleaseIterator and is not deleted
    // here.
    TKXObjectIterator *it = v.CreateIterator();
    QList<int> seen;
    while (it->HasNext())
        seen << valueOf(it->Next());
    QCOMPARE(seen, QList<int>({1, 2, 3}));
    QVERIFY_THROWS_EXCEPTION(EInvalidIteratorException, it->Next());
    v.ReleaseIterator(it);
    v.FreeItems();
}

void TestCollectionsGrid::iteratorOverEmptyList()
{
    TKXObjectVector v;
    TKXObjectIterator *it = v.CreateIterator();
    QVERIFY(!it->HasNext());
    try {
        it->Next();
        QFAIL("Next raised nothing");
    } catch (const EInvalidIteratorException &e) {
        QCOMPARE(e.Message(), QStringLiteral("TKXObjectListIterator: Invalid Iterator."));
    }
    v.ReleaseIterator(it);
}

void TestCollectionsGrid::iteratorSeesCountAnew()
{
    TKXObjectVector v;
    // Made while the list is empty, yet it finds the item added later: the end is checked on each
    // call, not fixed at creation. It is left unreleased for the vector to free.
    TKXObjectIterator *it = v.CreateIterator();
    QVERIFY(!it->HasNext());
    v.Add(new Item(7));
    QVERIFY(it->HasNext());
    QCOMPARE(valueOf(it->Next()), 7);
    v.FreeItems();
}

void TestCollectionsGrid::freeingCollectionFreesIteratorsNotItems()
{
    int freed = 0;
    // These live on the stack, so a vector that deleted its items would break here. The count must
    // still be 0 after the block.
    Item a(1, &freed), b(2, &freed);
    {
        TKXObjectVector v;
        v.Add(&a);
        v.Add(&b);
        v.CreateIterator();
        v.CreateIterator();
    }  // iterators go with the vector (a leak checker would see otherwise)
    QCOMPARE(freed, 0);
    // Both destructors run when the test returns; with no counter they count nothing.
    a.freed = b.freed = nullptr;
}

void TestCollectionsGrid::freeWithItemsFreesItems()
{
    int freed = 0;
    // Made with new because FreeWithItems is left to dispose of the vector too; v is not used
    // after it.
    auto *v = new TKXObjectVector;
    v->Add(new Item(1, &freed));
    v->Add(new Item(2, &freed));
    v->CreateIterator();
    v->FreeWithItems();
    QCOMPARE(freed, 2);
}

void TestCollectionsGrid::saveWritesAllGrids()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("velmora.ini");
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[OPTIONS]\r\nx=1\r\n");
    f.close();
    // Both grids are declared before the store, which is given pointers to their views. The grid
    // without columns must still write its key, with an empty value, and the section already in
    // the file must stay.
    Grid a({30, 101, 202});
    Grid b({});
    TKXGridStorage store(ini);
    store.AddDBGrid(&a.view, "osobowaGrid");
    store.AddDBGrid(&b.view, "planGrid");
    QVERIFY(store.Save());
    QCOMPARE(readAll(ini), QByteArray("[OPTIONS]\r\nx=1\r\n[DBGRID]\r\nosobowaGrid=30,101,202\r\nplanGrid=\r\n"));
}

void TestCollectionsGrid::loadRules_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("after");
    const QList<int> design{40, 50};
    // A stored value is applied whole or not at all. Two columns need exactly two decimal numbers;
    // one trailing comma is allowed, but an empty part before or between numbers leaves both
    // design widths of 40 and 50.
    QTest::newRow("fits") << "30,101" << QList<int>{30, 101};
    QTest::newRow("one width more") << "30,101,5" << design;
    QTest::newRow("one width fewer") << "30" << design;
    QTest::newRow("empty part") << "30,,101" << design;
    QTest::newRow("empty first part") << ",101" << design;
    QTest::newRow("not a number") << "30,abc" << design;
    QTest::newRow("hex is no decimal") << "30,0x10" << design;
    QTest::newRow("trailing comma") << "30,101," << QList<int>{30, 101};
    QTest::newRow("empty value") << "" << design;
}

void TestCollectionsGrid::loadRules()
{
    QFETCH(QString, stored);
    QFETCH(QList<int>, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("velmora.ini");
    {
        TKXIniFile ini(path);
        ini.WriteString("DBGRID", "calendarGrid", stored);
        ini.WriteString("DBGRID", "terminarzGrid", "11,12");
        QVERIFY(ini.UpdateFile());
    }
    Grid g({40, 50});
    // Starts at 1 and 2 so that 11 and 12 can only come from the stored line.
    Grid next({1, 2});
    TKXGridStorage store(path);
    store.AddDBGrid(&g.view, "calendarGrid");
    store.AddDBGrid(&next.view, "TERMINARZGRID");  // keys are case-blind
    store.Load();
    QCOMPARE(g.widths(), after);
    // Loading goes on with the next grid whatever happened to this one.
    QCOMPARE(next.widths(), QList<int>({11, 12}));
}

void TestCollectionsGrid::loadMissingFileKeepsWidths()
{
    QTemporaryDir dir;
    Grid g({40, 50});
    TKXGridStorage store(dir.filePath("missing.ini"));
    store.AddDBGrid(&g.view, "osobowaGrid");
    store.Load();
    QCOMPARE(g.widths(), QList<int>({40, 50}));
    QVERIFY(!QFile::exists(dir.filePath("missing.ini")));
}

void TestCollectionsGrid::restoreDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("velmora.ini");
    Grid g({40, 50, 60});
    TKXGridStorage store(path);
    // Registering the grid records its current widths as the defaults, so 99 and 7, set
    // afterwards, are undone by RestoreDefaults.
    store.AddDBGrid(&g.view, "osobowaGrid");
    g.view.setColumnWidth(0, 99);
    g.view.setColumnWidth(2, 7);
    store.RestoreDefaults();
    QCOMPARE(g.widths(), QList<int>({40, 50, 60}));
    QVERIFY(!QFile::exists(path));  // the file is not touched
    QVERIFY(store.Save());
    QCOMPARE(TKXIniFile(path).ReadString("DBGRID", "osobowaGrid", ""), QStringLiteral("40,50,60"));
}

void TestCollectionsGrid::restoreLeavesZeroAndBeyond40()
{
    // Column i gets width 20 + i, so the widths run from 20 to 61 and each restored one can be
    // told apart.
    QList<int> widths;
    for (int i = 0; i < 42; ++i)
        widths << 20 + i;
    Grid g(widths);
    QTemporaryDir dir;
    TKXGridStorage store(dir.filePath("velmora.ini"));
    // A column of design width 0 stays as the user left it.
    g.view.setColumnWidth(3, 0);
    // Must come after column 3 is set to 0, since the defaults are taken here.
    store.AddDBGrid(&g.view, "planGrid");
    for (int i = 0; i < 42; ++i)
        g.view.setColumnWidth(i, 5);
    store.RestoreDefaults();
    const QList<int> after = g.widths();
    // Column 39 returns to 20 + 39 = 59, the last of the 40 that are restored; columns 40 and 41
    // keep the user's 5, as does column 3.
    QCOMPARE(after[0], 20);
    QCOMPARE(after[3], 5);
    QCOMPARE(after[39], 59);
    QCOMPARE(after[40], 5);
    QCOMPARE(after[41], 5);
}

void TestCollectionsGrid::saveFailureReturnsFalse()
{
    QTemporaryDir dir;
    Grid g({40});
    // The folders do not exist, so the file cannot be created. Save reports this by returning
    // false, and the error text names the file.
    TKXGridStorage store(dir.filePath("no/such/folder/velmora.ini"));
    store.AddDBGrid(&g.view, "osobowaGrid");
    QVERIFY(!store.Save());
    QVERIFY(store.ErrorString().contains("velmora.ini"));
}

QTEST_MAIN(TestCollectionsGrid)
#include "tst_collections_grid.moc"
