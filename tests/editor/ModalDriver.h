#pragma once

#include "tests/support/ModalWatch.h"

#include <QWidget>

#include <functional>

// Plays the user at modal dialogs: every modal window that comes up is
// recorded (object name, caption, message) and handed to the next scripted
// action. A window no action is left for is closed as cancelled, so a test
// never hangs.
class ModalDriver : public QObject
{
public:
    struct Seen
    {
        QString name;
        QString caption;
        QString text;
    };
    using Action = std::function<void(QWidget *)>;

    void add(Action a) { m_actions.append(std::move(a)); }
    QList<Seen> seen;
    int unexpected = 0;

    QStringList names() const
    {
        QStringList r;
        for (const Seen &s : seen)
            r << s.name;
        return r;
    }

private:
    void poll(QWidget *w)
    {
        if (m_busy)
            return;
        m_busy = true;
        seen.append({w->objectName(), w->windowTitle(), TestSupport::MessageText(w)});
        if (!m_actions.isEmpty()) {
            m_actions.takeFirst()(w);
        } else {
            ++unexpected;
            w->close();
        }
        m_busy = false;
    }

    QList<Action> m_actions;
    bool m_busy = false;
    TestSupport::ModalPoller m_poller{[this](QWidget *w) { poll(w); }};
};
