#pragma once

// Fresh embedded databases for the planning tests: one made by the creation
// script, copied for every case and connected as the planner's own.

#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"

#include "foundation/KXDialogs.h"
#include "foundation/uQuestionForm.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace planning {

// The shared modal-window driver, in its strict mode.
using Pilot = TestSupport::ModalDriver;

inline void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    QVERIFY2(b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline Pilot::Action press(const char *name)
{
    return [name](QWidget *w) { click(w, name); };
}

// "&Tak" of the question dialog, "&OK" of the information dialog.
inline Pilot::Action yes() { return press("SpeedButton1"); }
inline Pilot::Action no() { return press("SpeedButton2"); }
inline Pilot::Action ok() { return press("SpeedButton1"); }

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
