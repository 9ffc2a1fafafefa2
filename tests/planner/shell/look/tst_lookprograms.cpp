// Quenby's and Holmfray's windows looked at as their user sees them: the
// leave editor opened from a plan file, the archiver's window and its
// product chooser.
#include "tests/planner/shell/look/LookChecks.h"
#include "tests/planner/shell/look/LookScreen.h"
#include "tests/editor/PlanFiles.h"
#include "tests/support/ModalDriver.h"
#include "archiver/uArchiwizacja.h"
#include "archiver/uSelectSoft.h"
#include "editor/uEditSingleCalendar.h"
#include "editor/uQuenbyMain.h"
#include "foundation/KXApplication.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXDialogs.h"
#include "foundation/KXTranslations.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestLookPrograms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // What is wrong with the window a step sees, and where it stood.
    struct Look
    {
        QStringList found;
        QList<QRect> places;
    };

    TestSupport::ModalDriver::Action look(Look &l, const TestSupport::ModalDriver::Action &then)
    {
        return [&l, then](QWidget *w) {
            QTest::qWait(30);
            l.found += look::findings(w);
            l.places << w->frameGeometry();
            then(w);
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        qputenv("VELMORA_REGISTRY", QFile::encodeName(m_dir.path() + QStringLiteral("/none.ini")));
        CreateMessageDialogs();
    }

    void cleanupTestCase() { FreeMessageDialogs(); }

    // The leave editor opens centred on the screen (its start screen is
    // hidden by then), the same place each time, with all four columns of
    // months in sight on a laptop's screen.
    void leaveEditorLooksRight()
    {
        const QString path = m_dir.filePath(QStringLiteral("plan.kxvm"));
        QVERIFY(writePlan(path, samplePlan()));
        Look l;
        for (int i = 0; i < 2; ++i) {
            fEditSingleCalendar = new TfEditSingleCalendar;
            auto main = std::make_unique<TfQuenbyMain>();
            TestSupport::ModalDriver driver;
            driver.expect(QStringLiteral("promptForm"), [](QWidget *w) {
                QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("wynik")), QStringLiteral("Tajne1"));
                QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("wynik")), Qt::Key_Return);
            });
            driver.expect(QStringLiteral("fEditSingleCalendar"), look(l, [&l](QWidget *w) {
                // All four columns of months in sight, no scroll bar under them.
                auto *box = w->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"));
                if (box->horizontalScrollBar()->isVisible())
                    l.found << QStringLiteral("ScrollBox1: horizontal scroll bar (window %1 wide)").arg(w->width());
                if (!w->screen()->availableGeometry().contains(w->frameGeometry()))
                    l.found << QStringLiteral("window beyond the screen");
                QTest::mouseClick(w->findChild<QToolButton *>(QStringLiteral("SBAnuluj")), Qt::LeftButton);
            }));
            main->FormShow({QStringLiteral("Quenby"), path});
            QCOMPARE(driver.unexpected, QStringList());
            QCOMPARE(driver.pending(), 0);
            main.reset();
            delete fEditSingleCalendar;
            fEditSingleCalendar = nullptr;
        }
        QCOMPARE(l.places.size(), 2);
        QCOMPARE(l.places.at(1), l.places.at(0));
        // Wide enough for every month where the screen has room (centring is
        // among the findings).
        QStringList found = l.found;
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // Quenby's and Holmfray's file dialogs write their files' dates and sizes
    // in Polish, as the rest of their texts.
    void fileDialogsSpeakPolish()
    {
        QTemporaryDir dir;
        QVERIFY(look::writeDatedFile(dir.filePath(QStringLiteral("plan.kxvm"))));
        QVERIFY(look::writeDatedFile(dir.filePath(QStringLiteral("archiwum.fbk"))));
        QVERIFY(QLocale().toString(QDateTime(QDate(2026, 12, 18), QTime(10, 0)), QLocale::ShortFormat)
                    .startsWith(QStringLiteral("18.12.2026")));
        QStringList found;
        {
            fEditSingleCalendar = new TfEditSingleCalendar;
            auto main = std::make_unique<TfQuenbyMain>();
            TestSupport::ModalDriver driver;
            driver.expect(QStringLiteral("loadFile"), [&](QWidget *w) {
                auto *d = static_cast<QFileDialog *>(w);
                d->setDirectory(dir.path());
                found += look::fileListNotInLocale(d, QStringLiteral("plan.kxvm"));
                d->reject();
            });
            main->FormShow({QStringLiteral("Quenby")});
            QCOMPARE(driver.unexpected, QStringList());
            QCOMPARE(driver.pending(), 0);
            main.reset();
            delete fEditSingleCalendar;
            fEditSingleCalendar = nullptr;
        }
        {
            kxapp::ResetForTests();
            fSelectSoft = new TfSelectSoft;
            auto w = std::make_unique<TfArchiwizacja>();
            w->EnsureFileDialogs();
            TestSupport::ModalDriver driver;
            driver.expect(QStringLiteral("selectBak2"), [&](QWidget *wd) {
                auto *d = static_cast<QFileDialog *>(wd);
                d->setDirectory(dir.path());
                found += look::fileListNotInLocale(d, QStringLiteral("archiwum.fbk"));
                d->reject();
            });
            QVERIFY(!w->selectBak2->Execute());
            QCOMPARE(driver.unexpected, QStringList());
            QCOMPARE(driver.pending(), 0);
            w.reset();
            delete fSelectSoft;
            fSelectSoft = nullptr;
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // The archiver's window, shown for a product named on its command line.
    void archiverLooksRight()
    {
        kxapp::ResetForTests();
        fSelectSoft = new TfSelectSoft;
        TestSupport::ModalDriver driver(TestSupport::ModalDriver::AnswerMessages);
        auto w = std::make_unique<TfArchiwizacja>();
        w->Arguments = {QStringLiteral("VELMORA")};
        QSignalSpy done(w.get(), &TfArchiwizacja::FirstShowDone);
        w->show();
        QVERIFY(done.wait(5000) || done.count() == 1);
        QTest::qWait(30);
        QStringList found = look::findings(w.get());
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        w.reset();
        delete fSelectSoft;
        fSelectSoft = nullptr;
    }

    // The product chooser, as the archiver shows it with no product named.
    void productChooserLooksRight()
    {
        TfSelectSoft chooser;
        Look l;
        TestSupport::ModalDriver driver;
        driver.expect(QStringLiteral("fSelectSoft"), look(l, [](QWidget *w) { static_cast<QDialog *>(w)->reject(); }));
        kxlook::Centre(&chooser);
        chooser.exec();
        QCOMPARE(driver.unexpected, QStringList());
        QVERIFY2(l.found.isEmpty(), qPrintable(l.found.join(u'\n')));
    }
};

int main(int argc, char **argv)
{
    return look::RunOnLaptopScreen(argc, argv, [](int &count, char **args) {
        QApplication app(count, args);
        kx::InstallPolishTranslations(app);   // as the programs do
        TestLookPrograms t;
        return QTest::qExec(&t, QCoreApplication::arguments());
    });
}

#include "tst_lookprograms.moc"
