// velmora_scramble IN.sql OUT.dat: a database script as the programs read it,
// scrambled with the system stream key.

#include "tools/scramble/ScriptSource.h"

#include "foundation/EncryptIt.h"
#include "foundation/KXPasswordHash.h"
#include "velmora_config.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>

// Reads the whole script, fills in the administrator login and password hashes through ScriptText,
// then scrambles the resulting bytes and writes them out. Exit code 2 means wrong arguments, 1 an
// unusable login or a file error.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora_scramble IN.sql OUT.dat\n");
        return 2;
    }
    QFile in(QFile::decodeName(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "velmora_scramble: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray source = in.readAll();
    in.close();

    const QString login = QString::fromUtf8(velmora::config::adminLogin);
    // The login goes into a script line: it must not break the runner's rules.
    if (login.isEmpty() || login.contains(QLatin1Char('\n')) || login.contains(QLatin1Char('\r'))
        || login.contains(QStringLiteral("/*")) || login.contains(QLatin1Char(':'))
        || login.contains(QLatin1Char('?'))) {
        std::fprintf(stderr, "velmora_scramble: unusable administrator login\n");
        return 1;
    }
    QString adminHash, staffHash;
    // The search runs on the undecoded bytes, which works because the placeholder is plain ASCII
    // in both UTF-8 and Windows-1250. Without a match the hash stays empty and ScriptText has
    // nothing to replace.
    if (source.contains("@ADMIN_HASH@"))
        adminHash = pwdhash::Make(QString::fromUtf8(velmora::config::adminPassword));
    if (source.contains("@STAFF_HASH@"))
        staffHash = pwdhash::Make(QString::fromUtf8(velmora::config::staffPassword));

    const QByteArray text = velmora::scripts::ScriptText(source, login, adminHash, staffHash);
    QSaveFile out(QFile::decodeName(argv[2]));
    // Scrambling must keep the length, since the count written is compared with the unscrambled
    // size. An existing output file is replaced only by commit(), so a failure before it leaves
    // the old one intact.
    if (!out.open(QIODevice::WriteOnly)
        || out.write(EncryptString(text, velmora::config::streamKey)) != text.size()
        || !out.commit()) {
        std::fprintf(stderr, "velmora_scramble: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
