// Connecting from the stored settings on real embedded databases made by the
// project's creation script.

#include "foundation/EncryptIt.h"
#include "foundation/KXCodec.h"
#include "tests/support/DataModuleFixture.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "planner/data/uSettings.h"
#include "platform/os/KXDatabasePlace.h"
#include "velmora_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a test that expects
// an empty log also passes when no log was written.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncation makes the new content the whole file: a password record cut to 100 bytes leaves no
// old tail behind it. A short write counts as failure.
bool writeAll(const QString &name, const QByteArray &data)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// A legacy key store with the three scrambled value pairs, less those in omit.
QByteArray legacyKeyStore(const QStringList &values, const QStringList &omit = {})
{
    QString text = QStringLiteral("[") + QString::fromLatin1(LegacyDatabaseKey) + QStringLiteral("]\r\n");
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("param%1").arg(i + 1);
        // The text goes to cp1250 before it is scrambled, and the size line is taken from the
        // scrambled bytes, not from the text.
        const QByteArray s = EncryptString(cp1250::encode(values[i]), velmora::config::streamKey);
        QByteArray size(4, '\0');
        // The size is stored low byte first: 300 is 0x012c, so the bytes are 2c 01 00 00 and the
        // line reads 2c010000.
        for (int b = 0; b < 4; ++b)
            size[b] = char((quint32(s.size()) >> (8 * b)) & 0xff);
        // The size line and the value line are left out separately. Omitting param3s drops only
        // the size of the third value, and omitting param1 drops only the data of the first.
        if (!omit.contains(name + u's'))
            text += name + QStringLiteral("s=") + QString::fromLatin1(size.toHex()) + QStringLiteral("\r\n");
        if (!omit.contains(name))
            text += name + u'=' + QString::fromLatin1(s.toHex()) + QStringLiteral("\r\n");
    }
    return text.toLatin1();
}

} // namespace

// Each test starts from an empty user data folder, no key store and a detached database, then puts
// in place just the settings it needs and calls ConnectFromSettings. The result code is checked
// together with its side effects: the connection, the global settings, the files written, the log
// and the reported failures.
class TestDbConnect : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home;
    QString m_user;
    QString m_db;      // one database made by the creation script
    const QString m_account = QString::fromLatin1(TestSupport::kUser);
    const QString m_password = QString::fromLatin1(TestSupport::kPassword);

    QString logText() const { return cp1250::decode(readAll(ErrorLogFileName())); }
    // Writes the key store and points VELMORA_REGISTRY at it. The variable is set only after the
    // write succeeded; until then it names the absent none.ini that init() chose.
    void useKeyStore(const QByteArray &content)
    {
        const QString name = m_home.filePath(QStringLiteral("registry.ini"));
        QVERIFY(writeAll(name, content));
        qputenv("VELMORA_REGISTRY", name.toUtf8());
    }

private slots:
    void initTestCase()
    {
        TestSupport::usePrivateFirebird();
        QVERIFY(m_home.isValid());
        m_user = TestSupport::makeUserData(m_home);
        Utilities = new TKXUtilities;
        Utilities->SetAppSubfolder(QStringLiteral("\\Tarnwick\\Velmora"));
        // Confirms that the code under test resolves to the temporary folder. This matters because
        // init() deletes m_user with everything in it.
        QCOMPARE(UserDataPath(), m_user);
        m_db = m_home.filePath(QStringLiteral("FB_VELMORA_DEMO.FDB"));
        QString error;
        QVERIFY2(TestSupport::createDatabase(m_db, &error), qPrintable(error));
        myDataBase = new TmyDataBase;
    }

    // Removing the whole user folder drops the settings, password file, log and archiver record of
    // the previous test, which the tests for absent files and an empty log depend on.
    void init()
    {
        QDir(m_user).removeRecursively();
        QVERIFY(QDir().mkpath(m_user + QStringLiteral("/debug")));
        qputenv("VELMORA_REGISTRY", m_home.filePath(QStringLiteral("none.ini")).toUtf8());
        QFile::remove(m_home.filePath(QStringLiteral("registry.ini")));
        // Without the detach, a connection left by the previous test would make the connected()
        // checks meaningless.
        myDataBase->FBDataBase.detach();
    }

    void cleanupTestCase()
    {
        delete myDataBase;
        myDataBase = nullptr;
        delete Utilities;
        Utilities = nullptr;
    }

    void connectsFromSavedSettings()
    {
        DBLocation = m_db;
        DBUser = m_account;
        DBPassword = m_password;
        QVERIFY(SaveDatabaseSettings());
        // The globals are emptied between saving and connecting, so the values compared below can
        // only have come back from the stored settings.
        DBLocation.clear();
        DBUser.clear();
        DBPassword.clear();
        QCOMPARE(ConnectFromSettings(), int(DBSettingsConnected));
        QVERIFY(myDataBase->FBDataBase.connected());
        QCOMPARE(DBLocation, m_db);
        QCOMPARE(DBUser, m_account);
        QCOMPARE(DBPassword, m_password);
    }

    // A connection made is recorded where the archiver looks for the
    // planner's database; one that failed changes nothing there.
    void connectionIsRecordedForTheArchiver()
    {
        const QString record = kxdbplace::FileName(UserDataPath());
        QVERIFY(!QFileInfo::exists(record));
        DBLocation = m_db;
        DBUser = m_account;
        DBPassword = m_password;
        QVERIFY(SaveDatabaseSettings());
        QCOMPARE(ConnectFromSettings(), int(DBSettingsConnected));

        QCOMPARE(kxdbplace::UserDataFolder(QStringLiteral("Velmora")), UserDataPath());   // where the archiver reads
        QString location, user;
        QVERIFY(kxdbplace::Read(UserDataPath(), location, user));
        QCOMPARE(location, m_db);
        QCOMPARE(user, m_account);
        // Qt reports owner bits (0x7000) beside the user bits (0x0700). The mask drops the owner
        // bits: a file with mode 0600 gives 0x6600, and 0x6600 & 0x0777 is 0x0600, which is
        // ReadUser | WriteUser.
        QCOMPARE(QFileInfo(record).permissions() & 0x0777, QFile::ReadUser | QFile::WriteUser);
        QVERIFY(!readAll(record).contains(m_password.toLatin1()));

        // This attempt bypasses the stored settings and fails on a folder that does not exist; the
        // record read next must still name the first database.
        QVERIFY(!myDataBase->ConnectDatabase(m_home.filePath(QStringLiteral("missing/NO.FDB")), m_account, m_password));
        QVERIFY(kxdbplace::Read(UserDataPath(), location, user));
        QCOMPARE(location, m_db);
    }

    void noSettingsGivesOne()
    {
        QCOMPARE(ConnectFromSettings(), int(DBSettingsNone));
        QVERIFY(!myDataBase->FBDataBase.connected());
        QVERIFY(logText().isEmpty());
    }

    // A connection that fails is only logged: nothing is reported.
    void failedConnectionReportsNothing()
    {
        DBLocation = m_home.filePath(QStringLiteral("missing/NO.FDB"));
        DBUser = m_account;
        DBPassword = m_password;
        QVERIFY(SaveDatabaseSettings());
        // The collector is created after the settings are saved, so it covers just the connection
        // attempt.
        TestSupport::ReportedFailures reported;
        QCOMPARE(ConnectFromSettings(), int(DBSettingsNotConnected));
        QVERIFY(reported.isEmpty());
        const QString log = logText();
        QVERIFY2(log.contains(QStringLiteral("[0000571413]  log:")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("[0000000000]  db source:") + DBLocation));
        // 101749 is the place code reported for an unreadable password file, so its absence shows
        // that the settings were read and only the connection failed.
        QVERIFY(!log.contains(QStringLiteral("[0000101749]")));
    }

    void damagedPasswordFileGivesThree()
    {
        DBLocation = m_db;
        DBUser = m_account;
        DBPassword = m_password;
        QVERIFY(SaveDatabaseSettings());
        QByteArray rec = readAll(PasswordFileName());
        // The record is cut to its first 100 bytes, so reading it runs past the end of the file.
        // That must give the unreadable result before a connection is made.
        QVERIFY(writeAll(PasswordFileName(), rec.left(100)));
        TestSupport::ReportedFailures reported;
        QCOMPARE(ConnectFromSettings(), int(DBSettingsUnreadable));
        QCOMPARE(reported.placeCodes(), QList<int>{101749});
        QVERIFY(reported.seen().first().Unexpected());
        QCOMPARE(reported.seen().first().Message(), PasswordFileName() + QStringLiteral(": Read beyond end of file"));
        QVERIFY(logText().isEmpty());   // the reporter logs, not the data layer
        QVERIFY(!myDataBase->FBDataBase.connected());
    }

    void legacyKeyIsMigratedAndConnects()
    {
        useKeyStore(legacyKeyStore({m_db, m_account, m_password}));
        QCOMPARE(ConnectFromSettings(), int(DBSettingsConnected));
        QVERIFY(myDataBase->FBDataBase.connected());
        const QString ini = cp1250::decode(readAll(SettingsFileName()));
        // The line breaks on both sides pin the whole line, so a longer value or a longer key name
        // would not match.
        QVERIFY(ini.contains(QStringLiteral("\r\nlokalizacja=") + m_db + QStringLiteral("\r\n")));
        QVERIFY(ini.contains(QStringLiteral("\r\nuzytkownik=") + m_account + QStringLiteral("\r\n")));
        QCOMPARE(readAll(PasswordFileName()), MakePasswordRecord(m_password));
    }

    void legacyKeyWithoutPasswordStillTriesToConnect()
    {
        // The embedded engine checks no password, so what was read connects.
        useKeyStore(legacyKeyStore({m_db, m_account, m_password}, {QStringLiteral("param3s")}));
        // One unreadable pair leaves the password empty and stops the migration: neither the
        // settings file nor the password file is written, though the connection is made.
        QCOMPARE(ConnectFromSettings(), int(DBSettingsConnected));
        QVERIFY(DBPassword.isEmpty());
        QVERIFY(!QFile::exists(SettingsFileName()));
        QVERIFY(!QFile::exists(PasswordFileName()));
        QVERIFY(logText().contains(QStringLiteral("  [0020180314]  Invalid data type for 'param3s'\r\n")));
    }

    void legacyKeyWithoutLocationFails()
    {
        useKeyStore(legacyKeyStore({m_db, m_account, m_password}, {QStringLiteral("param1")}));
        // The key store was found, so the result is a failed connection rather than
        // DBSettingsNone, even though the location came out empty.
        QCOMPARE(ConnectFromSettings(), int(DBSettingsNotConnected));
        QVERIFY(DBLocation.isEmpty());
        QVERIFY(logText().contains(QStringLiteral("[0020180314]  Invalid data type for 'param1'")));
    }
};

QTEST_MAIN(TestDbConnect)
#include "tst_dbconnect.moc"
