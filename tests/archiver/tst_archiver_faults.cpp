// Faults of the archiver mended: runs from a copied program folder, the
// outcome of gbak, the password kept off argument lists, private archives,
// labelled fields.

#include "platform/fb/Fb.h"
#include "foundation/KXApplication.h"
#include "foundation/KXDialogs.h"
#include "tests/support/ModalWatch.h"
#include "tests/support/TestSupport.h"
#include "archiver/uArchiwizacja.h"
#include "foundation/uInfoForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Closes every message that pops up and keeps its caption and text.
class MessageCloser : public QObject
{
public:
    QStringList texts;

private:
    TestSupport::ModalPoller m_poller{[this](QWidget *w) {
        if (auto *info = qobject_cast<TinfoForm *>(w)) {
            texts << info->windowTitle() + u'|' + info->napis1->text();
            info->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            texts << box->windowTitle() + u'|' + box->text();
            box->accept();
        }
    }};
};

// True once the process has ended (a detached one may linger as a zombie).
bool finished(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && stat.mid(close + 2, 1) == "Z";
}

int countRows(const QString &path, const QString &table)
{
    fb::Database db;
    db.attach(path, QString::fromLatin1(TestSupport::kUser), QString::fromLatin1(TestSupport::kPassword));
    fb::Transaction tr(db);
    tr.start();
    fb::Statement sql(db, tr);
    sql.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + table);   // fixed table names only
    sql.execute(true);
    const int n = sql.field(0).asString().toInt();
    tr.commit();
    db.detach();
    return n;
}

[[maybe_unused]] QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

[[maybe_unused]] void writeExecutable(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

class TestArchiverFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
    QTemporaryDir m_copy;      // a program folder copied away from the build
    QString m_source;          // a real database made by the creation script
    QString m_savedRoot;

    QString copiedScripts() const { return m_copy.path() + QStringLiteral("/bin/archiwizacja"); }

    // Runs a copied script as the archiver starts it: through /bin/sh, in
    // the script's folder, with no Firebird root set.
    int runScript(const QString &script, const QStringList &args, QByteArray *output = nullptr,
                  const QString &password = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("FIREBIRD"));
        env.remove(QStringLiteral("ISC_USER"));
        env.remove(QStringLiteral("ISC_PASSWORD"));
        if (!password.isNull())
            env.insert(QStringLiteral("VELMORA_DB_PASSWORD"), password);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(copiedScripts());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("/bin/sh"), QStringList{copiedScripts() + u'/' + script} + args);
        if (!p.waitForFinished(60000))
            return -1;
        if (output)
            *output = p.readAll();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    std::unique_ptr<TfArchiwizacja> openWindow()
    {
        auto w = std::make_unique<TfArchiwizacja>();
        w->Arguments = {QStringLiteral("VM")};
        w->ScriptFolder = copiedScripts();
        QSignalSpy shown(w.get(), &TfArchiwizacja::FirstShowDone);
        w->show();
        if (!shown.wait(5000))
            qWarning("first showing did not finish");
        return w;
    }

private slots:
    void initTestCase()
    {
        TestSupport::usePrivateFirebird();
        m_savedRoot = qEnvironmentVariable("FIREBIRD");
        QVERIFY(m_runtime.isValid());
        QVERIFY(m_dir.isValid());
        QVERIFY(m_copy.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("VELMORA_REGISTRY", (m_dir.path() + QStringLiteral("/no-registry.ini")).toLocal8Bit());
        CreateMessageDialogs();

        // cp -a keeps the symbolic links of the private Firebird root.
        QProcess cp;
        cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(VELMORA_BIN_DIR),
                                        m_copy.path() + QStringLiteral("/bin")});
        QVERIFY(cp.waitForFinished(30000));
        QCOMPARE(cp.exitCode(), 0);
        QVERIFY(QFileInfo(m_copy.path() + QStringLiteral("/bin/firebird/plugins")).isSymLink());

        m_source = m_dir.path() + QStringLiteral("/źródło.fdb");
        QString error;
        QVERIFY2(TestSupport::createDatabase(m_source, &error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        FreeMessageDialogs();
    }

    void init()
    {
        kxapp::ResetForTests();
    }

    // ---- a copied program folder without a Firebird root -------------------------

    void scriptsRunFromACopiedFolderWithoutRoot()
    {
        const QString user = QString::fromLatin1(TestSupport::kUser);
        const QString pwd = QString::fromLatin1(TestSupport::kPassword);
        const QString archive = m_dir.path() + QStringLiteral("/kopia.fbk");
        const QString restored = m_dir.path() + QStringLiteral("/odtworzona.fdb");
        QByteArray out;
        QCOMPARE(runScript(QStringLiteral("doBackup.sh"), {user, pwd, m_source, archive}, &out, pwd), 0);
        QVERIFY2(QFileInfo(archive).size() > 0, out.constData());
        QCOMPARE(runScript(QStringLiteral("doRestore.sh"), {user, pwd, archive, restored}, &out, pwd), 0);
        QVERIFY2(QFileInfo(restored).size() > 0, out.constData());
        QCOMPARE(countRows(restored, QStringLiteral("USERS")), countRows(m_source, QStringLiteral("USERS")));
        QCOMPARE(countRows(restored, QStringLiteral("SYSTEMPARAMS")),
                 countRows(m_source, QStringLiteral("SYSTEMPARAMS")));
    }

    void windowRunsFromACopiedFolderWithoutRoot()
    {
        qunsetenv("FIREBIRD");
        MessageCloser messages;
        auto w = openWindow();
        const QString user = QString::fromLatin1(TestSupport::kUser);
        const QString pwd = QString::fromLatin1(TestSupport::kPassword);
        const QString archive = m_dir.path() + QStringLiteral("/okno.fbk");
        const QString restored = m_dir.path() + QStringLiteral("/okno.fdb");
        w->editDBUrl1->setText(m_source);
        w->editDBUser1->setText(user);
        w->editDBPwd1->setText(pwd);
        w->editDBBakDir1->setText(archive);
        QTest::mouseClick(w->stworz, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !messages.texts.isEmpty(); }, 60000));
        QVERIFY(QTest::qWaitFor([&] { return finished(w->LastScriptPid); }, 60000));
        w->editDBBakDir2->setText(archive);
        w->editDBUser2->setText(user);
        w->editDBPwd2->setText(pwd);
        w->editDBUrl2->setText(restored);
        QTest::mouseClick(w->odtworz, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return messages.texts.size() == 2; }, 60000));
        QVERIFY(QTest::qWaitFor([&] { return finished(w->LastScriptPid); }, 60000));
        qputenv("FIREBIRD", m_savedRoot.toLocal8Bit());
        QCOMPARE(messages.texts,
                 (QStringList{QStringLiteral("Informacja|Po zakończeniu kopia bazy zostanie zapisana w pliku: ") + archive,
                              QStringLiteral("Informacja|Po zakończeniu wskaż w programie nową bazę danych: ") + restored}));
        QCOMPARE(countRows(restored, QStringLiteral("USERS")), countRows(m_source, QStringLiteral("USERS")));
    }
};

QTEST_MAIN(TestArchiverFaults)
#include "tst_archiver_faults.moc"
