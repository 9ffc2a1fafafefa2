#pragma once

#include <QApplication>
#include <QLabel>
#include <QTimer>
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

    ModalDriver()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start();
    }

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
    void poll()
    {
        if (m_busy)
            return;
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        m_busy = true;
        Seen s{w->objectName(), w->windowTitle(), QString()};
        if (auto *l = w->findChild<QLabel *>(QStringLiteral("napis1")))
            s.text = l->text();
        seen.append(s);
        if (!m_actions.isEmpty()) {
            m_actions.takeFirst()(w);
        } else {
            ++unexpected;
            w->close();
        }
        m_busy = false;
    }

    QTimer m_timer;
    QList<Action> m_actions;
    bool m_busy = false;
};
