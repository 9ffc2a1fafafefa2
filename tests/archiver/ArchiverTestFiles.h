#pragma once

// Files and databases as the archiver's script tests look at them.

#include "platform/fb/Fb.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

namespace ArchiverTest {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeExecutable(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Hidden entries of a folder: what a script's temporary folder leaves
// beside its target.
inline QStringList hiddenEntries(const QString &folder)
{
    QStringList r;
    const QStringList all = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : all)
        if (name.startsWith(u'.'))
            r << name;
    return r;
}

// The rows of a table (a fixed name of the schema) on an attached database,
// or on the database at path.
inline int countRows(fb::Database &db, const QString &table)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Statement sql(db, tr);
    sql.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + table);   // fixed table names only
    sql.execute(true);
    const int n = sql.field(0).asString().toInt();
    tr.commit();
    return n;
}

inline int countRows(const QString &path, const QString &table)
{
    fb::Database db;
    db.attach(path, QString::fromLatin1(TestSupport::kUser), QString::fromLatin1(TestSupport::kPassword));
    const int n = countRows(db, table);
    db.detach();
    return n;
}

} // namespace ArchiverTest
