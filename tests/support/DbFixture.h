#pragma once

// The database fixture of the tests: a user-data folder of their own,
// embedded databases made by the project's creation script
// (TestSupport::createDatabase) and a connection for checking their rows.

#include "platform/fb/Fb.h"
#include "foundation/KXCodec.h"
#include "tests/support/TestSupport.h"
#include "planner/data/uDataBase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace TestSupport {

// Points XDG_DATA_HOME into dir and lays out <user-data>/debug and /database.
inline QString makeUserData(const QTemporaryDir &dir)
{
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    const QString userData = dir.path() + QStringLiteral("/Tarnwick/Velmora");
    QDir().mkpath(userData + QStringLiteral("/debug"));
    QDir().mkpath(userData + QStringLiteral("/database"));
    return userData;
}

inline QString errorLog(const QString &userData)
{
    QFile f(userData + QStringLiteral("/debug/error.log"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return cp1250::decode(f.readAll());
}

// Runs statements on a connection of its own, each committed.
class Sql
{
public:
    explicit Sql(const QString &path)
    {
        m_db.attach(path, QString::fromLatin1(kUser),
                    QString::fromLatin1(kPassword));
    }
    ~Sql() { m_db.detach(); }

    void exec(const QString &text, const QVariantList &params = {})
    {
        fb::TransactionGuard g(m_tr);
        m_st.setSql(text);
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params.at(i);
            if (v.typeId() == QMetaType::Int)
                m_st.param(i) = v.toInt();
            else
                m_st.param(i) = v.toString();
        }
        m_st.execute();
        m_st.close();
        g.commit();
    }

    // Every row of a select, each as its columns' texts joined by "|".
    QStringList rows(const QString &text)
    {
        QStringList out;
        fb::TransactionGuard g(m_tr);
        m_st.setSql(text);
        m_st.execute(true);
        for (; !m_st.eof(); m_st.next()) {
            QStringList cols;
            for (int i = 0; i < m_st.fieldCount(); ++i)
                cols << m_st.field(i).asString().trimmed();
            out << cols.join(QLatin1Char('|'));
        }
        m_st.close();
        g.commit();
        return out;
    }

    QString value(const QString &text)
    {
        const QStringList r = rows(text);
        return r.isEmpty() ? QStringLiteral("<none>") : r.first();
    }

    fb::Database &database() { return m_db; }

private:
    fb::Database m_db;
    fb::Transaction m_tr{m_db};
    fb::Statement m_st{m_db, m_tr};
};

} // namespace TestSupport
