#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fb {
class Statement;
class Transaction;
}

// The one routine that runs a database script (creation and upgrades).
//
// Lines are taken in order. A line without "/*" is added to the current
// statement; a line containing "/*" ends it and is itself dropped. Each
// statement then runs in a transaction of its own (step 4: a leftover active
// transaction is rolled back, 5: start, 6: execute, 7: commit, 8: close and
// clear, 9: done). Text after the last separator line is ignored. The first
// failing statement stops the run with an fb::Error; the statements before it
// stay committed and `step` tells the caller where it stopped.
void RunScript(const QStringList &script, fb::Statement &sql, fb::Transaction &trans, int &step);

// The text of an unscrambled script split into lines at CR and LF (a CR LF
// pair is one break).
QStringList SplitScriptLines(const QString &text);
// The same for the unscrambled bytes (Windows-1250).
QStringList SplitScriptLines(const QByteArray &bytes);

// A scrambled script file (data/*.dat) unscrambled with the system stream key
// and split into lines. False when the file cannot be read.
bool LoadScriptFile(const QString &fileName, QStringList &lines);
