#pragma once

#include "tests/support/ModalWatch.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the modal dialogs of a test one after the other: each showing of a
// modal widget runs the next expected step, which must name that widget. A
// dialog nobody expected is rejected and recorded, so a test never hangs.
class DialogPilot : public QObject
{
public:
    using Act = std::function<void(QWidget *)>;

    DialogPilot()
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(5, this, [this] { poll(); });
    }
    ~DialogPilot() override { qApp->removeEventFilter(this); }

    void expect(const QString &objectName, Act act)
    {
        m_steps.append({objectName, std::move(act)});
    }

    // A step for the very next dialog (one a step itself opens).
    void expectNext(const QString &objectName, Act act)
    {
        m_steps.prepend({objectName, std::move(act)});
    }

    // Every modal showing: object name, and for the message dialogs their text.
    QStringList seen;
    QStringList unexpected;
    int pending() const { return int(m_steps.size()); }

    static QString textOf(QWidget *w) { return TestSupport::MessageText(w); }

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

    // A fresh single shot each time, so that a dialog opened inside a step
    // (a question asked by a button) is answered too.
    void poll()
    {
        QTimer::singleShot(5, this, [this] { poll(); });
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        const int shows = m_shows.value(w);
        if (w == m_last && shows == m_lastShows)
            return;
        m_last = w;
        m_lastShows = shows;
        const QString text = textOf(w);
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
    QPointer<QWidget> m_last;
    int m_lastShows = 0;
};
