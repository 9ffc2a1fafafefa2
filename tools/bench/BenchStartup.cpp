// Start-up to the login window, in child processes of this program: "ours"
// runs the planner's own start-up (as its main does) until the login window
// paints; "floor" shows a bare window after one embedded attach. Each child
// prints "ready <peak MiB>" on its first painted frame and ends at once.
#include "tools/bench/Bench.h"

#include "planner/data/uDBLocation.h"
#include "planner/data/uSettings.h"
#include "planner/shell/uPlannerRun.h"
#include "planner/shell/uVelmoraApp.h"
#include "platform/os/KXTerminationSignals.h"
#include "platform/fb/Fb.h"
#include "platform/fb/FbPrivateRoot.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace bench {

namespace {

// The splash window's designed stay on the screen.
constexpr double kSplashWaitMs = 1000.0;

// With VELMORA_BENCH_TRACE set, a child tells on stderr how long its steps took.
QElapsedTimer g_childClock;
void trace(const char *step)
{
    static const bool on = qEnvironmentVariableIsSet("VELMORA_BENCH_TRACE");
    if (on)
        std::fprintf(stderr, "%8.1f ms  %s\n", double(g_childClock.nsecsElapsed()) / 1e6, step);
}

// Ends the child on the first paint of the window named Name.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QString &name) : m_name(name) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && o->objectName() == m_name) {
            trace("first paint");
            std::printf("ready %.1f\n", PeakMiB());
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    QString m_name;
};

int childOurs(int argc, char **argv)
{
    // As the planner's main, with the program folder of the build.
    kxos::BlockTerminationSignals();
    TVelmoraApplication app(argc, argv);
    trace("application");
    FirstPaint watch(QStringLiteral("fLogin"));
    app.installEventFilter(&watch);
    SetProgramFolder(TestSupport::binDir());
    RunPlanner(app, trace);
    // The login window never painted.
    return 2;
}

int childFloor(int argc, char **argv, const QString &dbPath)
{
    QApplication app(argc, argv);
    trace("application");
    FirstPaint watch(QStringLiteral("floorWindow"));
    app.installEventFilter(&watch);
    fb::UsePrivateRoot(TestSupport::binDir());
    fb::Database db;
    db.attach(dbPath, QString::fromLatin1(TestSupport::kUser), QString::fromLatin1(TestSupport::kPassword));
    trace("attached");
    QWidget w;
    w.setObjectName(QStringLiteral("floorWindow"));
    w.resize(320, 200);
    w.show();
    app.exec();
    return 2;
}

} // namespace

int ChildMain(int argc, char **argv)
{
    // velmora_bench --child ours|floor [database]
    g_childClock.start();
    const QString mode = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == u"ours")
        return childOurs(argc, argv);
    if (mode == u"floor" && argc > 3)
        return childFloor(argc, argv, QString::fromLocal8Bit(argv[3]));
    std::fprintf(stderr, "velmora_bench: unknown child mode\n");
    return 2;
}

Sample RunStartupChild(const QString &mode, const Context &ctx)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), ctx.userHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // The offscreen platform's notices are not ours to show.
    if (qEnvironmentVariableIsSet("VELMORA_BENCH_TRACE"))
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        p.setStandardErrorFile(QProcess::nullDevice());
    QStringList args{QStringLiteral("--child"), mode};
    if (mode == u"floor")
        args << ctx.dbPath;
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), args);
    QByteArray out;
    while (!out.contains('\n')) {
        if (!p.waitForReadyRead(60000))
            break;
        out += p.readAllStandardOutput();
    }
    Sample s;
    s.ms = double(t.nsecsElapsed()) / 1e6;
    p.waitForFinished(10000);
    if (!out.startsWith("ready "))
        throw std::runtime_error((QStringLiteral("start-up child '") + mode + QStringLiteral("' gave no window")).toStdString());
    s.peakMiB = out.mid(6).trimmed().toDouble();
    if (mode == u"ours")
        s.ms -= kSplashWaitMs;
    return s;
}

} // namespace bench
