#pragma once

#include "planner/data/uDataBase.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The employee sheet without its window: the line splitter with its quote
// rules, and the check of one row against the database's references and the
// rows before it.

// Splits one sheet line at the separator. A field that begins with a double
// quote ends at the next quote followed by the separator, so it may hold the
// separator; a quoted last field loses its first and last character. In
// every field the first pair of double quotes is removed (there is no other
// escaping).
QStringList SplitSheetLine(const QString &line, QChar separator);

// The lines of a sheet file's text (CR LF or LF; a final line end gives no
// empty line).
QStringList SheetLines(const QString &text);

// The column choice of each employee field: 0 = none ("Brak danych"), i >= 1
// = sheet column i. Indexes follow cb1 .. cb8.
enum TImportField { ifNumber, ifName, ifSurname, ifTeam, ifEmail, ifPassword, ifFileName, ifDismissed };
inline constexpr int ImportFieldCount = 8;

struct TImportRowCheck {
    bool Ok = false;
    QString Remark;
    TEmployeeRecord Record;   // Pwd holds the clear password until stored
};

// Verifies one row. SheetNumbers and SheetFiles collect the numbers and file
// names of the good rows so far: a second row with the same one fails.
TImportRowCheck VerifyImportRow(const QStringList &cells, const int choice[ImportFieldCount],
                                const QString &dismissedSymbol, const TmyDataBase::TImportReferences &refs,
                                QSet<QString> &sheetNumbers, QSet<QString> &sheetFiles);

// Replaces each row's clear password by its stored hash, on all cores, with
// the calling thread's event loop running meanwhile. Progress is called on
// the calling thread now and then with the number of rows hashed so far;
// when it answers false the hashing stops (rows not yet begun keep their
// clear passwords) and the result is false. Nothing else touches the rows
// while this runs.
bool HashImportPasswords(QList<TEmployeeRecord> &rows, int iterations, const std::function<bool(int)> &progress);
