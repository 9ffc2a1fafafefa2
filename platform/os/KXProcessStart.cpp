/*
 * Starts a program through posix_spawnp and leaves a background thread to collect its exit status.
 * The argument strings are prepared first, then the signal settings and the working folder, and
 * the spawn objects are destroyed whether or not the start worked.
 */
#include "platform/os/KXProcessStart.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace kxos {

bool StartDetached(const QString &program, const QStringList &args, const QString &workingDir)
{
    if (program.isEmpty())
        return false;
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(args.size()) + 1);
    bytes.push_back(QFile::encodeName(program));
    for (const QString &a : args)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    // argv only borrows these buffers, so bytes must stay alive and unchanged until the spawn
    // call.
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so these are put back to their default action
    // explicitly.
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray dir = QFile::encodeName(workingDir);
    if (!workingDir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0)
        return false;
    // Nobody waits for it but this thread, so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        // A wait cut short by a signal is repeated; any other error ends the thread.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace kxos
