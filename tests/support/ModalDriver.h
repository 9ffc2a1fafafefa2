#pragma once

// Plays the user at the modal windows a test brings up, so that a test never
// hangs on one. Every showing of a modal window is recorded (kind, object
// name, caption, message) and handled once:
//  - by the next scripted step, when one is queued (add / expect);
//  - else, with autoAnswer on (mode AnswerMessages), as a user who only confirms: the information
//    dialog is confirmed, the question dialog is answered from `answers`
//    (no when empty), a message box is accepted, a file dialog goes to
//    `file` (then `other`), any other dialog to `other`; whatever is still
//    up afterwards is rejected;
//  - else it is an unexpected window: recorded in `unexpected` and closed.
// A run's progress window is left alone unless a step names it.
// A window a step left open is closed after leftOpenMs and kept in `forced`.

#include "foundation/uInfoForm.h"
#include "foundation/uQuestionForm.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace TestSupport {

// What one of the program's message dialogs says; empty for other windows.
inline QString MessageText(QWidget *w)
{
    if (auto *l = w->findChild<QLabel *>(QStringLiteral("napis1")))
        return l->text();
    return QString();
}

class ModalDriver : public QObject
{
public:
    // One showing of a modal window.
    struct Seen
    {
        QString kind;      // "info", "question", "box", "file" or the class name
        QString name;      // object name
        QString caption;
        QString text;      // message; for a file dialog its name field
        // "name" or "name: text", as in `unexpected` and `forced`.
        QString line() const { return text.isEmpty() ? name : name + QStringLiteral(": ") + text; }
    };
    using Action = std::function<void(QWidget *)>;

    enum Mode { Strict, AnswerMessages };

    explicit ModalDriver(Mode mode = Strict)
        : autoAnswer(mode == AnswerMessages)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(5, this, [this] { poll(); });
    }
    ~ModalDriver() override { qApp->removeEventFilter(this); }

    // A step for the next modal window, whatever it is.
    void add(Action a) { m_steps.append({QString(), std::move(a)}); }
    // A step for the next modal window, which must carry this object name; a
    // different window is unexpected and leaves the step queued.
    void expect(const QString &objectName, Action a) { m_steps.append({objectName, std::move(a)}); }
    // As expect, but ahead of the queue (for a window a step itself opens).
    void expectNext(const QString &objectName, Action a) { m_steps.prepend({objectName, std::move(a)}); }
    int pending() const { return int(m_steps.size()); }

    bool autoAnswer = false;
    QList<bool> answers;                          // for the question dialog, in order
    std::function<void(QDialog *)> other;         // any other dialog (autoAnswer)
    std::function<void(QFileDialog *)> file;      // a file dialog (autoAnswer)
    int leftOpenMs = 10000;

    QList<Seen> seen;
    QStringList unexpected;
    QStringList forced;
    int stepsRun = 0;

    bool acted() const { return stepsRun > 0; }
    void clear()
    {
        seen.clear();
        unexpected.clear();
        forced.clear();
        answers.clear();
        m_steps.clear();
        other = nullptr;
        file = nullptr;
    }
    QStringList names() const
    {
        QStringList r;
        for (const Seen &s : seen)
            r << s.name;
        return r;
    }
    QStringList lines() const
    {
        QStringList r;
        for (const Seen &s : seen)
            r << s.line();
        return r;
    }
    // Messages (all, or of one kind), in order.
    QStringList texts(const QString &kind = QString()) const
    {
        QStringList r;
        for (const Seen &s : seen)
            if (kind.isEmpty() || s.kind == kind)
                r << s.text;
        return r;
    }
    QStringList captions(const QString &kind = QString()) const
    {
        QStringList r;
        for (const Seen &s : seen)
            if (kind.isEmpty() || s.kind == kind)
                r << s.caption;
        return r;
    }
    int count(const QString &kind) const
    {
        int n = 0;
        for (const Seen &s : seen)
            n += s.kind == kind;
        return n;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            ++m_shows[o];
        return false;
    }

private:
    struct Step
    {
        QString name;
        Action act;
    };

    static void dismiss(QWidget *w)
    {
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }

    static QString kindOf(QWidget *w)
    {
        if (qobject_cast<TinfoForm *>(w))
            return QStringLiteral("info");
        if (qobject_cast<TquestionForm *>(w))
            return QStringLiteral("question");
        if (qobject_cast<QMessageBox *>(w))
            return QStringLiteral("box");
        if (qobject_cast<QFileDialog *>(w))
            return QStringLiteral("file");
        return QString::fromLatin1(w->metaObject()->className());
    }

    // A fresh single shot each time, so that a window opened inside a step
    // (a question asked by a button) is handled too.
    void poll()
    {
        QTimer::singleShot(5, this, [this] { poll(); });
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        // A run's progress window asks nothing: on a slow machine it comes up
        // by its own timer, and closing it would stop the run. Only a step
        // that names it takes it.
        if (qobject_cast<QProgressDialog *>(w) && (m_steps.isEmpty() || m_steps.first().name != w->objectName()))
            return;
        const int shows = m_shows.value(w, 1);
        if (m_handled.value(w, 0) >= shows)
            return;
        m_handled[w] = shows;
        handle(w, shows);
    }

    void handle(QWidget *w, int shows)
    {
        QPointer<QWidget> guard(w);
        Seen s{kindOf(w), w->objectName(), w->windowTitle(), MessageText(w)};
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            s.text = box->text();
        } else if (qobject_cast<QFileDialog *>(w)) {
            // The dialog fills its name field once its folder has loaded.
            QTest::qWait(100);
            if (!guard)
                return;
            if (auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                s.text = edit->text();
        }
        seen.append(s);

        if (!m_steps.isEmpty()) {
            if (!m_steps.first().name.isEmpty() && m_steps.first().name != s.name) {
                unexpected << s.line();
                dismiss(w);
                return;
            }
            const Step step = m_steps.takeFirst();
            ++stepsRun;
            step.act(w);
            if (guard && guard->isVisible()) {
                QTimer::singleShot(leftOpenMs, this, [this, guard, shows, line = s.line()] {
                    if (guard && guard->isVisible() && m_shows.value(guard.data(), 1) == shows) {
                        forced << line;
                        dismiss(guard);
                    }
                });
            }
            return;
        }

        if (!autoAnswer) {
            unexpected << s.line();
            dismiss(w);
            return;
        }
        if (auto *info = qobject_cast<TinfoForm *>(w)) {
            info->SpeedButton1->click();
        } else if (auto *question = qobject_cast<TquestionForm *>(w)) {
            const bool yes = answers.isEmpty() ? false : answers.takeFirst();
            (yes ? question->SpeedButton1 : question->SpeedButton2)->click();
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            box->accept();
        } else if (auto *fd = qobject_cast<QFileDialog *>(w); fd && file) {
            file(fd);
            leftOpen(guard, s);
        } else if (auto *d = qobject_cast<QDialog *>(w); d && other) {
            other(d);
            leftOpen(guard, s);
        }
        if (guard && guard->isVisible() && QApplication::activeModalWidget() == guard)
            dismiss(guard);
    }

    // A handler that should have closed its window did not.
    void leftOpen(const QPointer<QWidget> &w, const Seen &s)
    {
        if (w && w->isVisible() && QApplication::activeModalWidget() == w)
            unexpected << s.line() + QStringLiteral(" (left open)");
    }

    QList<Step> m_steps;
    QHash<QObject *, int> m_shows;
    QHash<QObject *, int> m_handled;
};

} // namespace TestSupport
