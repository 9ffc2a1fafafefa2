// The archiver's window driven headless by its object names, with stub
// scripts that record what they were started with.

#include "foundation/EncryptIt.h"
#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "foundation/KXDialogs.h"
#include "platform/os/KXDatabasePlace.h"
#include "platform/os/KXSingleInstance.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OtherUser.h"
#include "tests/support/Processes.h"
#include "archiver/uArchiwizacja.h"
#include "foundation/uInfoForm.h"
#include "archiver/uSelectSoft.h"
#include "velmora_config.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TestSupport::ModalDriver;
using Seen = ModalDriver::Seen;

// Types a path into a file dialog's name field and confirms it.
void choose(QFileDialog *d, const QString &path)
{
    // This is the object name Qt gives the name field of its own file dialog. A native dialog has
    // no such child, and the check below would fail.
    auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(path);
    // QFileDialog declares accept protected, while QDialog has it public. The call is virtual, so
    // the file dialog's own accept still runs, with its checks of the typed name.
    static_cast<QDialog *>(d)->accept();
}

// The part of the title label that is the same for all products. The product's name follows it,
// and a code that matches no product leaves it bare.
const QString kTitle = QStringLiteral("Archiwizacja bazy danych: ");

// Writes the number as four bytes, lowest first, in hex: 9 becomes "09000000" and 300 becomes
// "2c010000".
QByteArray dwordHex(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
    return b.toHex();
}

// One legacy key section with location and user scrambled by the given key.
QByteArray keySection(const QString &keyPath, const QString &url, const QString &user, quint16 key)
{
    // The texts become Windows-1250 bytes before they are scrambled, so a Polish letter such as
    // the one in "Łucja" counts as one byte, not two as in UTF-8. The lengths written below are
    // those of the scrambled bytes.
    const QByteArray u = EncryptString(cp1250::encode(url), key);
    const QByteArray n = EncryptString(cp1250::encode(user), key);
    QByteArray s = "[" + cp1250::encode(keyPath) + "]\r\n";
    s += "param1s=" + dwordHex(u.size()) + "\r\n";
    s += "param1=" + u.toHex() + "\r\n";
    s += "param2s=" + dwordHex(n.size()) + "\r\n";
    s += "param2=" + n.toHex() + "\r\n";
    return s;
}

// The file is closed when f goes out of scope, so a script or window may read it as soon as this
// returns. QVERIFY leaves just this function on a failure; the calling test is marked failed but
// runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A stand-in script: writes its argument count and arguments, one a line,
// and the folder it runs in, beside itself.
const QByteArray kStub =
    "#!/bin/sh\n"
    "here=$(dirname \"$0\")\n"
    "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$here/argv.tmp\"\n"
    "pwd > \"$here/pwd.txt\"\n"
    "printf '%s' \"$VELMORA_DB_PASSWORD\" > \"$here/secret.txt\"\n"
    "mv \"$here/argv.tmp\" \"$here/argv.txt\"\n";

} // namespace

// Tests get a registry file, a data folder and a script folder of their own from init. They mostly
// open the window with openWindow, fill its fields and click, then compare the dialogs that
// ModalDriver caught and the files the stub scripts left. The presence or absence of the stub's
// argv.txt tells whether a script ran.
class TestArchiver : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime;     // the single-instance lock lives here
    QTemporaryDir m_work;        // files of each test
    // Path of the registry file of the current test, which init also puts into VELMORA_REGISTRY.
    // The file does not exist until a test writes it.
    QString m_registry;
    // Folder of the stub scripts, given to the window as its ScriptFolder. Relative names typed
    // into the window are looked up here as well.
    QString m_stubDir;

    // Starts the built program for "VM" in a process of its own and waits
    // until the running copy has taken its guard's lock (not merely made the
    // file).
    void startProgram(QProcess &p, const TKXSingleInstance &probe)
    {
        const QString program = QStringLiteral(VELMORA_BIN_DIR "/archiwizacja/Holmfray");
        QVERIFY(QFile::exists(program));
        // Clears what an earlier test left, so the program starts without a lock file.
        QFile::remove(probe.LockFileName());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child needs no display, and it shares the runtime folder with this process.
        // Otherwise the probe here and the guard there would use different lock files.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("VELMORA_REGISTRY"), m_registry);
        p.setProcessEnvironment(env);
        p.start(program, {QStringLiteral("VM")});
        QVERIFY(p.waitForStarted());
        // waitForStarted says that the process exists, not that it has got as far as its guard, so
        // the lock is polled for up to five seconds. A failed check returns from this helper
        // alone, which is why callers ask currentTestFailed afterwards.
        QTRY_VERIFY_WITH_TIMEOUT(TestSupport::holdsFileLock(p.processId(), probe.LockFileName()), 5000);
    }

    // Gives back a window whose first showing is over, so that the title and the prefilled fields
    // can be compared at once. The arguments and the script folder are set before show, because
    // the first showing already uses the arguments.
    std::unique_ptr<TfArchiwizacja> openWindow(const QStringList &args, ModalDriver &catcher)
    {
        // The parameter is there to make a caller have a driver alive first: the first showing may
        // open the modal chooser, which would wait for an answer that nobody gives.
        Q_UNUSED(catcher);
        auto w = std::make_unique<TfArchiwizacja>();
        w->Arguments = args;
        w->ScriptFolder = m_stubDir;
        // The spy is connected before show, so that the signal cannot be missed if it comes early.
        QSignalSpy done(w.get(), &TfArchiwizacja::FirstShowDone);
        w->show();
        w->activateWindow();
        // A timeout can just warn here: QVERIFY returns without a value, which a function with a
        // result does not allow. The caller's comparisons then show what is wrong.
        if (!done.wait(5000))
            qWarning("first showing did not finish");
        return w;
    }

    // Gives the lines the stub wrote: first the argument count, then the arguments. With user "u"
    // and an empty password place that is "4", "u", "", database, archive. An empty list means the
    // stub has not finished or did not run.
    QStringList stubArgs()
    {
        QFile f(m_stubDir + QStringLiteral("/argv.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        // The file ends in a newline, which split turns into one empty entry too many. Just that
        // one is dropped, so an empty last argument would still be seen.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // A missing file reads as empty, the same as a file with nothing in it.
    QByteArray readStub(const char *name)
    {
        QFile f(m_stubDir + u'/' + QString::fromLatin1(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The stub moves argv.txt into place as its last step. Once the file is there its content is
    // complete, and pwd.txt and secret.txt have been written too.
    bool waitForStub()
    {
        return QTest::qWaitFor([&] { return QFile::exists(m_stubDir + QStringLiteral("/argv.txt")); }, 5000);
    }

private slots:
    // The runtime folder is set before any window or guard exists, so the tests' locks stay apart
    // from those of a program the user may have running.
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        CreateMessageDialogs();
        fSelectSoft = new TfSelectSoft;
    }

    // The pointer is global, so it is cleared after the delete. The message dialogs go last, in
    // the reverse order of making.
    void cleanupTestCase()
    {
        delete fSelectSoft;
        fSelectSoft = nullptr;
        FreeMessageDialogs();
    }

    // Runs before each test and each data row. The folder is named after both, for example
    // backupChecks_no user, so rows do not see one another's registry, records or stub files.
    // m_work itself is shared by the whole run.
    void init()
    {
        kxapp::ResetForTests();
        QVERIFY(m_work.isValid());
        // currentDataTag is null in a test without rows, and then the folder's name simply ends in
        // the underscore.
        const QString dir = m_work.path() + u'/' + QString::fromLatin1(QTest::currentTestFunction())
                            + u'_' + QString::fromLatin1(QTest::currentDataTag() ? QTest::currentDataTag() : "");
        QDir().mkpath(dir);
        m_registry = dir + QStringLiteral("/registry.ini");
        qputenv("VELMORA_REGISTRY", m_registry.toLocal8Bit());
        // Recorded databases live under the data folder. Giving each row its own keeps a record
        // made by one row from being found by the next, and keeps the user's real records out of
        // the tests.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir + QStringLiteral("/data")));
        m_stubDir = dir + QStringLiteral("/prog");
        QDir().mkpath(m_stubDir);
        // The stubs get no execute permission. They do not need it, since the window runs a script
        // through the interpreter in ShellProgram.
        writeFile(m_stubDir + QStringLiteral("/doBackup.sh"), kStub);
        writeFile(m_stubDir + QStringLiteral("/doRestore.sh"), kStub);
        // The chooser is made once for the whole run, so the choice of an earlier test is cleared.
        // chooserWithNothingChosenEndsTheProgram depends on an empty selection.
        fSelectSoft->cbSoft->setCurrentIndex(-1);
    }

    // Several tests end with kxapp::Terminated() true, and that state belongs to the process, not
    // to the window.
    void cleanup()
    {
        kxapp::ResetForTests();
    }

    // ---- products ------------------------------------------------------

    void productTable_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("streamKey");
        // Four products share one stream key; VM has its own.
        const int other = velmora::config::archiverKey;
        QTest::newRow("0") << 0 << "CR" << "Corvessa RQ+" << "SOFTWARE\\Tarnwick\\Corvessa\\DataBase" << other;
        QTest::newRow("1") << 1 << "PN" << "Pellinor RQ+" << "SOFTWARE\\Tarnwick\\Pellinor\\DataBase" << other;
        QTest::newRow("2") << 2 << "VM" << "Velmora RQ+" << "SOFTWARE\\Tarnwick\\Velmora\\DataBase"
                           << int(velmora::config::streamKey);
        QTest::newRow("3") << 3 << "AH" << "Ashcombe RQ+" << "SOFTWARE\\Tarnwick\\Ashcombe\\DataBase" << other;
        QTest::newRow("4") << 4 << "WF" << "Wrenfield RQ+" << "SOFTWARE\\Tarnwick\\Wrenfield\\DataBase" << other;
    }

    // Ties together what has to agree for a product: its position in the chooser, its code, its
    // name, its registry key and its stream key. Moving a product in one of the lists but not in
    // the other fails here.
    void productTable()
    {
        QFETCH(int, position);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(int, streamKey);
        QCOMPARE(archiwizacja::CodeAt(position), code);
        const archiwizacja::TProduct *p = archiwizacja::FindProduct(code);
        QVERIFY(p);
        QCOMPARE(p->name, name);
        QCOMPARE(p->regKey, key);
        QCOMPARE(int(p->streamKey), streamKey);
        QCOMPARE(fSelectSoft->cbSoft->itemText(position), name);
        // Codes are matched with their case, so "vm" finds no product.
        QVERIFY(!archiwizacja::FindProduct(code.toLower()));
    }

    // Uses a chooser of its own rather than the shared one, to see the state right after
    // construction. An index of -1 means that nothing is chosen.
    void chooserStartsEmpty()
    {
        TfSelectSoft chooser;
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Wybierz program"));
        QCOMPARE(chooser.cbSoft->count(), 5);
        QCOMPARE(chooser.ItemIndex(), -1);
        QVERIFY(chooser.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(chooser.BitBtn1->text(), QStringLiteral("&OK"));
    }

    // ---- first showing ------------------------------------------------------

    // Each product reads its own key with its own stream key.
    void argumentPrefillsFromItsKey_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("user");
        QTest::newRow("VM") << "VM" << "Velmora RQ+" << "serwer:/dane/velmora.fdb" << "SYSDBA";
        QTest::newRow("CR") << "CR" << "Corvessa RQ+" << "/var/lib/corvessa/baza.fdb" << "kadry";
        QTest::newRow("WF") << "WF" << "Wrenfield RQ+" << "10.0.0.5:/srv/wrenfield.fdb" << "Łucja";
    }

    // The registry holds the keys of other products beside the one asked for, each with different
    // values, so reading the wrong section would show in the fields.
    void argumentPrefillsFromItsKey()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, url);
        QFETCH(QString, user);
        QByteArray ini;
        // These two sections are decoys for a product other than VM and CR. For WF the file ends
        // up with three sections, and just the last holds the expected values.
        ini += keySection(QStringLiteral("SOFTWARE\\Tarnwick\\Velmora\\DataBase"), QStringLiteral("/vm/vm.fdb"),
                          QStringLiteral("vmuser"), velmora::config::streamKey);
        ini += keySection(QStringLiteral("SOFTWARE\\Tarnwick\\Corvessa\\DataBase"), QStringLiteral("/cr/cr.fdb"),
                          QStringLiteral("cruser"), velmora::config::archiverKey);
        const archiwizacja::TProduct *p = archiwizacja::FindProduct(code);
        QVERIFY(p);
        // VM and CR already have a decoy section above. Adding the row's values would give the
        // file two sections of the same name, so for these two the text is built anew.
        if (code != QLatin1String("VM") && code != QLatin1String("CR"))
            ini += keySection(p->regKey, url, user, p->streamKey);
        else {
            // Replace the section of this product by the row's values.
            ini.clear();
            ini += keySection(p->regKey, url, user, p->streamKey);
            const bool vm = code == QLatin1String("VM");
            // The other product of the pair becomes the decoy, scrambled with its own key so that
            // it would be readable if it were picked by mistake.
            ini += keySection(vm ? archiwizacja::FindProduct("CR")->regKey : archiwizacja::FindProduct("VM")->regKey,
                              QStringLiteral("/other/other.fdb"), QStringLiteral("other"),
                              vm ? velmora::config::archiverKey : velmora::config::streamKey);
        }
        writeFile(m_registry, ini);

        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({code}, catcher);
        QCOMPARE(catcher.seen.size(), 0);   // no chooser, no message
        QCOMPARE(w->labTitle->text(), kTitle + title);
        QCOMPARE(w->editDBUrl1->text(), url);
        QCOMPARE(w->editDBUser1->text(), user);
        // The user name is proposed for backup and restore alike, while the restore target and
        // both passwords stay empty.
        QCOMPARE(w->editDBUser2->text(), user);
        QCOMPARE(w->editDBUrl2->text(), QString());
        QCOMPARE(w->editDBPwd1->text(), QString());
        QCOMPARE(w->editDBPwd2->text(), QString());
        QVERIFY(!kxapp::Terminated());
    }

    // The database the product's program recorded for this user comes
    // before the machine-wide key; the fields are then proposed from it.
    void recordedDatabaseComesFirst_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("recordFolder");   // whose user-data folder holds a record; empty: none
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("user");
        const QString recorded = QStringLiteral("/home/kadry/.local/share/Tarnwick/Velmora/database/db101500_FB_VELMORA_DEMO.FDB");
        // Here both sources exist with different values, so the row shows that the record wins
        // over the key.
        QTest::newRow("recorded, over the key") << "VM" << "Velmora" << recorded << "SYSDBA";
        QTest::newRow("on a server") << "VM" << "Velmora" << "serwer:/srv/fb/velmora.fdb" << "kadry";
        QTest::newRow("nothing recorded: the key") << "VM" << "" << "/klucz/vm.fdb" << "kluczuser";
        // The record lies in VM's folder while CR is asked for. CR has to fall back on its own key
        // and not take the neighbour's record.
        QTest::newRow("another product's record") << "CR" << "Velmora" << "/klucz/cr.fdb" << "crkey";
    }

    // The registry holds a valid key for both products in every row, so an expected value from the
    // record cannot come from a missing key.
    void recordedDatabaseComesFirst()
    {
        QFETCH(QString, code);
        QFETCH(QString, recordFolder);
        QFETCH(QString, url);
        QFETCH(QString, user);
        writeFile(m_registry,
                  keySection(QStringLiteral("SOFTWARE\\Tarnwick\\Velmora\\DataBase"), QStringLiteral("/klucz/vm.fdb"),
                             QStringLiteral("kluczuser"), velmora::config::streamKey)
                      + keySection(QStringLiteral("SOFTWARE\\Tarnwick\\Corvessa\\DataBase"),
                                   QStringLiteral("/klucz/cr.fdb"), QStringLiteral("crkey"),
                                   velmora::config::archiverKey));
        if (!recordFolder.isEmpty()) {
            // The folder is derived from XDG_DATA_HOME, which init points into the test's folder.
            // The last check of this block proves that the record really went there and not to the
            // user's own data.
            const QString folder = kxdbplace::UserDataFolder(recordFolder);
            QVERIFY(QDir().mkpath(folder));
            QString error;
            QVERIFY2(kxdbplace::Record(folder, url, user, &error), qPrintable(error));
            QVERIFY(kxdbplace::FileName(folder).startsWith(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tarnwick/")));
        }
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({code}, catcher);
        QCOMPARE(catcher.seen.size(), 0);
        QCOMPARE(w->editDBUrl1->text(), url);
        QCOMPARE(w->editDBUser1->text(), user);
        QCOMPARE(w->editDBUser2->text(), user);
        QCOMPARE(w->editDBPwd1->text(), QString());
        // The restore target goes beside the database.
        w->editDBBakDir2->setText(QStringLiteral("/kopie/archiwum_x.fbk"));
        // Called directly instead of by leaving the field. For serwer:/srv/fb/velmora.fdb the
        // expected target is serwer:/srv/fb/odtworzone_x.fdb: the folder of the database, the name
        // of the archive.
        w->ProposeRestoreTarget();
        QCOMPARE(w->editDBUrl2->text(), archiwizacja::FolderOf(url) + QStringLiteral("/odtworzone_x.fdb"));
    }

    void keyScrambledWithTheOtherKeyGivesNoPlainText()
    {
        // A VM key scrambled with the other products' key does not read back.
        writeFile(m_registry, keySection(QStringLiteral("SOFTWARE\\Tarnwick\\Velmora\\DataBase"),
                                         QStringLiteral("/dane/baza.fdb"), QStringLiteral("SYSDBA"),
                                         velmora::config::archiverKey));
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        // The text differs but its length is the same: the value was read and unscrambled, just
        // with a key that does not fit it. No check in the data reports a wrong key, so the right
        // one has to come from the product table.
        QVERIFY(w->editDBUrl1->text() != QStringLiteral("/dane/baza.fdb"));
        QCOMPARE(w->editDBUrl1->text().size(), QStringLiteral("/dane/baza.fdb").size());
    }

    // The tail is what follows a sound location in the section. In the first row the length says 9
    // while two bytes follow.
    void brokenKeyKeepsWhatWasRead_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("user");
        // Location fine, user value too short for its length.
        QTest::newRow("user length wrong") << QByteArray("param2s=" + dwordHex(9) + "\r\nparam2=0102\r\n")
                                           << "/dane/baza.fdb" << "";
        QTest::newRow("user missing") << QByteArray() << "/dane/baza.fdb" << "";
    }

    // A location that reads well is kept even if the user after it cannot be read. The user's
    // field then stays empty, and no message is shown.
    void brokenKeyKeepsWhatWasRead()
    {
        QFETCH(QByteArray, tail);
        QFETCH(QString, url);
        QFETCH(QString, user);
        const QByteArray u = EncryptString(cp1250::encode(url), velmora::config::streamKey);
        // The section is put together by hand because keySection writes both values in full, and
        // here the second has to be broken or absent.
        QByteArray ini = "[SOFTWARE\\Tarnwick\\Velmora\\DataBase]\r\nparam1s=" + dwordHex(u.size())
                         + "\r\nparam1=" + u.toHex() + "\r\n" + tail;
        writeFile(m_registry, ini);
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        QCOMPARE(w->editDBUrl1->text(), url);
        QCOMPARE(w->editDBUser1->text(), user);
        QCOMPARE(catcher.seen.size(), 0);
    }

    // The registry holds a good VM key, so the empty fields come from the code's case and not from
    // missing data. The code stays in SoftCode as given, and the program goes on without a chooser
    // or a message.
    void lowerCaseCodeReadsNoKey()
    {
        writeFile(m_registry, keySection(QStringLiteral("SOFTWARE\\Tarnwick\\Velmora\\DataBase"),
                                         QStringLiteral("/dane/baza.fdb"), QStringLiteral("SYSDBA"),
                                         velmora::config::streamKey));
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({QStringLiteral("vm")}, catcher);
        QCOMPARE(catcher.seen.size(), 0);
        QCOMPARE(w->labTitle->text(), kTitle);
        QCOMPARE(w->SoftCode, QStringLiteral("vm"));
        QCOMPARE(w->editDBUrl1->text(), QString());
        QCOMPARE(w->editDBUser1->text(), QString());
        QVERIFY(w->isVisible());
        QVERIFY(!kxapp::Terminated());
    }

    void chooserGivesTheProduct_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("enterKey");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::newRow("Corvessa by OK") << 0 << false << "CR" << "Corvessa RQ+";
        QTest::newRow("Velmora by OK") << 2 << false << "VM" << "Velmora RQ+";
        QTest::newRow("Wrenfield by Enter") << 4 << true << "WF" << "Wrenfield RQ+";
    }

    // The window is opened without arguments, which brings up the chooser. The driver's handler
    // picks a product while openWindow is waiting, and the window has to take it as if the code
    // had been given.
    void chooserGivesTheProduct()
    {
        QFETCH(int, position);
        QFETCH(bool, enterKey);
        QFETCH(QString, code);
        QFETCH(QString, title);
        ModalDriver catcher(ModalDriver::AnswerMessages);
        catcher.other = [&](QDialog *dialog) {
            // The cast makes sure that the dialog is the chooser before its controls are used.
            auto *d = qobject_cast<TfSelectSoft *>(dialog);
            QVERIFY(d);
            d->cbSoft->setCurrentIndex(position);
            // Enter is sent to the list, not to the button, so the row shows that the chooser can
            // be confirmed without leaving the list.
            if (enterKey)
                QTest::keyClick(d->cbSoft, Qt::Key_Return);
            else
                QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        };
        auto w = openWindow({}, catcher);
        QCOMPARE(catcher.seen.size(), 1);
        QCOMPARE(catcher.seen.first().kind, QStringLiteral("TfSelectSoft"));
        QCOMPARE(w->SoftCode, code);
        QCOMPARE(w->labTitle->text(), kTitle + title);
        QVERIFY(w->isVisible());
        QVERIFY(!kxapp::Terminated());
    }

    // The order of the two dialogs counts: first the chooser, then the error. After that the
    // program is marked as ended and the window is gone.
    void chooserWithNothingChosenEndsTheProgram()
    {
        ModalDriver catcher(ModalDriver::AnswerMessages);   // closes the chooser untouched
        auto w = openWindow({}, catcher);
        QCOMPARE(catcher.seen.size(), 2);
        QCOMPARE(catcher.seen[0].kind, QStringLiteral("TfSelectSoft"));
        QCOMPARE(catcher.seen[1].kind, QStringLiteral("info"));
        QCOMPARE(catcher.seen[1].caption, QStringLiteral("Błąd"));
        QCOMPARE(catcher.seen[1].text,
                 QStringLiteral("Na wskazano programu dla którego wykonać archiwizację. Program zostanie zamknięty."));
        QVERIFY(kxapp::Terminated());
        QVERIFY(!w->isVisible());
    }

    // The guard is held by an object in this same process, and the window still sees it as taken.
    // The window is not shown here: the message and the end of the program already come from its
    // constructor.
    void secondCopyOnlyReportsAndEnds()
    {
        TKXSingleInstance first(QStringLiteral("ApplicationTarnwickArchiwizacja"));
        QVERIFY(first.Acquire());
        ModalDriver catcher(ModalDriver::AnswerMessages);
        TfArchiwizacja w;
        QVERIFY(w.AlreadyRunning());
        QCOMPARE(catcher.seen.size(), 1);
        QCOMPARE(catcher.seen[0].kind, QStringLiteral("box"));
        QCOMPARE(catcher.seen[0].caption, QStringLiteral("Informacja"));
        QCOMPARE(catcher.seen[0].text, QStringLiteral("Program Archiwizacja jest już uruchomiony!"));
        QVERIFY(kxapp::Terminated());
    }

    // A killed program has no chance to release anything itself. The test shows that the lock does
    // not outlive it, so a crash cannot block the next start.
    void guardGoesWithAKilledProcess()
    {
        TKXSingleInstance probe(QStringLiteral("ApplicationTarnwickArchiwizacja"));
        QProcess p;
        startProgram(p, probe);
        // A failed check inside startProgram ends that helper alone. Without this test the code
        // below would go on with a program that may not be running.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!probe.Acquire());        // the running copy holds the guard

        // On Unix this sends SIGKILL, which a program cannot catch.
        p.kill();
        QVERIFY(p.waitForFinished());
        TKXSingleInstance next(QStringLiteral("ApplicationTarnwickArchiwizacja"));
        QVERIFY(next.Acquire());          // freed by the kernel with the process
    }

    // A termination signal ends the idle program at once, in order.
    void signalEndsTheProgram()
    {
        // The probe is used for the name of its lock file and does not take the lock, which would
        // turn the started program into a second copy.
        TKXSingleInstance probe(QStringLiteral("ApplicationTarnwickArchiwizacja"));
        QProcess p;
        startProgram(p, probe);
        if (QTest::currentTestFailed())
            return;
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);   // handled, not killed by it
        // The usual shell convention for an end by signal: SIGTERM is 15, so the code is 143.
        // Together with NormalExit it shows that the program left by itself after handling the
        // signal.
        QCOMPARE(p.exitCode(), 128 + SIGTERM);
    }

    // The key goes to the window itself. With no script running the window closes without a
    // question.
    void escapeCloses()
    {
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        QVERIFY(w->isVisible());
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(catcher.seen.size(), 0);   // nothing runs: nothing to ask
    }

    // Compares the texts letter by letter, so a change of wording in the window has to be repeated
    // here.
    void windowTexts()
    {
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        QCOMPARE(w->windowTitle(), QStringLiteral("Archiwizacja bazy danych Firebird RQ+"));
        QCOMPARE(w->GroupBox1->title(), QStringLiteral(" Tworzenie kopii bezpieczeńswa: "));
        QCOMPARE(w->GroupBox2->title(), QStringLiteral(" Odtwarzanie bazy danych z archiwum: "));
        QCOMPARE(w->stworz->text(), QStringLiteral("Stwórz archiwum"));
        QCOMPARE(w->odtworz->text(), QStringLiteral("Przywróć z archiwum"));
        QCOMPARE(w->SpeedButton2->text(), QStringLiteral("Zamknij"));
        // Without a focus policy the buttons are left out of the Tab order, and a click on one
        // does not take the focus from the field being edited.
        for (QToolButton *b : {w->SpeedButton1, w->SpeedButton3, w->SpeedButton4, w->SpeedButton7}) {
            QCOMPARE(b->text(), QStringLiteral("[...]"));
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(w->editDBPwd1->echoMode(), QLineEdit::Password);
        QCOMPARE(w->editDBPwd2->echoMode(), QLineEdit::Password);
        QCOMPARE(w->editDBUser1->toolTip(), QStringLiteral("Nazwa użytkownika bazy dancyh"));
        QCOMPARE(w->odtworz->toolTip(),
                 QStringLiteral("Odtwórz dane ze znalezionego archiwum. Dotychczasowe dane zostaną usunięte"));
        const QString pwd = QString::fromUtf8(velmora::config::serverPassword);
        const QStringList help = w->Memo1->toPlainText().split(u'\n');
        QCOMPARE(help.first(), QStringLiteral("Ważne:"));
        QCOMPARE(help[12], QStringLiteral("- Domyślne hasło: ") + pwd);
        // The examples are locations as they are written here.
        QCOMPARE(help.mid(15), (QStringList{QStringLiteral("- Ścieżka do bazy danych musi być w formacie:"),
                                            QString(),
                                            QStringLiteral("      /home/kadry/dane/baza.fdb"),
                                            QStringLiteral("  lub"),
                                            QStringLiteral("      NAZWA_SERWERA:/srv/firebird/baza.fdb"),
                                            QStringLiteral("  lub"),
                                            QStringLiteral("      IP_SERWERA:/srv/firebird/baza.fdb")}));
        // A backslash would mean that a Windows path had found its way into the help.
        QVERIFY(!w->Memo1->toPlainText().contains(u'\\'));
        QVERIFY(w->Memo1->isReadOnly());
        // The label is found by its text among the labels of the group, since no member of the
        // window is used for it.
        bool besidePwd = false;
        for (QLabel *l : w->GroupBox1->findChildren<QLabel *>())
            besidePwd |= l->text() == QStringLiteral("domyślnie:  ") + pwd;
        QVERIFY(besidePwd);
        // Called before the dialogs are looked at, so that the test does not depend on one of the
        // picker buttons having been clicked.
        w->EnsureFileDialogs();
        QCOMPARE(w->selectDB1->windowTitle(), QStringLiteral("Wskaż lokalizację pliku bazy danych"));
        QCOMPARE(w->selectBak1->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(w->selectBak2->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(w->selectDB2->defaultSuffix(), QStringLiteral("fdb"));
        QCOMPARE(w->selectBak1->nameFilters(), QStringList{QStringLiteral("Pliki archiwum (*.fbk)")});

        QTest::mouseClick(w->SpeedButton2, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }

    // ---- backup ----------------------------------------------------------------

    void backupChecks_data()
    {
        // In the archive column "@" stands for the work folder and is replaced in the test. field
        // is the object name of the edit that has to hold the focus after a refusal.
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("bak");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");   // empty: the script starts
        const QString noDb = QStringLiteral("Nie wprowadzono ścieżki do bazy danych. Popraw pole.");
        const QString badDb = QStringLiteral("Niepoprawna nazwa bazy danych. Plik bazy musi posiadać rozszerzenie .fdb");
        const QString noUser = QStringLiteral("Nie podano nazwy użytkownika bazy danych. Popraw pole.");
        const QString noPwd = QStringLiteral("Nie podano hasła do bazy danych. Popraw pole.");
        const QString noBak = QStringLiteral("Nie wprowadzono ścieżki i nazwy archiwum. Popraw pole.");
        const QString badBak = QStringLiteral("Niepoprawna nazwa pliku archiwum. Plik musi posiadać rozszerzenie .fbk");
        const QString taken = QStringLiteral("Archiwum o podanej nazwie już isnieje. Wprowadź inną nazwę pliku archiwum.");
        QTest::newRow("no database") << "" << "SYSDBA" << "pw" << "@/a.fbk" << "editDBUrl1" << noDb;
        // Just the last extension counts, and here it is .bak.
        QTest::newRow("database .fdb.bak") << "/d/a.fdb.bak" << "SYSDBA" << "pw" << "@/a.fbk" << "editDBUrl1" << badDb;
        // The dot belongs to the folder, so the file has no extension.
        QTest::newRow("database without extension") << "/d.fdb/baza" << "SYSDBA" << "pw" << "@/a.fbk" << "editDBUrl1" << badDb;
        QTest::newRow("no user") << "/d/a.fdb" << "" << "pw" << "@/a.fbk" << "editDBUser1" << noUser;
        QTest::newRow("no password") << "/d/a.fdb" << "SYSDBA" << "" << "@/a.fbk" << "editDBPwd1" << noPwd;
        QTest::newRow("no archive") << "/d/a.fdb" << "SYSDBA" << "pw" << "" << "editDBBakDir1" << noBak;
        QTest::newRow("archive .fbk.old") << "/d/a.fdb" << "SYSDBA" << "pw" << "@/a.fbk.old" << "editDBBakDir1" << badBak;
        QTest::newRow("archive exists") << "/d/a.fdb" << "SYSDBA" << "pw" << "@/exists.fbk" << "editDBBakDir1" << taken;
        // Relative names are taken from the program folder, where the script runs.
        QTest::newRow("relative archive exists") << "/d/a.fdb" << "SYSDBA" << "pw" << "taken.fbk" << "editDBBakDir1" << taken;
        // The extensions are compared without regard to case, and the names reach the script with
        // the case they were typed in.
        QTest::newRow("mixed-case extensions") << "srv:/d/a.Fdb" << "SYSDBA" << "pw" << "@/a.FbK" << "" << "";
        // Blanks count as a value: they are neither refused nor trimmed, and the script gets them
        // as typed.
        QTest::newRow("blank user and password") << "/d/a.fdb" << "  " << " " << "@/a.fbk" << "" << "";
    }

    // Each refused row spoils one field and leaves the others good, so the message and the focus
    // can be traced to that field. Rows with an empty message run the stub instead.
    void backupChecks()
    {
        QFETCH(QString, db);
        QFETCH(QString, user);
        QFETCH(QString, pwd);
        QFETCH(QString, bak);
        QFETCH(QString, field);
        QFETCH(QString, message);
        bak.replace(u'@', m_work.path());
        // One existing archive for the full path and one in the script folder for the relative
        // name. The second would be missed if the window looked in the current folder of the
        // process.
        writeFile(m_work.path() + QStringLiteral("/exists.fbk"), "x");
        writeFile(m_stubDir + QStringLiteral("/taken.fbk"), "x");
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        // Focus is part of what is checked, and it is moved dependably in an active window.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->editDBUrl1->setText(db);
        w->editDBUser1->setText(user);
        w->editDBPwd1->setText(pwd);
        w->editDBBakDir1->setText(bak);
        // The focus starts in a field of the other half of the window. Finding it in the expected
        // field afterwards shows that the refusal moved it there.
        w->editDBUser2->setFocus();
        QTest::mouseClick(w->stworz, Qt::LeftButton);

        if (!message.isEmpty()) {
            // One message and no more: the checks stop at the first field that is wrong.
            QCOMPARE(catcher.seen.size(), 1);
            QCOMPARE(catcher.seen[0].kind, QStringLiteral("info"));
            QCOMPARE(catcher.seen[0].caption, QStringLiteral("Błąd"));
            QCOMPARE(catcher.seen[0].text, message);
            QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), field);
            // A refusal leaves what was typed, so the user can correct it.
            QCOMPARE(w->editDBUrl1->text(), db);
            QCOMPARE(w->editDBBakDir1->text(), bak);
            // Refused before any script was started: no process ran.
            QCOMPARE(w->LastScriptPid, qint64(0));
            QVERIFY(!QFile::exists(m_stubDir + QStringLiteral("/argv.txt")));
        } else {
            QVERIFY(waitForStub());
            // The password rides in the environment, its place kept empty.
        QCOMPARE(stubArgs(), (QStringList{QStringLiteral("4"), user, QString(), db, bak}));
        QCOMPARE(QString::fromUtf8(readStub("secret.txt")), pwd);
            // The notice names the archive exactly as typed; a refused row has no dialog of this
            // kind.
            QCOMPARE(catcher.texts(QStringLiteral("box")),
                     QStringList{QStringLiteral("Po zakończeniu kopia bazy zostanie zapisana w pliku: ") + bak});
            QCOMPARE(catcher.seen[0].caption, QStringLiteral("Informacja"));
        }
    }

    // ---- restore -----------------------------------------------------------------

    void restoreChecks_data()
    {
        // As in the backup table, "@" is the work folder, here in both the archive and the
        // database column. The files the rows count on are made in the test.
        QTest::addColumn<QString>("bak");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        const QString noDb = QStringLiteral("Nie wprowadzono ścieżki do bazy danych. Popraw pole.");
        const QString badDb = QStringLiteral("Niepoprawna nazwa bazy danych. Plik bazy musi posiadać rozszerzenie .fdb");
        const QString noUser = QStringLiteral("Nie podano nazwy użytkownika bazy danych. Popraw pole.");
        const QString noPwd = QStringLiteral("Nie podano hasła do bazy danych. Popraw pole.");
        const QString noBak = QStringLiteral("Nie wprowadzono ścieżki i nazwy archiwum. Popraw pole.");
        const QString badBak = QStringLiteral("Niepoprawna nazwa pliku archiwum. Plik musi posiadać rozszerzenie .fbk");
        const QString missing = QStringLiteral("Wskazane archiwum nie istnieje. Wprowadź poprawną nazwę archiwum.");
        const QString taken = QStringLiteral("Baza danych o podanej nazwie już istnieje. Wprowadź inną nazwę pliku bazy danych.");
        QTest::newRow("no archive") << "" << "SYSDBA" << "pw" << "@/n.fdb" << "editDBBakDir2" << noBak;
        QTest::newRow("archive .fbk.bak") << "@/k.fbk.bak" << "SYSDBA" << "pw" << "@/n.fdb" << "editDBBakDir2" << badBak;
        // No file of this name is made in the work folder, which sets this row apart from the ones
        // with k.fbk.
        QTest::newRow("archive missing") << "@/none.fbk" << "SYSDBA" << "pw" << "@/n.fdb" << "editDBBakDir2" << missing;
        QTest::newRow("no user") << "@/k.fbk" << "" << "pw" << "@/n.fdb" << "editDBUser2" << noUser;
        QTest::newRow("no password") << "@/k.fbk" << "SYSDBA" << "" << "@/n.fdb" << "editDBPwd2" << noPwd;
        QTest::newRow("no database") << "@/k.fbk" << "SYSDBA" << "pw" << "" << "editDBUrl2" << noDb;
        QTest::newRow("database a.fdb.bak") << "@/k.fbk" << "SYSDBA" << "pw" << "@/a.fdb.bak" << "editDBUrl2" << badDb;
        // A restore is refused if the target file is there, so an existing database is not written
        // over.
        QTest::newRow("database exists") << "@/k.fbk" << "SYSDBA" << "pw" << "@/old.fdb" << "editDBUrl2" << taken;
        QTest::newRow("relative database exists") << "@/k.fbk" << "SYSDBA" << "pw" << "taken.fdb" << "editDBUrl2" << taken;
        // The archive is found in the script folder, where the script will run. The row succeeds
        // because the window and the script resolve the name from the same place.
        QTest::newRow("relative archive") << "taken.fbk" << "SYSDBA" << "pw" << "@/n.fdb" << "" << "";
        QTest::newRow("mixed-case extensions") << "@/K.FbK" << "SYSDBA" << "pw" << "@/n.FDB" << "" << "";
    }

    // The mirror of backupChecks: here the archive has to exist and the database must not.
    void restoreChecks()
    {
        QFETCH(QString, bak);
        QFETCH(QString, user);
        QFETCH(QString, pwd);
        QFETCH(QString, db);
        QFETCH(QString, field);
        QFETCH(QString, message);
        bak.replace(u'@', m_work.path());
        db.replace(u'@', m_work.path());
        writeFile(m_work.path() + QStringLiteral("/k.fbk"), "x");
        // On a file system that tells case apart this is a second file beside k.fbk. The
        // mixed-case row needs its archive under exactly this name.
        writeFile(m_work.path() + QStringLiteral("/K.FbK"), "x");
        // This archive exists, so the row that uses it can be refused for its extension alone and
        // not as a missing file.
        writeFile(m_work.path() + QStringLiteral("/k.fbk.bak"), "x");
        writeFile(m_work.path() + QStringLiteral("/old.fdb"), "x");
        writeFile(m_stubDir + QStringLiteral("/taken.fbk"), "x");
        writeFile(m_stubDir + QStringLiteral("/taken.fdb"), "x");
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->editDBUrl2->setText(db);      // before the archive: no proposal
        w->editDBBakDir2->setText(bak);
        w->editDBUser2->setText(user);
        w->editDBPwd2->setText(pwd);
        // Again a field of the other half, so that the focus has to be moved by the refusal.
        w->editDBUser1->setFocus();
        QTest::mouseClick(w->odtworz, Qt::LeftButton);

        if (!message.isEmpty()) {
            QCOMPARE(catcher.seen.size(), 1);
            QCOMPARE(catcher.seen[0].caption, QStringLiteral("Błąd"));
            QCOMPARE(catcher.seen[0].text, message);
            QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), field);
            QCOMPARE(w->editDBUrl2->text(), db);
            QCOMPARE(w->editDBBakDir2->text(), bak);
            // Refused before any script was started: no process ran.
            QCOMPARE(w->LastScriptPid, qint64(0));
            QVERIFY(!QFile::exists(m_stubDir + QStringLiteral("/argv.txt")));
        } else {
            QVERIFY(waitForStub());
            // The archive comes before the database, the reverse of the backup's order. In both
            // scripts the source is third and the target fourth.
            QCOMPARE(stubArgs(), (QStringList{QStringLiteral("4"), user, QString(), bak, db}));
        QCOMPARE(QString::fromUtf8(readStub("secret.txt")), pwd);
            QCOMPARE(catcher.texts(QStringLiteral("box")),
                     QStringList{QStringLiteral("Po zakończeniu wskaż w programie nową bazę danych: ") + db});
        }
    }

    // ---- arguments reach the script unchanged --------------------------------------

    void argumentsReachTheScriptUnchanged_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("name");    // inside the work folder
        // The rows hold characters that a shell would act on if the values were pasted into a
        // command line: blanks would split, quotes would vanish, and ";" or "$( )" would run a
        // command. The touch commands leave a file named pwned as the trace of that.
        QTest::newRow("blanks") << "  SYS DBA " << "  " << "a b  c";
        QTest::newRow("quotes") << "\"SYSDBA\"" << "pa\"ss' \"word" << "x\" \"y";
        QTest::newRow("semicolon") << "a;b" << "p;touch @/pwned" << "k;touch pwned";
        QTest::newRow("command substitution") << "$(touch @/pwned)" << "`touch @/pwned`"
                                              << "$(touch pwned)";
        // A leading dash could be taken for an option, and "*" and "?" could be replaced by
        // matching file names.
        QTest::newRow("dashes and globs") << "-user" << "*" << "-b ?*";
    }

    // Sends the same values through the backup and then the restore in one window, and compares
    // them with what the stubs received.
    void argumentsReachTheScriptUnchanged()
    {
        QFETCH(QString, user);
        QFETCH(QString, pwd);
        QFETCH(QString, name);
        // "@" is replaced in the user and the password, not in the name: a file name cannot hold a
        // slash. A command in the name would therefore create pwned in the folder the script runs
        // in, and the end of the test looks in both places.
        user.replace(u'@', m_work.path());
        pwd.replace(u'@', m_work.path());
        const QString pwned = m_work.path() + QStringLiteral("/pwned");
        QFile::remove(pwned);

        const QString db = m_work.path() + u'/' + name + QStringLiteral(".fdb");
        const QString bak = m_work.path() + u'/' + name + QStringLiteral(".fbk");
        // The backup refuses an archive that exists and the restore a database that exists, so
        // both names have to be free.
        QFile::remove(bak);
        QFile::remove(db);
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({QStringLiteral("VM")}, catcher);

        // Backup.
        w->editDBUrl1->setText(db);
        w->editDBUser1->setText(user);
        w->editDBPwd1->setText(pwd);
        w->editDBBakDir1->setText(bak);
        QTest::mouseClick(w->stworz, Qt::LeftButton);
        QVERIFY(waitForStub());
        // Kept to wait for this process, and to tell later that the restore started another one.
        const qint64 backupPid = w->LastScriptPid;
        QVERIFY(TestSupport::waitForProcessEnd(backupPid, 5000));
        // The password rides in the environment, its place kept empty.
        QCOMPARE(stubArgs(), (QStringList{QStringLiteral("4"), user, QString(), db, bak}));
        QCOMPARE(QString::fromUtf8(readStub("secret.txt")), pwd);
        {
            QFile f(m_stubDir + QStringLiteral("/pwd.txt"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The script runs in its own folder, which gives relative names one fixed meaning. The
            // canonical path is compared because the temporary folder may be reached through a
            // link.
            QCOMPARE(QString::fromUtf8(f.readAll()).trimmed(), QDir(m_stubDir).canonicalPath());
        }
        // Without this the next waitForStub would be satisfied at once by the backup's file, and
        // the restore would be compared with the backup's arguments.
        QVERIFY(QFile::remove(m_stubDir + QStringLiteral("/argv.txt")));

        // Restore from that archive.
        writeFile(bak, "x");
        w->editDBBakDir2->setText(bak);
        w->editDBUser2->setText(user);
        w->editDBPwd2->setText(pwd);
        // The same name as the backup's source works, because the stub did not create a database
        // and the window refuses one that exists.
        w->editDBUrl2->setText(db);
        QTest::mouseClick(w->odtworz, Qt::LeftButton);
        QVERIFY(waitForStub());
        QCOMPARE(stubArgs(), (QStringList{QStringLiteral("4"), user, QString(), bak, db}));
        QCOMPARE(QString::fromUtf8(readStub("secret.txt")), pwd);
        // No error was shown, and there is one notice for each of the two starts.
        QCOMPARE(catcher.texts(QStringLiteral("info")), QStringList());
        QCOMPARE(catcher.texts(QStringLiteral("box")).size(), 2);
        // Both scripts have ended: whatever they could have run is done.
        QVERIFY(w->LastScriptPid != backupPid);
        // The check for pwned below means something just after the script is over, as a command
        // started by it might otherwise still be on its way.
        QVERIFY(TestSupport::waitForProcessEnd(w->LastScriptPid, 5000));
        QVERIFY(!QFile::exists(pwned));
        QVERIFY(!QFile::exists(m_stubDir + QStringLiteral("/pwned")));
    }

    // ---- a script that cannot start ----------------------------------------------

    void scriptThatCannotStartIsAFailure_data()
    {
        // In one row the interpreter is there without the scripts, in the other the scripts are
        // there without the interpreter.
        QTest::addColumn<bool>("removeScript");
        QTest::addColumn<QString>("shell");
        QTest::newRow("script missing") << true << "/bin/sh";
        QTest::newRow("interpreter missing") << false << "/nonexistent/sh";
    }

    // With the script missing /bin/sh itself could still start, so a started process is no proof
    // of success. The window has to report a failure in both cases and for both buttons.
    void scriptThatCannotStartIsAFailure()
    {
        QFETCH(bool, removeScript);
        QFETCH(QString, shell);
        if (removeScript) {
            QVERIFY(QFile::remove(m_stubDir + QStringLiteral("/doBackup.sh")));
            QVERIFY(QFile::remove(m_stubDir + QStringLiteral("/doRestore.sh")));
        }
        // The restore demands an archive that exists. With this file the click gets past the field
        // checks and reaches the start of the script.
        const QString bak = m_work.path() + QStringLiteral("/start.fbk");
        writeFile(bak, "x");
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        // Set after the window is open but before the clicks, in time for both starts.
        w->ShellProgram = shell;

        w->editDBUrl1->setText(QStringLiteral("/d/a.fdb"));
        w->editDBUser1->setText(QStringLiteral("SYSDBA"));
        w->editDBPwd1->setText(QStringLiteral("pw"));
        w->editDBBakDir1->setText(m_work.path() + QStringLiteral("/new.fbk"));
        QTest::mouseClick(w->stworz, Qt::LeftButton);

        w->editDBBakDir2->setText(bak);
        w->editDBUser2->setText(QStringLiteral("SYSDBA"));
        w->editDBPwd2->setText(QStringLiteral("pw"));
        w->editDBUrl2->setText(m_work.path() + QStringLiteral("/new.fdb"));
        QTest::mouseClick(w->odtworz, Qt::LeftButton);

        QCOMPARE(catcher.texts(QStringLiteral("box")), QStringList());   // no success notice
        // One error for each button, in the order of the clicks: the backup script first, then the
        // restore script.
        const QStringList errors = catcher.texts(QStringLiteral("info"));
        QCOMPARE(errors.size(), 2);
        QVERIFY(errors[0].startsWith(QStringLiteral("Nie udało się uruchomić skryptu: ")));
        QVERIFY(errors[0].endsWith(QStringLiteral("/doBackup.sh")));
        QVERIFY(errors[1].endsWith(QStringLiteral("/doRestore.sh")));
        for (const Seen &s : catcher.seen)
            QCOMPARE(s.caption, QStringLiteral("Błąd"));
    }

    // ---- the shipped scripts, over a stand-in gbak ---------------------------------

    void shippedScriptsCallGbak_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("presetRoot");     // FIREBIRD before the start, empty: unset
        QTest::addColumn<QString>("presetLock");     // FIREBIRD_LOCK before the start, empty: unset
        QTest::addColumn<QString>("existing");       // a file made first, relative to the work folder
        QTest::addColumn<int>("exitCode");
        // Empty: gbak must not run. "@name": a temporary file beside name,
        // which then holds what gbak wrote.
        QTest::addColumn<QStringList>("gbakArgs");
        // Holds a blank, both kinds of quotes, a command substitution and a semicolon, so a script
        // that leaves out quoting would change it on its way to gbak.
        const QString pwd = QStringLiteral("p a$(s)'w\"d;");
        QTest::newRow("backup") << "doBackup.sh" << QStringList{"SYSDBA", pwd, "/d/a b.fdb", "k/x.fbk"} << "" << ""
                                << "" << 0 << QStringList{"-b", "/d/a b.fdb", "@k/x.fbk"};
        // A relative name with a leading dash gets "./" in front, so that gbak reads it as a file
        // and not as a switch.
        QTest::newRow("backup, names like switches")
            << "doBackup.sh" << QStringList{"SYSDBA", pwd, "-a.fdb", "-b.fbk"} << "" << "" << "" << 0
            << QStringList{"-b", "./-a.fdb", "@./-b.fbk"};
        QTest::newRow("backup, root and lock folder already set")
            << "doBackup.sh" << QStringList{"SYSDBA", pwd, "srv:/d/a.fdb", "x.fbk"} << "/opt/fbroot"
            << "/opt/fblock" << "" << 0 << QStringList{"-b", "srv:/d/a.fdb", "@x.fbk"};
        // Exit code 3 stands for a target that exists. The empty argument list means gbak must not
        // be reached.
        QTest::newRow("backup onto an archive") << "doBackup.sh" << QStringList{"SYSDBA", pwd, "a.fdb", "x.fbk"}
                                                << "" << "" << "x.fbk" << 3 << QStringList{};
        QTest::newRow("restore") << "doRestore.sh" << QStringList{"SYSDBA", pwd, "k/x.fbk", "n b.fdb"} << ""
                                 << "" << "" << 0 << QStringList{"-c", "k/x.fbk", "@n b.fdb"};
        // There is no "@" here: the target is on a server, so it is expected to reach gbak
        // unchanged and not by way of a local temporary folder.
        QTest::newRow("restore to a server") << "doRestore.sh" << QStringList{"SYSDBA", pwd, "x.fbk", "srv:/d/n.fdb"}
                                             << "" << "" << "" << 0 << QStringList{"-c", "x.fbk", "srv:/d/n.fdb"};
        QTest::newRow("restore onto a database") << "doRestore.sh" << QStringList{"SYSDBA", pwd, "x.fbk", "n.fdb"}
                                                 << "" << "" << "n.fdb" << 3 << QStringList{};
        // The scripts take four arguments; three end the run with code 2 before gbak is called.
        QTest::newRow("three arguments") << "doRestore.sh" << QStringList{"SYSDBA", pwd, "x.fbk"} << "" << ""
                                         << "" << 2 << QStringList{};
    }

    void shippedScriptsCallGbak()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, args);
        QFETCH(QString, presetRoot);
        QFETCH(QString, presetLock);
        QFETCH(QString, existing);
        QFETCH(int, exitCode);
        QFETCH(QStringList, gbakArgs);
        const QString work = m_stubDir + QStringLiteral("/work");
        // The subfolder is needed by the rows whose names begin with "k/", since the temporary
        // folder has to be made beside the target.
        QDir().mkpath(work + QStringLiteral("/k"));
        if (!existing.isEmpty())
            writeFile(work + u'/' + existing, "keep");
        const QString fakeBin = m_stubDir + QStringLiteral("/fakebin");
        QDir().mkpath(fakeBin);
        const QString record = m_stubDir + QStringLiteral("/gbak.txt");
        writeFile(fakeBin + QStringLiteral("/gbak"),
                  "#!/bin/sh\n"
                  "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done;\n"
                  "  printf '%s\\n' \"$ISC_USER\" \"$ISC_PASSWORD\" \"$FIREBIRD\" \"$FIREBIRD_LOCK\"; } > \"$FAKE_GBAK_OUT\"\n"
                  "[ ! -d \"$(dirname \"$3\")\" ] || printf 'made by gbak' > \"$3\"\n");
        QVERIFY(QFile::setPermissions(fakeBin + QStringLiteral("/gbak"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), fakeBin + u':' + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("FAKE_GBAK_OUT"), record);
        // Both credentials are taken out of the inherited environment, so the values recorded
        // later can come from the script alone.
        env.remove(QStringLiteral("ISC_PASSWORD"));
        env.remove(QStringLiteral("ISC_USER"));
        // Without a preset the variable has to be missing altogether, or a setting of the machine
        // would hide the script's own default.
        if (presetRoot.isEmpty())
            env.remove(QStringLiteral("FIREBIRD"));
        else
            env.insert(QStringLiteral("FIREBIRD"), presetRoot);
        if (presetLock.isEmpty())
            env.remove(QStringLiteral("FIREBIRD_LOCK"));
        else
            env.insert(QStringLiteral("FIREBIRD_LOCK"), presetLock);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work);
        const QString shipped = QStringLiteral(VELMORA_BIN_DIR "/archiwizacja/") + script;
        QVERIFY(QFile::exists(shipped));
        // The arguments go as a list without a shell in between, so the dashes, blanks and quotes
        // arrive in the script as written in the table.
        p.start(QStringLiteral("/bin/sh"), QStringList{shipped} + args);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);

        QFile f(record);
        // The refused rows: no record means gbak was not called, and the file that stood in the
        // way still has its old content.
        if (gbakArgs.isEmpty()) {
            QVERIFY(!f.exists());
            if (!existing.isEmpty()) {
                QFile kept(work + u'/' + existing);
                QVERIFY(kept.open(QIODevice::ReadOnly));
                QCOMPARE(kept.readAll(), QByteArray("keep"));
            }
            return;
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        // Drops the empty entry that split makes after the last newline.
        lines.removeLast();
        // Without a preset the scripts use the firebird folder that lies beside their own.
        const QString root = presetRoot.isEmpty()
                                 ? QDir::cleanPath(QStringLiteral(VELMORA_BIN_DIR "/firebird"))
                                 : presetRoot;
        const QString lock = presetLock.isEmpty() ? QStringLiteral("/tmp/velmora-firebird-%1").arg(::getuid())
                                                  : presetLock;
        // The count line, the arguments and the four environment values. A backup with three
        // arguments gives 1 + 3 + 4 = 8 lines.
        QCOMPARE(lines.size(), 1 + gbakArgs.size() + 4);
        // Takes off the "@" mark. The result has a use just in the branch for marked targets.
        const QString target = gbakArgs.last().mid(1);
        if (gbakArgs.last().startsWith(u'@')) {
            // gbak wrote beside the chosen name, in a private folder, and the
            // file took the chosen name only afterwards.
            QCOMPARE(lines.mid(1, gbakArgs.size() - 1), gbakArgs.mid(0, gbakArgs.size() - 1));
            // For k/x.fbk the pattern expects a path such as k/.x.fbk.123.Ab3dE9/x.fbk: a hidden
            // folder beside the target, with a number and six characters in its name, and the
            // final file name inside. A plain x.fbk has "." as its path and so begins with "./".
            const QFileInfo t(target);
            const QRegularExpression temporary(
                u'^' + QRegularExpression::escape(t.path() + QStringLiteral("/.") + t.fileName() + u'.')
                + QStringLiteral("[0-9]+\\.[A-Za-z0-9]{6}/") + QRegularExpression::escape(t.fileName()) + u'$');
            QVERIFY2(temporary.match(lines.at(gbakArgs.size())).hasMatch(), qPrintable(lines.at(gbakArgs.size())));
            // The content shows that the file gbak wrote is the one now standing under the chosen
            // name.
            QFile made(work + u'/' + target);
            QVERIFY(made.open(QIODevice::ReadOnly));
            QCOMPARE(made.readAll(), QByteArray("made by gbak"));
            // The temporary folder is hidden, so the listing has to ask for hidden entries. One of
            // them left here would mean the script did not tidy up.
            const QStringList left = QDir(work + u'/' + t.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString &name : left)
                QVERIFY2(!name.startsWith(u'.'), qPrintable(name));
        } else {
            QCOMPARE(lines.mid(1, gbakArgs.size()), gbakArgs);
        }
        // The four environment values follow the arguments. With three arguments they stand at the
        // indexes 4 to 7: user, password, root and lock folder.
        QCOMPARE(lines.at(1 + gbakArgs.size()), args[0]);          // ISC_USER
        QCOMPARE(lines.at(2 + gbakArgs.size()), args[1]);          // ISC_PASSWORD
        // Both paths are cleaned first, as the script may reach the folder by way of ".." and
        // still mean the same place.
        QCOMPARE(QDir::cleanPath(lines.at(3 + gbakArgs.size())), root);
        if (script == QLatin1String("doRestore.sh") && gbakArgs.last().startsWith(u'@')) {
            // The new database's gbak keeps its locks in a folder of its own,
            // gone with the run.
            const QString own = lines.at(4 + gbakArgs.size());
            QVERIFY2(own.startsWith(QDir::tempPath() + QStringLiteral("/velmora-restore.")), qPrintable(own));
            QVERIFY(!QFileInfo::exists(own));
        } else {
            QCOMPARE(lines.at(4 + gbakArgs.size()), lock);         // FIREBIRD_LOCK
        }
        for (const QString &a : gbakArgs)
            QVERIFY(!a.contains(args[1]));                          // never on gbak's command line
        // With no preset the script has to provide the default lock folder itself. The mask covers
        // the group and other bits of QFile's permissions, so a folder that others can read or
        // enter fails. The number follows QFile's flag layout, not the octal mode.
        if (presetLock.isEmpty()) {
            const QFileInfo folder(lock);
            QVERIFY(folder.isDir() && !folder.isSymLink());
            QCOMPARE(folder.ownerId(), ::getuid());
            QCOMPARE(folder.permissions() & 0x0077, QFile::Permissions());
        }
    }

    // Without FIREBIRD_LOCK the scripts use /tmp/velmora-firebird-<uid>:
    // made owner-only when missing, refused when anyone else could have
    // laid it out. Run as a user of its own (a uid no one uses) so that the
    // machine's real folder of this user is never touched.
    void lockFolderIsTheUsersOwn_data()
    {
        // Two states are accepted. The other four end with code 5, as the script must not use a
        // folder that somebody else could control.
        QTest::addColumn<QString>("state");   // of the lock folder before the run
        QTest::addColumn<int>("exitCode");
        QTest::newRow("missing") << "missing" << 0;
        QTest::newRow("own, owner-only") << "own" << 0;
        QTest::newRow("a link") << "link" << 5;
        QTest::newRow("a file") << "file" << 5;
        QTest::newRow("another user's") << "foreign" << 5;
        QTest::newRow("open to the group") << "group" << 5;
    }

    // Prepares the lock folder in the given state, runs the backup script as another user and
    // looks at the exit code, at whether gbak was reached and at the folder itself.
    void lockFolderIsTheUsersOwn()
    {
        QFETCH(QString, state);
        QFETCH(int, exitCode);
        // Changing owners and switching to another uid both need root, so the test is skipped for
        // a normal user.
        if (::geteuid() != 0)
            QSKIP("needs root to run the script as a user of its own");
        const TestSupport::OtherUser user(61000);
        const uid_t uid = user.uid();
        const QString lock = user.lockFolder();
        const QByteArray lockName = QFile::encodeName(lock);
        // The link leads to a real folder, so a script that merely asked whether the path is a
        // folder would accept it.
        if (state == QLatin1String("link")) {
            QVERIFY(::symlink(QFile::encodeName(m_work.path()).constData(), lockName.constData()) == 0);
        } else if (state == QLatin1String("file")) {
            writeFile(lock, "x");
            QVERIFY(::chown(lockName.constData(), uid, uid) == 0);
        } else if (state != QLatin1String("missing")) {
            // mkdir's mode is cut by the umask: 0770 under a umask of 022 would become 0750. The
            // chmod after it sets the exact bits.
            QVERIFY(::mkdir(lockName.constData(), state == QLatin1String("group") ? 0770 : 0700) == 0);
            QVERIFY(::chmod(lockName.constData(), state == QLatin1String("group") ? 0770 : 0700) == 0);
            // For "foreign" the folder stays with root, who runs the test, while the script runs
            // under the other uid.
            if (state != QLatin1String("foreign"))
                QVERIFY(::chown(lockName.constData(), uid, uid) == 0);
        }

        // A folder the other user can read and write, with the shipped script
        // and a stand-in gbak that records the lock folder it got.
        QTemporaryDir shared(QStringLiteral("/tmp/velmora-lock-test-XXXXXX"));
        QVERIFY(shared.isValid());
        const QByteArray sharedName = QFile::encodeName(shared.path());
        // QTemporaryDir makes a folder that just its owner can enter, and the script's user is
        // someone else.
        QVERIFY(::chmod(sharedName.constData(), 0755) == 0);
        const QString bin = shared.path() + QStringLiteral("/bin");
        const QString work = shared.path() + QStringLiteral("/work");
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(work));
        QVERIFY(::chown(QFile::encodeName(work).constData(), uid, uid) == 0);
        // The copied backup script needs gbakCommon.sh beside it. Reading is enough for both,
        // because the script is started through /bin/sh.
        for (const QString &script : {QStringLiteral("doBackup.sh"), QStringLiteral("gbakCommon.sh")}) {
            QVERIFY(QFile::copy(QStringLiteral(VELMORA_BIN_DIR "/archiwizacja/") + script, bin + u'/' + script));
            QVERIFY(QFile::setPermissions(bin + u'/' + script, QFile::ReadOwner | QFile::ReadOther));
        }
        writeFile(bin + QStringLiteral("/gbak"),
                  "#!/bin/sh\nprintf '%s' \"$FIREBIRD_LOCK\" > \"$HOME/lock.txt\"\nprintf x > \"$3\"\n");
        QVERIFY(QFile::setPermissions(bin + QStringLiteral("/gbak"), QFile::ReadOwner | QFile::ExeOwner
                                          | QFile::ReadOther | QFile::ExeOther));

        QProcess p;
        // The environment starts out empty and not as a copy of this process's. FIREBIRD_LOCK is
        // therefore unset, and the script has to use its default folder.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("HOME"), work);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work);
        // The refusal is looked for in the output whichever stream the script writes it to.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // setpriv changes the user and the group and drops the supplementary groups before it runs
        // the shell. With root's groups kept, the script could have rights that a normal user does
        // not.
        p.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
                 QStringLiteral("--clear-groups"), QStringLiteral("/bin/sh"), bin + QStringLiteral("/doBackup.sh"),
                 QStringLiteral("SYSDBA"), QStringLiteral("pw"), QStringLiteral("/d/a.fdb"), work + QStringLiteral("/a.fbk")});
        QVERIFY(p.waitForFinished(10000));
        const QByteArray out = p.readAll();
        QCOMPARE(p.exitCode(), exitCode);
        QFile recorded(work + QStringLiteral("/lock.txt"));
        if (exitCode != 0) {
            // The text ties the exit code to the lock folder, so a failure for some other reason
            // does not pass as the expected refusal.
            QVERIFY2(out.contains("lock folder"), out.constData());
            QVERIFY(!recorded.exists());                   // gbak never ran
            QVERIFY(!QFileInfo::exists(work + QStringLiteral("/a.fbk")));
            if (state == QLatin1String("link"))
                QVERIFY(QFileInfo(lock).isSymLink());      // left as it was
            return;
        }
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        // The folder gbak was given is the user's default one, both when it was missing and when
        // it already stood there.
        QCOMPARE(QString::fromUtf8(recorded.readAll()), lock);
        const QFileInfo folder(lock);
        QVERIFY(folder.isDir() && !folder.isSymLink());
        QCOMPARE(folder.ownerId(), uid);
        QCOMPARE(folder.permissions() & 0x0077, QFile::Permissions());
    }

    // ---- name proposals -------------------------------------------------------------

    void pathParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "/dane/baza.fdb" << ".fdb" << "baza";
        // The extension begins at the last dot, so the base name keeps the earlier one.
        QTest::newRow("two dots") << "/dane/a.fdb.bak" << ".bak" << "a.fdb";
        QTest::newRow("dot in folder only") << "/da.ne/baza" << "" << "baza";
        // Backslashes separate folders as well, for a path on a Windows server. The extension
        // keeps its dot and its case.
        QTest::newRow("server path") << "srv:C:\\dane\\baza.FDB" << ".FDB" << "baza";
        QTest::newRow("bare name") << "kopia.fbk" << ".fbk" << "kopia";
        QTest::newRow("empty") << "" << "" << "";
    }

    void pathParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, ext);
        QFETCH(QString, base);
        QCOMPARE(archiwizacja::FileExtension(path), ext);
        QCOMPARE(archiwizacja::BaseName(path), base);
    }

    void restoreTargetProposal_data()
    {
        // The folder is that of the backup source if there is one, else that of the archive, else
        // the home folder. In the name a leading "archiwum_" becomes "odtworzone_", and the
        // extension becomes .fdb.
        QTest::addColumn<QString>("db1");
        QTest::addColumn<QString>("bak2");
        QTest::addColumn<QString>("proposal");
        const QString home = QDir::homePath();
        QTest::newRow("archive folder") << "" << "/kopie/archiwum_baza.fbk" << "/kopie/odtworzone_baza.fdb";
        QTest::newRow("plain archive name") << "" << "/kopie/kopia.fbk" << "/kopie/kopia.fdb";
        QTest::newRow("backup source folder") << "/dane/baza.fdb" << "/kopie/archiwum_baza.fbk"
                                              << "/dane/odtworzone_baza.fdb";
        QTest::newRow("no folder") << "" << "kopia.fbk" << home + "/kopia.fdb";
        QTest::newRow("prefix case matters") << "" << "/k/Archiwum_x.fbk" << "/k/Archiwum_x.fdb";
        // The folder is the root itself, and the proposal must not begin with two slashes.
        QTest::newRow("root folder") << "" << "/archiwum_a.fbk" << "/odtworzone_a.fdb";
        QTest::newRow("server source, Windows path") << "serwer:C:\\dane\\corv.fdb" << "/kopie/archiwum_corv.fbk"
                                                     << "serwer:C:\\dane\\odtworzone_corv.fdb";
        QTest::newRow("server source, Linux path") << "10.0.0.5:/srv/fb/corv.fdb" << "/kopie/archiwum_corv.fbk"
                                                   << "10.0.0.5:/srv/fb/odtworzone_corv.fdb";
        // The proposal keeps the kind of separator that the path came with.
        QTest::newRow("archive with backslashes") << "" << "D:\\kopie\\archiwum_baza.fbk"
                                                  << "D:\\kopie\\odtworzone_baza.fdb";
    }

    void restoreTargetProposal()
    {
        QFETCH(QString, db1);
        QFETCH(QString, bak2);
        QFETCH(QString, proposal);
        QCOMPARE(archiwizacja::RestoreTargetProposal(db1, bak2), proposal);
    }

    // The first click gets a proposal made from the database's name; after a choice the dialog
    // keeps that choice. Both clicks have to go to the same window, since the second depends on
    // the first.
    void backupArchivePickerProposesOnce()
    {
        ModalDriver catcher(ModalDriver::AnswerMessages);
        const QString chosen = m_work.path() + QStringLiteral("/wybrane.fbk");
        catcher.file = [&](QFileDialog *d) {
            choose(d, chosen);
        };
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        w->editDBUrl1->setText(QStringLiteral("srv:/dane/baza.fdb"));
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QCOMPARE(catcher.seen.size(), 1);
        QCOMPARE(catcher.seen[0].name, QStringLiteral("selectBak1"));
        QCOMPARE(catcher.seen[0].caption, QStringLiteral("Wskaż lokalizację pliku archiwum"));
        // The name the dialog offered when it opened, before the handler typed another one:
        // srv:/dane/baza.fdb gives archiwum_baza.fbk.
        QCOMPARE(catcher.seen[0].text, QStringLiteral("archiwum_baza.fbk"));
        QCOMPARE(w->editDBBakDir1->text(), chosen);

        // The dialog now holds a name: another database proposes nothing.
        w->editDBUrl1->setText(QStringLiteral("/dane/inna.fdb"));
        // This time the handler plays a user who cancels, which must leave the field alone.
        catcher.file = [](QFileDialog *d) { d->reject(); };
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QCOMPARE(catcher.seen.size(), 2);
        QCOMPARE(catcher.seen[1].text, QStringLiteral("wybrane.fbk"));
        QCOMPARE(w->editDBBakDir1->text(), chosen);   // cancelled: unchanged
    }

    // The registry has no key and the database field is empty, so there is no name to make a
    // proposal from. The driver closes the dialog without a choice, and the field stays empty.
    void backupArchivePickerWithoutDatabaseProposesNothing()
    {
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        QTest::mouseClick(w->SpeedButton1, Qt::LeftButton);
        QCOMPARE(catcher.seen.size(), 1);
        QCOMPARE(catcher.seen[0].text, QString());
        QCOMPARE(w->editDBBakDir1->text(), QString());
    }

    // The chosen path lands in the backup's source field unchanged.
    void databasePickerFillsBackupSource()
    {
        const QString db = m_work.path() + QStringLiteral("/zrodlo.fdb");
        writeFile(db, "x");
        ModalDriver catcher(ModalDriver::AnswerMessages);
        catcher.file = [&](QFileDialog *d) {
            choose(d, db);
        };
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(catcher.seen.size(), 1);
        QCOMPARE(catcher.seen[0].name, QStringLiteral("selectDB1"));
        QCOMPARE(w->editDBUrl1->text(), db);
    }

    // Three clicks in one window that build on each other: the archive proposes a target, the
    // target is replaced by hand, and another archive then leaves it alone.
    void restorePickersPropose()
    {
        const QString folder = m_work.path() + QStringLiteral("/kopie");
        QDir().mkpath(folder);
        const QString archive = folder + QStringLiteral("/kopia.fbk");
        // This dialog accepts existing files only, so the archive has to be there before it is
        // chosen.
        writeFile(archive, "x");
        ModalDriver catcher(ModalDriver::AnswerMessages);
        catcher.file = [&](QFileDialog *d) {
            choose(d, archive);
        };
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
        QCOMPARE(catcher.seen[0].name, QStringLiteral("selectBak2"));
        QCOMPARE(w->editDBBakDir2->text(), archive);
        // The backup source is empty here, so the target goes into the archive's folder. With a
        // source filled in it would go beside that database.
        QCOMPARE(w->editDBUrl2->text(), folder + QStringLiteral("/kopia.fdb"));

        // The target picker proposes the archive's name with ".fdb".
        const QString target = folder + QStringLiteral("/nowa.fdb");
        catcher.file = [&](QFileDialog *d) {
            choose(d, target);
        };
        QTest::mouseClick(w->SpeedButton7, Qt::LeftButton);
        QCOMPARE(catcher.seen[1].name, QStringLiteral("selectDB2"));
        QCOMPARE(catcher.seen[1].text, QStringLiteral("kopia.fdb"));
        QCOMPARE(w->editDBUrl2->text(), target);

        // Once the target holds text, a new archive proposes nothing.
        const QString other = folder + QStringLiteral("/archiwum_inna.fbk");
        writeFile(other, "x");
        catcher.file = [&](QFileDialog *d) {
            choose(d, other);
        };
        QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
        QCOMPARE(w->editDBBakDir2->text(), other);
        // A second proposal would have been odtworzone_inna.fdb in the same folder, so an
        // unchanged target shows that none was made.
        QCOMPARE(w->editDBUrl2->text(), target);
    }

    void leavingTheArchiveFieldProposes_data()
    {
        QTest::addColumn<QString>("db1");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("no folder: home") << "" << "kopia.fbk" << QDir::homePath() + "/kopia.fdb";
        QTest::newRow("backup source folder") << "/dane/baza.fdb" << "/kopie/archiwum_baza.fbk"
                                              << "/dane/odtworzone_baza.fdb";
    }

    // Types the name key by key and leaves with Tab, as a user would, instead of calling the
    // proposal directly.
    void leavingTheArchiveFieldProposes()
    {
        QFETCH(QString, db1);
        QFETCH(QString, typed);
        QFETCH(QString, proposal);
        ModalDriver catcher(ModalDriver::AnswerMessages);
        auto w = openWindow({QStringLiteral("VM")}, catcher);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->editDBUrl1->setText(db1);
        w->editDBBakDir2->setFocus();
        QTRY_VERIFY(w->editDBBakDir2->hasFocus());
        QTest::keyClicks(w->editDBBakDir2, typed);
        // Still empty while the focus is in the archive field: a proposal during typing would be
        // made from half a name.
        QCOMPARE(w->editDBUrl2->text(), QString());
        QTest::keyClick(w->editDBBakDir2, Qt::Key_Tab);
        QTRY_VERIFY(!w->editDBBakDir2->hasFocus());
        QCOMPARE(w->editDBUrl2->text(), proposal);

        // Not again once the target holds text.
        w->editDBBakDir2->setFocus();
        QTRY_VERIFY(w->editDBBakDir2->hasFocus());
        // The archive's name changes, so leaving the field a second time is not a repeat with the
        // same text.
        QTest::keyClicks(w->editDBBakDir2, QStringLiteral("x"));
        QTest::keyClick(w->editDBBakDir2, Qt::Key_Tab);
        QTRY_VERIFY(!w->editDBBakDir2->hasFocus());
        QCOMPARE(w->editDBUrl2->text(), proposal);
    }
};

// Creates the QApplication and runs the private slots as tests. The moc file is included after it
// because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestArchiver)
#include "tst_archiver.moc"
