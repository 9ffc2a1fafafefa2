/*
 * Runs the CSV export, the file operation with its queue, and the mail sender against real files
 * in a fresh temporary folder, then compares what lands on disk byte for byte. A file test fills
 * in a TFileOperation, calls Execute and reads the files back; a queue test hands that operation
 * to TFileOperations, which feeds it the stored paths. The mail tests swap the mail program for a
 * small shell script that records its arguments. Process-wide state changes in one place, the file
 * size limit in csvFailureKeepsOldSheet, and is put back before the checks there.
 */
#include "foundation/FileOper.h"
#include "foundation/MapiSendMail.h"
#include "foundation/uFileOperations.h"
#include "foundation/uKXExportToCSV.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file that can't be opened and an empty file both give an empty array, so tests for a missing
// file use QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so callers can name nested paths. The QFile goes out of scope
// on return, which flushes and closes it before the code under test opens the same path.
bool writeFile(const QString &path, const QByteArray &b)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// The planner's copier.
void setUpSystemOp(TFileOperation &op)
{
    op.Mode = foCopy;
    op.Options = fofFilesOnly | fofMultiDestFiles | fofNoConfirmation | fofNoConfirmMkDir | fofSilent
                 | fofSimpleProgress;
    op.Title = QStringLiteral("Kopiowanie plików");
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs these slots in the order declared. A slot with a _data partner runs once for
    // each row that partner adds.
    void csvBytes_data();
    void csvBytes();
    void csvFromModel();
    void csvToMissingFolderFails();
    void csvFailureKeepsOldSheet();

    void optionFlags();
    void copyToFullPathMakesFolders();
    void copyOverwritesWithoutAsking();
    void severalSourcesToTheirOwnTargets();
    void copyWithProgressWindow();
    void emptyOrMissingSourceFails();
    void moveDeleteRename();

    void queueToOneFolder();
    void queueStopsAtFirstFailure();
    void emptyQueueReturnsZero();

    void mailArgumentsArriveUnchanged();
    void mailFailures_data();
    void mailFailures();
};

// The rows pin the sheet's format: cells in double quotes, semicolons between them, and CR LF
// after each row, the last one included.
void TestExport::csvBytes_data()
{
    QTest::addColumn<QList<QStringList>>("grid");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("three cells, last empty") << QList<QStringList>{{"a", "b", ""}} << QByteArray("\"a\";\"b\";\"\"\r\n");
    QTest::newRow("one column") << QList<QStringList>{{"x"}, {"y"}} << QByteArray("\"x\"\r\n\"y\"\r\n");
    QTest::newRow("quote and semicolon unchanged")
        << QList<QStringList>{{"a\"b", "c;d"}} << QByteArray("\"a\"b\";\"c;d\"\r\n");
    // The expected bytes are cp1250, one byte a letter: ę is EA, Ł is A3, Ś is 8C. A hex escape in
    // a C++ literal runs on through any hex digits that follow, so take care when adding a letter
    // from a to f right after one.
    QTest::newRow("Polish letters in cp1250")
        << QList<QStringList>{{"Nazwisko", "Imię"}, {"Żółć", "Łucja Ś"}}
        << QByteArray("\"Nazwisko\";\"Imi\xea\"\r\n\"\xaf\xf3\xb3\xe6\";\"\xa3ucja \x8c\"\r\n");
    // A cell a sheet program would run goes out as text; numbers stay numbers.
    QTest::newRow("formula-looking cells")
        << QList<QStringList>{{"=cmd|' /C calc'!A0", "@SUM(1+1)", "+x", "-x", "\tA", "\rB", "a=b"}}
        << QByteArray("\"'=cmd|' /C calc'!A0\";\"'@SUM(1+1)\";\"'+x\";\"'-x\";\"'\tA\";\"'\rB\";\"a=b\"\r\n");
    // A leading sign alone does not make a cell text. Numbers with a decimal comma or point pass
    // as they are, while a lone "-" and "-1-1" are not numbers and get the apostrophe.
    QTest::newRow("plain numbers unchanged") << QList<QStringList>{{"-3", "+4", "-1,5", "-2.25", "-", "-1-1"}}
                                             << QByteArray("\"-3\";\"+4\";\"-1,5\";\"-2.25\";\"'-\";\"'-1-1\"\r\n");
    // The second row has one cell against two in the first, so it is filled up with an empty
    // quoted cell and both lines keep two columns.
    QTest::newRow("short row padded") << QList<QStringList>{{"1", "2"}, {"3"}}
                                      << QByteArray("\"1\";\"2\"\r\n\"3\";\"\"\r\n");
    QTest::newRow("no rows") << QList<QStringList>{} << QByteArray();
}

void TestExport::csvBytes()
{
    QFETCH(QList<QStringList>, grid);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("arkusz.csv");
    QVERIFY(TKXExportToCSV::ExportGrid(grid, path));
    QCOMPARE(readAll(path), bytes);
}

// Cell (1, 1) is never given an item, so the last row also shows that a missing item is written as
// an empty quoted cell.
void TestExport::csvFromModel()
{
    QStandardItemModel m(2, 2);
    m.setHorizontalHeaderLabels({"Nazwisko", "Dział"});
    m.setItem(0, 0, new QStandardItem("Kowalski"));
    m.setItem(0, 1, new QStandardItem("Zespół"));
    m.setItem(1, 0, new QStandardItem("Nowak"));
    QTemporaryDir dir;
    const QString path = dir.filePath("rejestr.csv");
    QVERIFY(TKXExportToCSV::ExportGrid(&m, path));
    // The title row is a row like any other.
    QCOMPARE(readAll(path), QByteArray("\"Nazwisko\";\"Dzia\xb3\"\r\n"
                                       "\"Kowalski\";\"Zesp\xf3\xb3\"\r\n\"Nowak\";\"\"\r\n"));
}

// The export does not create folders. The null model is given a path in a folder that exists, so
// the null pointer is the one reason left to fail; the cast picks the model overload.
void TestExport::csvToMissingFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(!TKXExportToCSV::ExportGrid(QList<QStringList>{{"a"}}, dir.filePath("brak/arkusz.csv")));
    QVERIFY(!TKXExportToCSV::ExportGrid(static_cast<QAbstractItemModel *>(nullptr), dir.filePath("x.csv")));
}

void TestExport::csvFailureKeepsOldSheet()
{
    // The disk takes no more than a few bytes per file, so the replace fails
    // half-way (for root too).
    QTemporaryDir dir;
    // At 250 characters the name is close to the 255-byte limit common to file systems, so a
    // helper file named by adding more than five characters to it could not be created.
    const QString path = dir.filePath(QString(250, u'a'));
    QVERIFY(writeFile(path, "old"));
    // Going over the size limit raises SIGXFSZ, which by default ends the process. Once ignored,
    // the write simply fails and the export can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    // Four bytes leave room for "old" but not for the new sheet, which needs 15: eleven
    // characters, two quotes and CR LF.
    tight.rlim_cur = 4;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool exported = TKXExportToCSV::ExportGrid(QList<QStringList>{{"a new sheet"}}, path);
    // The limit goes back before the checks, because a failing QVERIFY returns from the function
    // and would leave later tests unable to write.
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!exported);
    QCOMPARE(readAll(path), QByteArray("old"));
    // Hidden files are counted too, so a leftover temporary file from the failed replace would
    // make this 2.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A new operation is a copy with no options. The six options from setUpSystemOp must map to six
// separate bits, 917 together.
void TestExport::optionFlags()
{
    TFileOperation op;
    QCOMPARE(op.Mode, foCopy);
    QCOMPARE(TFileOperation::Flags(op.Options), 0);
    setUpSystemOp(op);
    QCOMPARE(TFileOperation::Flags(op.Options), 1 + 4 + 16 + 128 + 256 + 512);
    QCOMPARE(TFileOperation::PathList("a;b;c"), QStringList({"a", "b", "c"}));
    // A plain split of an empty string gives one empty entry; here the list must have none, or an
    // unset path would count as a path.
    QVERIFY(TFileOperation::PathList("").isEmpty());
}

void TestExport::copyToFullPathMakesFolders()
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src/plik.ppi");
    // The length is passed because the data starts with a NUL, where the constructor without a
    // length would stop. The NUL and the FF byte show that the copy is binary.
    QVERIFY(writeFile(src, QByteArray("\0dane\xff", 6)));
    TFileOperation op;
    setUpSystemOp(op);
    op.Source = src;
    op.Destination = dir.filePath("dest/a/b/inna nazwa.ppi");
    QCOMPARE(op.Execute(), 0);
    QVERIFY(!op.AbortByUser());
    QCOMPARE(readAll(op.Destination), QByteArray("\0dane\xff", 6));
    QCOMPARE(readAll(src), QByteArray("\0dane\xff", 6));
}

void TestExport::copyOverwritesWithoutAsking()
{
    QTemporaryDir dir;
    const QString src = dir.filePath("nowy");
    const QString dst = dir.filePath("stary");
    QVERIFY(writeFile(src, "nowa treść"));
    // The old content is longer than the new, so a copy that failed to truncate the target would
    // leave a visible tail.
    QVERIFY(writeFile(dst, "stara, dłuższa treść pliku"));
    TFileOperation op;
    setUpSystemOp(op);
    op.Source = src;
    op.Destination = dst;
    QCOMPARE(op.Execute(), 0);
    QCOMPARE(readAll(dst), QByteArray("nowa treść"));
}

// Source number i goes to target number i, each in a folder that does not exist yet. Each file
// holds its own index, so a swapped pair shows up: s2 must arrive as t/2/d2 with the content "2".
void TestExport::severalSourcesToTheirOwnTargets()
{
    QTemporaryDir dir;
    QStringList sources, targets;
    for (int i = 0; i < 3; ++i) {
        sources << dir.filePath(QString("s%1").arg(i));
        targets << dir.filePath(QString("t/%1/d%1").arg(i));
        QVERIFY(writeFile(sources.last(), QByteArray::number(i)));
    }
    TFileOperation op;
    setUpSystemOp(op);
    op.Source = sources.join(';');
    op.Destination = targets.join(';');
    QCOMPARE(op.Execute(), 0);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(readAll(targets[i]), QByteArray::number(i));
}

void TestExport::copyWithProgressWindow()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("a"), "a"));
    TFileOperation op;
    // With fofSilent left out, the copy runs with its progress display allowed. The target is free
    // and its folder exists, so there is nothing to confirm.
    op.Options = fofSimpleProgress | fofMultiDestFiles;
    op.Title = QStringLiteral("Kopiowanie plików");
    op.Source = dir.filePath("a");
    op.Destination = dir.filePath("b");
    QCOMPARE(op.Execute(), 0);
    QVERIFY(!op.AbortByUser());
    QCOMPARE(readAll(dir.filePath("b")), QByteArray("a"));
}

// One operation goes through three refusals in turn: no source, a source that does not exist, and
// a good source with no destination. The "x" check comes before the destination is cleared and
// shows that the first two left nothing behind.
void TestExport::emptyOrMissingSourceFails()
{
    QTemporaryDir dir;
    TFileOperation op;
    setUpSystemOp(op);
    op.Destination = dir.filePath("x");
    QVERIFY(op.Execute() != 0);
    op.Source = dir.filePath("missing");
    QVERIFY(op.Execute() != 0);
    QVERIFY(!QFile::exists(dir.filePath("x")));
    QVERIFY(writeFile(dir.filePath("ok"), "1"));
    op.Source = dir.filePath("ok");
    op.Destination.clear();
    QVERIFY(op.Execute() != 0);
}

void TestExport::moveDeleteRename()
{
    // Options stay empty and no Confirm handler is set through the whole test, yet the move has to
    // create "sub" and the delete has to go through.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("m"), "m"));
    TFileOperation op;
    op.Mode = foMove;
    op.Source = dir.filePath("m");
    op.Destination = dir.filePath("sub/m2");
    QCOMPARE(op.Execute(), 0);
    QVERIFY(!QFile::exists(dir.filePath("m")));
    QCOMPARE(readAll(dir.filePath("sub/m2")), QByteArray("m"));

    op.Mode = foRename;
    op.Source = dir.filePath("sub/m2");
    op.Destination = dir.filePath("sub/m3");
    QCOMPARE(op.Execute(), 0);
    QVERIFY(QFile::exists(dir.filePath("sub/m3")));
    QVERIFY(writeFile(dir.filePath("sub/m4"), "4"));
    op.Source = dir.filePath("sub/m3");
    op.Destination = dir.filePath("sub/m4");
    QVERIFY(op.Execute() != 0);  // no silent overwrite by a rename
    QCOMPARE(readAll(dir.filePath("sub/m4")), QByteArray("4"));

    op.Mode = foDelete;
    // The refused rename left m3 in place, so both files are there to delete. They go in as one
    // list joined by a semicolon, and a delete needs no destination.
    op.Source = dir.filePath("sub/m3") + ';' + dir.filePath("sub/m4");
    op.Destination.clear();
    QCOMPARE(op.Execute(), 0);
    QVERIFY(!QFile::exists(dir.filePath("sub/m3")));
    QVERIFY(!QFile::exists(dir.filePath("sub/m4")));
}

// Three sources share one destination. It is an existing folder, so each file arrives there under
// its own name; that is why "cel" is made first.
void TestExport::queueToOneFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("cel")));
    // The queue is given the address of op, so op is declared first and outlives it.
    TFileOperation op;
    setUpSystemOp(op);
    TFileOperations q;
    q.SetOperation(&op);
    for (const char *n : {"a.txt", "b.txt", "c.txt"}) {
        QVERIFY(writeFile(dir.filePath(QString("zrodlo/") + n), n));
        q.AddSource(dir.filePath(QString("zrodlo/") + n));
    }
    q.AddDestination(dir.filePath("cel"));
    QCOMPARE(q.Execute(), 0);
    for (const char *n : {"a.txt", "b.txt", "c.txt"})
        QCOMPARE(readAll(dir.filePath(QString("cel/") + n)), QByteArray(n));
    // The lists stay filled until cleared.
    QCOMPARE(q.Sources().size(), 3);
    q.Clear();
    QVERIFY(q.Sources().isEmpty() && q.Destinations().isEmpty());
}

// The middle source is missing while the third is fine, so the absence of out/3 can come only from
// the queue stopping. The result is the failing operation's own code.
void TestExport::queueStopsAtFirstFailure()
{
    QTemporaryDir dir;
    TFileOperation op;
    setUpSystemOp(op);
    TFileOperations q;
    q.SetOperation(&op);
    QVERIFY(writeFile(dir.filePath("1"), "1"));
    QVERIFY(writeFile(dir.filePath("3"), "3"));
    q.AddSource(dir.filePath("1"));
    q.AddDestination(dir.filePath("out/1"));
    q.AddSource(dir.filePath("2-missing"));
    q.AddDestination(dir.filePath("out/2"));
    q.AddSource(dir.filePath("3"));
    q.AddDestination(dir.filePath("out/3"));
    const int r = q.Execute();
    QCOMPARE(r, int(TFileOperation::SourceMissing));
    QVERIFY(QFile::exists(dir.filePath("out/1")));   // done work is kept
    QVERIFY(!QFile::exists(dir.filePath("out/3")));  // never ran
}

// With nothing queued, Execute must not write to the operation it was given, and a queue without
// an operation returns 0 as well.
void TestExport::emptyQueueReturnsZero()
{
    TFileOperation op;
    op.Source = "untouched";
    TFileOperations q;
    q.SetOperation(&op);
    QCOMPARE(q.Execute(), 0);
    QCOMPARE(op.Source, QStringLiteral("untouched"));
    TFileOperations noOp;
    QCOMPARE(noOp.Execute(), 0);
}

namespace {

// A stand-in mail program that stores its arguments NUL-separated.
QString makeStub(const QTemporaryDir &dir, int exitCode)
{
    // The exit code is part of the script name, so stubs with different codes can share a folder.
    // They would still write to the same argv file.
    const QString script = dir.filePath(QString("mail-stub-%1").arg(exitCode));
    const QString out = dir.filePath("argv");
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The shell's printf repeats its format for each argument, and the quoted $@ keeps spaces and
    // empty arguments whole. The output path sits in single quotes, so it must not contain one.
    f.write(QString("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1'\nexit %2\n").arg(out).arg(exitCode).toUtf8());
    // Closing flushes the script to disk. It has to happen before the file is run.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// Each argument ends in a NUL, so the last one is cut off before splitting; otherwise the list
// would gain an empty entry at its end. Empty arguments in the middle survive.
QStringList recorded(const QTemporaryDir &dir)
{
    QByteArray b = readAll(dir.filePath("argv"));
    if (b.endsWith('\0'))
        b.chop(1);
    QStringList out;
    for (const QByteArray &part : b.split('\0'))
        out << QString::fromUtf8(part);
    return out;
}

} // namespace

// Quotes, backticks, $(id), $HOME and * must reach the program as plain characters, which holds
// only if no shell reads the command line. Each body line gets its own CR LF, so the empty second
// line turns into two breaks in a row.
void TestExport::mailArgumentsArriveUnchanged()
{
    QTemporaryDir dir;
    TMapiSendMail mail;
    mail.Program = makeStub(dir, 0);
    mail.Subject = QStringLiteral("Zgłoszenie \"pilne\"; $(id) `x` 'y'");
    mail.Text = QStringList{QStringLiteral("Wersja 2.5; baza: C:\\dane"), QString(), QStringLiteral("$HOME & *")};
    // Neither file is created, so Send has to pass the paths on without needing the files.
    mail.Attachments = QStringList{dir.filePath("error log.txt"), QStringLiteral("/tmp/a;b \"c\".txt")};
    mail.Too = QStringList{QStringLiteral("pomoc@tarnwick.example")};
    QCOMPARE(mail.Send(), 0);
    const QStringList expected{QStringLiteral("--utf8"),
                               QStringLiteral("--subject"),
                               mail.Subject,
                               QStringLiteral("--body"),
                               QStringLiteral("Wersja 2.5; baza: C:\\dane\r\n\r\n$HOME & *\r\n"),
                               QStringLiteral("--attach"),
                               dir.filePath("error log.txt"),
                               QStringLiteral("--attach"),
                               QStringLiteral("/tmp/a;b \"c\".txt"),
                               QStringLiteral("pomoc@tarnwick.example")};
    QCOMPARE(recorded(dir), expected);
    // Arguments() has to give the same list that Send passed to the program.
    QCOMPARE(mail.Arguments(), expected);
}

void TestExport::mailFailures_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("missing program") << "missing";
    QTest::newRow("non-zero exit") << "exit3";
    QTest::newRow("not executable") << "plain";
}

// Send gives -1 for a program that can't be started and for one that exits with 3, so callers
// can't tell the two apart.
void TestExport::mailFailures()
{
    QFETCH(QString, program);
    QTemporaryDir dir;
    TMapiSendMail mail;
    if (program == "missing")
        mail.Program = dir.filePath("no-such-mail-program");
    else if (program == "exit3")
        mail.Program = makeStub(dir, 3);
    else {
        mail.Program = dir.filePath("plain");
        // The script itself would exit with 0, but writeFile sets no execute permission, so
        // starting it is what fails.
        QVERIFY(writeFile(mail.Program, "#!/bin/sh\nexit 0\n"));
    }
    QCOMPARE(mail.Send(), -1);
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
