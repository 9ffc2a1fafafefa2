/*
 * Tests the cp1250 conversion and the INI file class built on it. The conversion is checked letter
 * by letter and over all 256 byte values. The INI tests put known bytes into a temporary folder,
 * change values through TKXIniFile, which holds them until UpdateFile, and then compare the whole
 * file, so that line ends, comments and order count too.
 */
#include "foundation/KXCodec.h"
#include "foundation/KXIniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>


class TestCodecIni : public QObject
{
    Q_OBJECT
private slots:
    void polishLetters_data();
    void polishLetters();
    void allBytesRoundTrip();
    void unknownCharacterBecomesQuestionMark();

    void caseBlindNamesAndRawValues_data();
    void caseBlindNamesAndRawValues();
    void keepsOtherSectionsAndComments();
    void writesCrLfCp1250();
    void newSectionAndKeyAppended();
    void unwritableTargetKeepsOldFile();
    void missingFileReadsEmpty();
    void nothingChangedWritesNothing();

private:
    static QByteArray readAll(const QString &path)
    {
        // A file that cannot be opened gives an empty array, which fails against the non-empty
        // content the tests expect.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString &path, const QByteArray &b)
    {
        // The QFile is closed, and its data flushed, when the function returns, so a TKXIniFile
        // made afterwards reads the complete content.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
};

void TestCodecIni::polishLetters_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("byte");
    const struct {
        const char *name;
        char16_t u;
        int b;
    } table[] = {
        {"ą", 0x0105, 0xB9}, {"ć", 0x0107, 0xE6}, {"ę", 0x0119, 0xEA}, {"ł", 0x0142, 0xB3},
        {"ń", 0x0144, 0xF1}, {"ó", 0x00F3, 0xF3}, {"ś", 0x015B, 0x9C}, {"ź", 0x017A, 0x9F},
        {"ż", 0x017C, 0xBF}, {"Ą", 0x0104, 0xA5}, {"Ć", 0x0106, 0xC6}, {"Ę", 0x0118, 0xCA},
        {"Ł", 0x0141, 0xA3}, {"Ń", 0x0143, 0xD1}, {"Ó", 0x00D3, 0xD3}, {"Ś", 0x015A, 0x8C},
        {"Ź", 0x0179, 0x8F}, {"Ż", 0x017B, 0xAF}, {"euro", 0x20AC, 0x80}, {"nbsp", 0x00A0, 0xA0},
    };
    for (const auto &t : table)
        QTest::newRow(t.name) << QString(QChar(t.u)) << t.b;
}

void TestCodecIni::polishLetters()
{
    QFETCH(QString, letter);
    QFETCH(int, byte);
    QCOMPARE(cp1250::encode(letter), QByteArray(1, char(byte)));
    QCOMPARE(cp1250::decode(QByteArray(1, char(byte))), letter);
    // The byte has to arrive as an unsigned value: for 0xB9 the test expects 185, while a signed
    // char would give -71.
    QCOMPARE(int(cp1250::byteOf(letter[0])), byte);
}

void TestCodecIni::allBytesRoundTrip()
{
    QByteArray all;
    // Includes the zero byte and the values for which cp1250 defines no character. Each must
    // decode to one character of its own, or the way back could not restore it.
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = cp1250::decode(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(cp1250::encode(text), all);
    for (int i = 0; i < 128; ++i)
        QCOMPARE(int(text[i].unicode()), i);
}

void TestCodecIni::unknownCharacterBecomesQuestionMark()
{
    QCOMPARE(cp1250::encode(QStringLiteral("a\u4E2Dz")), QByteArray("a?z"));
    // A single character that cp1250 lacks gives 0 rather than a question mark, so a caller can
    // tell it from a real one.
    QCOMPARE(int(cp1250::byteOf(QChar(0x4E2D))), 0);
}

void TestCodecIni::caseBlindNamesAndRawValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("commas") << QStringLiteral("30,101,202");
    QTest::newRow("backslashes") << QStringLiteral("C:\\Dane\\FB_VELMORA_DEMO.FDB");
    QTest::newRow("quotes") << QStringLiteral("\"notatnik\" 'x'");
    QTest::newRow("Polish") << QStringLiteral("Zażółć gęślą jaźń");
    // Only the first equals sign separates key from value, and a semicolon inside a value does not
    // begin a comment.
    QTest::newRow("semicolon and equals") << QStringLiteral("a=b;c");
    // A key with an empty value is not a missing key: reading it must give the empty text and not
    // the default.
    QTest::newRow("empty") << QString();
}

void TestCodecIni::caseBlindNamesAndRawValues()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath("velmora.ini");
    {
        // The inner block ends this object before the file is opened again, so the values read
        // below come from disk and not from memory.
        TKXIniFile ini(path);
        ini.WriteString("Database", "Location", value);
        QVERIFY(ini.UpdateFile());
    }
    TKXIniFile ini(path);
    QCOMPARE(ini.ReadString("DATABASE", "location", "def"), value);
    QCOMPARE(ini.ReadString("database", "LOCATION", "def"), value);
    QVERIFY(ini.ValueExists("dAtAbAsE", "LoCaTiOn"));
    QCOMPARE(ini.ReadString("DATABASE", "missing", "def"), QStringLiteral("def"));
    // Writing under another case replaces the key, it does not add one.
    ini.WriteString("DATABASE", "LOCATION", "x");
    QCOMPARE(ini.ReadSection("database").size(), 1);
}

void TestCodecIni::keepsOtherSectionsAndComments()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    write(path, "; komentarz\r\n[OPTIONS]\r\npokazujPoradeDnia=1\r\n\r\n[DBGRID]\r\nosobowaGrid=1,2\r\n; inny\r\n");
    TKXIniFile ini(path);
    ini.WriteString("dbgrid", "osobowaGrid", "30,101,202");
    // A new key goes to the end of its section, here after the trailing comment. The section is
    // found in spite of the letter case, and its header keeps the original spelling.
    ini.WriteString("dbgrid", "planGrid", "5");
    QVERIFY(ini.UpdateFile());
    QCOMPARE(readAll(path), QByteArray("; komentarz\r\n[OPTIONS]\r\npokazujPoradeDnia=1\r\n\r\n[DBGRID]\r\n"
                                       "osobowaGrid=30,101,202\r\n; inny\r\nplanGrid=5\r\n"));
}

void TestCodecIni::writesCrLfCp1250()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.ini");
    TKXIniFile ini(path);
    ini.WriteString("SEKCJA", "klucz", QStringLiteral("ąę"));
    QVERIFY(ini.UpdateFile());
    QCOMPARE(readAll(path), QByteArray("[SEKCJA]\r\nklucz=\xb9\xea\r\n"));
}

void TestCodecIni::newSectionAndKeyAppended()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c.ini");
    write(path, "[A]\nx=1\n");  // LF only is read as well
    TKXIniFile ini(path);
    QCOMPARE(ini.ReadInteger("a", "X", 0), 1);
    ini.WriteInteger("B", "y", 2);
    // Written after section B was added, yet it must land in A. The file comes out with \r\n
    // throughout, even on lines that were not changed.
    ini.WriteBool("A", "z", true);
    QVERIFY(ini.UpdateFile());
    QCOMPARE(readAll(path), QByteArray("[A]\r\nx=1\r\nz=1\r\n[B]\r\ny=2\r\n"));
    QCOMPARE(TKXIniFile(path).Sections(), QStringList({"A", "B"}));
}

void TestCodecIni::unwritableTargetKeepsOldFile()
{
    // The disk takes no more than a few bytes per file, so the replace fails
    // half-way. This works for any user, root included.
    QTemporaryDir dir;
    // 246 letters and the ending make 250 characters, close to the 255 bytes that common file
    // systems allow for a name.
    const QString path = dir.filePath(QString(246, u'x') + ".ini");
    // Written before the limit is set, as these 10 bytes would themselves go past the 4 allowed
    // later.
    write(path, "[A]\r\nx=1\r\n");
    QVERIFY(QFile::exists(path));
    TKXIniFile ini(path);
    ini.WriteString("A", "x", "2");
    // Without this the signal for passing the limit would end the test program instead of letting
    // the write fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = 4;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The result is kept and the limit lifted before any check, since a failing check returns at
    // once and would leave the limit on for the following tests.
    const bool written = ini.UpdateFile();
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!written);
    QVERIFY(!ini.ErrorString().isEmpty());
    QCOMPARE(readAll(path), QByteArray("[A]\r\nx=1\r\n"));
    // No partial file may remain beside the target, hidden ones included.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestCodecIni::missingFileReadsEmpty()
{
    QTemporaryDir dir;
    TKXIniFile ini(dir.filePath("none.ini"));
    // A missing file is not an error: it counts as loaded and empty, and reads give their
    // defaults.
    QVERIFY(ini.Loaded());
    QVERIFY(ini.Sections().isEmpty());
    QCOMPARE(ini.ReadInteger("A", "x", 7), 7);
    // A target inside a missing folder cannot be written.
    TKXIniFile bad(dir.filePath("no/such/folder/x.ini"));
    bad.WriteString("A", "x", "1");
    QVERIFY(!bad.UpdateFile());
}

void TestCodecIni::nothingChangedWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("e.ini");
    write(path, "[A]\nx=1\n");
    TKXIniFile ini(path);
    ini.WriteString("A", "x", "1");
    QVERIFY(ini.UpdateFile());
    // Any rewrite would turn the line ends into \r\n, so the bare \n shows that setting an equal
    // value did not touch the file.
    QCOMPARE(readAll(path), QByteArray("[A]\nx=1\n"));
}

QTEST_GUILESS_MAIN(TestCodecIni)
#include "tst_codec_ini.moc"
