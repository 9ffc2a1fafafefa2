// Passwords stored in clear by the older program: a version-1 database made
// with clear passwords passes the version gate, after which every stored
// password is a hash and the administrator and the employees still log in.

#include "tests/support/DataModuleFixture.h"
#include "tests/support/WindowBoxes.h"
#include "foundation/KXPasswordHash.h"
#include "planner/data/uDataBase.h"
#include "planner/access/uManageDB.h"
#include "planner/data/uSessionState.h"
#include "planner/access/uVersionGate.h"
#include "velmora_config.h"

#include <QtTest>

class TestLegacyPasswords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void versionOneWithClearPasswords();
    void currentDatabaseWithClearPasswords();

private:
    QString makeDatabase(const QString &name, int version);
    void connectTo(const QString &path);

    TestSupport::DataModuleFixture m_fx;
    std::unique_ptr<TestSupport::WindowBoxes> m_boxes;
    TestSupport::ModalDriver *m_dialogs = nullptr;
};

void TestLegacyPasswords::initTestCase()
{
    QString error;
    QVERIFY2(m_fx.open(QString(), &error), qPrintable(error));
    // The boxes a user gets: the version gate's questions and, as the
    // program block installs it, the error box of every failed database
    // operation.
    m_boxes = std::make_unique<TestSupport::WindowBoxes>();
    m_dialogs = &m_boxes->driver();
    fManageDB = new TfManageDB;
}

void TestLegacyPasswords::cleanupTestCase()
{
    delete fManageDB;
    fManageDB = nullptr;
    m_fx.close();
    m_dialogs = nullptr;
    m_boxes.reset();
}

void TestLegacyPasswords::init()
{
    m_dialogs->clear();
    fManageDB->ScriptFolder = TestSupport::binDir() + QStringLiteral("/data/");
    EmployeeMode = false;
}

void TestLegacyPasswords::connectTo(const QString &path)
{
    QVERIFY(myDataBase->ConnectDatabase(path, QString::fromLatin1(TestSupport::kUser),
                                        QString::fromLatin1(TestSupport::kPassword)));
}

// A database as the older program left it: the accounts' and employees'
// passwords in clear (one employee without any), at the given version.
QString TestLegacyPasswords::makeDatabase(const QString &name, int version)
{
    const QString path = m_fx.dir().path() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    QString error;
    if (!TestSupport::createDatabase(path, &error))
        qWarning("%s", qPrintable(error));
    TestSupport::Sql s(path);
    if (version < 4) {
        s.exec("DROP TABLE GLOBALNOTES");
        s.exec("DROP TABLE EMPLOYEECONSTDAYS");
        s.exec("ALTER TABLE EMPLOYEESSETTINGS DROP MATERNITYDAYS, DROP UNPAIDDAYS, DROP SICKDAYS");
        s.exec("DELETE FROM SYSTEMPARAMS WHERE ID = 'ALLOWEMPLLOGIN'");
    }
    s.exec("UPDATE SYSTEMPARAMS SET IVALUE = ? WHERE ID = 'DBUPDATEDTO'", {version});
    s.exec("UPDATE USERS SET PWD = ? WHERE LOGIN = ?",
           {QStringLiteral("stareHasło"), QString::fromUtf8(velmora::config::adminLogin)});
    s.exec("UPDATE USERS SET PWD = 'prac1' WHERE LOGIN = 'pracownik'");
    s.exec("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, FILENAME, PWD, ACT) "
           "VALUES ('P1', 'Wróbel', 'Ala', 'p1', 'źdźbło', 'T')");
    s.exec("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, FILENAME, PWD, ACT) "
           "VALUES ('P2', 'Nowak', 'Jan', 'p2', '', 'T')");
    return path;
}

void TestLegacyPasswords::versionOneWithClearPasswords()
{
    const QString admin = QString::fromUtf8(velmora::config::adminLogin);
    const QString path = makeDatabase(QStringLiteral("v1"), 1);
    connectTo(path);
    // The administrator gets in with the old password, so the gate can run.
    QVERIFY(myDataBase->CheckLogin(admin, QStringLiteral("stareHasło")));
    m_dialogs->answers = {true, true};
    const QString logBefore = TestSupport::errorLog(m_fx.userData());
    QVERIFY(checkDBVersion(2));
    QVERIFY(checkDBVersion(4));

    TestSupport::Sql s(path);
    s.exec("UPDATE SYSTEMPARAMS SET IVALUE = 1 WHERE ID = 'ALLOWEMPLLOGIN'");
    for (const QString &pwd : s.rows("SELECT PWD FROM USERS"))
        QVERIFY2(pwdhash::IsHash(pwd), qPrintable(pwd));
    QVERIFY(pwdhash::IsHash(s.value("SELECT PWD FROM EMPLOYEES WHERE IDEMPLOYEE = 'P1'")));
    // No password stays no password.
    QCOMPARE(s.value("SELECT PWD FROM EMPLOYEES WHERE IDEMPLOYEE = 'P2'"), QString());

    QVERIFY(myDataBase->CheckLogin(admin, QStringLiteral("stareHasło")));
    QVERIFY(myDataBase->CheckLogin(QStringLiteral("pracownik"), QStringLiteral("prac1")));
    QVERIFY(myDataBase->CheckLogin(QStringLiteral("P1"), QStringLiteral("źdźbło")));
    QCOMPARE(LoggedEmployeeId, QStringLiteral("P1"));
    QVERIFY(!myDataBase->CheckLogin(QStringLiteral("P1"), QStringLiteral("zdzblo")));
    QVERIFY(!myDataBase->CheckLogin(QStringLiteral("P2"), QString()));
    // Logged as a count, never the values.
    const QString added = TestSupport::errorLog(m_fx.userData()).mid(logBefore.size());
    QVERIFY2(added.contains(QStringLiteral("[2000001942]  Zastapiono hasla jawne ich skrotami: 3.")), qPrintable(added));
    QVERIFY(!added.contains(QStringLiteral("stareHasło")));
    QVERIFY(!added.contains(QStringLiteral("prac1")));
}

void TestLegacyPasswords::currentDatabaseWithClearPasswords()
{
    // A database at the current version that the older program wrote to.
    const QString path = makeDatabase(QStringLiteral("v4"), 4);
    connectTo(path);
    QVERIFY(checkDBVersion(2));
    QVERIFY(checkDBVersion(4));
    QVERIFY(m_dialogs->seen.isEmpty());
    TestSupport::Sql s(path);
    QVERIFY(pwdhash::IsHash(s.value("SELECT PWD FROM EMPLOYEES WHERE IDEMPLOYEE = 'P1'")));
    QVERIFY(myDataBase->CheckLogin(QStringLiteral("pracownik"), QStringLiteral("prac1")));
    // A damaged hash is never taken for a clear password: typing it admits nobody.
    s.exec("UPDATE SYSTEMPARAMS SET IVALUE = 1 WHERE ID = 'ALLOWEMPLLOGIN'");
    s.exec("UPDATE EMPLOYEES SET PWD = 'pbkdf2_sha256$broken' WHERE IDEMPLOYEE = 'P1'");
    QVERIFY(!myDataBase->CheckLogin(QStringLiteral("P1"), QStringLiteral("pbkdf2_sha256$broken")));
}

QTEST_MAIN(TestLegacyPasswords)
#include "tst_legacypasswords.moc"
