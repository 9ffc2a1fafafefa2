#pragma once

// Runs a look test on an offscreen screen of a common laptop (1366 x 768),
// so that the programs' large windows fit and their placement can be judged.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <functional>

namespace look {

// Calls run(argc, argv) with "-platform offscreen:configfile=..." added.
inline int RunOnLaptopScreen(int argc, char **argv, const std::function<int(int &, char **)> &run)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/screen.json");
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        f.write(R"({"windowFrameMargins": true, "screens": [{"name": "Laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    QByteArray option = "-platform";
    QByteArray platform = "offscreen:configfile=" + QFile::encodeName(file);
    QList<char *> args(argv, argv + argc);
    args.insert(1, platform.data());
    args.insert(1, option.data());
    int count = int(args.size());
    args.append(nullptr);
    return run(count, args.data());
}

} // namespace look
