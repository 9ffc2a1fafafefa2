/*
 * Puts the foundation pieces through their edge cases, mostly as tables in which a _data slot
 * lists inputs with expected outcomes and its partner runs one row at a time. File operations get
 * a scripted Confirm handler in place of a user, so the tests see both the questions asked and the
 * effect of the answer. The ini, password hash and CSV tests then check what is stored against
 * what can be read back or verified. Tests that touch the disk use their own temporary folder, so
 * rows do not affect each other.
 */
#include "foundation/FileOper.h"
#include "foundation/KXIniFile.h"
#include "foundation/KXPasswordHash.h"
#include "foundation/KXCodec.h"
#include "foundation/uKXExportToCSV.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

} // namespace

// Foundation pieces at the edges: options honoured, bad input refused.
class TestFoundationFaults : public QObject
{
    Q_OBJECT
private slots:
    void copyOptions_data();
    void copyOptions();
    void deleteAsksWithoutNoConfirmation_data();
    void deleteAsksWithoutNoConfirmation();
    void freeName_data();
    void freeName();
    void iniValueLineBreaks_data();
    void iniValueLineBreaks();
    void iniNamesThatWouldNotReadBack_data();
    void iniNamesThatWouldNotReadBack();
    void pbkdf2KnownVectors_data();
    void pbkdf2KnownVectors();
    void olderHashesStillVerify_data();
    void olderHashesStillVerify();
    void newHashesAreStrong();
    void iterationCountOutOfRange_data();
    void iterationCountOutOfRange();
    void csvTitleRow_data();
    void csvTitleRow();
};

// Values are streamed in the order of the columns, and QtTest insists on the exact column type,
// hence the int() around the modes and the int constants below.
void TestFoundationFaults::copyOptions_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("answer");       // what the user says when asked
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("asked");  // a word of each question, in order
    QTest::addColumn<QByteArray>("target");  // content of the named target afterwards
    QTest::addColumn<QByteArray>("renamed"); // content of "cel (2).txt"
    QTest::addColumn<bool>("sourceKept");

    const int none = 0;
    const int noConf = fofNoConfirmation;
    const int noMkDir = fofNoConfirmMkDir;
    const int rename = fofRenameOnCollision;
    const QByteArray old("stare"), fresh("nowe"), nothing("<none>");
    const QStringList noQuestion;
    const int cancelled = TFileOperation::Cancelled;
    // Collisions.
    QTest::newRow("copy, exists, no options, yes") << int(foCopy) << none << true << true << true << 0
                                                   << QStringList{"istnieje"} << fresh << nothing << true;
    // A refusal must leave the old target, keep the source and report Cancelled.
    QTest::newRow("copy, exists, no options, no") << int(foCopy) << none << true << true << false << cancelled
                                                  << QStringList{"istnieje"} << old << nothing << true;
    // The scripted answer is no, so a question asked by mistake would cancel the copy as well as
    // spoil the count.
    QTest::newRow("copy, exists, no confirmation") << int(foCopy) << noConf << true << true << false << 0
                                                   << noQuestion << fresh << nothing << true;
    QTest::newRow("copy, exists, rename on collision") << int(foCopy) << rename << true << true << false << 0
                                                       << noQuestion << old << fresh << true;
    // With both options set the old file stays and the copy goes to "cel (2).txt";
    // fofNoConfirmation alone would have overwritten it.
    QTest::newRow("copy, exists, rename wins over no confirmation") << int(foCopy) << (rename | noConf) << true << true
                                                                    << false << 0 << noQuestion << old << fresh << true;
    // The move still removes its source when the file ends up under the free name.
    QTest::newRow("move, exists, rename on collision") << int(foMove) << rename << true << true << false << 0
                                                       << noQuestion << old << fresh << false;
    QTest::newRow("move, exists, no options, no") << int(foMove) << none << true << true << false << cancelled
                                                  << QStringList{"istnieje"} << old << nothing << true;
    QTest::newRow("copy, free target, no options") << int(foCopy) << none << false << true << false << 0
                                                   << noQuestion << fresh << nothing << true;
    // Missing folders.
    QTest::newRow("copy, no folder, no options, yes") << int(foCopy) << none << false << false << true << 0
                                                      << QStringList{"utworzyć"} << fresh << nothing << true;
    // After a no to the folder question neither the folder nor the file may exist, and the source
    // stays.
    QTest::newRow("copy, no folder, no options, no") << int(foCopy) << none << false << false << false << cancelled
                                                     << QStringList{"utworzyć"} << nothing << nothing << true;
    QTest::newRow("copy, no folder, no confirm mkdir") << int(foCopy) << noMkDir << false << false << false << 0
                                                       << noQuestion << fresh << nothing << true;
    // The general fofNoConfirmation covers the folder question too; fofNoConfirmMkDir is not
    // needed beside it.
    QTest::newRow("copy, no folder, no confirmation") << int(foCopy) << noConf << false << false << false << 0
                                                      << noQuestion << fresh << nothing << true;
    QTest::newRow("move, no folder, no options, no") << int(foMove) << none << false << false << false << cancelled
                                                     << QStringList{"utworzyć"} << nothing << nothing << true;
}

void TestFoundationFaults::copyOptions()
{
    QFETCH(int, mode);
    QFETCH(int, options);
    QFETCH(bool, targetExists);
    QFETCH(bool, folderExists);
    QFETCH(bool, answer);
    QFETCH(int, result);
    QFETCH(QStringList, asked);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, renamed);
    QFETCH(bool, sourceKept);

    // Builds the state the row describes, runs one operation and then looks at the result code,
    // the questions, both possible targets, the source and the folder.
    QTemporaryDir dir;
    const QString src = dir.filePath("zrodlo/plik.txt");
    const QString folder = dir.filePath("docelowy");
    const QString dst = folder + "/cel.txt";
    QVERIFY(writeFile(src, "nowe"));
    if (folderExists)
        QVERIFY(QDir().mkpath(folder));
    if (targetExists)
        QVERIFY(writeFile(dst, "stare"));

    QStringList questions;
    TFileOperation op;
    op.Mode = TFileMode(mode);
    // fofMultiDestFiles is added to each row here, so the table lists just the options under test.
    op.Options = TFileOptions::fromInt(options) | fofMultiDestFiles;
    op.Source = src;
    op.Destination = dst;
    // The handler captures by reference, so the list and the answer have to outlive op. It notes
    // the question and replies with the row's answer.
    op.Confirm = [&](const QString &q) {
        questions << q;
        return answer;
    };
    QCOMPARE(op.Execute(), result);
    // The sizes are compared first because the loop indexes questions by the expected list; with
    // fewer questions it would read past the end.
    QCOMPARE(questions.size(), asked.size());
    for (qsizetype i = 0; i < asked.size(); ++i)
        QVERIFY2(questions[i].contains(asked[i]), qPrintable(questions[i]));
    // AbortByUser must agree with the result code in both directions: true for Cancelled and false
    // for success.
    QCOMPARE(op.AbortByUser(), result == TFileOperation::Cancelled);
    QCOMPARE(readAll(dst), target);
    QCOMPARE(readAll(folder + "/cel (2).txt"), renamed);
    QCOMPARE(QFile::exists(src), sourceKept);
    // The folder is there afterwards if it was made beforehand or if a file was written into it. A
    // refused folder question therefore leaves no empty folder.
    QCOMPARE(QFileInfo(folder).isDir(), folderExists || target != "<none>");
}

void TestFoundationFaults::deleteAsksWithoutNoConfirmation_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("gone");
    QTest::newRow("asked, yes") << 0 << true << 1 << true;
    QTest::newRow("asked, no") << 0 << false << 1 << false;
    // The answer is no, but with the option set nobody asks, so the file still goes.
    QTest::newRow("no confirmation") << int(fofNoConfirmation) << false << 0 << true;
}

void TestFoundationFaults::deleteAsksWithoutNoConfirmation()
{
    QFETCH(int, options);
    QFETCH(bool, answer);
    QFETCH(int, questions);
    QFETCH(bool, gone);
    QTemporaryDir dir;
    const QString f = dir.filePath("usun");
    QVERIFY(writeFile(f, "x"));
    int asked = 0;
    TFileOperation op;
    op.Mode = foDelete;
    op.Options = TFileOptions::fromInt(options);
    op.Source = f;
    op.Confirm = [&](const QString &) {
        ++asked;
        return answer;
    };
    // Success and the missing file are tied to the same flag: a refused delete must return
    // non-zero and leave the file where it was.
    QCOMPARE(op.Execute() == 0, gone);
    QCOMPARE(asked, questions);
    QCOMPARE(!QFile::exists(f), gone);
}

// Numbering starts at 2 and goes up until a name is free: with "a.txt", "a (2).txt" and "a
// (3).txt" taken, the answer is "a (4).txt". The number goes before the last dot only, so
// "x.tar.gz" becomes "x.tar (2).gz", and a name without a dot gets it at the end.
void TestFoundationFaults::freeName_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first free") << QStringList{"a.txt"} << "a.txt" << "a (2).txt";
    QTest::newRow("next free") << QStringList{"a.txt", "a (2).txt", "a (3).txt"} << "a.txt" << "a (4).txt";
    QTest::newRow("no extension") << QStringList{"README"} << "README" << "README (2)";
    QTest::newRow("two dots") << QStringList{"x.tar.gz"} << "x.tar.gz" << "x.tar (2).gz";
}

void TestFoundationFaults::freeName()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString &t : taken)
        QVERIFY(writeFile(dir.filePath(t), "x"));
    QCOMPARE(TFileOperation::FreeName(dir.filePath(path)), dir.filePath(expected));
}

// Breaks are dropped with nothing put in their place, so the text around them joins up: "a", CR,
// "b" is stored as "ab".
void TestFoundationFaults::iniValueLineBreaks_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    // Written as it is, this value would end its line early and add a section [Zly] with a key of
    // its own to the file.
    QTest::newRow("CR LF inside") << "/dane/baza\r\n[Zly]\r\nklucz=wartosc" << "/dane/baza[Zly]klucz=wartosc";
    QTest::newRow("pasted with a trailing break") << "/dane/velmora.fdb\r\n" << "/dane/velmora.fdb";
    // Left in, the break would give the section a second Database line.
    QTest::newRow("LF only") << "a\nDatabase=/inna" << "aDatabase=/inna";
    QTest::newRow("CR only") << "a\rb" << "ab";
    QTest::newRow("vertical tab and form feed") << "a\vb\fc" << "abc";
    QTest::newRow("unicode separators") << QString::fromUtf8("a\u2028b\u2029c\u0085d") << "abcd";
    // Backslashes and Polish letters are not breaks and must come back unchanged.
    QTest::newRow("no break") << QString::fromUtf8("C:\\Baza Łódź.fdb") << QString::fromUtf8("C:\\Baza Łódź.fdb");
}

void TestFoundationFaults::iniValueLineBreaks()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    const QString path = dir.filePath("velmora.ini");
    QVERIFY(writeFile(path, "[Baza]\r\nDatabase=/stara\r\n"));
    {
        // The inner scope ends the writing object before the file is opened again, so the second
        // object can only know what reached the disk.
        TKXIniFile ini(path);
        ini.WriteString("Baza", "Database", value);
        QVERIFY(ini.UpdateFile());
    }
    TKXIniFile back(path);
    QCOMPARE(back.Sections(), QStringList{"Baza"});
    QCOMPARE(back.ReadSection("Baza"), QStringList{"Database"});
    QCOMPARE(back.ReadString("Baza", "Database", "?"), stored);
    const QByteArray bytes = readAll(path);
    // The file must still have two lines. Equal counts of CR LF, LF and CR mean that no lone LF or
    // CR slipped in with the value.
    QCOMPARE(bytes.count("\r\n"), 2);
    QCOMPARE(bytes.count('\n'), 2);
    QCOMPARE(bytes.count('\r'), 2);
}

// Each row names a section or key that, once written, would be read back as something else or not
// at all.
void TestFoundationFaults::iniNamesThatWouldNotReadBack_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("break in section") << "Baza]\r\n[Inna" << "k";
    QTest::newRow("LF in section") << "Baza\nX" << "k";
    // The first closing bracket would end the name, so the section would come back as "Ba".
    QTest::newRow("bracket in section") << "Ba]za" << "k";
    QTest::newRow("break in key") << "Baza" << "k\r\nDatabase";
    QTest::newRow("LF in key") << "Baza" << "k\nx";
    // The line would become "Database=x=wartosc", which reads as the key Database and would clash
    // with the one already there.
    QTest::newRow("equals in key") << "Baza" << "Database=x";
    // A line that starts with a bracket opens a section, and one that starts with a semicolon, as
    // in the next row, is a comment.
    QTest::newRow("key like a section") << "Baza" << "[Inna]";
    QTest::newRow("key like a comment") << "Baza" << ";k";
    QTest::newRow("empty key") << "Baza" << "";
    QTest::newRow("empty section") << "" << "k";
}

void TestFoundationFaults::iniNamesThatWouldNotReadBack()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QTemporaryDir dir;
    const QString path = dir.filePath("velmora.ini");
    const QByteArray before("[Baza]\r\nDatabase=/stara\r\n");
    QVERIFY(writeFile(path, before));
    TKXIniFile ini(path);
    // All three write methods must drop the bad name quietly. UpdateFile still succeeds, and the
    // file stays the same to the byte.
    ini.WriteString(section, key, "wartosc");
    ini.WriteInteger(section, key, 5);
    ini.WriteBool(section, key, true);
    QVERIFY(ini.UpdateFile());
    QCOMPARE(readAll(path), before);
    QCOMPARE(ini.Sections(), QStringList{"Baza"});
}

void TestFoundationFaults::pbkdf2KnownVectors_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("hex");
    // The published PBKDF2-HMAC-SHA256 vectors.
    QTest::newRow("c=1") << QByteArray("password") << QByteArray("salt") << 1 << 32
                         << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    // Counts of 1 and 2 work here because the raw function does not apply the range that stored
    // hashes have to meet.
    QTest::newRow("c=2") << QByteArray("password") << QByteArray("salt") << 2 << 32
                         << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    QTest::newRow("c=4096") << QByteArray("password") << QByteArray("salt") << 4096 << 32
                            << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
    // SHA-256 gives 32 bytes a block, so 40 bytes need a second block cut to 8. This row covers
    // the block counter and the cut, which the 32-byte rows can't.
    QTest::newRow("long, 40 bytes") << QByteArray("passwordPASSWORDpassword")
                                    << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096 << 40
                                    << QByteArray("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
}

void TestFoundationFaults::pbkdf2KnownVectors()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, salt);
    QFETCH(int, iterations);
    QFETCH(int, length);
    QFETCH(QByteArray, hex);
    QCOMPARE(pwdhash::Pbkdf2Sha256(password, salt, iterations, length).toHex(), hex);
}

// The stored text has four parts split by dollar signs: scheme, count, salt and derived key, the
// last two in base64. Check has to take the count from the text, or raising the count for new
// hashes would lock out these users.
void TestFoundationFaults::olderHashesStillVerify_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("password");
    // Made by the earlier routine at its count of 100 000.
    QTest::newRow("ascii") << "pbkdf2_sha256$100000$MDEyMzQ1Njc4OWFiY2RlZg==$ZEbpv/2NHtCXeGpZg47pju2KhV76/k5/3zQHZ+rlR9o="
                           << "Tajne1";
    // Letters outside ASCII pin how the password is turned into bytes; a different encoding would
    // derive another key and fail here.
    QTest::newRow("polish letters")
        << "pbkdf2_sha256$100000$c29sLVZlbG1vcmEtMjAwOQ==$7jrdPFa4xZEermHYgqiAfnC2IqoMSHeRab6V7fcbFbw="
        << QString::fromUtf8("Zażółć gęślą");
}

void TestFoundationFaults::olderHashesStillVerify()
{
    QFETCH(QString, stored);
    QFETCH(QString, password);
    QVERIFY(pwdhash::IsHash(stored));
    QVERIFY(pwdhash::Check(password, stored));
    // One extra letter or a change of case must fail, so Check neither cuts the password short nor
    // ignores case.
    QVERIFY(!pwdhash::Check(password + "x", stored));
    QVERIFY(!pwdhash::Check(password.toUpper(), stored));
}

void TestFoundationFaults::newHashesAreStrong()
{
    const QString hash = pwdhash::Make(QString::fromUtf8("Hasło1"));
    const QStringList parts = hash.split('$');
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], QString("pbkdf2_sha256"));
    // This is a floor, so the count may be raised later without touching the test.
    QVERIFY(parts[1].toInt() >= 600000);
    QVERIFY(pwdhash::Check(QString::fromUtf8("Hasło1"), hash));
    // Differs from the password only in l for ł, which would match if letters were reduced to
    // ASCII before hashing.
    QVERIFY(!pwdhash::Check(QString::fromUtf8("Haslo1"), hash));
    // A fresh salt each time.
    QVERIFY(pwdhash::Make(QString::fromUtf8("Hasło1"), 1000) != pwdhash::Make(QString::fromUtf8("Hasło1"), 1000));
}

// The lower bound of 1000 is accepted and 999 is not; at the upper end 2000001 is already refused.
// The column is text because one value does not fit an int.
void TestFoundationFaults::iterationCountOutOfRange_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ten million") << "10000000" << false;
    QTest::newRow("just above the top") << "2000001" << false;
    QTest::newRow("int limit") << "2147483647" << false;
    // Doesn't fit an int, so toInt gives 0 and reports failure. The parser must not take that for
    // a real count.
    QTest::newRow("beyond int") << "99999999999" << false;
    QTest::newRow("one") << "1" << false;
    QTest::newRow("just below the bottom") << "999" << false;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("negative") << "-600000" << false;
    QTest::newRow("bottom") << "1000" << true;
}

// A stored hash claiming an absurd count is refused at once: neither a
// frozen program nor a check that costs nothing.
void TestFoundationFaults::iterationCountOutOfRange()
{
    QFETCH(QString, count);
    QFETCH(bool, valid);
    // Starts from a valid hash at the lowest count, then swaps in the row's count and a key to go
    // with it.
    const QString good = pwdhash::MakeWithSalt("Tajne1", QByteArray("0123456789abcdef"), 1000);
    QStringList parts = good.split('$');
    parts[1] = count;
    // The key is derived with the claimed count where that is cheap. For 999 it is the true key,
    // so the range check alone makes Check fail. Counts above 1000 are cut to 1000, and zero,
    // negative or unparsable ones are raised to 1, to keep the test quick.
    const QByteArray raw = pwdhash::Pbkdf2Sha256("Tajne1", QByteArray("0123456789abcdef"),
                                                 qBound(1, count.toInt(), 1000), 32);
    parts[3] = QString::fromLatin1(raw.toBase64());
    const QString stored = parts.join('$');
    // The clock starts after the test's own derivation, so it covers just the two calls below.
    // Working through the larger claimed counts before refusing them would use up time here.
    QElapsedTimer t;
    t.start();
    QCOMPARE(pwdhash::IsHash(stored), valid);
    QCOMPARE(pwdhash::Check("Tajne1", stored), valid);
    QVERIFY(t.elapsed() < 1000);
    // ClaimsHash goes by the look of the text and says yes even where IsHash refuses the count.
    QVERIFY(pwdhash::ClaimsHash(stored));
    if (!valid) {
        bool ok = false;
        const int n = count.toInt(&ok);
        // MakeWithSalt must refuse the same counts by returning an empty string. The count beyond
        // int is skipped, since it can't be passed as an int.
        if (ok)
            QVERIFY(pwdhash::MakeWithSalt("Tajne1", QByteArray("0123456789abcdef"), n).isEmpty());
    }
}

// Both kinds of grid get the same four cases and must give the same sheet. In the titles "-"
// stands for a header item whose text is empty, which is not the same as having no item.
void TestFoundationFaults::csvTitleRow_data()
{
    QTest::addColumn<QStringList>("titles");  // "" = no header item for that column
    QTest::addColumn<bool>("tableWidget");
    QTest::addColumn<QString>("expected");
    const QString rows = QString::fromUtf8("\"Kowalski\";\"Zespół\"\r\n\"Nowak\";\"\"\r\n");
    for (const bool widget : {false, true}) {
        const char *kind = widget ? "table widget" : "item model";
        QTest::addRow("%s, titles", kind) << QStringList{"Nazwisko", "Dział"} << widget
                                          << QString::fromUtf8("\"Nazwisko\";\"Dział\"\r\n") + rows;
        // One real title is enough for a title row. The column without an item then shows the
        // number Qt gives it by default, here "1".
        QTest::addRow("%s, one title", kind) << QStringList{"", "Dział"} << widget
                                             << QString::fromUtf8("\"1\";\"Dział\"\r\n") + rows;
        // Header items that exist but are empty still produce a title row, made of empty cells.
        QTest::addRow("%s, empty titles", kind) << QStringList{"-", "-"} << widget
                                                << QString::fromUtf8("\"\";\"\"\r\n") + rows;
        // With no header items there are just Qt's default numbers, and those alone must not
        // become a title row.
        QTest::addRow("%s, numbered only", kind) << QStringList{"", ""} << widget << rows;
    }
}

void TestFoundationFaults::csvTitleRow()
{
    QFETCH(QStringList, titles);
    QFETCH(bool, tableWidget);
    QFETCH(QString, expected);
    // The last cell is empty and gets no item below, so the export also meets a cell without data.
    const QList<QStringList> cells{{"Kowalski", QString::fromUtf8("Zespół")}, {"Nowak", ""}};
    QStandardItemModel model(2, 2);
    QTableWidget widget(2, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (!cells[r][c].isEmpty()) {
                // The model and the widget each take ownership of the items they are given, so
                // each needs its own.
                model.setItem(r, c, new QStandardItem(cells[r][c]));
                widget.setItem(r, c, new QTableWidgetItem(cells[r][c]));
            }
    for (int c = 0; c < 2; ++c)
        if (!titles[c].isEmpty()) {
            const QString t = titles[c] == "-" ? QString() : titles[c];
            model.setHorizontalHeaderItem(c, new QStandardItem(t));
            widget.setHorizontalHeaderItem(c, new QTableWidgetItem(t));
        }
    // The widget is exported through its own internal model, so both kinds go through the same
    // ExportGrid overload.
    const QAbstractItemModel *grid = tableWidget ? widget.model() : &model;
    QTemporaryDir dir;
    const QString path = dir.filePath("arkusz.csv");
    QVERIFY(TKXExportToCSV::ExportGrid(grid, path));
    // The expected text is kept readable in the table and encoded to cp1250 here, the encoding the
    // export writes.
    QCOMPARE(readAll(path), cp1250::encode(expected));
}

// QTableWidget needs a QApplication, which QTEST_MAIN creates when Qt Widgets is linked in. The
// moc include follows because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestFoundationFaults)
#include "tst_faults.moc"
