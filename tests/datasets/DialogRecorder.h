#pragma once

// Closes the program's modal dialogs as they come up during a test and keeps
// what they said: the information dialog is confirmed, the question dialog is
// answered from a queue (no when the queue is empty), any other modal window
// is rejected.

#include "tests/support/ModalWatch.h"
#include "foundation/uInfoForm.h"
#include "foundation/uQuestionForm.h"

#include <QDialog>
#include <QList>
#include <QToolButton>

#include <functional>

class DialogRecorder
{
public:
    struct Shown {
        QString kind;      // "info", "question" or the window's class name
        QString caption;
        QString text;
    };

    QList<Shown> shown;
    QList<bool> answers;   // answers for the question dialog, in order
    // Acts on any other modal window; without it such a window is rejected.
    std::function<void(QDialog *)> other;

    void clear() { shown.clear(); answers.clear(); other = nullptr; }
    QStringList texts() const
    {
        QStringList out;
        for (const Shown &s : shown)
            out << s.text;
        return out;
    }
    int count(const QString &kind) const
    {
        int n = 0;
        for (const Shown &s : shown)
            n += s.kind == kind;
        return n;
    }

private:
    void poll(QWidget *w)
    {
        if (w == infoForm) {
            shown.append({QStringLiteral("info"), w->windowTitle(), infoForm->napis1->text()});
            infoForm->SpeedButton1->click();
        } else if (w == questionForm) {
            shown.append({QStringLiteral("question"), w->windowTitle(), questionForm->napis1->text()});
            const bool yes = answers.isEmpty() ? false : answers.takeFirst();
            (yes ? questionForm->SpeedButton1 : questionForm->SpeedButton2)->click();
        } else if (auto *d = qobject_cast<QDialog *>(w)) {
            shown.append({QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), QString()});
            if (other)
                other(d);
            if (d->isVisible())
                d->reject();
        }
    }

    TestSupport::ModalPoller m_poller{[this](QWidget *w) { poll(w); }};
};
