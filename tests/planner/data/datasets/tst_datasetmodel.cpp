// Every data source of the database module under QAbstractItemModelTester
// (a broken model contract ends the run) while its data set opens on real
// rows, moves, is reopened with other rows, changes columns and closes.

#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "foundation/KXDialogs.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uDataSetModel.h"
#include "dates/uDefinicje.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using Tester = QAbstractItemModelTester;

class TestDataSetModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void everySource_data();
    void everySource();
    void chosenColumnsGridAndList();
    void withoutDataSet();

private:
    struct Source
    {
        TDataSetModel *model;     // the module's own model, or null: one made here
        fb::DataSet *set;
        std::function<bool()> open;
        int rows;                 // on the sample database
    };
    QMap<QString, Source> sources();

    QTemporaryDir m_dir;
    QString m_sample;
    QString m_fresh;
    std::unique_ptr<TestSupport::ModalDriver> m_dialogs;
};

void TestDataSetModel::initTestCase()
{
    TestSupport::usePrivateFirebird();
    QVERIFY(m_dir.isValid());
    TestSupport::makeUserData(m_dir);
    SetDateSeparator(QLatin1Char('-'));
    CreateMessageDialogs();
    m_dialogs = std::make_unique<TestSupport::ModalDriver>();
    myDataBase = new TmyDataBase;
    m_sample = m_dir.path() + QStringLiteral("/sample.fdb");
    m_fresh = m_dir.path() + QStringLiteral("/fresh.fdb");
    QString error;
    QVERIFY2(TestSupport::createDatabase(m_sample, &error), qPrintable(error));
    QVERIFY2(TestSupport::createDatabase(m_fresh, &error), qPrintable(error));
    TestSupport::fillSample(m_sample);
}

void TestDataSetModel::cleanupTestCase()
{
    delete myDataBase;
    myDataBase = nullptr;
    // No message may have come up on the way.
    QCOMPARE(m_dialogs->unexpected, QStringList());
    m_dialogs.reset();
    FreeMessageDialogs();
}

QMap<QString, TestDataSetModel::Source> TestDataSetModel::sources()
{
    TmyDataBase &db = *myDataBase;
    return {
        {"DSEmployees", {db.DSEmployees, &db.DBFEmployees, [&] { return db.OpenEmployees(); }, 5}},
        {"DSDictionary", {db.DSDictionary, &db.DBFDictionary, [&] { return db.OpenDictionary("ZESPO"); }, 2}},
        {"DSUnits", {db.DSUnits, &db.DBFUnits, [&] { return db.ReopenDataSet(db.DBFUnits); }, 2}},
        {"DSScheduler", {db.DSScheduler, &db.DBFScheduler, [&] { return db.OpenScheduler(); }, 3}},
        {"DSTermClass", {db.DSTermClass, &db.DBFTermClass, [&] { return db.ReopenDataSet(db.DBFTermClass); }, 2}},
        {"DSEmployeesPrompt", {db.DSEmployeesPrompt, &db.DBFEmployeesPrompt,
                               [&] { return db.ReopenDataSet(db.DBFEmployeesPrompt); }, 5}},
        // Sets the module gives no model of its own: the reports' grids make one.
        {"DBFZest", {nullptr, &db.DBFZest, [&] { return db.OpenSummary(2024, 0, "  "); }, 3}},
        {"DBFCheckScheduler", {nullptr, &db.DBFCheckScheduler,
                               [&] { return db.OpenDueTerms(20240131, 20240101); }, 2}},
    };
}

void TestDataSetModel::everySource_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : sources().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestDataSetModel::everySource()
{
    QFETCH(QString, name);
    const Source src = sources().value(name);
    QVERIFY(src.set);
    myDataBase->ResetFilters();
    QVERIFY(myDataBase->ConnectDatabase(m_sample, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
    src.set->close();

    std::unique_ptr<TDataSetModel> own;
    TDataSetModel *model = src.model;
    if (!model) {
        own = std::make_unique<TDataSetModel>(src.set);
        model = own.get();
    } else {
        QCOMPARE(model->objectName(), name);
        QCOMPARE(model->dataSet(), src.set);
    }
    Tester tester(model, Tester::FailureReportingMode::Fatal);
    QTableView view;
    view.setModel(model);
    model->attachView(&view);

    // Opened: a row per record, a column per field.
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(src.open());
    QCOMPARE(model->rowCount(), src.rows);
    QCOMPARE(model->columnCount(), src.set->fieldCount());
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            QCOMPARE(model->index(r, c).data().toString(), src.set->displayText(r, c));

    // Moving through the set, past its end and back.
    src.set->last();
    QCOMPARE(view.currentIndex().row(), src.rows - 1);
    src.set->next();
    src.set->first();
    QCOMPARE(view.currentIndex().row(), 0);

    // Opened again, and on another database with none of these rows.
    QVERIFY(src.open());
    QCOMPARE(model->rowCount(), src.rows);
    QVERIFY(myDataBase->ConnectDatabase(m_fresh, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
    QVERIFY(src.open());
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(myDataBase->ConnectDatabase(m_sample, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
    QVERIFY(src.open());
    QCOMPARE(model->rowCount(), src.rows);

    // Chosen columns, one of them a field the set lacks, then all again.
    const QList<TDataSetModel::Column> before = model->columns();
    model->setColumns({{src.set->fieldName(0), QStringLiteral("Pierwsza")}, {QStringLiteral("NIE_MA"), QString()}});
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Pierwsza"));
    QCOMPARE(model->index(0, 1).data().toString(), QString());
    model->setColumns(before);

    // Closed: no rows.
    src.set->close();
    QCOMPARE(model->rowCount(), 0);
}

void TestDataSetModel::chosenColumnsGridAndList()
{
    QVERIFY(myDataBase->ConnectDatabase(m_sample, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
    TmyDataBase &db = *myDataBase;
    db.ResetFilters();
    TDataSetModel model(&db.DBFEmployees);
    model.setColumns({{"IDEMPLOYEE", "Nr ewid."}, {"NAME_O", "Imię i nazwisko"}, {"ACT", "Zw?"}});
    model.setKeyField(QStringLiteral("IDEMPLOYEE"));
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    QTableView view;
    view.setModel(&model);
    model.attachView(&view);
    QComboBox combo;
    model.attachCombo(&combo, QStringLiteral("NAME_O"));

    QVERIFY(db.OpenEmployees());
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(combo.count(), 5);
    view.selectionModel()->setCurrentIndex(model.index(2, 1), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(db.DBFEmployees.recNo(), 2);
    TDataSetModel::selectKey(&combo, model.keyOfRow(3));
    QCOMPARE(combo.currentIndex(), 3);

    // A filter narrows the rows; clearing it brings them back.
    db.EmployeeQuery.Filter1 = QStringLiteral("AND ACT='T'");
    QVERIFY(db.OpenEmployees());
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(combo.count(), 3);
    db.ResetFilters();
    QVERIFY(db.OpenEmployees());
    QCOMPARE(model.rowCount(), 5);
    db.DBFEmployees.close();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(combo.count(), 0);
}

void TestDataSetModel::withoutDataSet()
{
    TDataSetModel model(nullptr);
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(!model.keyOfRow(0).isValid());
    QCOMPARE(model.rowOfKey(QStringLiteral("P001")), -1);
}

QTEST_MAIN(TestDataSetModel)
#include "tst_datasetmodel.moc"
