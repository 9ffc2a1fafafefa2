/*
 * Turns a scrambled script file into lines and runs the statements they form. LoadScriptFile
 * unscrambles the bytes and splits them, and the resulting list has the form RunScript takes.
 */
#include "planner/data/uScriptRunner.h"

#include "foundation/EncryptIt.h"
#include "platform/fb/Fb.h"
#include "foundation/KXCodec.h"
#include "foundation/uKXTools.h"
#include "velmora_config.h"

void RunScript(const QStringList &script, fb::Statement &sql, fb::Transaction &trans, int &step)
{
    QStringList statement;
    for (const QString &line : script) {
        if (!line.contains(QStringLiteral("/*"))) {
            statement << line;
            continue;
        }
        // The step is set before the call it stands for, so when an exception leaves the function
        // the caller's variable still names the call that failed.
        step = 4;
        if (trans.active())
            trans.rollback();
        step = 5;
        trans.start();
        step = 6;
        sql.setSql(statement);
        sql.execute();
        step = 7;
        trans.commit();
        step = 8;
        sql.close();
        sql.clear();
        statement.clear();
        step = 9;
    }
}

QStringList SplitScriptLines(const QString &text)
{
    QStringList lines;
    QString current;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            // The LF of a CR LF pair is skipped here; otherwise each such break would add an empty
            // line. "A", CR LF, CR LF, "B" gives "A", "" and "B".
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
        }
    }
    // A text that ends with a line break gets no extra empty line.
    if (!current.isEmpty())
        lines << current;
    return lines;
}

QStringList SplitScriptLines(const QByteArray &bytes)
{
    return SplitScriptLines(cp1250::decode(bytes));
}

bool LoadScriptFile(const QString &fileName, QStringList &lines)
{
    QByteArray data;
    if (!TKXTools::LoadStringFromFile(data, fileName))
        return false;
    // The list is replaced, not extended; after a failed read it is left untouched.
    lines = SplitScriptLines(DecryptString(data, velmora::config::streamKey));
    return true;
}
