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
    // hidden by then), the same place each time.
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
            driver.expect(QStringLiteral("fEditSingleCalendar"), look(l, [](QWidget *w) {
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
        // Its size is the designed one; the months beyond it scroll.
        QStringList found;
        for (const QString &f : l.found)
            if (!f.contains(QStringLiteral("scrolls")) && !found.contains(f))
                found << f;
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
