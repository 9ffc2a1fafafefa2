#pragma once

// What the floors share: a plain attachment of their own and a wait for the
// first paint of a widget.

#include "platform/fb/Fb.h"
#include "tests/support/DbFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <stdexcept>

namespace bench {

// A plain attachment to the benchmark's database, beside the program's.
struct PlainDb
{
    fb::Database db;
    explicit PlainDb(const QString &path)
    {
        db.attach(path, QString::fromLatin1(TestSupport::kUser), QString::fromLatin1(TestSupport::kPassword));
    }
    ~PlainDb() { db.detach(); }

    void exec(const QString &sql)
    {
        fb::Transaction tr(db);
        fb::TransactionGuard g(tr);
        fb::Statement st(db, tr);
        st.setSql(sql);
        st.execute();
        g.commit();
    }
    // The first row of a select, columns joined by "|".
    QString row(const QString &sql)
    {
        fb::Transaction tr(db);
        fb::TransactionGuard g(tr);
        fb::Statement st(db, tr);
        st.setSql(sql);
        st.execute(true);
        QStringList cols;
        for (int i = 0; !st.eof() && i < st.fieldCount(); ++i)
            cols << st.field(i).asString().trimmed();
        st.close();
        g.commit();
        return cols.join(QLatin1Char('|'));
    }
    // Every row of a select, columns joined by "|", rows by "\n".
    QStringList rows(const QString &sql)
    {
        fb::Transaction tr(db);
        fb::TransactionGuard g(tr);
        fb::Statement st(db, tr);
        st.setSql(sql);
        QStringList out;
        for (st.execute(true); !st.eof(); st.next()) {
            QStringList cols;
            for (int i = 0; i < st.fieldCount(); ++i)
                cols << st.field(i).asString().trimmed();
            out << cols.join(QLatin1Char('|'));
        }
        st.close();
        g.commit();
        return out;
    }
};

// Waits for the first paint of a widget; the time of that paint is kept.
class PaintWait : public QObject
{
public:
    explicit PaintWait(QWidget *w) : m_w(w) { w->installEventFilter(this); }
    ~PaintWait() override
    {
        if (m_w)
            m_w->removeEventFilter(this);
    }
    void wait()
    {
        QElapsedTimer t;
        t.start();
        while (!m_painted) {
            if (t.elapsed() > 60000)
                throw std::runtime_error("no frame painted within a minute");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    void rearm() { m_painted = false; }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    QPointer<QWidget> m_w;
    bool m_painted = false;
};

} // namespace bench
