// velmora_manual: the user manual and the tips of the day as the programs ship them.
//   velmora_manual pdf SOURCE.md IMAGES_DIR OUT.pdf
//     renders the Markdown manual to an A4 PDF with a table of contents and
//     page numbers; an image "obrazy/NAME.png" of the text is IMAGES_DIR/NAME.png.
//   velmora_manual tips SOURCE.txt OUT.dat
//     the tips (UTF-8, one a line) in Windows-1250, as the planner reads them.
// Runs without a display: the offscreen platform is chosen unless one is set.

#include "tools/manual/ManualPdf.h"

#include "foundation/KXCodec.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "velmora_manual: %s\n", qPrintable(text));
    return 1;
}

int writeTips(const QString &in, const QString &out)
{
    QFile src(in);
    if (!src.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read ") + in);
    QString text = QString::fromUtf8(src.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList tips;
    int lineNo = 0;
    for (const QString &line : text.split(u'\n')) {
        ++lineNo;
        const QString tip = line.trimmed();
        if (tip.isEmpty())
            continue;
        // Each character must exist in the code page: the reader shows what the file holds.
        for (QChar c : tip) {
            if (c != u'?' && cp1250::byteOf(c) == 0)
                return fail(QStringLiteral("%1:%2: the character U+%3 is not in Windows-1250")
                                .arg(in).arg(lineNo).arg(c.unicode(), 4, 16, QLatin1Char('0')));
        }
        tips << tip;
    }
    if (tips.size() > 300)
        return fail(QStringLiteral("%1: more than 300 tips").arg(in));
    QSaveFile dst(out);
    const QByteArray bytes = cp1250::encode(tips.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (!dst.open(QIODevice::WriteOnly) || dst.write(bytes) != bytes.size() || !dst.commit())
        return fail(QStringLiteral("cannot write ") + out);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("pdf")) {
        // Rendered aside and renamed: a failed run leaves no half document.
        const QString part = args.at(4) + QStringLiteral(".part");
        QString error;
        if (!manual::RenderPdf(args.at(2), args.at(3), part, &error)) {
            QFile::remove(part);
            return fail(error);
        }
        QFile::remove(args.at(4));
        if (!QFile::rename(part, args.at(4)))
            return fail(QStringLiteral("cannot write ") + args.at(4));
        return 0;
    }
    if (args.size() == 4 && args.at(1) == QLatin1String("tips"))
        return writeTips(args.at(2), args.at(3));
    std::fprintf(stderr, "usage: velmora_manual pdf SOURCE.md IMAGES_DIR OUT.pdf\n"
                         "       velmora_manual tips SOURCE.txt OUT.dat\n");
    return 2;
}
