// The plans page of the running main window: its buttons, pop-up entries and
// keys reach the planning windows, which store what they should, under an
// administrator login; under an employee login they do nothing.
#include "tests/planner/planning/leave/PlanningFixture.h"
#include "tests/support/ShellFixture.h"

#include "foundation/KXApplication.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/planning/uCalendar.h"
#include "planner/planning/uNewPlan.h"
#include "planner/planning/uNumberBox.h"
#include "planner/planning/uPlanCommands.h"
#include "planner/planning/uPlansModel.h"
#include "planner/planning/uPlanConfig.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uPlansPage.h"
#include "planner/shell/uProgramBlock.h"
#include "velmora_config.h"

#include <QAction>
#include <QListWidget>
#include <QStackedWidget>
#include <QLineEdit>
#include <QTableView>

using namespace planning;
using TestSupport::ShellFixture;

namespace {

const QString kAdmin = QString::fromUtf8(velmora::config::adminLogin);
const QString kAdminPwd = QString::fromUtf8(velmora::config::adminPassword);
const QString kStaffPwd = QString::fromUtf8(velmora::config::staffPassword);

// The year is captured by value because the action runs after this function has returned. fNewPlan
// is read when the action runs, so the window exists by then, and the year must be in idYear
// before SpeedButton4 is pressed.
Pilot::Action newPlanYear(int year)
{
    return [year](QWidget *w) {
        fNewPlan->idYear->SetText(QString::number(year));
        click(w, "SpeedButton4");
    };
}

} // namespace

// Both tests follow one pattern: startAs brings up the main window, a Pilot is told which window
// to expect and what to press there, the page is driven, and the database and list model are
// compared with what should be stored. The login passed to startAs decides whether the commands
// may change anything.
class TestPlansPage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_userData;
    QString m_db;
    // Raised before use, so the starts get home1, home2 and so on, while model.fdb under m_root is
    // named the same for all of them.
    int m_no = 0;
    // Filled by the handler that initTestCase installs in TPlanCommands::OpenUrl.
    QList<QUrl> m_opened;

    // A user-data folder and a database of the case's own, the program's
    // windows, and the login.
    void startAs(const QString &login, const QString &password, const std::function<void(TestSupport::Sql &)> &fill)
    {
        const QString home = m_root.path() + QStringLiteral("/home%1").arg(++m_no);
        m_db = ShellFixture::databaseInSettings(home, m_root.path() + QStringLiteral("/model.fdb"), fill);
        QVERIFY(!m_db.isEmpty());
        m_userData = home + QStringLiteral("/Tarnwick/Velmora");
        QVERIFY(ShellFixture::startMain(login, password, ShellFixture::Quiet::None,
                                        {QStringLiteral("ENABLEMULTIRUN")}));
        // The first paint brings the tip of the day.
        Pilot pilot;
        // Must be registered before show(), since the tip window comes with the first paint and
        // would otherwise count as unexpected.
        pilot.expect(QStringLiteral("fPoradaDnia"), press("SpeedButton51"));
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        fMain->activateWindow();
        // Drops to zero once the tip has been dealt with; until then a test could not tell its own
        // windows from those of the start.
        QTRY_COMPARE_WITH_TIMEOUT(pilot.pending(), 0, 20000);
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
    }

    // A temporary Sql per call, so no query object lives on between the steps while the windows
    // write to the same database. Columns of a row come back joined with "|".
    QStringList rows(const QString &text) { return TestSupport::Sql(m_db).rows(text); }
    QString value(const QString &text) { return TestSupport::Sql(m_db).value(text); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        TestSupport::ShellFixture::prepareProcess(m_root.path());
        // Replaces the opening of a folder by a record of its URL, so no file manager starts
        // during the run. The lambda holds this, which outlives the test functions.
        TPlanCommands::OpenUrl = [this](const QUrl &u) { m_opened << u; };
    }

    void init() { ShellFixture::resetGlobals(); }

    // Qt Test calls this after a failed test too, so the windows of one login do not reach the
    // next start.
    void cleanup() { ShellFixture::freeWindows(); }

    void administratorRunsThePlanCommands()
    {
        startAs(kAdmin, kAdminPwd, [](TestSupport::Sql &s) {
            for (const char *id : {"E1", "E2"})
                s.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, ACT) VALUES (?, 'Nowak', 'Jan', 'T')"),
                       {QString::fromLatin1(id)});
        });
        // With this on, the Del step at the end must bring questionForm; the employee test turns
        // it off.
        configPP.pytajPrzedKasowaniem = true;
        TPlansPage *page = fMain->Plans;
        QTest::mouseClick(fMain->SBPlany, Qt::LeftButton);
        QCOMPARE(fMain->zakladki->currentWidget(), static_cast<QWidget *>(page));

        // "Stwórz nowy"
        Pilot pilot;
        // The expectation comes before the click because the checks after it do not wait: the
        // window has to be opened, filled in and closed within the click.
        pilot.expect(QStringLiteral("fNewPlan"), newPlanYear(2025));
        QTest::mouseClick(page->SBStworz, Qt::LeftButton);
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QCOMPARE(value(QStringLiteral("SELECT STATUS FROM HOLIDAYPLANS WHERE IDYEAR=2025")), QStringLiteral("1"));
        QAbstractItemModel *list = page->planGrid->model();
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->index(0, 1).data().toString(), QStringLiteral("Utworzony, dodaj pracowników"));

        // "Pracownicy w planie" from the pop-up menu: both employees added,
        // the folder chosen by typing.
        const QString folder = m_root.path();
        pilot.expect(QStringLiteral("fPlanConfig"), [&](QWidget *w) {
            // The selection decides whom SpeedButton7 adds, so it comes first; SpeedButton1 goes
            // last, once the folder is typed in.
            fPlanConfig->emploreeToAdd->selectAll();
            click(w, "SpeedButton7");
            fPlanConfig->fPLANDIR->setText(folder);
            click(w, "SpeedButton1");
        });
        page->MenuItem2->trigger();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, CHECKSUM FROM EMPLOYEESSETTINGS "
                                     "WHERE IDYEAR=2025 ORDER BY IDEMPLOYEE")),
                 (QStringList{QStringLiteral("E1|0|26|0"), QStringLiteral("E2|0|26|0")}));
        // Employees and a folder take the plan from status 1 to 2, and the list text follows.
        QCOMPARE(value(QStringLiteral("SELECT STATUS, PLANDIR FROM HOLIDAYPLANS WHERE IDYEAR=2025")),
                 QStringLiteral("2|") + folder);
        QCOMPARE(list->index(0, 1).data().toString(), QStringLiteral("Gotowy do generacji"));
        // Both columns of the list are centred.
        for (int c = 0; c < 2; ++c) {
            const auto align = Qt::Alignment(list->index(0, c).data(Qt::TextAlignmentRole).toInt());
            QCOMPARE(align & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }

        // "Edytuj dni wolne" from the pop-up: the statutory holidays, with
        // Christmas Eve from 2025 on.
        pilot.expect(QStringLiteral("fCalendar"), [&](QWidget *w) {
            // Registered inside the action, just before the click that causes it, because the
            // question appears while fCalendar is still being handled.
            pilot.expectNext(QStringLiteral("questionForm"), yes());
            click(w, "SpeedButton4");
            click(w, "SpeedButton1");
        });
        page->MenuItem3->trigger();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        // Days are stored as yyyymmdd numbers, and 20251224 is one of the 14.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM CALENDAR WHERE IDYEAR=2025")), QStringLiteral("14"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM CALENDAR WHERE FREEDAY=20251224")), QStringLiteral("1"));
        // Before generation, storing days off leaves the status at 2.
        QCOMPARE(value(QStringLiteral("SELECT STATUS FROM HOLIDAYPLANS WHERE IDYEAR=2025")), QStringLiteral("2"));

        // Past generation the days off move the plan to status 6.
        TestSupport::Sql(m_db).exec(QStringLiteral("UPDATE HOLIDAYPLANS SET STATUS=3"));
        // The UPDATE went past the program, so the page is entered again before the calendar is
        // opened on a plan in status 3.
        QTest::mouseClick(fMain->SBPlany, Qt::LeftButton);
        // No holidays are filled in this time, so no question is expected; SpeedButton1 alone is
        // enough to move the status.
        pilot.expect(QStringLiteral("fCalendar"), press("SpeedButton1"));
        QTest::mouseClick(page->SBEdytujKalendarz, Qt::LeftButton);
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QCOMPARE(value(QStringLiteral("SELECT STATUS FROM HOLIDAYPLANS WHERE IDYEAR=2025")), QStringLiteral("6"));
        QCOMPARE(list->index(0, 1).data().toString(), QStringLiteral("Zmieniono konfigurację grafiku"));

        // "Utwórz z istniejącego" with two leave days chosen meanwhile.
        TestSupport::Sql(m_db).exec(QStringLiteral("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (2025, 'E1', 20250203)"));
        TestSupport::Sql(m_db).exec(QStringLiteral("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (2025, 'E1', 20250101)"));
        pilot.expect(QStringLiteral("fNewPlan"), newPlanYear(2026));
        QTest::mouseClick(page->SBSkopiuj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        // The copy takes over the folder but not the source's status 6: it starts at 2.
        QCOMPARE(value(QStringLiteral("SELECT STATUS, PLANDIR FROM HOLIDAYPLANS WHERE IDYEAR=2026")), QStringLiteral("2|") + folder);
        // Unused days carry over. E1 had 0 + 26 in 2025 and chose two days, but 20250101 is a
        // holiday in the calendar and costs nothing, so 26 - 1 = 25 remain. E2 chose none and
        // keeps 26.
        QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS FROM EMPLOYEESSETTINGS "
                                     "WHERE IDYEAR=2026 ORDER BY IDEMPLOYEE")),
                 (QStringList{QStringLiteral("E1|25|26"), QStringLiteral("E2|26|26")}));
        QCOMPARE(list->rowCount(), 2);

        // "Otwórz folder planów"
        m_opened.clear();
        QTest::mouseClick(page->SBOpenDir, Qt::LeftButton);
        // Both plans share this folder, so the result does not depend on which one is current.
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(folder)});

        // Del on the list deletes the current plan after the question.
        page->planGrid->setCurrentIndex(list->index(static_cast<TPlansModel *>(list)->RowOfYear(2026), 0));
        // Qt::UserRole gives the year as a number. Checked before Del, so that a wrong row cannot
        // be deleted unnoticed.
        QCOMPARE(page->planGrid->currentIndex().data(Qt::UserRole).toInt(), 2026);
        fMain->activateWindow();
        // Activation and focus arrive through the event loop, so both are waited for before the
        // key is sent to the list.
        QTRY_VERIFY(fMain->isActiveWindow());
        page->planGrid->setFocus();
        QTRY_VERIFY(page->planGrid->hasFocus());
        pilot.expect(QStringLiteral("questionForm"), yes());
        QTest::keyClick(page->planGrid, Qt::Key_Delete);
        // Waited for, unlike after the clicks, so the question may also come once keyClick has
        // returned.
        QTRY_COMPARE(pilot.pending(), 0);
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QCOMPARE(rows(QStringLiteral("SELECT IDYEAR FROM HOLIDAYPLANS")), QStringList{QStringLiteral("2025")});
        QCOMPARE(list->rowCount(), 1);
    }

    void employeeLoginChangesNothing()
    {
        startAs(QStringLiteral("pracownik"), kStaffPwd, [](TestSupport::Sql &s) {
            // Gives the commands a plan they could change or delete.
            s.exec(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (2025, 1, '')"));
        });
        // Without this the checks below could pass or fail for reasons unrelated to the login.
        QVERIFY(EmployeeMode);
        // With no question in the way, a delete that got through would show in the table.
        configPP.pytajPrzedKasowaniem = false;
        TPlansPage *page = fMain->Plans;
        QTest::mouseClick(fMain->SBPlany, Qt::LeftButton);
        Pilot pilot;
        for (QToolButton *b : {page->SBStworz, page->SBSkopiuj, page->SBKonfiguruj, page->SBEdytujKalendarz, page->SBSkasujPlan}) {
            QVERIFY(!b->isEnabled());
            // A disabled button ignores the click, which covers the mouse route.
            QTest::mouseClick(b, Qt::LeftButton);
        }
        // Direct calls go past the disabled buttons, so the handlers themselves have to refuse.
        page->SBStworzClick();
        page->SBSkopiujClick();
        page->SBKonfigurujClick();
        page->SBEdytujKalendarzClick();
        page->SBSkasujPlanClick();
        page->MenuItem2->trigger();
        page->MenuItem3->trigger();
        page->MenuItem4->trigger();
        fMain->activateWindow();
        QTRY_VERIFY(fMain->isActiveWindow());
        page->planGrid->setFocus();
        QTRY_VERIFY(page->planGrid->hasFocus());
        QTest::keyClick(page->planGrid, Qt::Key_Delete);
        // Leaves time for a late window to turn up before the check that none did.
        QTest::qWait(50);
        // lines() also lists windows that were expected, as the last check shows, so an empty
        // result means no window at all.
        QCOMPARE(pilot.lines().join(u'\n'), QString());
        // The year shows nothing was deleted or added, the status that nothing was edited.
        QCOMPARE(rows(QStringLiteral("SELECT IDYEAR, STATUS FROM HOLIDAYPLANS")), QStringList{QStringLiteral("2025|1")});
        // The plan folder stays open to an employee.
        pilot.expect(QStringLiteral("infoForm"), ok());
        QTest::mouseClick(page->SBOpenDir, Qt::LeftButton);
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        // The full list is compared, so this message is the sole window since the pilot was
        // created.
        QCOMPARE(pilot.lines(), QStringList{QStringLiteral(
            "infoForm: Nie wskazano katalogu, w którym przechowywane będą pliki planów urlopowych")});
    }
};

QTEST_MAIN(TestPlansPage)
#include "tst_planspage.moc"
