// The main window's pages and its table of administrator-only commands.
#include "foundation/UKXUtilities.h"
#include "planner/registers/uAdminCommands.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/registers/uSchedulerPage.h"
#include "planner/shell/Ushownotatka.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uPlansPage.h"
#include "planner/shell/uReportsPage.h"
#include "planner/shell/uVelmoraApp.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TestMainPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    static QList<QObject *> commandOwners(TfMain &w)
    {
        return {&w, w.Plans, w.Register, w.Scheduler, w.Reports};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path()));
        if (!fShowNotatka)
            fShowNotatka = new TfShowNotatka;
    }

    // Tests, shortcuts and hints find the pages' controls by these names.
    void pagesKeepTheirNames_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *n : {"PlanyTab", "terminarzTab", "OsobowaTab", "RaportyTab", "StartTab", "planGrid",
                              "osobowaGrid", "terminarzGrid", "bottomEditPanel", "SBDodaj", "SBCsv", "SBStworz",
                              "SBSkasujPlan", "MenuItem4", "PopupMenuPlany", "PopupMenu1", "Szukaj1", "filtrZespol",
                              "SpeedButton37", "RichEdit1", "DTPfiltrUrlopDo", "sectionPanel", "SBNotatnik"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }

    // Once the pages are made (the start-up makes them after the login),
    // each name is there once.
    void pagesKeepTheirNames()
    {
        QFETCH(QString, name);
        TfMain w({QStringLiteral("ENABLEMULTIRUN")});
        w.MakePages();
        QCOMPARE(w.findChildren<QObject *>(name).size(), 1);
        w.MakePages();
        QCOMPARE(w.findChildren<QObject *>(name).size(), 1);
    }

    // The window comes up without the pages it does not show; the first
    // use of a page makes it, once, among the others.
    void pagesAreMadeOnFirstUse_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("page");
        QTest::newRow("plans") << 0 << QStringLiteral("PlanyTab");
        QTest::newRow("deadlines") << 1 << QStringLiteral("terminarzTab");
        QTest::newRow("reports") << 2 << QStringLiteral("RaportyTab");
    }

    void pagesAreMadeOnFirstUse()
    {
        QFETCH(int, which);
        QFETCH(QString, page);
        TfMain w({QStringLiteral("ENABLEMULTIRUN")});
        QVERIFY(!w.findChild<QWidget *>(page));
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("OsobowaTab")));
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("bottomEditPanel")));
        const int before = w.zakladki->count();
        auto use = [&]() -> QWidget * {
            switch (which) {
            case 0: return w.Plans;
            case 1: return w.Scheduler;
            default: return w.Reports;
            }
        };
        QWidget *made = use();
        QVERIFY(made);
        QCOMPARE(w.findChild<QWidget *>(page), made);
        QVERIFY(w.zakladki->indexOf(made) >= 0);
        QCOMPARE(w.zakladki->count(), before + 1);
        QCOMPARE(use(), made);
        QCOMPARE(w.findChildren<QWidget *>(page).size(), 1);
        QCOMPARE(w.zakladki->count(), before + 1);
    }

    // A page made after an employee login has its administrator-only
    // controls off, as if it had been there when the restrictions came.
    void pageMadeAfterEmployeeLoginIsRestricted()
    {
        TfMain w({QStringLiteral("ENABLEMULTIRUN")});
        w.ApplyEmployeeRestrictions();
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("PlanyTab")));
        QVERIFY(!w.Plans->SBStworz->isEnabled());
        QVERIFY(w.Plans->SBOtworz->isEnabled());
    }

    void commandBarSitsUnderThePages()
    {
        TfMain w({QStringLiteral("ENABLEMULTIRUN")});
        QVERIFY(w.Register->bottomEditPanel->parentWidget() != w.Register);
        QVERIFY(w.isAncestorOf(w.Register->bottomEditPanel));
        QCOMPARE(w.zakladki->indexOf(w.Plans) >= 0, true);
        QCOMPARE(w.zakladki->indexOf(w.Reports) >= 0, true);
        // The deadlines grid has the register pop-up commands too.
        QVERIFY(w.Scheduler->terminarzGrid->actions().contains(w.Register->Dodaj2));
        QVERIFY(w.Register->osobowaGrid->actions().contains(w.Register->Dodaj2));
    }

    // Every entry of the table names a real command routine and controls that
    // exist, so the guard and the enabling cannot silently miss one.
    void tableNamesRealCommandsAndControls()
    {
        TfMain w({QStringLiteral("ENABLEMULTIRUN")});
        QVERIFY(TAdminCommands::Count() >= 22);
        for (int i = 0; i < TAdminCommands::Count(); ++i) {
            const QByteArray command = TAdminCommands::Command(i);
            bool found = false;
            for (QObject *o : commandOwners(w))
                found = found || o->metaObject()->indexOfSlot(command + "()") >= 0
                        || o->metaObject()->indexOfSlot(command + "(int)") >= 0;
            QVERIFY2(found, command.constData());
            QVERIFY2(!TAdminCommands::Controls(i).isEmpty(), command.constData());
            for (const QString &control : TAdminCommands::Controls(i))
                QVERIFY2(w.findChild<QObject *>(control), qPrintable(control));
        }
    }

    void employeeLoginDisablesEveryControlOfTheTable()
    {
        TfMain w({QStringLiteral("ENABLEMULTIRUN")});
        QVERIFY(!w.Restricted());
        for (int i = 0; i < TAdminCommands::Count(); ++i)
            QVERIFY(!w.AdminCommands().Denied(TAdminCommands::Command(i)));
        QVERIFY(w.Plans->SBStworz->isEnabled());

        w.ApplyEmployeeRestrictions();
        QVERIFY(w.Restricted());
        for (int i = 0; i < TAdminCommands::Count(); ++i) {
            QVERIFY(w.AdminCommands().Denied(TAdminCommands::Command(i)));
            for (const QString &control : TAdminCommands::Controls(i)) {
                for (QAction *a : w.findChildren<QAction *>(control))
                    QVERIFY2(!a->isEnabled(), qPrintable(control));
                for (QWidget *b : w.findChildren<QWidget *>(control))
                    QVERIFY2(!b->isEnabled(), qPrintable(control));
            }
        }
        QVERIFY(!w.AdminCommands().Denied("SBPlanyClick"));
        QVERIFY(!w.AdminCommands().Denied("SBOtworzClick"));
        QVERIFY(w.Plans->SBOtworz->isEnabled());
        QVERIFY(w.SBRaporty->isEnabled());
        QVERIFY(w.Dodatki->menuAction()->isEnabled() == false);
        QVERIFY(w.MenuNarzedzia->menuAction()->isEnabled() == false);

        // Showing a page enables the command bar, but never the refused commands.
        w.EnableEditButtons(true, true);
        for (QToolButton *b : {w.Register->SBPodglad, w.Register->SBDodaj, w.Register->SBCsv})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));

        // Refused routines do nothing, however they are started.
        w.SBOsobowaClick();
        w.SBTerminarzClick();
        QCOMPARE(w.zakladki->currentWidget(), w.StartTab);
        w.menuOsobowaClick();
        w.menuTerminarz->trigger();
        QCOMPARE(w.zakladki->currentWidget(), w.StartTab);
    }

    // A section an employee login may not open is drawn disabled: its caption
    // in the disabled group differs from the usable sections' black one.
    void disabledSectionsLookDisabled()
    {
        TfMain w({QStringLiteral("ENABLEMULTIRUN")});
        w.ApplyEmployeeRestrictions();
        w.HighlightSectionButton(w.SBPlany);
        for (QToolButton *b : {w.SBTerminarz, w.SBOsobowa, w.SBSlowniki}) {
            QVERIFY(!b->isEnabled());
            const QColor enabled = b->palette().color(QPalette::Active, QPalette::ButtonText);
            const QColor disabled = b->palette().color(QPalette::Disabled, QPalette::ButtonText);
            QCOMPARE(enabled, QColor(Qt::black));
            QVERIFY2(disabled != enabled, qPrintable(b->objectName()));
            QVERIFY2(disabled != QColor(Qt::white), qPrintable(b->objectName()));
            // The caption as drawn: the disabled colour is the one in effect.
            QCOMPARE(b->palette().color(b->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText),
                     disabled);
        }
        QCOMPARE(w.SBPlany->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::white));
        QCOMPARE(w.SBRaporty->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
    }
};

int main(int argc, char **argv)
{
    TVelmoraApplication app(argc, argv);
    TestMainPages t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_mainpages.moc"
