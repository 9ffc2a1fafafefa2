/*
 * Exercises the settings, the error log, the file name, grid and form helpers, and the database
 * location with its password file, mostly by comparing exact bytes on disk. The code under test
 * keeps process-wide state: settings and connection globals, a clock, a program folder and
 * environment variables. initTestCase points these at a temporary home, and init then empties the
 * folders and resets the globals before each test function and each data row. Expected files are
 * built with crlf and legacyKeyStore, and readAll fetches what was really written.
 */
#include "foundation/EncryptIt.h"
#include "foundation/KXCodec.h"
#include "tests/support/DataModuleFixture.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "dates/uDefinicje.h"
#include "planner/data/uErrors.h"
#include "foundation/uFormTools.h"
#include "planner/data/uSettings.h"
#include "velmora_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so tests that must tell
// the two apart also ask QFile::exists.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Permission bits as the system keeps them.
int unixMode(const QString &name)
{
    // The mask drops the file type bits, so a regular file its owner alone may read and write
    // gives 0600. The -1 for a failed stat matches no real mode.
    struct stat st;
    return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Replaces the whole content and counts a short write as failure. The parent folder must exist
// already, which is why init makes the folders first.
bool writeAll(const QString &name, const QByteArray &data)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Takes text with bare line feeds only; a line that already ended in CR LF would get a second CR.
// The result is cp1250, so a Polish letter counts as one byte.
QByteArray crlf(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return cp1250::encode(t);
}

// The legacy key store of an older installation, values scrambled with the
// system stream key; a value pair is left out when its name is in `omit`.
QByteArray legacyKeyStore(const QString &location, const QString &user, const QString &password,
                          const QStringList &omit = {})
{
    QString text = QStringLiteral("[") + QString::fromLatin1(LegacyDatabaseKey) + QStringLiteral("]\n");
    const QString values[3] = {location, user, password};
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("param%1").arg(i + 1);
        const QByteArray scrambled = EncryptString(cp1250::encode(values[i]), velmora::config::streamKey);
        QByteArray size(4, '\0');
        // The length goes out as four bytes, lowest first, then as hex: 6 bytes give 06000000 and
        // 300 bytes give 2c010000.
        const quint32 n = quint32(scrambled.size());
        for (int b = 0; b < 4; ++b)
            size[b] = char((n >> (8 * b)) & 0xff);
        // The length (name with an s) and the data (plain name) are left out separately, so a test
        // can drop one half of a pair and keep the other.
        if (!omit.contains(name + u's'))
            text += name + QStringLiteral("s=") + QString::fromLatin1(size.toHex()) + u'\n';
        if (!omit.contains(name))
            text += name + u'=' + QString::fromLatin1(scrambled.toHex()) + u'\n';
    }
    return crlf(text);
}

// These three values have to agree with registry.ini in the test data; fixtureMatchesGenerator
// compares the two. The password holds a Polish letter so that the migration also goes through the
// cp1250 conversion.
const QString kFixtureLocation = QStringLiteral("/srv/firebird/FB_VELMORA_DEMO.FDB");
const QString kFixtureUser = QStringLiteral("SYSDBA");
const QString kFixturePassword = QStringLiteral("tajne-hasło");

} // namespace

class TestDataCommon : public QObject
{
    Q_OBJECT
private:
    // Holds both folders below and a few loose files. init clears only the two folders, so
    // grid.csv and partial.ini stay here until the object goes and the directory is removed with
    // it.
    QTemporaryDir m_home;
    QString m_user;          // user-data folder
    QString m_program;       // program folder for the import settings
    // A fixed time makes log lines comparable as whole text. The single-digit month, day, minute
    // and second show that they are padded with zeros.
    const QDateTime m_now{QDate(2024, 3, 5), QTime(14, 7, 9)};

    QString userFile(const QString &name) const { return m_user + u'/' + name; }
    // Gives an empty string both for a missing log and for an empty one, so an empty result means
    // that nothing was logged.
    QString logText() const { return cp1250::decode(readAll(userFile(QStringLiteral("debug/error.log")))); }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // settings
    void firstStartGivesDefaults();
    void versionIsForced();
    void archiverSlotIsForced();
    void optionsAreRead_data();
    void optionsAreRead();
    void saveBeforeLoadIsRefused();
    void saveWritesEveryOption();
    void tipSwitchedOffReadsBack();
    void saveOnlyWindowSizes();
    void nothingIsSavedWhileClosing();
    void failedSaveIsLoggedAndReported();
    void importSettingsRoundTrip();

    // error log
    void placeCodeText_data();
    void placeCodeText();
    void logLineFormat();
    void logNeedsDebugFolder();
    void usableFileName_data();
    void usableFileName();
    void usableFileNameKeepsExistingFile();
    void usableFileNameWithoutDebugFolder();
    void gridToCsv_data();
    void gridToCsv();
    void formEditableSwitch();
    void stringRoutines();

    // database location and password file
    void passwordRecordFormat();
    void passwordRecordLimits_data();
    void passwordRecordLimits();
    void recordWithShorterTextLength();
    void saveWritesBothStores();
    void tooLongPasswordIsRefused();
    void loadReadsBothStores();
    void missingPasswordFile_data();
    void missingPasswordFile();
    void noSettingsAnywhere();
    void fixtureMatchesGenerator();
    void migrationFromLegacyKey();
    void migrationWithMissingValue();
};

void TestDataCommon::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Has to be set before UserDataPath is asked, or the tests would work in the real user's data
    // folder.
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    // As the main window does first thing.
    Utilities = new TKXUtilities;
    // The subfolder is given with backslashes, and the comparison below expects it back with
    // forward slashes under the temporary home.
    Utilities->SetAppSubfolder(QStringLiteral("\\Tarnwick\\Velmora"));
    m_user = m_home.path() + QStringLiteral("/Tarnwick/Velmora");
    m_program = m_home.path() + QStringLiteral("/program");
    QCOMPARE(UserDataPath(), m_user);
    SetProgramFolder(m_program);
    // The clock gets its own copy of the time, so it holds no pointer to the test object.
    const QDateTime now = m_now;
    SetClock([now] { return now; });
}

void TestDataCommon::init()
{
    // Removing and remaking the folders drops every file an earlier test left there. The debug
    // folder has to be made again because WriteErrorLog does not create it and writes nothing
    // without it.
    QDir(m_user).removeRecursively();
    QDir(m_program).removeRecursively();
    QVERIFY(QDir().mkpath(m_user + QStringLiteral("/debug")));
    QVERIFY(QDir().mkpath(m_program));
    // Names a file that is never created, so no test sees a legacy key store unless it sets one up
    // itself. It also undoes the setting left by the migration tests.
    qputenv("VELMORA_REGISTRY", (m_home.path() + QStringLiteral("/no-registry.ini")).toUtf8());
    ResetSettingsForTests();
    DBLocation.clear();
    DBUser.clear();
    DBPassword.clear();
}

// Undoes the process-wide setup of initTestCase. The Utilities object was allocated there and is
// released here, with the pointer cleared so that it does not dangle.
void TestDataCommon::cleanupTestCase()
{
    SetClock({});
    SetProgramFolder(QString());
    delete Utilities;
    Utilities = nullptr;
}

// ---------------------------------------------------------------- settings

void TestDataCommon::firstStartGivesDefaults()
{
    // init has removed the settings file, so the values checked here come from the program and not
    // from disk.
    LoadSettings();
    QVERIFY(SettingsLoaded());
    const TconfigPP &c = configPP;
    QCOMPARE(c.Version, QStringLiteral("2.5"));
    QVERIFY(c.newsFileName.isEmpty());
    QVERIFY(!c.Email.isEmpty());
    QVERIFY(c.pokazujPoradeDnia && c.pytajPrzedZamknieciem && c.pytajPrzedKasowaniem);
    QVERIFY(c.sprawdzajNotatki && c.sprawdzajTerminy && c.sprawdzZakresUrlopu && c.sprawdzHaslo);
    QVERIFY(c.cbFirstLog);
    QCOMPARE(c.dataWsteczna, 7);
    QCOMPARE(c.dataWstecznaMin, 0);
    // All ten window dimensions start at -1, the same value saveWritesEveryOption later finds in
    // the file for sizes nobody changed.
    for (int v : {c.mainWinWidth, c.mainWinHeight, c.EmplPlanWinWidth, c.EmplPlanWinHeight,
                  c.PlanConfWinWidth, c.PlanConfWinHeight, c.CalendarWinWidth, c.CalendarWinHeight,
                  c.EditCalWinWidth, c.EditCalWinHeight})
        QCOMPARE(v, -1);
    // The loop stops before ArchiverSlot because loading fills that slot itself, as
    // archiverSlotIsForced shows.
    for (int n = 0; n < ArchiverSlot; ++n)
        QVERIFY(ToolSlots[n].name.isEmpty() && ToolSlots[n].path.isEmpty());
    // The first start leaves the version in a new, owner-only file.
    QCOMPARE(readAll(SettingsFileName()), crlf(QStringLiteral("[VERSION]\nmain=2.5\n")));
    QCOMPARE(unixMode(SettingsFileName()), 0600);
}

void TestDataCommon::versionIsForced()
{
    // The file starts with another version and with other letter case in its section and key.
    // Loading has to put 2.5 both in memory and on disk, while dataWsteczna=3 survives the
    // rewrite.
    QVERIFY(writeAll(SettingsFileName(), crlf(QStringLiteral("[version]\nMAIN=3.0\n[OPTIONS]\ndataWsteczna=3\n"))));
    LoadSettings();
    QCOMPARE(configPP.Version, QStringLiteral("2.5"));
    // Key names are case-blind; the ini class may keep either spelling.
    QCOMPARE(readAll(SettingsFileName()).toLower(),
             crlf(QStringLiteral("[version]\nmain=2.5\n[options]\ndatawsteczna=3\n")));
}

void TestDataCommon::archiverSlotIsForced()
{
    // The version is already 2.5, so loading has no reason to rewrite it and the final byte
    // comparison can demand an untouched file. That comparison shows that the archiver entry is
    // forced in memory only.
    const QByteArray file = crlf(QStringLiteral(
        "[VERSION]\nmain=2.5\n[TOOLS]\nname3=Kalkulator\ndir3=/usr/bin/kcalc --x\nver3=1.2\nrez3=r\n"
        "name15=Inny\ndir15=/bin/false\nver15=9\nrez15=z\n"));
    QVERIFY(writeAll(SettingsFileName(), file));
    LoadSettings();
    QCOMPARE(ToolSlots[3].name, QStringLiteral("Kalkulator"));
    QCOMPARE(ToolSlots[3].path, QStringLiteral("/usr/bin/kcalc --x"));
    QCOMPARE(ToolSlots[3].ver, QStringLiteral("1.2"));
    QCOMPARE(ToolSlots[3].rez, QStringLiteral("r"));
    const Ttool &a = ToolSlots[ArchiverSlot];
    QCOMPARE(a.name, QStringLiteral("Archiwizacja bazy danych"));
    // The quotes cover the program path alone, so VM stays a separate argument. Splitting the
    // command must therefore give exactly two parts.
    QCOMPARE(a.path, QStringLiteral("\"") + m_program + QStringLiteral("/archiwizacja/Holmfray\" VM"));
    QVERIFY(a.ver.isEmpty() && a.rez.isEmpty());
    // The program path survives a folder with blanks as one argument.
    QCOMPARE(QProcess::splitCommand(a.path).size(), 2);
    QCOMPARE(readAll(SettingsFileName()), file);
}

void TestDataCommon::optionsAreRead_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expected");
    QTest::newRow("integer") << "dataWsteczna=14" << "dataWsteczna" << 14;
    // The text has no leading number, so the option falls back to its default, which is 0 for
    // dataWstecznaMin.
    QTest::newRow("not a number gives default") << "dataWstecznaMin=abc" << "dataWstecznaMin" << 0;
    QTest::newRow("lead not a number") << "dataWsteczna=7x" << "dataWsteczna" << 7;
    QTest::newRow("boolean 0") << "pytajPrzedKasowaniem=0" << "pytajPrzedKasowaniem" << 0;
    // A flag is read as zero or not zero, so 2 means true. The expected value is 1 because a bool
    // turned into an int can only be 0 or 1.
    QTest::newRow("boolean any other value") << "sprawdzHaslo=2" << "sprawdzHaslo" << 1;
    QTest::newRow("boolean not a number") << "cbFirstLog=nie" << "cbFirstLog" << 1;
    QTest::newRow("case-blind key") << "POKAZUJPORADEDNIA=0" << "pokazujPoradeDnia" << 0;
    // Sizes are not clamped: -5 comes through as it stands, although -1 is the only negative value
    // the defaults use.
    QTest::newRow("negative size") << "mainWinWidth=-5" << "mainWinWidth" << -5;
    QTest::newRow("size") << "EditCalWinHeight=480" << "EditCalWinHeight" << 480;
}

void TestDataCommon::optionsAreRead()
{
    QFETCH(QString, line);
    QFETCH(QString, field);
    QFETCH(int, expected);
    // The section name is in lower case here and in capitals when saved, so each row also relies
    // on section names being case-blind.
    QVERIFY(writeAll(SettingsFileName(), crlf(QStringLiteral("[options]\n") + line + u'\n')));
    LoadSettings();
    const TconfigPP &c = configPP;
    // Flags and numbers go into one table of ints, so a single expected column serves both kinds
    // of option.
    const QHash<QString, int> got{
        {"dataWsteczna", c.dataWsteczna}, {"dataWstecznaMin", c.dataWstecznaMin},
        {"pytajPrzedKasowaniem", c.pytajPrzedKasowaniem}, {"sprawdzHaslo", c.sprawdzHaslo},
        {"cbFirstLog", c.cbFirstLog}, {"pokazujPoradeDnia", c.pokazujPoradeDnia},
        {"mainWinWidth", c.mainWinWidth}, {"EditCalWinHeight", c.EditCalWinHeight}};
    // value() returns 0 for a name that is not in the table. Without this check a mistyped field
    // in a row that expects 0 would pass.
    QVERIFY(got.contains(field));
    QCOMPARE(got.value(field), expected);
}

void TestDataCommon::saveBeforeLoadIsRefused()
{
    // Nothing has been loaded since init, so memory holds no picture of the file. Both kinds of
    // save must refuse, or they could write defaults over the user's stored choices.
    configPP.mainWinWidth = 800;
    QVERIFY(!SaveSettings(false));
    QVERIFY(!SaveSettings(true));
    QVERIFY(!QFile::exists(SettingsFileName()));
    // And an existing file is left as it was.
    const QByteArray file = crlf(QStringLiteral("[OPTIONS]\nmainWinWidth=1024\n"));
    QVERIFY(writeAll(SettingsFileName(), file));
    // Memory says 800 and the file says 1024, so a save that went through would show in the bytes.
    QVERIFY(!SaveSettings(true));
    QCOMPARE(readAll(SettingsFileName()), file);
}

void TestDataCommon::saveWritesEveryOption()
{
    // A section that the options code does not own must be kept. Loading then adds [VERSION] and
    // saving adds [OPTIONS], each at the end, which gives the section order expected below.
    QVERIFY(writeAll(SettingsFileName(), crlf(QStringLiteral("[DBGRID]\nosobowaGrid=10,20\n"))));
    LoadSettings();
    TconfigPP &c = configPP;
    c.pokazujPoradeDnia = false;
    c.pytajPrzedZamknieciem = false;
    c.sprawdzajTerminy = false;
    c.dataWsteczna = 10;
    c.dataWstecznaMin = 2;
    c.cbFirstLog = false;
    c.mainWinWidth = 1024;
    c.mainWinHeight = 768;
    c.EditCalWinWidth = 300;
    c.Email = QStringLiteral("ktos@example.com");   // never written
    QVERIFY(SaveSettings(false));
    // The whole text is compared, so key order and spelling count as well as values. Options not
    // changed above appear with their defaults, such as pytajPrzedKasowaniem=1, and the e-mail
    // address appears nowhere.
    QCOMPARE(readAll(SettingsFileName()), crlf(QStringLiteral(
        "[DBGRID]\nosobowaGrid=10,20\n"
        "[VERSION]\nmain=2.5\n"
        "[OPTIONS]\n"
        "PokazujPoradeDnia=0\npytajPrzedZamknieciem=0\npytajPrzedKasowaniem=1\n"
        "sprawdzajNotatki=1\nsprawdzajTerminy=0\nsprawdzZakresUrlopu=1\nsprawdzHaslo=1\n"
        "dataWsteczna=10\ndataWstecznaMin=2\ncbFirstLog=0\n"
        "mainWinWidth=1024\nmainWinHeight=768\nEmplPlanWinWidth=-1\nEmplPlanWinHeight=-1\n"
        "PlanConfWinWidth=-1\nPlanConfWinHeight=-1\nCalendarWinWidth=-1\nCalendarWinHeight=-1\n"
        "EditCalWinWidth=300\nEditCalWinHeight=-1\n")));
}

void TestDataCommon::tipSwitchedOffReadsBack()
{
    LoadSettings();
    configPP.pokazujPoradeDnia = false;
    QVERIFY(SaveSettings(false));
    QVERIFY(readAll(SettingsFileName()).contains("\r\nPokazujPoradeDnia=0\r\n"));
    // Dropping the values in memory forces the second load to take the flag from the file. Its
    // default is true, so reading false proves that the key was written and found again.
    ResetSettingsForTests();
    LoadSettings();
    QVERIFY(!configPP.pokazujPoradeDnia);
}

void TestDataCommon::saveOnlyWindowSizes()
{
    LoadSettings();
    configPP.sprawdzHaslo = false;          // changed but not saved
    configPP.CalendarWinWidth = 640;
    configPP.CalendarWinHeight = 480;
    // The argument true limits the save to window sizes. The changed sprawdzHaslo never reaches
    // the file, so after the reset below the next load gives its default, true, while the calendar
    // width comes back as 640.
    QVERIFY(SaveSettings(true));
    const QByteArray file = readAll(SettingsFileName());
    QVERIFY(file.contains("\r\nCalendarWinWidth=640\r\nCalendarWinHeight=480\r\n"));
    QVERIFY(!file.contains("sprawdzHaslo"));
    QVERIFY(!file.contains("PokazujPoradeDnia"));
    ResetSettingsForTests();
    LoadSettings();
    QVERIFY(configPP.sprawdzHaslo);
    QCOMPARE(configPP.CalendarWinWidth, 640);
}

void TestDataCommon::nothingIsSavedWhileClosing()
{
    LoadSettings();
    // Read after loading, because loading itself creates the file with the version in it. Taken
    // earlier, the comparison would fail even though the save was refused.
    const QByteArray before = readAll(SettingsFileName());
    AppClosing = true;
    configPP.mainWinWidth = 999;
    QVERIFY(!SaveSettings(true));
    QCOMPARE(readAll(SettingsFileName()), before);
}

void TestDataCommon::failedSaveIsLoggedAndReported()
{
    LoadSettings();
    // A folder where the file should be: the file cannot be replaced.
    QVERIFY(QFile::remove(SettingsFileName()));
    // A folder blocks the file whatever rights the test runs with; taking away write permission
    // would not stop root.
    QVERIFY(QDir().mkpath(SettingsFileName()));
    configPP.mainWinWidth = 700;
    QVERIFY(!SaveSettings(false));
    QVERIFY(QFileInfo(SettingsFileName()).isDir());
    // Only the start and the line end of the entry are compared. What stands between the path and
    // the line end is left open.
    const QString log = logText();
    QVERIFY2(log.startsWith(QStringLiteral("2024.03.05 14:07:09  [0000000000]  Nie zapisano ustawień: ")
                            + SettingsFileName()),
             qPrintable(log));
    QVERIFY(log.endsWith(QStringLiteral("\r\n")));
}

void TestDataCommon::importSettingsRoundTrip()
{
    // The argument picks the section, so 1 reads and writes [IMPORTS1].
    const TImportSettings defaults = ReadImportSettings(1);   // no file: the defaults
    QCOMPARE(defaults.Columns[0], 0);
    QVERIFY(!defaults.SkipFirst);
    QCOMPARE(defaults.ZwSymbol, QStringLiteral("T"));

    TImportSettings chosen;
    // Columns counts from 0 and the keys count from 1: Columns[1] = 3 is stored as cb2=3 and
    // Columns[7] = -1 as cb8=-1. The other six columns are written too, with their default 0.
    chosen.Columns[1] = 3;
    chosen.Columns[7] = -1;
    chosen.SkipFirst = true;
    chosen.ZwSymbol = QStringLiteral("Ź");
    QVERIFY(WriteImportSettings(1, chosen));
    QCOMPARE(readAll(ImportSettingsFileName()), crlf(QStringLiteral(
        "[IMPORTS1]\ncb1=0\ncb2=3\ncb3=0\ncb4=0\ncb5=0\ncb6=0\ncb7=0\ncb8=-1\n"
        "pominPierwszy=1\nsymbolZW=Ź\n")));

    const TImportSettings again = ReadImportSettings(1);
    QCOMPARE(again.Columns[1], 3);
    QCOMPARE(again.Columns[7], -1);
    QVERIFY(again.SkipFirst);
    QCOMPARE(again.ZwSymbol, QStringLiteral("Ź"));
}

// --------------------------------------------------------------- error log

void TestDataCommon::placeCodeText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("48") << 48 << "[0000000048]";
    QTest::newRow("0") << 0 << "[0000000000]";
    QTest::newRow("101749") << 101749 << "[0000101749]";
    // Ten digits fill the field with no padding left, and the value still fits a 32-bit int, whose
    // largest value is 2147483647.
    QTest::newRow("ten digits") << 2018031400 << "[2018031400]";
}

void TestDataCommon::placeCodeText()
{
    QFETCH(int, code);
    QFETCH(QString, expected);
    QCOMPARE(PlaceCodeText(code), expected);
}

void TestDataCommon::logLineFormat()
{
    // The first write has to create the log and the second has to add to it, since both lines are
    // expected in one file.
    QVERIFY(!QFile::exists(ErrorLogFileName()));
    WriteErrorLog(QStringLiteral("[0000000000]  db opened:/tmp/a.fdb"));
    // A second time shows that the clock is asked at each write. This line also carries no place
    // code: the log adds only the time, and the bracketed code in the first line is part of the
    // caller's text.
    SetClock([] { return QDateTime(QDate(2025, 12, 31), QTime(23, 5, 1)); });
    WriteErrorLog(QStringLiteral("Źdźbło"));
    const QDateTime now = m_now;
    // init does not touch the clock, so the fixed time must be put back here or later tests would
    // find 2025 in their log lines.
    SetClock([now] { return now; });
    const QByteArray expected = QByteArray("2024.03.05 14:07:09  [0000000000]  db opened:/tmp/a.fdb\r\n")
                                + "2025.12.31 23:05:01  " + cp1250::encode(QStringLiteral("Źdźbło")) + "\r\n";
    QCOMPARE(readAll(ErrorLogFileName()), expected);
    QCOMPARE(ErrorLogFileName(), m_user + QStringLiteral("/debug/error.log"));
}

void TestDataCommon::logNeedsDebugFolder()
{
    // Without the folder the message is dropped silently. Writing must not bring the folder back.
    QVERIFY(QDir(m_user + QStringLiteral("/debug")).removeRecursively());
    WriteErrorLog(QStringLiteral("nothing"));
    QVERIFY(!QFileInfo::exists(m_user + QStringLiteral("/debug")));
}

void TestDataCommon::usableFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("plain") << "kowalski_2025.kxvm" << true;
    QTest::newRow("Polish letters and blank") << "Łukasz Żak.kxvm" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slash") << "a/b.kxvm" << false;
    QTest::newRow("backslash") << "a\\b.kxvm" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("dot") << "." << false;
    // Two dots in a row are refused anywhere in the name, even where they could not lead to a
    // parent folder.
    QTest::newRow("two dots inside") << "a..b" << false;
    QTest::newRow("escape to parent") << "../config.dat" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("new line") << "a\nb" << false;
    // Built from a QChar because a nul inside a plain literal would end the string there and leave
    // the name empty.
    QTest::newRow("nul") << QString(QChar(0)) + "x" << false;
    // Code 127 is a control character that lies above the blank, so a test for codes below 32
    // alone would let it through.
    QTest::newRow("delete") << QString(QChar(127)) << false;
}

void TestDataCommon::usableFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, expected);
    const QStringList before = QDir(m_user + QStringLiteral("/debug")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    QCOMPARE(IsUsableFileName(name), expected);
    // The probe leaves nothing behind.
    QCOMPARE(QDir(m_user + QStringLiteral("/debug")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
}

void TestDataCommon::usableFileNameKeepsExistingFile()
{
    // The name of an existing file still counts as usable, and trying it must neither empty nor
    // delete that file. The log serves as the file because it already lies in the debug folder.
    WriteErrorLog(QStringLiteral("keep me"));
    const QByteArray before = readAll(ErrorLogFileName());
    QVERIFY(!before.isEmpty());
    QVERIFY(IsUsableFileName(QStringLiteral("error.log")));
    QCOMPARE(readAll(ErrorLogFileName()), before);
    // A folder of that name is no usable file name.
    QVERIFY(QDir().mkpath(m_user + QStringLiteral("/debug/sub")));
    QVERIFY(!IsUsableFileName(QStringLiteral("sub")));
}

void TestDataCommon::usableFileNameWithoutDebugFolder()
{
    // Names are tried out in the debug folder, so without it even an ordinary name fails. The
    // attempt must not create the folder either.
    QVERIFY(QDir(m_user + QStringLiteral("/debug")).removeRecursively());
    QVERIFY(!IsUsableFileName(QStringLiteral("plan.kxvm")));
    QVERIFY(!QFileInfo::exists(m_user + QStringLiteral("/debug")));
}

void TestDataCommon::gridToCsv_data()
{
    QTest::addColumn<int>("columns");
    // The cells are listed row by row, and their number must be a multiple of the column count,
    // since the test divides one by the other to get the rows.
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("two columns")
        << 2 << QStringList{"Nazwisko", "Imię", "Kowalski", "Jan"}
        << cp1250::encode(QStringLiteral("\"Nazwisko\";\"Imię\"\r\n\"Kowalski\";\"Jan\"\r\n"));
    QTest::newRow("one column") << 1 << QStringList{"a", "b"} << QByteArray("\"a\"\r\n\"b\"\r\n");
    QTest::newRow("quote kept") << 2 << QStringList{"say \"hi\"", ""}
                                << QByteArray("\"say \"hi\"\";\"\"\r\n");
}

void TestDataCommon::gridToCsv()
{
    QFETCH(int, columns);
    QFETCH(QStringList, cells);
    QFETCH(QByteArray, expected);
    QTableWidget grid(int(cells.size()) / columns, columns);
    // Four cells in two columns make two rows, and cell 2 lands in row 1, column 0. An empty text
    // gets no item, so the export has to cope with a missing one.
    for (int i = 0; i < cells.size(); ++i)
        if (!cells[i].isEmpty())
            grid.setItem(i / columns, i % columns, new QTableWidgetItem(cells[i]));
    // The data rows share this file, which init does not remove. The second row expects 10 bytes
    // where the first left 37, so a save that did not cut the old file short would be noticed.
    const QString name = m_home.path() + QStringLiteral("/grid.csv");
    QVERIFY(SaveGridToCsv(&grid, name));
    QCOMPARE(readAll(name), expected);
    // Missing folders are not created on the way; the save returns false.
    QVERIFY(!SaveGridToCsv(&grid, m_home.path() + QStringLiteral("/no/such/folder/grid.csv")));
}

void TestDataCommon::formEditableSwitch()
{
    QWidget form;
    auto *save = new QToolButton(&form);
    // The buttons get captions but no object names, so nothing but caption and order tells them
    // apart.
    save->setText(QStringLiteral("&Zapisz"));
    auto *cancel = new QToolButton(&form);
    cancel->setText(QStringLiteral("&Anuluj"));
    auto *edit = new QLineEdit(&form);
    auto *memo = new QPlainTextEdit(&form);
    auto *spin = new QSpinBox(&form);
    auto *date = new QDateEdit(&form);
    auto *combo = new QComboBox(&form);
    combo->setEditable(true);
    auto *check = new QCheckBox(&form);
    // Children of a window that is not shown always report isVisible() as false, so without this
    // the checks on the buttons would mean nothing.
    form.show();

    // Text and number fields become read-only, while the date, combo and check boxes are disabled.
    // Save disappears, and the cancel button stays as the way out with a new caption and tool tip.
    SetFormEditable(&form, false);
    QVERIFY(!save->isVisible());
    QVERIFY(cancel->isVisible());
    QCOMPARE(cancel->text(), QStringLiteral("&OK"));
    QCOMPARE(cancel->toolTip(), QStringLiteral("Zamknij"));
    QVERIFY(edit->isReadOnly() && memo->isReadOnly() && spin->isReadOnly());
    QVERIFY(!date->isEnabled() && !combo->isEnabled() && !check->isEnabled());

    // The cancel button now reads &OK, so switching back has to find it under that caption and
    // restore both the text and the tool tip.
    SetFormEditable(&form, true);
    QVERIFY(save->isVisible() && cancel->isVisible());
    QCOMPARE(cancel->text(), QStringLiteral("&Anuluj"));
    QCOMPARE(cancel->toolTip(), QStringLiteral("Anuluj zmiany"));
    QVERIFY(!edit->isReadOnly() && !memo->isReadOnly() && !spin->isReadOnly());
    QVERIFY(date->isEnabled() && combo->isEnabled() && check->isEnabled());
}

void TestDataCommon::stringRoutines()
{
    QCOMPARE(TrimTrailingBackslash(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
    // One separator is taken off, not the whole run: a path ending in two backslashes keeps one.
    // The case above shows that a forward slash counts too.
    QCOMPARE(TrimTrailingBackslash(QStringLiteral("C:\\a\\\\")), QStringLiteral("C:\\a\\"));
    QCOMPARE(TrimTrailingBackslash(QStringLiteral("/a/b")), QStringLiteral("/a/b"));
    QCOMPARE(TrimTrailingBackslash(QString()), QString());
    QCOMPARE(ReplaceChar(QStringLiteral("a.b.c"), u'.', u'_'), QStringLiteral("a_b_c"));
    // Only the first doubled quote goes; the one after b stays. When the text is not found, the
    // next case returns the input unchanged.
    QCOMPARE(ReplaceFirst(QStringLiteral("a\"\"b\"\"c"), QStringLiteral("\"\""), QString()), QStringLiteral("ab\"\"c"));
    QCOMPARE(ReplaceFirst(QStringLiteral("abc"), QStringLiteral("x"), QStringLiteral("y")), QStringLiteral("abc"));
    QVERIFY(DirExists(m_user));
    QVERIFY(!DirExists(m_user + QStringLiteral("/missing")));
    // QDir takes an empty path for the current folder, so an empty string needs its own answer,
    // false.
    QVERIFY(!DirExists(QString()));
}

// ------------------------------------------ database location and password file

void TestDataCommon::passwordRecordFormat()
{
    // The record always has 257 bytes: a length, 255 bytes for the text, and a second length at
    // the end. Each text byte has a key byte added, modulo 256, and the 20-byte key starts again
    // when it runs out.
    const QByteArray key(velmora::config::pwdFileKey);
    QCOMPARE(key.size(), 20);
    const QByteArray rec = MakePasswordRecord(QStringLiteral("masterkey"));
    QCOMPARE(rec.size(), 257);
    QCOMPARE(quint8(rec[0]), quint8(9));
    QCOMPARE(quint8(rec[256]), quint8(9));
    const QByteArray plain("masterkey");
    for (int i = 0; i < plain.size(); ++i)
        QCOMPARE(quint8(rec[1 + i]), quint8((quint8(plain[i]) + quint8(key[i % 20])) & 0xff));
    // The text fills bytes 1 to 9, so bytes 10 to 255 are left over, which makes 246. They stay
    // zero, without any key added.
    QCOMPARE(rec.mid(10, 246), QByteArray(246, '\0'));
}

void TestDataCommon::passwordRecordLimits_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("empty") << QString();
    QTest::newRow("Polish letters") << QStringLiteral("zażółć gęślą");
    // The longest password that fits: each letter is a single byte in cp1250, and 255 is the most
    // that a length byte can hold.
    QTest::newRow("255 bytes") << QString(255, u'ż');
    // The character at index 20 is the first to use key byte 0 again, so 21 characters are the
    // shortest text that wraps.
    QTest::newRow("key wraps") << QString(21, u'\x7f');
}

void TestDataCommon::passwordRecordLimits()
{
    QFETCH(QString, password);
    const QByteArray rec = MakePasswordRecord(password);
    QCOMPARE(rec.size(), 257);
    // The lengths count cp1250 bytes, but comparing them with the number of characters works
    // because each letter used here takes one byte.
    QCOMPARE(int(quint8(rec[0])), int(password.size()));
    QCOMPARE(int(quint8(rec[256])), int(password.size()));
    // Starting from other text shows that an empty password really overwrites the variable.
    QString back = QStringLiteral("unchanged");
    QVERIFY(ReadPasswordRecord(rec, back));
    QCOMPARE(back, password);
    QVERIFY(!ReadPasswordRecord(rec.left(256), back));
}

void TestDataCommon::recordWithShorterTextLength()
{
    // The smaller of the two lengths decides. With 3 in front and 6 at the end the result is abc;
    // with 6 and 2 it is ab.
    QByteArray rec = MakePasswordRecord(QStringLiteral("abcdef"));
    rec[0] = 3;
    QString back;
    QVERIFY(ReadPasswordRecord(rec, back));
    QCOMPARE(back, QStringLiteral("abc"));
    rec[0] = 6;
    rec[256] = 2;
    QVERIFY(ReadPasswordRecord(rec, back));
    QCOMPARE(back, QStringLiteral("ab"));
}

void TestDataCommon::saveWritesBothStores()
{
    QVERIFY(writeAll(SettingsFileName(), crlf(QStringLiteral("[OPTIONS]\ndataWsteczna=3\n"))));
    DBLocation = QStringLiteral("localhost:/srv/db/VELMORA.FDB");
    DBUser = QStringLiteral("SYSDBA");
    DBPassword = QStringLiteral("masterkey");
    QVERIFY(SaveDatabaseSettings());
    // Location and user go to the settings file after the existing section. The password appears
    // only in the separate record.
    QCOMPARE(readAll(SettingsFileName()), crlf(QStringLiteral(
        "[OPTIONS]\ndataWsteczna=3\n[DATABASE]\nlokalizacja=localhost:/srv/db/VELMORA.FDB\nuzytkownik=SYSDBA\n")));
    QCOMPARE(readAll(PasswordFileName()), MakePasswordRecord(QStringLiteral("masterkey")));
    QCOMPARE(PasswordFileName(), m_user + QStringLiteral("/config.dat"));
    QCOMPARE(unixMode(PasswordFileName()), 0600);
    // A second save replaces the record whole and keeps it owner-only.
    QVERIFY(QFile::setPermissions(PasswordFileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadOther));
    DBPassword.clear();
    QVERIFY(SaveDatabaseSettings());
    // An empty password has length 0 at both ends and no text, so the record is all zeros. It is
    // still a full record and reads back as empty, unlike a missing file.
    QCOMPARE(readAll(PasswordFileName()), QByteArray(257, '\0'));
    QCOMPARE(unixMode(PasswordFileName()), 0600);
}

void TestDataCommon::tooLongPasswordIsRefused()
{
    DBLocation = QStringLiteral("/srv/db/VELMORA.FDB");
    DBUser = QStringLiteral("SYSDBA");
    // One character more than the length byte can count.
    DBPassword = QString(256, u'x');
    TestSupport::ReportedFailures reported;
    const TDbResult r = SaveDatabaseSettings();
    QVERIFY(r.IsFailed());
    QCOMPARE(r.PlaceCode(), 101756);
    QVERIFY(!r.Unexpected());   // the program's own words
    QCOMPARE(r.Message(), QStringLiteral("Hasło bazy danych jest dłuższe niż 255 znaków i nie zostało zapisane."));
    QCOMPARE(reported.placeCodes(), QList<int>{101756});
    QCOMPARE(reported.seen().first().Message(), r.Message());
    // Neither file exists afterwards, so the password is checked before anything is written.
    // Otherwise a new location and user could be stored without a matching password.
    QVERIFY(!QFile::exists(PasswordFileName()));
    QVERIFY(!QFile::exists(SettingsFileName()));
    QVERIFY(logText().isEmpty());   // the reporter logs, not the data layer
}

void TestDataCommon::loadReadsBothStores()
{
    DBLocation = QStringLiteral("/srv/db/VELMORA.FDB");
    DBUser = QStringLiteral("SYSDBA");
    DBPassword = QStringLiteral("hasło");
    QVERIFY(SaveDatabaseSettings());
    // Wrong values in all three globals make sure that the load really sets each of them.
    DBLocation = DBUser = DBPassword = QStringLiteral("stale");
    QCOMPARE(LoadDatabaseSettings(), int(DBSettingsConnected));
    QCOMPARE(DBLocation, QStringLiteral("/srv/db/VELMORA.FDB"));
    QCOMPARE(DBUser, QStringLiteral("SYSDBA"));
    QCOMPARE(DBPassword, QStringLiteral("hasło"));
}

void TestDataCommon::missingPasswordFile_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray();
    // 256 bytes is one less than a full record, so this must be treated like a missing file and
    // not read in part.
    QTest::newRow("one byte short") << true << QByteArray(256, '\x03');
}

void TestDataCommon::missingPasswordFile()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    // Location and user are present, so the load gets as far as the password file. That is why the
    // result is DBSettingsUnreadable here and DBSettingsNone when there are no settings at all.
    QVERIFY(writeAll(SettingsFileName(), crlf(QStringLiteral("[DATABASE]\nlokalizacja=/srv/db/V.FDB\nuzytkownik=SYSDBA\n"))));
    if (present)
        QVERIFY(writeAll(PasswordFileName(), content));
    TestSupport::ReportedFailures reported;
    QCOMPARE(LoadDatabaseSettings(), int(DBSettingsUnreadable));
    QCOMPARE(reported.placeCodes(), QList<int>{101749});
    QVERIFY(reported.seen().first().Unexpected());
    // The message must begin with the file's path; the wording of the reason after it is not
    // fixed.
    QVERIFY2(reported.seen().first().Message().startsWith(PasswordFileName() + QStringLiteral(": ")),
             qPrintable(reported.seen().first().Message()));
    QVERIFY(logText().isEmpty());   // the reporter logs, not the data layer
    QVERIFY(DBPassword.isEmpty());
}

void TestDataCommon::noSettingsAnywhere()
{
    // Neither the settings file nor the key store exists here. Finding nothing is not an error, so
    // the load writes no log entry and leaves no empty files behind.
    QCOMPARE(LoadDatabaseSettings(), int(DBSettingsNone));
    QVERIFY(DBLocation.isEmpty() && DBUser.isEmpty() && DBPassword.isEmpty());
    QVERIFY(!QFile::exists(ErrorLogFileName()));
    QVERIFY(!QFile::exists(SettingsFileName()));
    QVERIFY(!QFile::exists(PasswordFileName()));
}

void TestDataCommon::fixtureMatchesGenerator()
{
    // The stored file was scrambled with these three numbers. A build configured with others would
    // produce different bytes, so the comparison would say nothing about the generator.
    if (velmora::config::streamKey != 47251 || velmora::config::streamMult != 52845
        || velmora::config::streamAdd != 22719)
        QSKIP("the fixture is made with the default stream key");
    const QByteArray fixture = readAll(QStringLiteral(VELMORA_TEST_DATA "/registry.ini"));
    QCOMPARE(fixture, legacyKeyStore(kFixtureLocation, kFixtureUser, kFixturePassword));
}

void TestDataCommon::migrationFromLegacyKey()
{
    if (velmora::config::streamKey != 47251 || velmora::config::streamMult != 52845
        || velmora::config::streamAdd != 22719)
        QSKIP("the fixture is made with the default stream key");
    qputenv("VELMORA_REGISTRY", VELMORA_TEST_DATA "/registry.ini");
    // There is no settings file yet, so the load falls back to the key store and then writes both
    // new stores itself.
    QCOMPARE(LoadDatabaseSettings(), int(DBSettingsConnected));
    QCOMPARE(DBLocation, kFixtureLocation);
    QCOMPARE(DBUser, kFixtureUser);
    QCOMPARE(DBPassword, kFixturePassword);
    // Only [DATABASE] is there: LoadSettings has not run in this test, so no [VERSION] section has
    // been added.
    QCOMPARE(readAll(SettingsFileName()), crlf(QStringLiteral("[DATABASE]\nlokalizacja=") + kFixtureLocation
                                               + QStringLiteral("\nuzytkownik=SYSDBA\n")));
    QCOMPARE(readAll(PasswordFileName()), MakePasswordRecord(kFixturePassword));
    QVERIFY(logText().isEmpty());
    // From now on the settings file is read; the key store no longer matters.
    qputenv("VELMORA_REGISTRY", (m_home.path() + QStringLiteral("/no-registry.ini")).toUtf8());
    // Cleared so that the second load has to bring the password back from its file.
    DBPassword.clear();
    QCOMPARE(LoadDatabaseSettings(), int(DBSettingsConnected));
    QCOMPARE(DBPassword, kFixturePassword);
}

void TestDataCommon::migrationWithMissingValue()
{
    const QString store = m_home.path() + QStringLiteral("/partial.ini");
    // Only the length of the password is left out; its data is still in the store. The store is
    // built with the current stream key, so this test needs no skip for builds with other numbers.
    QVERIFY(writeAll(store, legacyKeyStore(kFixtureLocation, kFixtureUser, kFixturePassword, {"param3s"})));
    qputenv("VELMORA_REGISTRY", store.toUtf8());
    QCOMPARE(LoadDatabaseSettings(), int(DBSettingsConnected));   // the connection is still tried
    QCOMPARE(DBLocation, kFixtureLocation);
    QCOMPARE(DBUser, kFixtureUser);
    QVERIFY(DBPassword.isEmpty());
    // An incomplete migration writes neither file, so the missing password is not stored as an
    // empty one.
    QVERIFY(!QFile::exists(SettingsFileName()));
    QVERIFY(!QFile::exists(PasswordFileName()));
    QCOMPARE(logText(), QStringLiteral("2024.03.05 14:07:09  [0020180314]  Invalid data type for 'param3s'\r\n"));
}

// The grid and form tests create widgets and so need a QApplication, which this macro sets up when
// Qt Widgets is in the build.
QTEST_MAIN(TestDataCommon)
#include "tst_datacommon.moc"
