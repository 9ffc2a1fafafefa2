// Small faults of the planner's windows, each reached the way a clerk
// reaches it in the running main window on a database of its own.
#include "tests/planner/planning/leave/PlanningFixture.h"
#include "tests/support/ShellFixture.h"

#include "dates/uDefinicje.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/planning/uEmployeesPlans.h"
#include "planner/planning/uPlanConfig.h"
#include "planner/planning/uPlansModel.h"
#include "planner/registers/uOsobowa.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/registers/uSchedulerPage.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uPlansPage.h"
#include "planner/shell/uProgramBlock.h"
#include "planner/shell/uVelmoraApp.h"
#include "velmora_config.h"

#include <QAction>
#include <QEnterEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>

using namespace planning;
using TestSupport::ShellFixture;

namespace {

const QString kAdmin = QString::fromUtf8(velmora::config::adminLogin);
const QString kAdminPwd = QString::fromUtf8(velmora::config::adminPassword);

// How the clerk changes the page.
using PageWay = std::function<void(TfMain *)>;

void key(int k)
{
    QTest::keyClick(fMain, Qt::Key(k), Qt::ControlModifier);
}

// The letters of a cell: its pixels unlike the cell's ground.
QRect inkBox(const QImage &img, const QRect &cell)
{
    const QColor ground = img.pixelColor(cell.left() + 1, cell.top() + 1);
    QRect box;
    for (int x = cell.left() + 1; x < cell.right(); ++x)
        for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
            const QColor c = img.pixelColor(x, y);
            if (qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue()) > 150)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

Q_DECLARE_METATYPE(PageWay)

class TestWindowFaults : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_db;
    int m_no = 0;

    // A user-data folder and a database of the case's own, the program's
    // windows and the administrator's login; the main window shown.
    void start(const std::function<void(TestSupport::Sql &)> &fill)
    {
        const QString home = m_root.path() + QStringLiteral("/home%1").arg(++m_no);
        m_db = ShellFixture::databaseInSettings(home, m_root.path() + QStringLiteral("/model.fdb"), fill);
        QVERIFY(!m_db.isEmpty());
        QVERIFY(ShellFixture::startMain(kAdmin, kAdminPwd, ShellFixture::Quiet::Reminders,
                                        {QStringLiteral("ENABLEMULTIRUN")}));
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        fMain->activateWindow();
        QTRY_VERIFY(fMain->isActiveWindow());
    }

    // A plan of the year with two employees.
    static void plan(TestSupport::Sql &s, int year, int status)
    {
        s.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, ACT) VALUES ('001', 'Nowak', 'Jan', 'T')"));
        s.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, ACT) VALUES ('002', 'Wąsowicz', 'Grzegorz', 'T')"));
        s.exec(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (?, ?, '')"),
               {QString::number(year), QString::number(status)});
        for (const char *id : {"001", "002"})
            s.exec(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                                  "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM) "
                                  "VALUES (?, ?, 2, 26, 1, 0, 0, 3, 0, 'szkolenie', 0)"),
                   {QString::number(year), QString::fromLatin1(id)});
    }

    // The plans page with the plan of the year current.
    static void choosePlan(int year)
    {
        QTest::mouseClick(fMain->SBPlany, Qt::LeftButton);
        QTableView *grid = fMain->Plans->planGrid;
        auto *list = static_cast<TPlansModel *>(grid->model());
        grid->setCurrentIndex(list->index(list->RowOfYear(year), 0));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        TestSupport::ShellFixture::prepareProcess(m_root.path());
    }

    void init() { ShellFixture::resetGlobals(); }

    void cleanup()
    {
        ShellFixture::freeWindows();
        SetClock(nullptr);
    }

    // However the page changes, the side bar marks its section (white
    // caption) and no other.
    void sideBarFollowsThePage_data()
    {
        QTest::addColumn<PageWay>("way");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("section");
        QTest::newRow("Ctrl+F1") << PageWay([](TfMain *) { key(Qt::Key_F1); }) << "PlanyTab" << "SBPlany";
        QTest::newRow("Ctrl+F2") << PageWay([](TfMain *) { key(Qt::Key_F2); }) << "terminarzTab" << "SBTerminarz";
        QTest::newRow("Ctrl+F3") << PageWay([](TfMain *) { key(Qt::Key_F3); }) << "OsobowaTab" << "SBOsobowa";
        QTest::newRow("Ctrl+F5") << PageWay([](TfMain *) { key(Qt::Key_F5); }) << "RaportyTab" << "SBRaporty";
        QTest::newRow("Widok/Pracownicy") << PageWay([](TfMain *w) { w->menuOsobowa->trigger(); })
                                          << "OsobowaTab" << "SBOsobowa";
        QTest::newRow("Widok/Wstęp") << PageWay([](TfMain *w) { w->menuWstep->trigger(); }) << "StartTab" << "";
        QTest::newRow("side bar") << PageWay([](TfMain *w) { QTest::mouseClick(w->SBTerminarz, Qt::LeftButton); })
                                  << "terminarzTab" << "SBTerminarz";
    }

    void sideBarFollowsThePage()
    {
        QFETCH(PageWay, way);
        QFETCH(QString, page);
        QFETCH(QString, section);
        start([](TestSupport::Sql &) {});
        QTest::mouseClick(fMain->SBPlany, Qt::LeftButton);
        // The mouse stays over the section it clicked.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), fMain->SBPlany->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(fMain->SBPlany, &enter);
        QCOMPARE(fMain->zakladki->currentWidget()->objectName(), QStringLiteral("PlanyTab"));
        way(fMain);
        QCOMPARE(fMain->zakladki->currentWidget()->objectName(), page);
        for (QToolButton *b : {fMain->SBPlany, fMain->SBTerminarz, fMain->SBOsobowa, fMain->SBRaporty, fMain->SBSlowniki}) {
            const QColor caption = b->palette().color(QPalette::Active, QPalette::ButtonText);
            QCOMPARE(caption, QColor(b->objectName() == section ? Qt::white : Qt::black));
            QCOMPARE(b->isChecked(), b->objectName() == section);
        }
        // As drawn: the shown page's section on a ground of its own, the one
        // under the mouse on the side bar's ground like the rest.
        const QImage bar = fMain->sectionPanel->grab().toImage();
        const auto ground = [&](QToolButton *b) { return bar.pixelColor(b->geometry().left() + 5, b->geometry().center().y()); };
        const QColor panel = ground(fMain->SBSlowniki);
        QCOMPARE(ground(fMain->SBPlany) == panel, section != QLatin1String("SBPlany"));
        for (QToolButton *b : {fMain->SBTerminarz, fMain->SBOsobowa, fMain->SBRaporty})
            QCOMPARE(ground(b) == panel, b->objectName() != section);
    }

    // "Pracownicy w planie" on an approved plan asks about the plan.
    void approvedPlanQuestionNamesThePlan()
    {
        start([](TestSupport::Sql &s) { plan(s, 2026, 5); });
        choosePlan(2026);
        Pilot pilot;
        pilot.expect(QStringLiteral("questionForm"), no());
        fMain->Plans->MenuItem2->trigger();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QCOMPARE(pilot.texts(),
                 QStringList{QStringLiteral("Plan jest już zatwierdzony. Czy mimo to chcesz zmienić jego konfigurację?")});
    }

    // The plan's employees: the kinds of leave from "Opieka" to "Inne: opis"
    // on yellow cells under white titles, the entitlement columns plain.
    void leaveKindColumnsStandOut()
    {
        start([](TestSupport::Sql &s) { plan(s, 2026, 2); });
        choosePlan(2026);
        // Per column, as drawn with the column scrolled into view: the cell's
        // ground, and whether its title has letters lighter (white) or
        // darker (black) than the title's ground.
        QList<QColor> fills;
        QList<bool> lighter;
        QList<bool> darker;
        Pilot pilot;
        pilot.expect(QStringLiteral("fPlanConfig"), [&](QWidget *w) {
            QTableView *grid = fPlanConfig->calendarGrid;
            QTRY_VERIFY(grid->model()->rowCount() == 2);
            QHeaderView *header = grid->horizontalHeader();
            for (int c = 0; c < 9; ++c) {
                grid->scrollTo(grid->model()->index(1, c));
                const QRect r = grid->visualRect(grid->model()->index(1, c));
                fills << grid->viewport()->grab().toImage().pixelColor(r.left() + 2, r.top() + 2);
                const QImage titles = header->viewport()->grab().toImage();
                const QRect t(header->sectionViewportPosition(c), 0, header->sectionSize(c), header->height());
                const int ground = qGray(titles.pixel(t.left() + 2, t.top() + 2));
                bool up = false;
                bool down = false;
                for (int x = t.left() + 3; x < t.right() - 3; ++x)
                    for (int y = t.top() + 3; y < t.bottom() - 3; ++y) {
                        const int g = qGray(titles.pixel(x, y));
                        up = up || g > ground + 50;
                        down = down || g < ground - 50;
                    }
                lighter << up;
                darker << down;
            }
            if (qEnvironmentVariableIsSet("VELMORA_SHOTS"))
                w->grab().save(qEnvironmentVariable("VELMORA_SHOTS") + QStringLiteral("/planconfig.png"));
            click(w, "SpeedButton1");
        });
        fMain->Plans->MenuItem2->trigger();
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QCOMPARE(fills.size(), 9);
        for (int c = 0; c < 9; ++c) {
            QCOMPARE(fills[c] == QColor(Qt::yellow), c >= 3);
            QCOMPARE(lighter[c], c >= 3);
            QCOMPARE(darker[c], c < 3);
        }
    }

    // The first "Podgląd planu" after the start shows today's day whole,
    // right at the frozen columns' edge, or (near the year's end) the last
    // days with the one at the edge whole.
    void firstPlanPreviewShowsToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("atEdge");
        QTest::newRow("mid-year") << QDate(2026, 6, 15) << true;
        QTest::newRow("year's end") << QDate(2026, 12, 18) << false;
    }

    void firstPlanPreviewShowsToday()
    {
        QFETCH(QDate, today);
        QFETCH(bool, atEdge);
        SetClock([today] { return QDateTime(today, QTime(10, 0)); });
        start([](TestSupport::Sql &s) { plan(s, 2026, 4); });
        choosePlan(2026);
        int todayAt = -1;
        int todayWidth = 0;
        int edgeColumnAt = -1;
        int frozenEdge = -2;
        int room = 0;
        Pilot pilot;
        pilot.expect(QStringLiteral("fEmployeesPlans"), [&](QWidget *w) {
            TFrozenPlanView *grid = fEmployeesPlans->DrawGrid;
            const int column = TEmployeesPlansModel::FixedColumns + today.dayOfYear() - 1;
            todayAt = grid->columnViewportPosition(column);
            todayWidth = grid->columnWidth(column);
            frozenEdge = grid->FrozenWidth();
            edgeColumnAt = grid->columnViewportPosition(grid->columnAt(frozenEdge));
            room = grid->viewport()->width();
            click(w, "SpeedButton1");
        });
        QTest::mouseClick(fMain->Plans->SBOtworz, Qt::LeftButton);
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QCOMPARE(edgeColumnAt, frozenEdge);
        QVERIFY2(todayAt >= frozenEdge && todayAt + todayWidth <= room,
                 qPrintable(QStringLiteral("today at %1..%2, frozen edge %3, room %4")
                                .arg(todayAt).arg(todayAt + todayWidth).arg(frozenEdge).arg(room)));
        if (atEdge)
            QCOMPARE(todayAt, frozenEdge);
    }

    // The deadline grid: its designed widths, and a text longer than its cell
    // cut with an ellipsis on the one line of its row, not wrapped.
    void deadlineGridWidthsAndElision()
    {
        start([](TestSupport::Sql &s) {
            s.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, ACT) VALUES ('002', 'Wąsowicz', 'Grzegorz', 'T')"));
            s.exec(QStringLiteral("INSERT INTO SCHEDULER VALUES (1, 0, 20261218, '002', 'Badania okresowe', '', 'T')"));
        });
        QTest::mouseClick(fMain->SBTerminarz, Qt::LeftButton);
        QTableView *grid = fMain->Scheduler->terminarzGrid;
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Pracownik"));
        const int designed[] = {30, 93, 147, 197, 284, 272};
        // "Akt." may need a few pixels more than 30 in the font at hand.
        QVERIFY2(grid->columnWidth(0) >= 30 && grid->columnWidth(0) < 40, qPrintable(QString::number(grid->columnWidth(0))));
        for (int c = 1; c < 6; ++c)
            QCOMPARE(grid->columnWidth(c), designed[c]);

        const QModelIndex employee = grid->model()->index(0, 3);
        QCOMPARE(employee.data().toString(), QStringLiteral("Wąsowicz Grzegorz (002)"));
        // Too narrow for "Wąsowicz Grzegorz": wrapped, the row would show "Wąsowicz" alone.
        const int narrow = grid->fontMetrics().horizontalAdvance(QStringLiteral("Wąsowicz Grzegorz"));
        grid->setColumnWidth(3, narrow);
        QCOMPARE(grid->rowHeight(0), grid->verticalHeader()->defaultSectionSize());
        const QRect r = grid->visualRect(employee);
        const QImage img = grid->viewport()->grab().toImage();
        // Cut, the letters stand on one line and run on to the cell's end;
        // wrapped, "Wąsowicz" would stand over "Grzegorz (002)".
        const QRect ink = inkBox(img, r);
        QVERIFY2(ink.height() <= grid->fontMetrics().height(),
                 qPrintable(QStringLiteral("letters %1 high").arg(ink.height())));
        QVERIFY2(ink.right() > r.left() + r.width() * 4 / 5,
                 qPrintable(QStringLiteral("letters to %1 in %2..%3").arg(ink.right()).arg(r.left()).arg(r.right())));
    }

    // The employee dialog says in the empty "Hasło" field that the stored
    // password stays; a new employee's field says nothing.
    void passwordFieldSaysEmptyKeepsIt()
    {
        start([](TestSupport::Sql &s) {
            s.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, PWD, ACT) "
                                  "VALUES ('001', 'Nowak', 'Jan', 'tajne', 'T')"));
        });
        QTest::mouseClick(fMain->SBOsobowa, Qt::LeftButton);
        QStringList hints;
        Pilot pilot;
        const auto read = [&](QWidget *w) {
            auto *pwd = w->findChild<QLineEdit *>(QStringLiteral("fPWD"));
            QVERIFY(pwd);
            QVERIFY(pwd->text().isEmpty());
            hints << pwd->placeholderText();
            click(w, "SpeedButton6");
        };
        pilot.expect(QStringLiteral("fOsobowa"), read);
        QTest::mouseClick(fMain->Register->SBEdytuj, Qt::LeftButton);
        pilot.expect(QStringLiteral("fOsobowa"), read);
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected.join(u'\n'), QString());
        QCOMPARE(hints, (QStringList{QStringLiteral("Puste pole pozostawia zapisane hasło"), QString()}));
    }
};

int main(int argc, char **argv)
{
    TVelmoraApplication app(argc, argv);
    TestWindowFaults t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_windowfaults.moc"
