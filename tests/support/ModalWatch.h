#pragma once

// Keeps the modal windows a test brings up from hanging it: a poller hands
// each visible modal window to the test's own handling, and a watcher for
// the information dialog confirms it as a user would.

#include "foundation/uInfoForm.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace TestSupport {

// Every 5 ms hands the active modal window, when one is showing, to onModal.
class ModalPoller : public QObject
{
public:
    explicit ModalPoller(std::function<void(QWidget *)> onModal)
        : m_onModal(std::move(onModal))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (w && w->isVisible())
                m_onModal(w);
        });
        m_timer.start();
    }

private:
    std::function<void(QWidget *)> m_onModal;
    QTimer m_timer;
};

// What one of the program's message dialogs says; empty for other windows.
inline QString MessageText(QWidget *w)
{
    if (auto *l = w->findChild<QLabel *>(QStringLiteral("napis1")))
        return l->text();
    return QString();
}

// Closes every information dialog that comes up with a click on "&OK" and
// keeps its caption and text.
class InfoBoxWatcher
{
public:
    QStringList captions;
    QStringList texts;

private:
    ModalPoller m_poller{[this](QWidget *w) {
        auto *box = qobject_cast<TinfoForm *>(w);
        if (!box)
            return;
        captions << box->windowTitle();
        texts << box->napis1->text();
        QTest::mouseClick(box->SpeedButton1, Qt::LeftButton);
    }};
};

} // namespace TestSupport
