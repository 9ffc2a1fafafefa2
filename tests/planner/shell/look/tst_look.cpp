// Every window the planner's user reaches, opened as the user opens it from
// the main window on a test database, looked at as the user would: labels
// tied to their fields, no text cut off, centred, tab order down the form,
// the same place when opened again.
#include "tests/planner/shell/look/LookChecks.h"
#include "tests/planner/shell/look/LookScreen.h"
#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ShellFixture.h"
#include "foundation/KXApplication.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXTranslations.h"
#include "foundation/UKXUtilities.h"
#include "dates/uDefinicje.h"
#include "planner/data/uDBLocation.h"
#include "planner/access/uLogin.h"
#include "planner/access/uManageDB.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/registers/uSchedulerPage.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uPlansPage.h"
#include "planner/shell/uProgramBlock.h"
#include "planner/shell/uReportsPage.h"
#include "planner/shell/uVelmoraApp.h"
#include "velmora_config.h"

#include <QAction>
#include <QHash>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

const QString kAdmin = QString::fromUtf8(velmora::config::adminLogin);
const QString kAdminPwd = QString::fromUtf8(velmora::config::adminPassword);

// Searches w at any depth by object name. If the button is missing, QVERIFY2 records the failure
// but returns only from press(), so the caller still runs its next line.
void press(QWidget *w, const char *name)
{
    auto *b = w->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

} // namespace

// The window tests share one path: announce a window to m_pilot, click what opens it, and let the
// action built by look() file findings and geometry under the window's object name, which the test
// then judges. One database and one fMain serve all tests, so the section and plan a row selects
// stay selected for the next. cleanup() resets only the pilot, while openTwice() drops the old
// records of the window it opens.
class TestLook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Exists only from the end of initTestCase() to the start of cleanupTestCase(); null
    // otherwise.
    TestSupport::ModalDriver *m_pilot = nullptr;
    QHash<QString, QStringList> m_found;      // window -> findings
    QHash<QString, QList<QRect>> m_places;    // window -> geometry at each showing

    // Records what is wrong with the window, then lets `inside` open what the
    // user opens from it, then closes it.
    TestSupport::ModalDriver::Action look(std::function<void(QWidget *)> inside = {})
    {
        // The action runs after look() has returned, so inside is captured by value. Findings and
        // geometry are taken before inside runs, so a child window opened from it cannot alter
        // what is recorded here.
        return [this, inside](QWidget *w) {
            QTest::qWait(30);   // layouts and first paint settled
            m_found[w->objectName()] += look::findings(w);
            m_places[w->objectName()] << w->frameGeometry();
            if (inside)
                inside(w);
            // inside may already have closed the window, so only a dialog still on screen is
            // rejected.
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        };
    }

    // Opens a window of the main window as the user does, twice.
    void openTwice(const QString &window, const std::function<void()> &open,
                   const std::function<void(QWidget *)> &inside = {})
    {
        // A parent is opened for its children's rows too: fPlanConfig in four rows. Dropping its
        // records keeps its count at two per call. A child's records are not dropped here, so a
        // child must be recorded in one row only, or the count in windowLooksRight() exceeds two.
        m_found.remove(window);
        m_places.remove(window);
        for (int i = 0; i < 2; ++i) {
            // Announced before open(), because a modal window keeps open() from returning until it
            // is closed.
            m_pilot->expect(window, look(inside));
            open();
            QTRY_COMPARE(m_pilot->pending(), 0);
        }
    }

    // Takes the first cell, row by row, whose text ends with the year, so 2024 matches both "2024"
    // and a longer text ending in it. The plans section must be showing already; planCommand()
    // sees to that.
    void selectPlan(int year)
    {
        QTableView *grid = fMain->Plans->findChild<QTableView *>(QStringLiteral("planGrid"));
        QAbstractItemModel *m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString().endsWith(QString::number(year))) {
                    grid->setCurrentIndex(m->index(r, c));
                    return;
                }
        QStringList rows;
        // The first two columns of each row go into the failure text, so that the log shows which
        // plans the grid did hold.
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->index(r, 0).data().toString() + u'|' + m->index(r, 1).data().toString();
        QVERIFY2(false, qPrintable(QStringLiteral("no plan row: ") + rows.join(u' ')));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // The placement checks need a screen the windows fit on.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
        // The process and its globals are set up before the database is made, and the sample is
        // filled in before startMain(), so the main window starts on complete data.
        TestSupport::ShellFixture::prepareProcess(m_root.path());
        TestSupport::ShellFixture::resetGlobals();
        QString err;
        const QString path =
            TestSupport::ShellFixture::newDatabaseInSettings(m_root.path(), QStringLiteral("test.fdb"), &err);
        QVERIFY2(!path.isEmpty(), qPrintable(err));
        TestSupport::fillSample(path);

        QVERIFY(TestSupport::ShellFixture::startMain(kAdmin, kAdminPwd));
        m_pilot = new TestSupport::ModalDriver;
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        // The first paint's tip of the day and due deadlines: closed.
        QTest::qWait(200);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // cleanup() fails a test for any window in the pilot's unexpected list, so what startup
        // brought up is cleared before the first test.
        m_pilot->clear();
    }

    void cleanupTestCase()
    {
        // The pilot goes before the windows it watches. It is still null if initTestCase() stopped
        // early, which delete accepts.
        delete m_pilot;
        m_pilot = nullptr;
        FreeProgramWindows();
    }

    void cleanup()
    {
        // Copied and cleared before the check: QVERIFY2 returns on failure, and a clear() placed
        // after it would leave this row's windows to be blamed on the next.
        const QStringList unexpected = m_pilot->unexpected;
        m_pilot->clear();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    void windowLooksRight_data()
    {
        QTest::addColumn<QString>("window");
        // These are object names, and each needs its own branch in windowLooksRight(). A name
        // without a branch opens nothing and fails there with 0 showings instead of 2.
        for (const char *n : {"fLogin", "fManageDB", "fOpcjeProgramu", "fNotatki", "fPoradaDnia", "fAbout",
                              "fBiblioteka", "fEditBibliotekaAll", "fOsobowa", "fScheduler", "fNewPlan",
                              "fCalendar", "fPlanConfig", "fEditHolidayDays", "fBatchEdit", "fSelectDir",
                              "fSprawdzenieDat", "fEmployeesPlans", "fExportPlan", "fImportPlan"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    void windowLooksRight()
    {
        QFETCH(QString, window);
        // Builds the inside step for a window reached through another one. The child is announced
        // before the press, and its records go under its own name, so the row judges the child and
        // not the parent.
        auto sub = [this](const QString &child, const char *button) {
            return [this, child, button](QWidget *w) {
                m_pilot->expectNext(child, look());
                press(w, button);
            };
        };
        // The button pointer is read when the row runs, the plan is chosen at each opening. Year
        // 2024 is the default; export and import pass 2023.
        auto planCommand = [this](QToolButton *b, int year = 2024) {
            return [this, b, year] {
                fMain->SBPlany->click();
                selectPlan(year);
                b->click();
            };
        };
        if (window == QLatin1String("fLogin"))
            openTwice(window, [] { fLogin->Execute(); });
        else if (window == QLatin1String("fManageDB"))
            openTwice(QStringLiteral("fLogin"), [] { fLogin->Execute(); }, sub(window, "SpeedButton1"));
        else if (window == QLatin1String("fOpcjeProgramu"))
            openTwice(window, [] { fMain->Opcje1->trigger(); });
        else if (window == QLatin1String("fNotatki"))
            openTwice(window, [] { fMain->SBNotatnik->click(); });
        else if (window == QLatin1String("fPoradaDnia"))
            openTwice(window, [] { fMain->Poradadnia1->trigger(); });
        else if (window == QLatin1String("fAbout"))
            openTwice(window, [] { fMain->Oprogramie1->trigger(); });
        else if (window == QLatin1String("fBiblioteka"))
            openTwice(window, [] { fMain->SBSlowniki->click(); });
        else if (window == QLatin1String("fEditBibliotekaAll"))
            openTwice(QStringLiteral("fBiblioteka"), [] { fMain->SBSlowniki->click(); }, sub(window, "DodajButton"));
        else if (window == QLatin1String("fOsobowa"))
            openTwice(window, [] { fMain->SBOsobowa->click(); fMain->Register->SBDodaj->click(); });
        else if (window == QLatin1String("fScheduler"))
            openTwice(window, [] { fMain->SBTerminarz->click(); fMain->Register->SBDodaj->click(); });
        else if (window == QLatin1String("fNewPlan"))
            openTwice(window, [] { fMain->SBPlany->click(); fMain->Plans->SBStworz->click(); });
        else if (window == QLatin1String("fCalendar"))
            openTwice(window, planCommand(fMain->Plans->SBEdytujKalendarz));
        else if (window == QLatin1String("fPlanConfig"))
            openTwice(window, planCommand(fMain->Plans->SBKonfiguruj));
        else if (window == QLatin1String("fEditHolidayDays"))
            openTwice(QStringLiteral("fPlanConfig"), planCommand(fMain->Plans->SBKonfiguruj), sub(window, "SpeedButton9"));
        else if (window == QLatin1String("fBatchEdit"))
            openTwice(QStringLiteral("fPlanConfig"), planCommand(fMain->Plans->SBKonfiguruj), sub(window, "SpeedButton3"));
        else if (window == QLatin1String("fSelectDir"))
            openTwice(QStringLiteral("fPlanConfig"), planCommand(fMain->Plans->SBKonfiguruj), sub(window, "OpenSlowniki1"));

        else if (window == QLatin1String("fSprawdzenieDat"))
            openTwice(window, [] { fMain->Sprawdzterminy->trigger(); });
        else if (window == QLatin1String("fEmployeesPlans"))
            openTwice(window, planCommand(fMain->Plans->SBOtworz));
        else if (window == QLatin1String("fExportPlan"))
            openTwice(window, planCommand(fMain->Plans->SBEksportuj, 2023));
        else if (window == QLatin1String("fImportPlan"))
            openTwice(window, planCommand(fMain->Plans->SBImportuj, 2023));

        // Fails when the window never opened or was recorded more than twice, and so guards the
        // at(0) and at(1) below.
        QCOMPARE(m_places.value(window).size(), 2);
        // Compares position and size, frame included, to the pixel.
        QCOMPARE(m_places.value(window).at(1), m_places.value(window).at(0));
        QStringList found = m_found.value(window);
        // The plan exchange windows: here only where the page puts them.
        if (window == QLatin1String("fEmployeesPlans") || window == QLatin1String("fExportPlan")
            || window == QLatin1String("fImportPlan"))
            found = found.filter(QStringLiteral("not centred"));
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // Qt's file dialogs as the planner opens them: room for every entry, and
    // dates and sizes in Polish.
    void fileDialogShowsEntriesWhole_data()
    {
        QTest::addColumn<QString>("section");
        QTest::newRow("employees to CSV") << QStringLiteral("SBOsobowa");
        QTest::newRow("deadlines to CSV") << QStringLiteral("SBTerminarz");
    }

    void fileDialogShowsEntriesWhole()
    {
        QFETCH(QString, section);
        QTemporaryDir dir;
        // A long name with Polish letters, so that a name column too narrow for it shows up as a
        // cut entry.
        QFile f(dir.filePath(QStringLiteral("Plan urlopów działu kadr na rok 2024.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Its dates and sizes in Polish, as its other texts.
        QVERIFY(look::writeDatedFile(dir.filePath(QStringLiteral("urlopy.csv"))));
        QStringList found;
        // The lambda holds dir and found by reference, so both must outlive it. The wait for
        // pending() below keeps them alive until it has run; if that wait times out, cleanup()
        // clears the pilot.
        m_pilot->expect(QStringLiteral("CSVFileName"), [&](QWidget *w) {
            auto *d = static_cast<QFileDialog *>(w);
            d->setDirectory(dir.path());
            QTest::qWait(300);   // the folder loads in the background
            // filter() keeps only texts with a colon, so an empty result from offCentre() does not
            // count as a finding.
            found = look::cutFileEntries(d) + QStringList(look::offCentre(d)).filter(QStringLiteral(":"))
                    + look::fileListNotInLocale(d, QStringLiteral("urlopy.csv"));
            d->reject();
        });
        // Both rows use the same SBCsv button; the section clicked first decides which register is
        // exported.
        fMain->findChild<QToolButton *>(section)->click();
        fMain->Register->SBCsv->click();
        QTRY_COMPARE(m_pilot->pending(), 0);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // The main window's sections, as the user switches to each.
    void sectionLooksRight_data()
    {
        QTest::addColumn<QString>("section");
        for (const char *n : {"SBPlany", "SBTerminarz", "SBOsobowa", "SBRaporty"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    void sectionLooksRight()
    {
        QFETCH(QString, section);
        fMain->findChild<QToolButton *>(section)->click();
        QTest::qWait(30);
        // The main window stays open and is no dialog, so the pilot is not involved and its
        // placement is not judged.
        QStringList found = look::untiedLabels(fMain) + look::strayLabels(fMain) + look::cutTexts(fMain) + look::offLooksAndLanguage(fMain);
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
};

int main(int argc, char **argv)
{
    // count is passed by reference because Qt removes the options it handles from the argument
    // list, and both must live as long as app.
    return look::RunOnLaptopScreen(argc, argv, [](int &count, char **args) {
        TVelmoraApplication app(count, args);
        kx::InstallPolishTranslations(app);   // as the program does
        TestLook t;
        // arguments() no longer holds the -platform pair, which QTest would reject as unknown. t
        // is declared after app, so it is destroyed first.
        return QTest::qExec(&t, QCoreApplication::arguments());
    });
}

#include "tst_look.moc"
