// Two planners saving the notes at the same moment, each in a process of its
// own on one embedded database: the table always ends with exactly one
// complete set of thirty notes.

#include "tests/support/DbFixture.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uSessionState.h"

#include <QProcess>
#include <QtTest>

#include <iostream>
#include <string>

namespace {

// A second planner: saves the notes tagged with the word it is given.
int runSaver(const QString &path)
{
    // The connection belongs to this process alone, so the two savers share nothing but the
    // database file; NoteTable is a copy per process too.
    TmyDataBase db;
    if (!db.ConnectDatabase(path, QString::fromLatin1(TestSupport::kUser),
                            QString::fromLatin1(TestSupport::kPassword))) {
        std::cout << "not connected" << std::endl;
        return 1;
    }
    // The parent waits for this word before it starts the next saver or any round, so connecting
    // is not part of the race. std::endl flushes; without it the line would stay in the pipe's
    // buffer and the parent would run into its timeout.
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString c = QString::fromStdString(line);
        // Any line that is no save command ends the loop, as does a closed input, so a saver does
        // not outlive a parent that goes away.
        if (!c.startsWith(QLatin1String("save ")))
            break;
        const QString tag = c.mid(5);
        for (int n = 1; n <= NoteSlotCount; ++n)
            NoteTable[n - 1] = {tag + QLatin1Char(' ') + QString::number(n), QStringLiteral("01-02-2025"), QString()};
        std::cout << (db.SaveGlobalNotes() ? "saved" : "failed") << std::endl;
    }
    return 0;
}

QByteArray readLine(QProcess &p)
{
    // A reply can arrive in pieces, so the loop waits until a whole line is there, up to 20
    // seconds for each new piece. The word returned on a timeout equals none of the replies the
    // callers compare with, so a silent saver fails the test instead of hanging it.
    while (!p.canReadLine())
        if (!p.waitForReadyRead(20000))
            return QByteArray("timeout");
    return p.readLine().trimmed();
}

} // namespace

// Drives two copies of its own executable through their standard input and output: one command
// line goes to each, one reply line comes back. The test process writes no notes itself; it
// empties the table and counts what the savers left.
class TestNotesRace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::usePrivateFirebird();
        QVERIFY(m_dir.isValid());
        TestSupport::makeUserData(m_dir);
        m_path = m_dir.path() + QStringLiteral("/notes.fdb");
        QString error;
        QVERIFY2(TestSupport::createDatabase(m_path, &error), qPrintable(error));
    }

    void twoPlannersSaveAtOnce()
    {
        QProcess a;
        QProcess b;
        for (QProcess *p : {&a, &b}) {
            // Only the error output is passed through to the test's own; standard output must stay
            // readable here, since it carries the replies.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--saver"), m_path});
            QVERIFY(p->waitForStarted(10000));
            QCOMPARE(readLine(*p), QByteArray("ready"));
        }
        TestSupport::Sql s(m_path);
        for (int round = 0; round < 12; ++round) {
            // Each round starts from an empty table, so the thirty rows counted below were written
            // in this round.
            s.exec("DELETE FROM GLOBALNOTES");
            // Both commands leave at once (QProcess holds written data until asked).
            a.write("save A\n");
            b.write("save B\n");
            QVERIFY(a.waitForBytesWritten(5000));
            QVERIFY(b.waitForBytesWritten(5000));
            const QByteArray ra = readLine(a);
            const QByteArray rb = readLine(b);
            QVERIFY2(ra == "saved" || ra == "failed", ra.constData());
            QVERIFY2(rb == "saved" || rb == "failed", rb.constData());
            // One saver may lose the conflict, but not both. When just one reports success, the
            // letter left in the table must be its own; when both do, either letter is right as
            // long as it is the only one.
            QVERIFY(ra == "saved" || rb == "saved");
            QCOMPARE(s.value("SELECT COUNT(*) FROM GLOBALNOTES"), QStringLiteral("30"));
            QCOMPARE(s.value("SELECT COUNT(DISTINCT IDNOTE) FROM GLOBALNOTES"), QStringLiteral("30"));
            // One planner's set, whole.
            const QStringList tags = s.rows("SELECT DISTINCT SUBSTRING(DESCRIPTION FROM 1 FOR 1) FROM GLOBALNOTES");
            QCOMPARE(tags.size(), 1);
            if (ra == "saved" && rb == "failed")
                QCOMPARE(tags.first(), QStringLiteral("A"));
            if (rb == "saved" && ra == "failed")
                QCOMPARE(tags.first(), QStringLiteral("B"));
        }
        for (QProcess *p : {&a, &b}) {
            p->write("quit\n");
            p->closeWriteChannel();
            QVERIFY(p->waitForFinished(10000));
            QCOMPARE(p->exitCode(), 0);
        }
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

int main(int argc, char **argv)
{
    // Checked before QTest sees the arguments, which would refuse the unknown option.
    if (argc == 3 && qstrcmp(argv[1], "--saver") == 0) {
        QCoreApplication app(argc, argv);
        TestSupport::usePrivateFirebird();
        return runSaver(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestNotesRace t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_notesrace.moc"
