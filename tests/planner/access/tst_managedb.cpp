// The database configuration window driven headless by its controls' names,
// and the script runner on the main connection.

#include "tests/support/DataModuleFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WindowBoxes.h"
#include "foundation/EncryptIt.h"
#include "foundation/KXCodec.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uDataBase.h"
#include "planner/access/uManageDB.h"
#include "planner/access/uVersionGate.h"
#include "velmora_config.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// The tests compare these texts whole with what the dialog recorder saw, so a change of wording in
// the window has to be repeated here.
const QString kCreated = QStringLiteral("Baza danych została utworzona. Możesz rozpocząć już pracę z programem.");
const QString kNoName = QStringLiteral("Nie wprowadzono nazwy i lokalizacji bazy. Popraw pole.");
const QString kNoUser = QStringLiteral("Nie podano nazwy użytkownika (domyślnie SYSDBA). Popraw pole.");
// Expected when a file already stands at the chosen path; a folder that does not exist gives
// kCreateFailed instead.
const QString kExists = QStringLiteral(
    "Nie udało się utworzyć bazy danych. Baza prawdopodobnie już istnieje. Sprawdź również czy nazwa "
    "użytkownika i hasło zostały wprowadzone poprawnie. Sprawdź też czy na pewno zainstalowano serwer "
    "Firebird i czy został on uruchomiony.");
const QString kCreateFailed = QStringLiteral(
    "Nie udało się utworzyć bazy danych. Sprawdź czy podana lokalizacja, użytkownik i hasło są poprawne. "
    "Sprawdź też czy zainstalowano i uruchomiono serwer baz danych Firebird. Format lokalizacji, np. "
    "IP_SERWERA:C:\\katalog\\baza.fdb");
const QString kOpenFailed = QStringLiteral(
    "Nie udało się połączyć z bazą danych. Sprawdź czy podana lokalizacja, użytkownik i hasło są poprawne. "
    "Sprawdź też czy zainstalowano i uruchomiono serwer baz danych Firebird. Format lokalizacji, np. "
    "IP_SERWERA:C:\\katalog\\baza.fdb");
// Expected when the database file could be made but the script then failed, so the tests that look
// for it also check that the file has been removed.
const QString kHalfMadeRemoved = QStringLiteral(
    "Nie udało się utworzyć bazy danych: wykonanie skryptu tworzącego bazę nie powiodło się. "
    "Częściowo utworzony plik bazy danych został usunięty.");

// Read from the configuration, so the label, message and quick create checks follow the configured
// password and do not repeat it.
QString serverPassword()
{
    return QString::fromUtf8(velmora::config::serverPassword);
}

// Gives a snapshot of a folder, taken before and after an action to show that no file was added or
// lost. Subfolders are not entered, and names come without their path.
QStringList files(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext())
        out << QFileInfo(it.next()).fileName();
    // The iterator promises no order, so two snapshots of an unchanged folder could differ without
    // this.
    out.sort();
    return out;
}

} // namespace

// Drives one window, made once and shown anew by nearly every test, through button clicks and
// field texts. Each result is then checked in several places: the recorded dialogs, the window's
// visibility and result, the files on disk, the DBLocation, DBUser and DBPassword globals, and the
// error log. Databases and log live in one fixture and pile up from test to test. For that reason
// created files get different names, runner tables have their own numbers, and several tests look
// only at what was added since they began.
class TestManageDB : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the first pair once around the whole class and the second pair around each test
    // function, and around each data row as well.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void namesCaptionsAndHints();
    void showingWithoutLocation();
    void showingWithLocation();
    void quickCreate();
    void fieldChecks_data();
    void fieldChecks();
    void blankPasswordPassesTheEmptyTest();
    void createAtExistingFile();
    void createInMissingFolder();
    void missingScript();
    void garbledScript_data();
    void garbledScript();
    void createStopsAtFailingStatement();
    void openExisting();
    void openFails();
    void runnerStopsWithEarlierStatementsCommitted();
    void runnerIgnoresTextAfterLastSeparator();
    void closeButtons();
    void reconnectAfterCreateFails();
    void locationPickers();

private:
    // The folder in which quick create is expected to put its file, and the one the save dialog
    // starts in.
    QString dbFolder() const { return m_fx.userData() + QStringLiteral("/database"); }
    void showWindow();

    // Its database, path(), serves the open and runner tests.
    TestSupport::DataModuleFixture m_fx;
    // Owns the recorder that m_dialogs points to, so m_dialogs is valid only between
    // initTestCase() and the reset in cleanupTestCase().
    std::unique_ptr<TestSupport::WindowBoxes> m_boxes;
    TestSupport::ModalDriver *m_dialogs = nullptr;
};

void TestManageDB::initTestCase()
{
    QString error;
    QVERIFY2(m_fx.open(QStringLiteral("shared"), &error), qPrintable(error));
    m_boxes = std::make_unique<TestSupport::WindowBoxes>();
    m_dialogs = &m_boxes->driver();
    fManageDB = new TfManageDB;
}

// Takes things down in reverse: the window goes while the fixture is still open, and the borrowed
// recorder pointer is cleared before its owner is reset.
void TestManageDB::cleanupTestCase()
{
    delete fManageDB;
    fManageDB = nullptr;
    m_fx.close();
    m_dialogs = nullptr;
    m_boxes.reset();
}

// Puts back all that a test may have replaced on the shared window, so tests that swap the script
// folder, the clock or the connect function need not restore them.
void TestManageDB::init()
{
    m_dialogs->clear();
    fManageDB->ScriptFolder = TestSupport::binDir() + QStringLiteral("/data/");
    // A fixed clock makes the generated file name predictable: 14:25:30 becomes the prefix
    // db142530_.
    fManageDB->CurrentTime = [] { return QTime(14, 25, 30); };
    // By default the window reaches the real main connection; reconnectAfterCreateFails() swaps
    // this for one that refuses.
    fManageDB->ConnectMain = [](const QString &l, const QString &u, const QString &p) {
        return myDataBase->ConnectDatabase(l, u, p);
    };
    // Starting from empty globals lets a test prove that a refused action stored nothing, simply
    // by finding DBLocation still empty.
    DBLocation.clear();
    DBUser.clear();
    DBPassword.clear();
}

// Runs after a failed test too. The window must be hidden here, since show() on a visible window
// does nothing and the next test relies on the fields being filled afresh on showing.
void TestManageDB::cleanup()
{
    fManageDB->hide();
}

// A failing QVERIFY leaves only this helper: the failure is recorded, but the calling test carries
// on with its next line.
void TestManageDB::showWindow()
{
    fManageDB->show();
    QVERIFY(QTest::qWaitForWindowExposed(fManageDB));
}

// Looks controls up by object name, since the other tests and the window's users of findChild()
// depend on those names as much as on the captions.
void TestManageDB::namesCaptionsAndHints()
{
    showWindow();
    TfManageDB *w = fManageDB;
    QCOMPARE(w->windowTitle(), QStringLiteral("Velmora RQ+"));
    QCOMPARE(w->findChild<QLabel *>("Title")->text(), QStringLiteral("Konfiguracja bazy danych"));
    auto *pages = w->findChild<QTabWidget *>("PageControl1");
    QCOMPARE(pages->count(), 2);
    QCOMPARE(pages->tabText(0), QStringLiteral("Szybkie zakładanie bazy"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Zaawansowane"));
    struct B { const char *name, *text, *hint; };
    const B buttons[] = {
        {"SpeedButton3", "Stwórz bazę danych", "Konfiguruj bazę"},
        {"SpeedButton4", "&Zamknij", "Anuluj zmiany"},
        {"OpenSlowniki1", "[...]", "Wskaż lokalizację gdzie zostanie umieszczony plik bazy danych"},
        {"SpeedButton1", "Stwórz bazę danych", "Konfiguruj bazę"},
        {"SpeedButton5", "[...]", "Wskaż lokalizację istniejącej lokalnej bazy danych"},
        {"SpeedButton2", "Otwórz istniejącą", "Konfiguruj bazę"},
        {"SpeedButton6", "&Zamknij", "Anuluj zmiany"},
    };
    for (const B &b : buttons) {
        auto *btn = w->findChild<QToolButton *>(b.name);
        // Stops before the pointer is used and puts the missing control's name in the failure
        // message.
        QVERIFY2(btn, b.name);
        QCOMPARE(btn->text(), QString::fromUtf8(b.text));
        QCOMPARE(btn->toolTip(), QString::fromUtf8(b.hint));
        // A button that takes no focus leaves it in the edit fields when clicked, so the focus
        // seen in fieldChecks() is not the button's own.
        QCOMPARE(btn->focusPolicy(), Qt::NoFocus);
    }
    // Reuses the button struct; the text column stays empty and is not compared, as only the hints
    // matter for the edit fields.
    const B edits[] = {
        {"crName", "", "Miejscie gdzie zostanie umieszczony plik bazy danych."},
        {"crUser", "", "Nazwa użytkownika bazy dancyh"},
        {"crPassword", "", "Hasło dostępu do bazy danych"},
        {"opName", "", "Nazwa i lokalizacja bazy danych na serwerze"},
        {"opUser", "", "Nazwa użytkownika bazy dancyh"},
        {"opPassword", "", "Hasło dostępu do bazy danych"},
    };
    for (const B &e : edits) {
        auto *ed = w->findChild<QLineEdit *>(e.name);
        QVERIFY2(ed, e.name);
        QCOMPARE(ed->toolTip(), QString::fromUtf8(e.hint));
    }
    QCOMPARE(w->crPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(w->opPassword->echoMode(), QLineEdit::Password);
    // The blanks at both ends of the group titles belong to the expected text.
    QCOMPARE(w->findChild<QGroupBox *>("GroupBox1")->title(),
             QStringLiteral(" Stwórz bazę na komputerze, który będzie serwerem baz danych: "));
    QCOMPARE(w->findChild<QGroupBox *>("GroupBox2")->title(),
             QStringLiteral(" Wskaż istniejącą bazę umieszczoną na serwerze baz danych: "));
    // These labels are found by their text and not by name, so all label texts are gathered first.
    QStringList labels;
    for (auto *l : w->findChildren<QLabel *>())
        labels << l->text();
    // Two of each hint are expected, in line with the two sets of user and password fields, cr and
    // op.
    QCOMPARE(labels.count(QStringLiteral("domyślnie:  SYSDBA")), 2);
    QCOMPARE(labels.count(QStringLiteral("domyślnie:  ") + serverPassword()), 2);
    QVERIFY(labels.contains(QStringLiteral("Bieżąca lokalizacja bazy danych:")));
    QVERIFY(labels.contains(QStringLiteral(
        "Kliknij na przycisk poniżej by w szybki sposób założyć bazę danych z domyślnymi ustawieniami:")));
    QVERIFY(labels.contains(QStringLiteral(
        "Jeśli nie instalowano silnika baz danych Firebird i chcesz skorzystać z już istniejącego (np. inne "
        "hasło dostępu do bazy danych) lub chcesz skonfigurować pracę w sieci komputerowej skorzystaj z opcji "
        "zaawansowanych - patrz zakładka \"Zaawansowane\"")));
    QVERIFY(w->findChild<QPlainTextEdit *>("Memo1")->isReadOnly());
    QCOMPARE(w->SelectDB()->windowTitle(), QStringLiteral("Wskaż lokalizację pliku bazy danych"));
    // The list is compared in order, so the filter for all files has to stay first.
    QCOMPARE(w->SelectDB()->nameFilters(),
             QStringList({"Wszystkie pliki (*.*)", "Baza danych (*.fdb)"}));
    QCOMPARE(w->SelectDB2()->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(w->SelectDB()->acceptMode(), QFileDialog::AcceptSave);
}

// Leaves a stray user name and the second page behind on purpose, then shows the window: showing
// must clear the fields and go back to the first page, whatever the last use left.
void TestManageDB::showingWithoutLocation()
{
    fManageDB->crUser->setText("left over");
    fManageDB->PageControl1->setCurrentIndex(1);
    showWindow();
    QCOMPARE(fManageDB->PageControl1->currentWidget(), fManageDB->TabSheet1);
    QCOMPARE(fManageDB->dbSource->text(), QStringLiteral("<brak>"));
    QCOMPARE(fManageDB->crName->text(), dbFolder() + QStringLiteral("/FB_VELMORA_DEMO.FDB"));
    QCOMPARE(fManageDB->crUser->text(), QString());
    QCOMPARE(fManageDB->crPassword->text(), QString());
    QCOMPARE(fManageDB->opName->text(), QString());
    QCOMPARE(QDir(fManageDB->SelectDB2()->directory()).absolutePath(), QDir(dbFolder()).absolutePath());
}

// With a stored location, the open fields are filled from the three globals and the picker starts
// in that database's own folder, not in the default one.
void TestManageDB::showingWithLocation()
{
    DBLocation = m_fx.path();
    DBUser = QStringLiteral("SYSDBA");
    DBPassword = QStringLiteral("tajne");
    showWindow();
    QCOMPARE(fManageDB->dbSource->text(), m_fx.path());
    QCOMPARE(fManageDB->opName->text(), m_fx.path());
    QCOMPARE(fManageDB->opUser->text(), QStringLiteral("SYSDBA"));
    QCOMPARE(fManageDB->opPassword->text(), QStringLiteral("tajne"));
    QCOMPARE(QDir(fManageDB->SelectDB2()->directory()).absolutePath(), QFileInfo(m_fx.path()).absolutePath());
}

// Follows the one-click path from end to end: file created, success reported, window accepted,
// settings stored, main connection moved to the new file. Nothing is typed, so name, user and
// password all come from the window's defaults.
void TestManageDB::quickCreate()
{
    showWindow();
    QTest::mouseClick(fManageDB->findChild<QToolButton *>("SpeedButton3"), Qt::LeftButton);
    // The clock set in init() supplies the digits, 14:25:30 giving 142530, placed before the
    // default file name.
    const QString expected = dbFolder() + QStringLiteral("/db142530_FB_VELMORA_DEMO.FDB");
    QVERIFY(QFileInfo::exists(expected));
    QCOMPARE(m_dialogs->texts(), QStringList{kCreated});
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Informacja"));
    QVERIFY(!fManageDB->isVisible());
    // Accepted tells the code that opened the window that a database is now in place; the close
    // buttons give Rejected.
    QCOMPARE(fManageDB->result(), int(QDialog::Accepted));
    // The fields stay as the quick create set them.
    QCOMPARE(fManageDB->crUser->text(), QStringLiteral("SYSDBA"));
    QCOMPARE(fManageDB->crPassword->text(), serverPassword());
    // Settings and password file written, main connection on the new database.
    QCOMPARE(DBLocation, expected);
    QVERIFY(myDataBase->FBDataBase.connected());
    QCOMPARE(myDataBase->FBDataBase.databaseName(), expected);
    QCOMPARE(QFileInfo(m_fx.userData() + "/config.dat").size(), 257);
    // The mask keeps just the two read bits, and an empty result means neither the group nor
    // others can read the file that holds the password.
    QCOMPARE(QFileInfo(m_fx.userData() + "/config.dat").permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
    // Wiped so that the values compared below can only have come back from the stored settings,
    // not from what the create left in memory.
    DBLocation.clear();
    DBUser.clear();
    DBPassword.clear();
    QCOMPARE(LoadDatabaseSettings(), int(DBSettingsConnected));
    QCOMPARE(DBLocation, expected);
    QCOMPARE(DBUser, QStringLiteral("SYSDBA"));
    QCOMPARE(DBPassword, serverPassword());
    QVERIFY(TestSupport::errorLog(m_fx.userData()).contains("[0000000000]  db created:" + expected));
    // The new database is whole: the version gate passes without a question.
    QVERIFY(checkDBVersion(4));
    // Still the one success message: the version check has added no dialog of its own.
    QCOMPARE(m_dialogs->seen.size(), 1);
}

// Builds the same six cases for the create fields and the open fields, each with the message
// expected and the field that should receive the focus. Every row has at least one bad value, so
// no row gets as far as making or opening a database.
void TestManageDB::fieldChecks_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The message quotes the configured default password, so it is put together here and cannot be
    // a constant like the others.
    const QString noPwd = QStringLiteral("Nie podano hasła do bazy danych (domyślnie ") + serverPassword()
        + QStringLiteral("). Popraw pole.");
    for (bool open : {false, true}) {
        const char *n = open ? "opName" : "crName";
        const char *u = open ? "opUser" : "crUser";
        const char *p = open ? "opPassword" : "crPassword";
        const char *tag = open ? "open" : "create";
        QTest::addRow("%s empty name", tag) << open << "" << "SYSDBA" << "x" << kNoName << n;
        // Two characters are refused while the rows below get past the name check with abc.fdb.
        QTest::addRow("%s two characters", tag) << open << "ab" << "SYSDBA" << "x" << kNoName << n;
        // Six characters as typed but only "ab" once the blanks, tab and line break at the ends
        // are dropped. The refusal shows that the length is taken after trimming.
        QTest::addRow("%s two characters in blanks", tag) << open << " \tab \n" << "SYSDBA" << "x" << kNoName << n;
        QTest::addRow("%s empty user", tag) << open << "abc.fdb" << "" << "x" << kNoUser << u;
        QTest::addRow("%s empty password", tag) << open << "abc.fdb" << "SYSDBA" << "" << noPwd << p;
        // All three fields are bad here, yet one message is expected, the one about the name:
        // checking stops at the first fault.
        QTest::addRow("%s name checked first", tag) << open << "a" << "" << "" << kNoName << n;
    }
}

void TestManageDB::fieldChecks()
{
    QFETCH(bool, open);
    QFETCH(QString, name);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    showWindow();
    const QStringList before = files(dbFolder());
    // The two sets of fields differ only in this prefix, so one test body serves both buttons.
    const QString prefix = open ? QStringLiteral("op") : QStringLiteral("cr");
    fManageDB->findChild<QLineEdit *>(prefix + "Name")->setText(name);
    fManageDB->findChild<QLineEdit *>(prefix + "User")->setText(user);
    fManageDB->findChild<QLineEdit *>(prefix + "Password")->setText(password);
    QTest::mouseClick(fManageDB->findChild<QToolButton *>(open ? "SpeedButton2" : "SpeedButton1"),
                      Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList{message});
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Informacja"));
    // Asks the window which of its children was last given the focus, which works even when the
    // window is not the active one on a headless run.
    QCOMPARE(fManageDB->focusWidget(), fManageDB->findChild<QWidget *>(focus));
    QVERIFY(fManageDB->isVisible());
    // A refused entry must leave no trace: no new file in the database folder, no location stored,
    // and no abc.fdb made from the relative name in the user data folder.
    QCOMPARE(files(dbFolder()), before);
    QCOMPARE(DBLocation, QString());
    QVERIFY(!QFileInfo::exists(m_fx.userData() + "/abc.fdb"));
}

// Three spaces count as a password: only a truly empty field is refused. The name is trimmed
// before its check, the password is not.
void TestManageDB::blankPasswordPassesTheEmptyTest()
{
    showWindow();
    const QString path = dbFolder() + QStringLiteral("/blank.fdb");
    fManageDB->PageControl1->setCurrentIndex(1);
    fManageDB->crName->setText(path);
    QTest::keyClicks(fManageDB->crUser, "SYSDBA");
    QTest::keyClicks(fManageDB->crPassword, "   ");
    QTest::mouseClick(fManageDB->SpeedButton1, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList{kCreated});
    QVERIFY(QFileInfo::exists(path));
    // Stored exactly as typed, with all three spaces, since a trimmed password would no longer be
    // the one the user gave.
    QCOMPARE(DBPassword, QStringLiteral("   "));
}

void TestManageDB::createAtExistingFile()
{
    showWindow();
    // Set after showing, because showing copies the location into the fields. A marker value
    // proves more than an empty one: the failed create must neither overwrite nor clear it.
    DBLocation = QStringLiteral("unchanged");
    fManageDB->crName->setText(m_fx.path());
    fManageDB->crUser->setText("SYSDBA");
    fManageDB->crPassword->setText("x");
    // Taken before the click, to be compared afterwards as a sign that the file was not created
    // over.
    const qint64 size = QFileInfo(m_fx.path()).size();
    QTest::mouseClick(fManageDB->SpeedButton1, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList{kExists});
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Błąd"));
    QVERIFY(fManageDB->isVisible());
    QCOMPARE(QFileInfo(m_fx.path()).size(), size);   // never touched
    QCOMPARE(DBLocation, QStringLiteral("unchanged"));
    QVERIFY(TestSupport::errorLog(m_fx.userData()).contains("[0000972118]  log:2 "));
    // The existing database still opens and is whole.
    TestSupport::Sql s(m_fx.path());
    QCOMPARE(s.value("SELECT IVALUE FROM SYSTEMPARAMS WHERE ID = 'DBUPDATEDTO'"), QStringLiteral("4"));
}

// Missing parent folders are not made on the way; the create fails with the general message,
// unlike the one for a file that already exists.
void TestManageDB::createInMissingFolder()
{
    showWindow();
    fManageDB->crName->setText(m_fx.dir().path() + "/no/such/folder/x.fdb");
    fManageDB->crUser->setText("SYSDBA");
    fManageDB->crPassword->setText("x");
    QTest::mouseClick(fManageDB->SpeedButton1, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList{kCreateFailed});
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Błąd"));
    QCOMPARE(DBLocation, QString());
}

void TestManageDB::missingScript()
{
    // Lives until the test ends, so the folder exists during the click and lacks only the script.
    // The path is given a closing slash, as in the other places that set ScriptFolder.
    QTemporaryDir empty;
    fManageDB->ScriptFolder = empty.path() + QStringLiteral("/");
    showWindow();
    const QStringList before = files(dbFolder());
    QTest::mouseClick(fManageDB->SpeedButton3, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(),
             QStringList{QStringLiteral("Wystąpił nieoczekiwany błąd. Orginalny komunikat: Wystąpił błąd podczas "
                                        "wczytywania skryptów SQL.")});
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Błąd"));
    QVERIFY(TestSupport::errorLog(m_fx.userData()).contains(
        QStringLiteral("[0000142053]  Wystąpił błąd podczas wczytywania skryptów SQL.")));
    // Without a script nothing may remain on disk, not even an empty database.
    QCOMPARE(files(dbFolder()), before);
    QCOMPARE(DBLocation, QString());
    QVERIFY(fManageDB->isVisible());
}

// Supplies script files that can be read but not run, each with the log step at which the create
// should give up.
void TestManageDB::garbledScript_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("step");
    QByteArray noise;
    // A fixed start value gives the same bytes on every run, so a failure can be repeated. The
    // first round makes x 3554416254; shifted right by 16 that is 54236, and its low eight bits
    // give the byte 220.
    quint32 x = 12345;
    for (int i = 0; i < 3000; ++i) {
        // Unsigned 32-bit arithmetic wraps round by definition, which the generator relies on.
        x = x * 1103515245u + 12345u;
        char c = char((x >> 16) & 0xff);
        if (c == '/')
            c = 'x';   // no separator: nothing would run
        noise.append(c);
    }
    const auto key = velmora::config::streamKey;
    // Both noise rows use the right key, so the window gets the noise back as it was. With no
    // separator no statement is ever completed, hence log:10; in the next row the closing
    // separator turns the noise into a statement, which fails when run, hence log:6.
    QTest::newRow("noise without separators") << EncryptString(noise, key) << "log:10 ";
    QTest::newRow("noise with a separator") << EncryptString(noise + "\r\n/* 1 */\r\n", key) << "log:6 ";
    // A sound script under a key that is one off. What comes out is not worked out here, so the
    // row asks only for some logged step and names no number.
    QTest::newRow("wrong key") << EncryptString(QByteArrayLiteral("CREATE TABLE X (A INTEGER)\r\n/* 1 */\r\n"),
                                                quint16(velmora::config::streamKey + 1))
                               << "log:";
    // An empty script counts as a failure; otherwise the user would be told that a database
    // without tables was ready.
    QTest::newRow("empty file") << QByteArray() << "log:10 ";
}

void TestManageDB::garbledScript()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, step);
    QTemporaryDir scripts;
    {
        // The inner block closes the file, and so writes it out, before the window reads it.
        QFile f(scripts.path() + "/fb_crtdemodb.dat");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    fManageDB->ScriptFolder = scripts.path() + QStringLiteral("/");
    // Single digits in every part: 9:05:07 has to appear as 090507, with its leading zeros.
    fManageDB->CurrentTime = [] { return QTime(9, 5, 7); };
    showWindow();
    const QStringList before = files(dbFolder());
    // The log grows through the whole run, so its present length is kept and only the text added
    // later is searched. Otherwise an entry from an earlier test could satisfy the check.
    const QString logBefore = TestSupport::errorLog(m_fx.userData());
    QTest::mouseClick(fManageDB->SpeedButton3, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList{kHalfMadeRemoved});
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Błąd"));
    QCOMPARE(files(dbFolder()), before);   // the half-made file is gone
    QVERIFY(!QFileInfo::exists(dbFolder() + "/db090507_FB_VELMORA_DEMO.FDB"));
    QCOMPARE(DBLocation, QString());
    const QString added = TestSupport::errorLog(m_fx.userData()).mid(logBefore.size());
    QVERIFY2(added.contains("[0000972118]  " + step), qPrintable(added));
    // The entry that quickCreate() looks for must be absent, since a create that was undone is no
    // create.
    QVERIFY(!added.contains("db created"));
    QVERIFY(fManageDB->isVisible());
}

// Calls CreateDatabase() directly, without the window's checks and dialogs. Two tables are made
// before the third statement fails, and the whole file must still go.
void TestManageDB::createStopsAtFailingStatement()
{
    const QString path = m_fx.dir().path() + QStringLiteral("/third.fdb");
    // Each numbered comment line closes the statement before it. The third names a table that does
    // not exist, so T3 is never reached.
    const QStringList script = {
        "CREATE TABLE T1 (A INTEGER)", "/* 1 */",
        "CREATE TABLE T2 (A INTEGER)", "/* 2 */",
        "INSERT INTO NOSUCHTABLE VALUES (1)", "/* 3 */",
        "CREATE TABLE T3 (A INTEGER)", "/* 4 */"};
    const QString logBefore = TestSupport::errorLog(m_fx.userData());
    QVERIFY(!fManageDB->CreateDatabase(path, "SYSDBA", script, "x"));
    const QString added = TestSupport::errorLog(m_fx.userData()).mid(logBefore.size());
    QVERIFY2(added.contains("[0000972118]  log:6 "), qPrintable(added));
    QVERIFY(added.contains("NOSUCHTABLE"));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(m_dialogs->seen.size(), 0);   // the caller reports
}

// Success is silent here, unlike after a create: no dialog, the window closes, and the opened path
// becomes both the stored location and the main connection.
void TestManageDB::openExisting()
{
    showWindow();
    fManageDB->PageControl1->setCurrentIndex(1);
    fManageDB->opName->setText(m_fx.path());
    fManageDB->opUser->setText("SYSDBA");
    fManageDB->opPassword->setText("haslo");
    QTest::mouseClick(fManageDB->SpeedButton2, Qt::LeftButton);
    QCOMPARE(m_dialogs->seen.size(), 0);
    QVERIFY(!fManageDB->isVisible());
    QCOMPARE(DBLocation, m_fx.path());
    QVERIFY(myDataBase->FBDataBase.connected());
    QCOMPARE(myDataBase->FBDataBase.databaseName(), m_fx.path());
    QVERIFY(TestSupport::errorLog(m_fx.userData()).contains("[0000000000]  db opened:" + m_fx.path()));
    // Emptied so that the location must be read back from the stored settings.
    DBLocation.clear();
    QCOMPARE(LoadDatabaseSettings(), int(DBSettingsConnected));
    QCOMPARE(DBLocation, m_fx.path());
    QCOMPARE(DBPassword, QStringLiteral("haslo"));
}

// A failed open must not cost the user a working setup. Good settings are saved first, and
// afterwards both the globals and the stored copy have to be the old ones.
void TestManageDB::openFails()
{
    DBLocation = m_fx.path();
    DBUser = QStringLiteral("SYSDBA");
    DBPassword = QStringLiteral("stare");
    QVERIFY(SaveDatabaseSettings());
    showWindow();
    // Only the name is changed; showing has filled user and password from the globals, so the
    // field checks pass and the open itself is what fails.
    fManageDB->opName->setText(m_fx.dir().path() + "/missing.fdb");
    QTest::mouseClick(fManageDB->SpeedButton2, Qt::LeftButton);
    QCOMPARE(m_dialogs->texts(), QStringList{kOpenFailed});
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Błąd"));
    QVERIFY(fManageDB->isVisible());
    QCOMPARE(DBLocation, m_fx.path());
    DBLocation.clear();
    QCOMPARE(LoadDatabaseSettings(), int(DBSettingsConnected));
    QCOMPARE(DBLocation, m_fx.path());
    QCOMPARE(DBPassword, QStringLiteral("stare"));
    // Opening must never create: a mistyped path would otherwise leave a file behind.
    QVERIFY(!QFileInfo::exists(m_fx.dir().path() + "/missing.fdb"));
}

// On the main connection a failing script is not rolled back as a whole. Statements before the
// failure stay, the failing one and those after it leave nothing, and no file is removed as it is
// after a failed create.
void TestManageDB::runnerStopsWithEarlierStatementsCommitted()
{
    QVERIFY(myDataBase->ConnectDatabase(m_fx.path(), "SYSDBA", "x"));
    const QStringList script = {
        "CREATE TABLE RUNNER1 (A INTEGER)", "/* 1 */",
        "INSERT INTO RUNNER1 (A) VALUES (1)", "/* 2 */",
        "INSERT INTO RUNNER1 (A) VALUES ('not a number')", "/* 3 */",
        "INSERT INTO RUNNER1 (A) VALUES (2)", "/* 4 */"};
    const QString logBefore = TestSupport::errorLog(m_fx.userData());
    QVERIFY(!fManageDB->ExecuteScript(script));
    QCOMPARE(m_dialogs->seen.size(), 0);
    const QString added = TestSupport::errorLog(m_fx.userData()).mid(logBefore.size());
    // The step matches the one logged by a failing create, but the number in brackets differs,
    // which tells the two apart in the log.
    QVERIFY2(added.contains("[0000131936]  log:6 "), qPrintable(added));
    // A transaction left open after the failure would still hold the main connection's work
    // unfinished.
    QVERIFY(!myDataBase->DBFMySqlTransaction.active());
    TestSupport::Sql s(m_fx.path());
    // Row 1 was committed by its own statement. The third fails on its text value, so the insert
    // of 2 is never run.
    QCOMPARE(s.rows("SELECT A FROM RUNNER1"), QStringList{"1"});
}

void TestManageDB::runnerIgnoresTextAfterLastSeparator()
{
    QVERIFY(myDataBase->ConnectDatabase(m_fx.path(), "SYSDBA", "x"));
    // The second statement is spread over several lines, a comment among them, and is run as one
    // at its separator. The insert of 6 has no separator after it, so it is dropped without an
    // error and only 5 is found.
    const QStringList script = {
        "CREATE TABLE RUNNER2 (A INTEGER)", "/* 1 */",
        "INSERT INTO RUNNER2 (A)", "VALUES (5)", "-- a comment line inside a statement", "/* 2 */",
        "INSERT INTO RUNNER2 (A) VALUES (6)"};
    QVERIFY(fManageDB->ExecuteScript(script));
    TestSupport::Sql s(m_fx.path());
    QCOMPARE(s.rows("SELECT A FROM RUNNER2"), QStringList{"5"});
}

void TestManageDB::closeButtons()
{
    // Either button hides the window, so each round shows it again; the marker location is set
    // after that and must outlive the click.
    for (const char *name : {"SpeedButton4", "SpeedButton6"}) {
        showWindow();
        DBLocation = QStringLiteral("keep");
        QTest::mouseClick(fManageDB->findChild<QToolButton *>(name), Qt::LeftButton);
        QVERIFY(!fManageDB->isVisible());
        QCOMPARE(fManageDB->result(), int(QDialog::Rejected));
        QCOMPARE(DBLocation, QStringLiteral("keep"));
    }
}

// One handler answers both pickers by typing a path and accepting. The chosen path should land in
// crName after the save dialog and in opName after the open dialog.
void TestManageDB::locationPickers()
{
    showWindow();
    // The save dialog starts in the database folder with the default name.
    QString startFolder;
    QString picked = dbFolder() + QStringLiteral("/wybrana.fdb");
    // Holds picked by reference, so changing that variable later redirects the same handler to the
    // second dialog. A QVERIFY in here leaves only the handler, not the test. The name field is
    // looked up by the object name it has in Qt's own file dialog.
    m_dialogs->other = [&](QDialog *d) {
        auto *fd = qobject_cast<QFileDialog *>(d);
        QVERIFY(fd);
        startFolder = fd->directory().absolutePath();
        // As a user types it: selectFile() leaves a focused name field alone.
        auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(picked);
        d->accept();   // QFileDialog::accept through the public base
    };
    QTest::mouseClick(fManageDB->OpenSlowniki1, Qt::LeftButton);
    QCOMPARE(startFolder, QDir(dbFolder()).absolutePath());
    QCOMPARE(fManageDB->crName->text(), picked);
    QVERIFY(!QFileInfo::exists(picked));   // choosing makes no file

    // The open dialog takes an existing file into opName.
    picked = m_fx.path();
    QTest::mouseClick(fManageDB->SpeedButton5, Qt::LeftButton);
    QCOMPARE(fManageDB->opName->text(), m_fx.path());

    // Cancelled, the fields stay as they were.
    m_dialogs->other = [](QDialog *d) { d->reject(); };
    QTest::mouseClick(fManageDB->OpenSlowniki1, Qt::LeftButton);
    QCOMPARE(fManageDB->crName->text(), dbFolder() + QStringLiteral("/wybrana.fdb"));
    // Save, open and the cancelled save: each click brought up exactly one file dialog.
    QCOMPARE(m_dialogs->count("file"), 3);
}

// The create succeeds but the main connection refuses the new file. The file and the stored
// location are kept, in contrast to a failed script, which removes the file, and to a failed open,
// which keeps the old location.
void TestManageDB::reconnectAfterCreateFails()
{
    QStringList tried;
    // Keeps a reference to tried, so it must not be called once this test has returned; init()
    // puts the real connect function back before the next one.
    fManageDB->ConnectMain = [&](const QString &l, const QString &, const QString &) {
        tried << l;
        return false;
    };
    fManageDB->CurrentTime = [] { return QTime(8, 0, 1); };
    showWindow();
    QTest::mouseClick(fManageDB->SpeedButton3, Qt::LeftButton);
    const QString path = dbFolder() + QStringLiteral("/db080001_FB_VELMORA_DEMO.FDB");
    // One attempt and no retry, made on the new file: the clock's 8:00:01 gives 080001.
    QCOMPARE(tried, QStringList{path});
    // Made and stored, but the planner cannot work on it: said so, window open.
    QCOMPARE(m_dialogs->texts(), QStringList{kOpenFailed});
    QCOMPARE(m_dialogs->seen.first().caption, QStringLiteral("Błąd"));
    QVERIFY(fManageDB->isVisible());
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(DBLocation, path);
    QVERIFY(TestSupport::errorLog(m_fx.userData()).contains("[0000000000]  db created:" + path));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestManageDB)
#include "tst_managedb.moc"
