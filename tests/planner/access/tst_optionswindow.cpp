// The options window on a real embedded database: a window whose loading
// failed refuses to save, and what it accepts is stored.

#include "tests/support/DataModuleFixture.h"
#include "tests/support/WindowBoxes.h"
#include "planner/data/uDataBase.h"
#include "planner/access/uOpcjeProgramu.h"
#include "planner/data/uSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

// Checks that the options window writes its switches only if it could read them first. Each test
// starts with the employee login switch stored as 1 and a new window, shows it, clicks the save
// button and reads the value back from the database. One test cuts the connection before showing,
// the other leaves it in place. The window is deleted after each test, while the database and the
// dialog recorder last for the whole run.
class TestOptionsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void failedLoadRefusesToSave();
    void loadedWindowSaves();

private:
    // Hides QObject::connect() inside this class, so a signal connection here would need the
    // qualified name.
    void connect();
    QString allowEmployeeLogin();

    TestSupport::DataModuleFixture m_fx;
    std::unique_ptr<TestSupport::WindowBoxes> m_boxes;
    TestSupport::ModalDriver *m_dialogs = nullptr;
    TfOpcjeProgramu *m_window = nullptr;
};

void TestOptionsWindow::initTestCase()
{
    QString error;
    QVERIFY2(m_fx.open(QStringLiteral("options"), &error), qPrintable(error));
    m_boxes = std::make_unique<TestSupport::WindowBoxes>();
    m_dialogs = &m_boxes->driver();
    LoadSettings();
}

void TestOptionsWindow::cleanupTestCase()
{
    m_fx.close();
    m_dialogs = nullptr;
    m_boxes.reset();
}

void TestOptionsWindow::init()
{
    m_dialogs->clear();
    connect();
    TestSupport::Sql s(m_fx.path());
    // A known 1 for both tests: the refused save must leave it, the accepted one must turn it into
    // 0.
    s.exec("UPDATE SYSTEMPARAMS SET IVALUE = 1 WHERE ID = 'ALLOWEMPLLOGIN'");
    m_window = new TfOpcjeProgramu;
    // Shown without its modality, so that the dialog recorder leaves it open.
    m_window->setModal(false);
}

void TestOptionsWindow::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestOptionsWindow::connect()
{
    QVERIFY(m_fx.connect());
}

QString TestOptionsWindow::allowEmployeeLogin()
{
    TestSupport::Sql s(m_fx.path());
    return s.value("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = 'ALLOWEMPLLOGIN'");
}

void TestOptionsWindow::failedLoadRefusesToSave()
{
    // The switches cannot be read: the connection is gone while the window opens.
    myDataBase->FBDataBase.detach();
    m_window->show();
    QVERIFY(!m_window->loaded());
    QCOMPARE(m_dialogs->texts(QStringLiteral("info")).size(), 1);
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Błąd"));
    // Unchecked although 1 is stored, so saving this state would switch the login off unnoticed.
    QVERIFY(!m_window->cbAllowEmployeeToLogin->isChecked());

    // The connection is back by the time the user saves.
    connect();
    // Drops the loading error, so that the message read below is the refusal.
    m_dialogs->clear();
    m_window->SpeedButton1->click();
    QCOMPARE(allowEmployeeLogin(), QStringLiteral("1"));
    QCOMPARE(m_dialogs->texts(QStringLiteral("info")).size(), 1);
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Informacja"));
    QVERIFY(m_dialogs->seen.first().text.contains(QStringLiteral("nie mogą zostać zapisane")));
    QVERIFY(m_window->isVisible());
}

void TestOptionsWindow::loadedWindowSaves()
{
    m_window->show();
    QVERIFY(m_window->loaded());
    QVERIFY(m_window->cbAllowEmployeeToLogin->isChecked());
    m_window->cbAllowEmployeeToLogin->setChecked(false);
    m_window->SpeedButton1->click();
    QCOMPARE(allowEmployeeLogin(), QStringLiteral("0"));
    QVERIFY(m_dialogs->seen.isEmpty());
    // An accepted save closes the window; a refused one leaves it open.
    QVERIFY(!m_window->isVisible());
}

QTEST_MAIN(TestOptionsWindow)
#include "tst_optionswindow.moc"
