#include "foundation/FileOper.h"
#include "foundation/KXIniFile.h"

#include <QDir>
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
};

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
    QTest::newRow("copy, exists, no options, no") << int(foCopy) << none << true << true << false << cancelled
                                                  << QStringList{"istnieje"} << old << nothing << true;
    QTest::newRow("copy, exists, no confirmation") << int(foCopy) << noConf << true << true << false << 0
                                                   << noQuestion << fresh << nothing << true;
    QTest::newRow("copy, exists, rename on collision") << int(foCopy) << rename << true << true << false << 0
                                                       << noQuestion << old << fresh << true;
    QTest::newRow("copy, exists, rename wins over no confirmation") << int(foCopy) << (rename | noConf) << true << true
                                                                    << false << 0 << noQuestion << old << fresh << true;
    QTest::newRow("move, exists, rename on collision") << int(foMove) << rename << true << true << false << 0
                                                       << noQuestion << old << fresh << false;
    QTest::newRow("move, exists, no options, no") << int(foMove) << none << true << true << false << cancelled
                                                  << QStringList{"istnieje"} << old << nothing << true;
    QTest::newRow("copy, free target, no options") << int(foCopy) << none << false << true << false << 0
                                                   << noQuestion << fresh << nothing << true;
    // Missing folders.
    QTest::newRow("copy, no folder, no options, yes") << int(foCopy) << none << false << false << true << 0
                                                      << QStringList{"utworzyć"} << fresh << nothing << true;
    QTest::newRow("copy, no folder, no options, no") << int(foCopy) << none << false << false << false << cancelled
                                                     << QStringList{"utworzyć"} << nothing << nothing << true;
    QTest::newRow("copy, no folder, no confirm mkdir") << int(foCopy) << noMkDir << false << false << false << 0
                                                       << noQuestion << fresh << nothing << true;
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
    op.Options = TFileOptions::fromInt(options) | fofMultiDestFiles;
    op.Source = src;
    op.Destination = dst;
    op.Confirm = [&](const QString &q) {
        questions << q;
        return answer;
    };
    QCOMPARE(op.Execute(), result);
    QCOMPARE(questions.size(), asked.size());
    for (qsizetype i = 0; i < asked.size(); ++i)
        QVERIFY2(questions[i].contains(asked[i]), qPrintable(questions[i]));
    QCOMPARE(op.AbortByUser(), result == TFileOperation::Cancelled);
    QCOMPARE(readAll(dst), target);
    QCOMPARE(readAll(folder + "/cel (2).txt"), renamed);
    QCOMPARE(QFile::exists(src), sourceKept);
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
    QCOMPARE(op.Execute() == 0, gone);
    QCOMPARE(asked, questions);
    QCOMPARE(!QFile::exists(f), gone);
}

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

void TestFoundationFaults::iniValueLineBreaks_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    QTest::newRow("CR LF inside") << "/dane/baza\r\n[Zly]\r\nklucz=wartosc" << "/dane/baza[Zly]klucz=wartosc";
    QTest::newRow("pasted with a trailing break") << "/dane/velmora.fdb\r\n" << "/dane/velmora.fdb";
    QTest::newRow("LF only") << "a\nDatabase=/inna" << "aDatabase=/inna";
    QTest::newRow("CR only") << "a\rb" << "ab";
    QTest::newRow("vertical tab and form feed") << "a\vb\fc" << "abc";
    QTest::newRow("unicode separators") << QString::fromUtf8("a\u2028b\u2029c\u0085d") << "abcd";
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
        TKXIniFile ini(path);
        ini.WriteString("Baza", "Database", value);
        QVERIFY(ini.UpdateFile());
    }
    TKXIniFile back(path);
    QCOMPARE(back.Sections(), QStringList{"Baza"});
    QCOMPARE(back.ReadSection("Baza"), QStringList{"Database"});
    QCOMPARE(back.ReadString("Baza", "Database", "?"), stored);
    const QByteArray bytes = readAll(path);
    QCOMPARE(bytes.count("\r\n"), 2);
    QCOMPARE(bytes.count('\n'), 2);
    QCOMPARE(bytes.count('\r'), 2);
}

void TestFoundationFaults::iniNamesThatWouldNotReadBack_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("break in section") << "Baza]\r\n[Inna" << "k";
    QTest::newRow("LF in section") << "Baza\nX" << "k";
    QTest::newRow("bracket in section") << "Ba]za" << "k";
    QTest::newRow("break in key") << "Baza" << "k\r\nDatabase";
    QTest::newRow("LF in key") << "Baza" << "k\nx";
    QTest::newRow("equals in key") << "Baza" << "Database=x";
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
    ini.WriteString(section, key, "wartosc");
    ini.WriteInteger(section, key, 5);
    ini.WriteBool(section, key, true);
    QVERIFY(ini.UpdateFile());
    QCOMPARE(readAll(path), before);
    QCOMPARE(ini.Sections(), QStringList{"Baza"});
}

QTEST_MAIN(TestFoundationFaults)
#include "tst_faults.moc"
