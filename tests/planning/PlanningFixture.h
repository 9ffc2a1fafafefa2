#pragma once

// Fresh embedded databases for the planning tests: one made by the creation
// script, copied for every case and connected as the planner's own.

#include "tests/datasets/DbFixture.h"
#include "tests/support/ModalWatch.h"

#include "foundation/KXDialogs.h"
#include "foundation/uQuestionForm.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace planning {

// Answers the modal dialogs of a case one after the other, like DialogPilot,
// but a window counts as newly shown only when it was shown again since it
// was last handled: a dialog that comes back to the front after a message
// closes (the message dialog lets pending events run first) is not taken
// for a new one.
class Pilot : public QObject
{
public:
    using Act = std::function<void(QWidget *)>;

    Pilot()
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(5, this, [this] { poll(); });
    }
    ~Pilot() override { qApp->removeEventFilter(this); }

    void expect(const QString &objectName, Act act) { m_steps.append({objectName, std::move(act)}); }
    void expectNext(const QString &objectName, Act act) { m_steps.prepend({objectName, std::move(act)}); }

    QStringList seen;
    QStringList unexpected;
    int pending() const { return int(m_steps.size()); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType())
            ++m_shows[o];
        return false;
    }

private:
    struct Step {
        QString name;
        Act act;
    };

    void poll()
    {
        QTimer::singleShot(5, this, [this] { poll(); });
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        const int shows = m_shows.value(w);
        if (m_handled.value(w, -1) == shows)
            return;
        m_handled[w] = shows;
        const QString text = TestSupport::MessageText(w);
        seen << (text.isEmpty() ? w->objectName() : w->objectName() + QStringLiteral(": ") + text);
        if (!m_steps.isEmpty() && m_steps.first().name == w->objectName()) {
            const Step s = m_steps.takeFirst();
            s.act(w);
        } else {
            unexpected << seen.last();
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
        }
    }

    QList<Step> m_steps;
    QHash<QObject *, int> m_shows;
    QHash<QObject *, int> m_handled;
};

inline void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    QVERIFY2(b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline Pilot::Act press(const char *name)
{
    return [name](QWidget *w) { click(w, name); };
}

// "&Tak" of the question dialog, "&OK" of the information dialog.
inline Pilot::Act yes() { return press("SpeedButton1"); }
inline Pilot::Act no() { return press("SpeedButton2"); }
inline Pilot::Act ok() { return press("SpeedButton1"); }

// The database of one case.
class Db
{
public:
    Db(const QTemporaryDir &dir, const QString &model, int no)
    {
        path = dir.path() + QStringLiteral("/case%1.fdb").arg(no);
        QFile::copy(model, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    QString path;
};

} // namespace planning
