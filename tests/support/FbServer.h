/*
 * Builds a throwaway server root and runs one server process on it. start lays out the folders,
 * has isql create the security database while no server is running, then tries up to three ports,
 * writing the configuration anew before each launch. The folder, port and process are shared
 * state: configuration and environment derive from them, so the port must be chosen before
 * writeConfig, and writeConfig must precede launch. Failures come back as false with a reason,
 * passed from the helper up to the caller of start.
 */
#pragma once

// A private Firebird server for the tests of the server path: its own root
// (firebird.conf, security database with the test account, lock folder) in a
// temporary folder, listening on a free loopback port only. Never the
// machine's own service. Stopped (its process group) by stop() or the
// destructor, with bounded waits.

#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestSupport {

class FbServer
{
public:
    FbServer() = default;
    ~FbServer() { stop(); }
    FbServer(const FbServer &) = delete;
    FbServer &operator=(const FbServer &) = delete;

    // Starts the server; false with the reason in *error. The account is
    // kUser / kPassword (the same as the embedded test databases).
    bool start(QString *error)
    {
        QString why;
        if (!m_dir.isValid())
            return fail(error, QStringLiteral("no temporary folder"));
        const QString server = serverBinary();
        if (server.isEmpty())
            return fail(error, QStringLiteral("Firebird server program not found (Debian package "
                                              "firebird3.0-server: /usr/sbin/firebird)"));
        // Done once, ahead of the port attempts. A second start on the same object would find
        // security3.fdb in place, and CREATE DATABASE does not overwrite an existing file.
        if (!layOutRoot(&why) || !makeSecurityDatabase(&why))
            return fail(error, why);
        // Another process may take the free port before the server binds it.
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_port = freePort();
            if (m_port <= 0)
                return fail(error, QStringLiteral("no free loopback port"));
            // The port is part of the configuration, so each attempt needs the file rewritten
            // before the server reads it.
            if (!writeConfig(&why))
                return fail(error, why);
            if (launch(server, &why))
                return true;
            // launch can also fail by timeout with the process still alive, and a QProcess cannot
            // be started again until the old one has ended.
            stop();
        }
        // Here why holds the reason of the last attempt.
        return fail(error, QStringLiteral("the Firebird server did not start: ") + why);
    }

    // Ends the server's process group: SIGTERM, then SIGKILL.
    void stop()
    {
        // Makes repeated calls harmless: a failed attempt, the test and the destructor may each
        // call stop.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Read before waiting, because processId gives 0 once the process has ended. A negative
        // number sends the signal to a whole group, whose id equals the pid thanks to setsid in
        // launch; with 0 the signal would hit the test's own group, hence the check.
        const qint64 pid = m_process.processId();
        if (pid > 0)
            ::kill(-pid_t(pid), SIGTERM);
        if (!m_process.waitForFinished(8000)) {
            if (pid > 0)
                ::kill(-pid_t(pid), SIGKILL);
            // Lets QProcess register the end; with the first wait, stop blocks for about 11
            // seconds at most.
            m_process.waitForFinished(3000);
        }
    }

    // Tells what QProcess last noticed: an exit shows only after the event loop or one of the
    // waitFor calls has run.
    bool running() const { return m_process.state() == QProcess::Running; }
    // 0 before start; after a failed start, the last port tried, or -1 when none could be had.
    int port() const { return m_port; }
    // Folder for database files (the server runs as the test's user).
    QString dataDir() const { return m_dir.path() + QStringLiteral("/data"); }
    // "127.0.0.1/<port>:<path>" for a path on the server.
    QString location(const QString &path) const
    {
        return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(path);
    }
    QString log() const
    {
        QString out;
        for (const QString &name : {QStringLiteral("/firebird.log"), QStringLiteral("/server.out")}) {
            QFile f(m_dir.path() + name);
            // Only the last 4000 bytes of each file, to keep failure messages readable; a file
            // that does not exist yet is skipped.
            if (f.open(QIODevice::ReadOnly))
                out += QString::fromLocal8Bit(f.readAll().right(4000));
        }
        return out;
    }

private:
    static QString systemRoot()
    {
        // The first folder that contains plugins wins, so the order of the list is the order of
        // preference.
        for (const char *p : {"/usr/lib/x86_64-linux-gnu/firebird/3.0", "/usr/lib/aarch64-linux-gnu/firebird/3.0",
                              "/usr/lib/firebird/3.0", "/opt/firebird"})
            if (QFileInfo::exists(QString::fromLatin1(p) + QStringLiteral("/plugins")))
                return QString::fromLatin1(p);
        return QString();
    }

    static QString serverBinary()
    {
        for (const char *p : {"/usr/sbin/firebird", "/usr/lib/x86_64-linux-gnu/firebird/3.0/bin/firebird",
                              "/opt/firebird/bin/firebird"})
            if (QFileInfo(QString::fromLatin1(p)).isExecutable())
                return QString::fromLatin1(p);
        return QString();
    }

    // Returning false lets callers report and leave in one statement; error may be null when the
    // reason is not wanted.
    static bool fail(QString *error, const QString &why)
    {
        if (error)
            *error = why;
        return false;
    }

    // A port the kernel had free a moment ago.
    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0)
            return -1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the kernel to pick a free one, which getsockname then reads back. The socket
        // never listens and is closed at once, leaving the port for the server to bind.
        a.sin_port = 0;
        socklen_t len = sizeof a;
        int port = -1;
        if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
            && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }

    static bool accepts(int port)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0)
            return false;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        // Success shows only that some process listens on the port, not that it is our server;
        // launch checks that separately.
        const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    QString root() const { return m_dir.path(); }

    bool layOutRoot(QString *why)
    {
        const QString sys = systemRoot();
        if (sys.isEmpty())
            return fail(why, QStringLiteral("Firebird's system root (plugins) not found"));
        QDir d(root());
        // lock and tmp are named in serverEnvironment, data is what dataDir gives, and intl
        // receives the copied character-set files.
        for (const char *sub : {"intl", "lock", "tmp", "data"})
            d.mkpath(QString::fromLatin1(sub));
        // Entries the installation lacks are skipped, so none of these links is required here.
        for (const char *l : {"plugins", "UDF", "firebird.msg", "plugins.conf"})
            if (QFileInfo::exists(sys + u'/' + QString::fromLatin1(l)))
                QFile::link(sys + u'/' + QString::fromLatin1(l), root() + u'/' + QString::fromLatin1(l));
        // The engine finds a character-set module by its real path under the root.
        for (const char *f : {"intl/libfbintl.so", "intl/fbintl.conf"})
            QFile::copy(sys + u'/' + QString::fromLatin1(f), root() + u'/' + QString::fromLatin1(f));
        QFile dbs(root() + QStringLiteral("/databases.conf"));
        if (!dbs.open(QIODevice::WriteOnly))
            return fail(why, QStringLiteral("cannot write databases.conf"));
        // Maps the alias security.db to the private file, the same one firebird.conf names.
        dbs.write("security.db = " + QFile::encodeName(securityDb()) + "\n");
        // No port is chosen yet, so this first version carries 3050. isql needs the file for its
        // security and Srp settings, and start replaces it before launching.
        return writeConfig(why);
    }

    QString securityDb() const { return root() + QStringLiteral("/security3.fdb"); }

    bool writeConfig(QString *why)
    {
        QFile f(root() + QStringLiteral("/firebird.conf"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(why, QStringLiteral("cannot write firebird.conf"));
        QByteArray c;
        c += "ServerMode = Super\n";
        c += "RemoteServicePort = " + QByteArray::number(m_port > 0 ? m_port : 3050) + "\n";
        c += "RemoteBindAddress = 127.0.0.1\n";
        c += "SecurityDatabase = " + QFile::encodeName(securityDb()) + "\n";
        // Must agree with "USING PLUGIN Srp" in makeSecurityDatabase: the account exists for that
        // plugin only.
        c += "AuthServer = Srp\nAuthClient = Srp\nUserManager = Srp\n";
        c += "WireCrypt = Enabled\n";
        c += "UdfAccess = None\n";
        c += "GuardianOption = 0\n";
        // The file is flushed and closed when f leaves scope, so it is complete before another
        // process reads it.
        f.write(c);
        return true;
    }

    QProcessEnvironment serverEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes both isql and the server take their configuration from our root instead of the
        // installed one.
        env.insert(QStringLiteral("FIREBIRD"), root());
        env.insert(QStringLiteral("FIREBIRD_LOCK"), root() + QStringLiteral("/lock"));
        env.insert(QStringLiteral("FIREBIRD_TMP"), root() + QStringLiteral("/tmp"));
        // Firebird clients use these two as default credentials, so values from the developer's
        // shell must not leak in.
        env.remove(QStringLiteral("ISC_USER"));
        env.remove(QStringLiteral("ISC_PASSWORD"));
        return env;
    }

    // The security database, made with the embedded engine under our root,
    // holding the one account of the tests.
    bool makeSecurityDatabase(QString *why)
    {
        // The Debian name is tried first because plain isql is also the name of unixODBC's tool.
        QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        if (isql.isEmpty())
            isql = QStandardPaths::findExecutable(QStringLiteral("isql"));
        if (isql.isEmpty())
            return fail(why, QStringLiteral("isql-fb not found (package firebird3.0-utils)"));
        const QByteArray sec = QFile::encodeName(securityDb());
        const QByteArray pwd(kPassword);
        // Each script runs in its own isql process: the first creates the file, the second
        // connects to it and adds the account. No password is given, as the embedded engine does
        // not check one.
        const QList<QByteArray> scripts = {
            "CREATE DATABASE '" + sec + "' USER 'SYSDBA';\n",
            "CONNECT '" + sec + "' USER 'SYSDBA';\n"
            "CREATE USER SYSDBA PASSWORD '" + pwd + "' USING PLUGIN Srp;\nCOMMIT;\n",
        };
        for (const QByteArray &script : scripts) {
            QProcess p;
            p.setProcessEnvironment(serverEnvironment());
            p.setWorkingDirectory(root());
            p.setProcessChannelMode(QProcess::MergedChannels);
            // With -b isql stops at the first error and returns a non-zero exit code, which the
            // check below depends on.
            p.start(isql, {QStringLiteral("-q"), QStringLiteral("-b")});
            if (!p.waitForStarted(10000))
                return fail(why, QStringLiteral("isql-fb did not start"));
            p.write(script);
            // End of input is what makes isql quit, as the scripts have no QUIT; otherwise the
            // wait below would run out.
            p.closeWriteChannel();
            if (!p.waitForFinished(20000)) {
                p.kill();
                p.waitForFinished(2000);
                return fail(why, QStringLiteral("isql-fb did not finish"));
            }
            const QByteArray out = p.readAll();
            // The exit status is tested first because the exit code means nothing after a crash.
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                return fail(why, QStringLiteral("security database: ") + QString::fromLocal8Bit(out));
        }
        return true;
    }

    bool launch(const QString &server, QString *why)
    {
        m_process.setProcessEnvironment(serverEnvironment());
        m_process.setWorkingDirectory(root());
        m_process.setStandardInputFile(QProcess::nullDevice());
        // Both channels append to one file, so output of earlier attempts is kept and neither
        // overwrites the other.
        m_process.setStandardOutputFile(root() + QStringLiteral("/server.out"), QIODevice::Append);
        m_process.setStandardErrorFile(root() + QStringLiteral("/server.out"), QIODevice::Append);
        // A group of its own, so that stop() reaches whatever it starts; and
        // a test that dies without stop() takes the server with it.
        m_process.setChildProcessModifier([] {
            ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        });
        m_process.start(server, {});
        // Shows only that the program was executed; whether it serves is found out by the loop
        // below.
        if (!m_process.waitForStarted(10000))
            return fail(why, m_process.errorString());
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            if (m_process.state() != QProcess::Running)
                return fail(why, QStringLiteral("the server ended at once:\n") + log());
            if (accepts(m_port)) {
                // Still ours: a server that lost the port to another ends.
                QTest::qWait(100);
                // qWait runs the event loop, so an exit during those 100 ms is seen here. The next
                // round then reports it.
                if (m_process.state() == QProcess::Running)
                    return true;
            }
            // Serves as the pause between probes, and returns early if the server ends, so a crash
            // is reported without waiting for the deadline.
            m_process.waitForFinished(100);
        }
        return fail(why, QStringLiteral("port %1 never accepted a connection:\n").arg(m_port) + log());
    }

    // Declared before the process so that it is destroyed after it: the folder goes only once the
    // server no longer uses it.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/velmora-fbserver-XXXXXX")};
    QProcess m_process;
    int m_port = 0;
};

} // namespace TestSupport
