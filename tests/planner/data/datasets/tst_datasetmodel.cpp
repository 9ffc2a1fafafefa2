// Every data source of the database module under QAbstractItemModelTester
// (a broken model contract ends the run) while its data set opens on real
// rows, moves, is reopened with other rows, changes columns and closes.

#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SummarySet.h"
#include "foundation/KXDialogs.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uDataSetModel.h"
#include "planner/data/uRowsModel.h"
#include "planner/data/uTeamsModel.h"
#include "dates/uDefinicje.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using Tester = QAbstractItemModelTester;

namespace {

// Rows of "key|text" pairs, the way a window's own list keeps its values.
class TPairsModel : public TRowsModel
{
public:
    // The new list is assigned inside the callback given to replaceRows, so the base class
    // controls what happens before and after the rows change. Assigning m_rows directly would
    // bypass it.
    void SetRows(const QStringList &rows)
    {
        replaceRows([&] { m_rows = rows; });
    }
    // The list is flat: a valid parent is a cell, and a cell has no child rows. The model tester
    // checks this.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    // The key is the number before the first bar, so "7|ab" gives 7. A row outside the list gives
    // an invalid value, which is distinct from key 0.
    QVariant keyOfRow(int row) const override
    {
        return row >= 0 && row < m_rows.size() ? QVariant(m_rows.at(row).section(u'|', 0, 0).toInt()) : QVariant();
    }
    QString fieldText(int row, const QString &field, bool stored) const override
    {
        // Takes everything after the first bar, so a text may itself contain bars: "7|a|b" gives
        // "a|b". A row out of range yields an empty text.
        const QString text = m_rows.value(row).section(u'|', 1);
        if (field != QLatin1String("TEXT"))
            return {};
        // Stored and shown texts differ on purpose, "cd" against "CD", so a test can tell which of
        // the two a role returned.
        return stored ? text : text.toUpper();
    }

private:
    QStringList m_rows;
};

} // namespace

// The tests share one module object and one summary set, and switch between a filled database and
// a fresh one. Views, combos and the model tester are attached before the data is opened, so they
// go through the same resets and cursor moves as the model.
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
    void rowsModelColumnsKeysAndChoice();
    void teamsModel();

private:
    // One case of everySource: a data set, the way to open it, and the number of rows expected
    // from it.
    struct Source
    {
        TDataSetModel *model;     // the module's own model, or null: one made here
        fb::DataSet *set;
        // Opens the set, or opens it again on whichever database is connected at that moment, and
        // tells whether that worked.
        std::function<bool()> open;
        int rows;                 // on the sample database
    };
    QMap<QString, Source> sources();

    QTemporaryDir m_dir;
    QString m_sample;
    QString m_fresh;
    std::unique_ptr<TestSupport::ModalDriver> m_dialogs;
    // Built on *myDataBase, so it has to be reset before the module object is deleted.
    std::unique_ptr<TestSupport::SummarySet> m_summary;
};

void TestDataSetModel::initTestCase()
{
    TestSupport::usePrivateFirebird();
    QVERIFY(m_dir.isValid());
    TestSupport::makeUserData(m_dir);
    SetDateSeparator(QLatin1Char('-'));
    // The message dialogs exist before the driver that watches for them, and cleanupTestCase takes
    // the two down in the opposite order.
    CreateMessageDialogs();
    m_dialogs = std::make_unique<TestSupport::ModalDriver>();
    myDataBase = new TmyDataBase;
    m_summary = std::make_unique<TestSupport::SummarySet>(*myDataBase);
    m_sample = m_dir.path() + QStringLiteral("/sample.fdb");
    m_fresh = m_dir.path() + QStringLiteral("/fresh.fdb");
    QString error;
    QVERIFY2(TestSupport::createDatabase(m_sample, &error), qPrintable(error));
    QVERIFY2(TestSupport::createDatabase(m_fresh, &error), qPrintable(error));
    // Only the sample gets rows. The fresh database keeps what the creation script made, which is
    // what the tests for zero rows use.
    TestSupport::fillSample(m_sample);
}

void TestDataSetModel::cleanupTestCase()
{
    // The summary set refers to the module object, so it goes first.
    m_summary.reset();
    delete myDataBase;
    myDataBase = nullptr;
    // No message may have come up on the way.
    QCOMPARE(m_dialogs->unexpected, QStringList());
    m_dialogs.reset();
    FreeMessageDialogs();
}

QMap<QString, TestDataSetModel::Source> TestDataSetModel::sources()
{
    // The lambda captures this plain pointer by value, so a returned entry stays usable after
    // sources() ends, as long as m_summary lives.
    TestSupport::SummarySet *summary = m_summary.get();
    return {
        // A set with no model of its own: the grid makes one.
        {"summary", {nullptr, &summary->set, [summary] { return summary->open(2024, 0, "  "); }, 3}},
    };
}

void TestDataSetModel::everySource_data()
{
    QTest::addColumn<QString>("name");
    // The table holds only names. everySource looks the entry up again by name, so adding an entry
    // to sources() is enough to have it tested.
    for (const QString &name : sources().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestDataSetModel::everySource()
{
    QFETCH(QString, name);
    const Source src = sources().value(name);
    QVERIFY(src.set);
    QVERIFY(myDataBase->ConnectDatabase(m_sample, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
    // The set is shared with other tests and may still be open, while the checks below begin with
    // a closed set and zero rows.
    src.set->close();

    // Declared ahead of the tester and the view, so it is destroyed after them and the model
    // outlives both of its users.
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
    // Compares each cell with the set's own display text, so the model must show formatted values
    // in field order.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            QCOMPARE(model->index(r, c).data().toString(), src.set->displayText(r, c));

    // Moving through the set, past its end and back.
    src.set->last();
    // The set's cursor drives the grid: after last() on 3 rows the current row is 2.
    QCOMPARE(view.currentIndex().row(), src.rows - 1);
    // The set already stands on its last record, so this is a step past the end; first() must
    // still bring the cursor back to row 0.
    src.set->next();
    src.set->first();
    QCOMPARE(view.currentIndex().row(), 0);

    // Opened again, and on another database with none of these rows.
    QVERIFY(src.open());
    QCOMPARE(model->rowCount(), src.rows);
    // The model, tester and view stay attached while the connection changes under them, so
    // reopening must take the rows from 3 to 0 and later back to 3.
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
    // A column whose field is missing from the set is kept, not dropped: the count is 2 and its
    // cells are empty.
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
    TDataSetModel model(&m_summary->set);
    model.setColumns({{"IDEMPLOYEE", "Nr ewid."}, {"EMPLOYEE", "Pracownik"}, {"THISYEARDAYS", "Należny"}});
    model.setKeyField(QStringLiteral("IDEMPLOYEE"));
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    QTableView view;
    view.setModel(&model);
    model.attachView(&view);
    QComboBox combo;
    // The combo is fed by the same model as the grid, so the two follow the same opens, filters
    // and closes.
    model.attachCombo(&combo, QStringLiteral("EMPLOYEE"));

    QVERIFY(m_summary->open(2024, 0, QStringLiteral("  ")));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(combo.count(), 3);
    // The opposite direction to moving the set: picking row 2 in the grid moves the set's record
    // number to 2, both counted from zero.
    view.selectionModel()->setCurrentIndex(model.index(2, 1), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(m_summary->set.recNo(), 2);
    // The key is taken from model row 1 and found again among the combo's items, which shows that
    // the items carry the IDEMPLOYEE key.
    TDataSetModel::selectKey(&combo, model.keyOfRow(1));
    QCOMPARE(combo.currentIndex(), 1);

    // A filter narrows the rows; clearing it brings them back.
    QVERIFY(m_summary->open(2024, 5, QStringLiteral("  ")));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(combo.count(), 2);
    QVERIFY(m_summary->open(2024, 0, QStringLiteral("  ")));
    QCOMPARE(model.rowCount(), 3);
    m_summary->set.close();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(combo.count(), 0);
}

void TestDataSetModel::withoutDataSet()
{
    // A model without a data set must still be valid: no rows, no columns, an invalid key, and -1
    // for a key that is looked up.
    TDataSetModel model(nullptr);
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(!model.keyOfRow(0).isValid());
    QCOMPARE(model.rowOfKey(QStringLiteral("P001")), -1);
}

// A window's own list: titles, display and stored texts, keys, and the
// chosen row kept by the grid's selection.
void TestDataSetModel::rowsModelColumnsKeysAndChoice()
{
    TPairsModel model;
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    // The second column has no title, so its header falls back to the field name OTHER.
    // TPairsModel also has no text for that field, so its cells are empty.
    model.setColumns({{QStringLiteral("TEXT"), QStringLiteral("Tekst")}, {QStringLiteral("OTHER"), QString()}});
    QTableView view;
    // Unlike the data set tests, this one does not call setModel; the selection used below works
    // through attachView alone.
    model.attachView(&view);
    QCOMPARE(model.currentRow(), -1);

    model.SetRows({QStringLiteral("7|ab"), QStringLiteral("9|cd")});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tekst"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("OTHER"));
    // Row headers count from 1, so section 1 shows 2.
    QCOMPARE(model.headerData(1, Qt::Vertical).toInt(), 2);
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("CD"));
    QCOMPARE(model.index(1, 0).data(Qt::EditRole).toString(), QStringLiteral("cd"));
    QCOMPARE(model.index(1, 1).data().toString(), QString());
    QCOMPARE(model.index(1, 0).data(Qt::UserRole).toInt(), 9);
    QCOMPARE(model.fieldOfColumn(0), QStringLiteral("TEXT"));
    // Field names are matched without regard to case.
    QCOMPARE(model.columnOfField(QStringLiteral("other")), 1);
    QCOMPARE(model.columnOfField(QStringLiteral("NONE")), -1);

    // New rows: the first is chosen; the user's pick and a key move it.
    QCOMPARE(model.currentRow(), 0);
    view.selectionModel()->setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(model.currentRow(), 1);
    // The key 7 belongs to the first row, so the choice must move in the model and in the attached
    // grid.
    QVERIFY(model.selectKey(7));
    QCOMPARE(view.currentIndex().row(), 0);
    QVERIFY(!model.selectKey(8));   // no such key: none chosen
    QCOMPARE(model.currentRow(), -1);
    // Row 5 is past the two rows there are, so no row is chosen rather than the nearest one.
    model.setCurrentRow(5);
    QCOMPARE(model.currentRow(), -1);

    // The sort title white, the others black.
    model.setHighlightedTitle(1);
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));

    model.SetRows({});
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.currentRow(), -1);
}

// The team list of a window: read, read again on another database with no
// teams, and back.
void TestDataSetModel::teamsModel()
{
    QVERIFY(myDataBase->ConnectDatabase(m_sample, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
    TTeamsModel model;
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    QComboBox combo;
    model.Attach(&combo);
    // Attaching a combo reads nothing; the rows come with Reload().
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.Reload());
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(combo.count(), 2);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Biuro"));
    QCOMPARE(model.index(0, 0).data(Qt::UserRole).toInt(), 6);
    QVERIFY(myDataBase->ConnectDatabase(m_fresh, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
    // Changing the connection does not refresh the list, so each change is followed by a Reload(),
    // and a list without teams still counts as a successful read.
    QVERIFY(model.Reload());
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(myDataBase->ConnectDatabase(m_sample, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
    QVERIFY(model.Reload());
    QCOMPARE(combo.count(), 2);
}

QTEST_MAIN(TestDataSetModel)
#include "tst_datasetmodel.moc"
