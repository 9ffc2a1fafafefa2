/*
 * Turns the message fields into one argument list and runs the mail program with it, blocking the
 * caller until that program ends.
 */
#include "foundation/MapiSendMail.h"

#include "foundation/KXApplication.h"

#include <QProcess>

QStringList TMapiSendMail::Arguments() const
{
    QStringList args;
    args << QStringLiteral("--utf8");
    args << QStringLiteral("--subject") << Subject;
    QString body;
    // Every line gets a line end, the last too: "a", "b" become "a\r\nb\r\n".
    for (const QString &line : Text)
        body += line + QStringLiteral("\r\n");
    args << QStringLiteral("--body") << body;
    for (const QString &a : Attachments)
        args << QStringLiteral("--attach") << a;
    args << Too;
    return args;
}

int TMapiSendMail::Send()
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    p.setChildProcessModifier(&kxapp::UnblockSignalsInChild);
    p.start(Program, Arguments(), QIODevice::NotOpen);
    // -1 sets no time limit, so a slow program is not taken for a failure.
    if (!p.waitForStarted(-1))
        return -1;
    // The caller waits, as for a modal window.
    if (!p.waitForFinished(-1))
        return -1;
    // The exit code means something only after a normal exit.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return 0;
}
