// The plan preview and what opens from it (leave editor, CSV sheet), the plan
// export and import, the employee import with a sheet loaded, the add-on
// installer, the help messages and the report preview, opened as the user
// opens them, looked at with the same checks as the main window's dialogs.
// Built twice: for the administrator, and (LOOK_EMPLOYEE) for an employee
// login, which sees its own plan preview and leave editor.
#include "tests/planner/shell/look/LookChecks.h"
#include "tests/planner/shell/look/LookScreen.h"
#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ShellFixture.h"
#include "foundation/KXApplication.h"
#include "foundation/KXTranslations.h"
#include "foundation/UKXUtilities.h"
#include "dates/uDefinicje.h"
#include "planner/data/uDBLocation.h"
#include "planner/access/uLogin.h"
#include "planner/access/uManageDB.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/planning/uEmployeesPlans.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uPlansPage.h"
#include "planner/shell/uProgramBlock.h"
#include "planner/shell/uReportsPage.h"
#include "planner/shell/uVelmoraApp.h"
#include "velmora_config.h"

#include <QAction>
#include <QHash>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

#ifdef LOOK_EMPLOYEE
// Used as the login, and compared in initTestCase() with LoggedEmployeeId, so it has to be the id
// of an employee in the sample data.
const QString kUser = QStringLiteral("P001");
const QString kPwd = QStringLiteral("tajne1");
#else
const QString kUser = QString::fromUtf8(velmora::config::adminLogin);
const QString kPwd = QString::fromUtf8(velmora::config::adminPassword);
#endif

void press(QWidget *w, const char *name)
{
    auto *b = w->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

} // namespace

// checkTwice() drives the window tests: it announces a window, opens it twice and judges what
// look() recorded. Where the window of interest opens from another, through() handles the outer
// one and hands the inner one to look(). Findings go into one flat list, whichever window they
// come from, while geometry is kept per object name. Both are emptied at the start of each
// checkTwice(), so nothing carries over between tests. Tests between the #ifndef and its #endif
// exist only in the administrator's build.
class TestLookPlan : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Filled once in initTestCase(); look() points each file dialog here, so its entries do not
    // depend on the machine.
    QTemporaryDir m_files;   // what the file dialogs show
    TestSupport::ModalDriver *m_pilot = nullptr;
    QStringList m_found;
    QHash<QString, QList<QRect>> m_places;

    // Records what is wrong with the window (and, with LOOK_SHOTS set, a
    // picture of it), lets `inside` act in it, then closes it.
    TestSupport::ModalDriver::Action look(std::function<void(QWidget *)> inside = {})
    {
        // Can be handed to the pilot or called directly on a window, as employeeImportWithSheet()
        // does. The picture is taken before inside runs, so it shows the window as it opened.
        return [this, inside](QWidget *w) {
            QTest::qWait(60);   // layouts, the second centring and first paint settled
            // A file dialog gets only the entry and placement checks; findings() is kept for the
            // program's own windows.
            if (auto *d = qobject_cast<QFileDialog *>(w)) {
                // Qt's own dialog: its entries whole, and placed by the program.
                d->setDirectory(m_files.path());
                QTest::qWait(300);   // the folder loads in the background
                m_found += look::cutFileEntries(d) + QStringList(look::offCentre(d)).filter(QStringLiteral(":"));
            } else {
                m_found += look::findings(w);
            }
            m_places[w->objectName()] << w->frameGeometry();
            const QByteArray shots = qgetenv("LOOK_SHOTS");
            // The variable names a folder that must exist, since the result of save() is not
            // looked at. The second showing overwrites the picture of the first.
            if (!shots.isEmpty())
                w->grab().save(QString::fromLocal8Bit(shots) + u'/' + w->objectName() + QStringLiteral(".png"));
            if (inside)
                inside(w);
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        };
    }

    // Opens a window as the user does, twice: same findings-free look, same place.
    void checkTwice(const QString &window, const std::function<void()> &open,
                    const std::function<void(QWidget *)> &inside = {}, const QString &lookedAt = QString())
    {
        // Clears the records of all windows, so the two showings counted below belong to this call
        // alone.
        m_found.clear();
        m_places.clear();
        for (int i = 0; i < 2; ++i) {
            // A given inside replaces look() and is not added to it. It must therefore call look()
            // itself or announce a child with it, or nothing is recorded and the count below
            // fails.
            m_pilot->expect(window, inside ? TestSupport::ModalDriver::Action(inside) : look());
            open();
            QTRY_COMPARE_WITH_TIMEOUT(m_pilot->pending(), 0, 10000);
        }
        // lookedAt names the window whose places are compared when it is not the one announced.
        // For the leave editor, window is fEmployeesPlans and lookedAt is fEditCalendar.
        const QString name = lookedAt.isEmpty() ? window : lookedAt;
        QCOMPARE(m_places.value(name).size(), 2);
        QCOMPARE(m_places.value(name).at(1), m_places.value(name).at(0));
        m_found.removeDuplicates();
        QVERIFY2(m_found.isEmpty(), qPrintable(m_found.join(u'\n')));
    }

    // `inside` for a window only passed through: looks at what it opens.
    TestSupport::ModalDriver::Action through(const QString &child, const std::function<void(QWidget *)> &open,
                                             std::function<void(QWidget *)> inner = {})
    {
        // The outer window is neither checked nor recorded, only used and then rejected. The child
        // is announced before open(w), which may not return while the child is up.
        return [this, child, open, inner](QWidget *w) {
            QTest::qWait(60);
            m_pilot->expectNext(child, look(inner));
            // 0 on the first round and 1 on the second, because checkTwice() empties the places
            // only once for both.
            const qsizetype before = m_places.value(child).size();
            open(w);
            // The child may appear only after open(w) has returned, so the outer window is kept
            // until the child has been recorded. The wait also ends if the outer window closes by
            // itself.
            QTRY_VERIFY_WITH_TIMEOUT(m_places.value(child).size() > before || !w->isVisible(), 10000);
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        };
    }

    // Switches to the plans section itself, then takes the first cell whose text ends with the
    // year. QFAIL leaves only this function, and the caller's next click still follows.
    void selectPlan(int year)
    {
        fMain->SBPlany->click();
        QTableView *grid = fMain->Plans->findChild<QTableView *>(QStringLiteral("planGrid"));
        QAbstractItemModel *m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString().endsWith(QString::number(year))) {
                    grid->setCurrentIndex(m->index(r, c));
                    return;
                }
        QFAIL("no plan row");
    }

    // The employee import asks whether to restore or keep its column mapping: no.
    void keepNoMapping()
    {
        // Answers one question per call and must be called before the step that raises it.
        m_pilot->expect(QStringLiteral("questionForm"), [](QWidget *q) { press(q, "SpeedButton2"); });
    }

    // Releases the mouse on the leave editor's cell (column 3) of the first row.
    static void openLeaveEditor(QWidget *w)
    {
        // The cast holds because this is used only for the window announced as fEmployeesPlans.
        auto *p = static_cast<TfEmployeesPlans *>(w);
        QTableView *frozen = p->DrawGrid->Frozen();
        // visualRect() gives viewport coordinates, so the click below goes to the viewport and not
        // to the table. Row and column count from 0.
        const QRect cell = frozen->visualRect(frozen->model()->index(0, 3));
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, cell.center());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // The long name gives the file dialogs an entry that a narrow column would cut.
        QFile entry(m_files.filePath(QStringLiteral("Plan urlopów działu kadr na rok 2024.csv")));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.close();
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
        TestSupport::ShellFixture::prepareProcess(m_root.path());
        TestSupport::ShellFixture::resetGlobals();

        // Set before the program starts; helpMessage() changes it for a while and sets it back.
        SetProgramFolder(TestSupport::binDir());   // the report templates
        QString err;
        const QString path =
            TestSupport::ShellFixture::newDatabaseInSettings(m_root.path(), QStringLiteral("test.fdb"), &err);
        QVERIFY2(!path.isEmpty(), qPrintable(err));
        TestSupport::fillSample(path);
        {
            // The block ends this object's life before startMain(). The setting is written first
            // because an employee login depends on it; the administrator's build sets it as well.
            TestSupport::Sql s(path);
            s.exec(QStringLiteral("UPDATE SYSTEMPARAMS SET IVALUE=1 WHERE ID='ALLOWEMPLLOGIN'"));
        }

        QVERIFY(TestSupport::ShellFixture::startMain(kUser, kPwd));
#ifdef LOOK_EMPLOYEE
        // Makes sure the build runs under the login it is meant for, so an employee run cannot
        // pass with an administrator's windows.
        QVERIFY(EmployeeMode);
        QCOMPARE(LoggedEmployeeId, kUser);
#else
        QVERIFY(!EmployeeMode);
#endif
        m_pilot = new TestSupport::ModalDriver;
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        QTest::qWait(200);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        m_pilot->clear();
    }

    void cleanupTestCase()
    {
        delete m_pilot;
        m_pilot = nullptr;
        FreeProgramWindows();
        SetProgramFolder(QString());
    }

    void cleanup()
    {
        // Read and cleared before the check, because a failing QVERIFY2 returns at once and would
        // leave the list to the next test.
        const QStringList unexpected = m_pilot->unexpected;
        m_pilot->clear();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    // The main window's sections this login reaches.
    void sectionLooksRight_data()
    {
        QTest::addColumn<QString>("section");
        for (const char *n : {"SBPlany", "SBTerminarz", "SBOsobowa", "SBRaporty"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    void sectionLooksRight()
    {
        QFETCH(QString, section);
        auto *b = fMain->findChild<QToolButton *>(section);
        QVERIFY(b);
        // A missing button is a failure, but one that is hidden or disabled for this login skips
        // just this row.
        if (!b->isVisible() || !b->isEnabled())
            QSKIP("not reached by this login");
        b->click();
        QTest::qWait(30);
        const QByteArray shots = qgetenv("LOOK_SHOTS");
        if (!shots.isEmpty())
            fMain->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/main-") + section + QStringLiteral(".png"));
        QStringList found = look::untiedLabels(fMain) + look::strayLabels(fMain) + look::cutTexts(fMain)
                            + look::offLooksAndLanguage(fMain);
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    void planPreview()
    {
        checkTwice(QStringLiteral("fEmployeesPlans"), [this] { selectPlan(2024); fMain->Plans->SBOtworz->click(); },
                   look());
    }

    void leaveEditorFromPreview()
    {
        // Three windows deep in code, two on screen: the preview is passed through, the click on
        // its cell opens the editor, and the last function runs in the editor once look() has
        // recorded it.
        checkTwice(QStringLiteral("fEmployeesPlans"), [this] { selectPlan(2024); fMain->Plans->SBOtworz->click(); },
                   through(QStringLiteral("fEditCalendar"), openLeaveEditor,
                           [this](QWidget *w) {
                               // The months fill their box: no empty band under them.
                               auto *box = w->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
                               // Viewport 600 and months 590 high leave a band of 10, which is
                               // reported; up to 4 pixels pass. Months taller than the box give a
                               // negative band and pass too, since they scroll.
                               const int band = box->viewport()->height() - box->widget()->height();
                               if (band > 4)
                                   m_found << QStringLiteral("fEditCalendar/ScrollBox1: %1 px empty under the months")
                                                  .arg(band);
                           }),
                   QStringLiteral("fEditCalendar"));
    }

    void previewCsvSheet()
    {
        // The file dialog is rejected by look(), so no sheet is chosen.
        checkTwice(QStringLiteral("fEmployeesPlans"), [this] { selectPlan(2024); fMain->Plans->SBOtworz->click(); },
                   through(QStringLiteral("CSVFileName"), [](QWidget *w) { press(w, "SpeedButton3"); }),
                   QStringLiteral("CSVFileName"));
    }

#ifndef LOOK_EMPLOYEE
    void planExport()
    {
        checkTwice(QStringLiteral("fExportPlan"), [this] { selectPlan(2023); fMain->Plans->SBEksportuj->click(); },
                   look());
    }

    void planImport()
    {
        checkTwice(QStringLiteral("fImportPlan"), [this] { selectPlan(2023); fMain->Plans->SBImportuj->click(); },
                   look());
    }

    void employeeImportWithSheet()
    {
        QTemporaryDir dir;
        const QString sheet = dir.filePath(QStringLiteral("pracownicy.csv"));
        {
            QFile f(sheet);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The escapes write Polish letters as single bytes, so the file is not UTF-8. A hex
            // escape runs on through any following hex digit, so the character after each one must
            // not be 0-9 or a-f. Each line has eight fields; the first employee's last one is
            // empty.
            f.write("Numer;Imi\xea;Nazwisko;Zesp\xf3\xb3;Email;Has\xb3o;Plik;Zwolniony\r\n"
                    "P101;Marianna;Wi\x9cniewska-Grabowska;Kadry;m.w@example.pl;haslo1;wisniewska;\r\n"
                    "P102;Jerzy;Lis;Biuro;j.lis@example.pl;haslo2;lis;T\r\n");
        }
        auto loaded = [this, sheet](QWidget *w) {
            // Runs while the import window's own action is still active, hence expectNext(). The
            // sheet's path is captured by value.
            m_pilot->expectNext(QStringLiteral("OpenCSV"), [sheet](QWidget *d) {
                auto *fd = static_cast<QFileDialog *>(d);
                fd->setDirectory(QFileInfo(sheet).path());
                QTest::qWait(200);   // the folder loads in the background
                fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(sheet).fileName());
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(fd, "accept");
            });
            keepNoMapping();   // "restore the previous mapping?": no
            press(w, "SpeedButton1");
            // Both the file dialog and the mapping question must be done before the grid is read.
            QTRY_COMPARE(m_pilot->pending(), 0);
            auto *grid = w->findChild<QTableWidget *>(QStringLiteral("CSV"));
            // The heading line and two employees make three rows.
            QVERIFY(grid->rowCount() >= 3);
            // The sheet's texts whole in their columns.
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->columnCount(); ++c)
                    if (QTableWidgetItem *i = grid->item(r, c)) {
                        // Settings the item's font leaves open come from the grid's font. With the
                        // margin of 6, a text 100 wide needs a column of at least 106. Cells
                        // without an item are passed over.
                        const QFontMetrics fm(i->font().resolve(grid->font()));
                        if (fm.horizontalAdvance(i->text()) + 6 > grid->columnWidth(c))
                            m_found << QStringLiteral("fImportPracownik/CSV: \"%1\" needs %2, has %3")
                                           .arg(i->text()).arg(fm.horizontalAdvance(i->text()) + 6)
                                           .arg(grid->columnWidth(c));
                    }
            // Announced now because look() ends by rejecting the import window, which brings up
            // the second question, whether to keep the mapping.
            keepNoMapping();
            look()(w);
        };
        checkTwice(QStringLiteral("fImportPracownik"), [] { fMain->Importujpracownikow->trigger(); }, loaded);
    }

    void employeeImportSheetDialog()
    {
        checkTwice(QStringLiteral("fImportPracownik"), [] { fMain->Importujpracownikow->trigger(); },
                   through(QStringLiteral("OpenCSV"), [this](QWidget *w) {
                       press(w, "SpeedButton1");
                       // Comes after the press, when the file dialog has had its turn, and before
                       // through() rejects the import window and so raises the question.
                       keepNoMapping();
                   }),
                   QStringLiteral("OpenCSV"));
    }

    void addOnInstaller()
    {
        // Both the question and the installer window are recorded; the last argument makes the
        // installer's two places the ones compared.
        checkTwice(QStringLiteral("questionForm"), [] { fMain->instalujDodatki1->trigger(); },
                   [this](QWidget *w) {
                       look()(w);
                       m_found.clear();   // the message dialogs are looked at elsewhere
                       m_pilot->expectNext(QStringLiteral("instalujSrc"), look());
                       press(w, "SpeedButton1");
                   },
                   QStringLiteral("instalujSrc"));
    }

    // The manual missing (a program folder without it): the message names
    // the whole path.
    void helpMessage()
    {
        SetProgramFolder(m_root.path());
        checkTwice(QStringLiteral("infoForm"), [] { fMain->Pomoc2->trigger(); }, look());
        // Reached even when checkTwice() fails, since its macros return only from checkTwice().
        // reportPreview() runs next and needs the templates in this folder.
        SetProgramFolder(TestSupport::binDir());
    }
#endif

    void reportPreview()
    {
        // Built for both logins. The section is opened first, then the report's button is clicked,
        // on each of the two rounds.
        checkTwice(QStringLiteral("ReportPreview"), [] {
            fMain->SBRaporty->click();
            fMain->Reports->SpeedButton4->click();
        }, look());
    }
};

int main(int argc, char **argv)
{
    // The platform option has to be in the argument list before the application is constructed, so
    // app is created inside the callback. The translations follow at once, ahead of any window the
    // tests open.
    return look::RunOnLaptopScreen(argc, argv, [](int &count, char **args) {
        TVelmoraApplication app(count, args);
        kx::InstallPolishTranslations(app);
        TestLookPlan t;
        return QTest::qExec(&t, QCoreApplication::arguments());
    });
}

#include "tst_lookplan.moc"
