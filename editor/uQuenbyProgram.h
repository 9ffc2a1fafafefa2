#pragma once

#include <QStringList>

class QApplication;

// The program block of Quenby: creates the forms and the message dialogs,
// runs the start screen's one run in the event loop and returns when it is
// over (after a failure too, with no window left behind).
int RunQuenby(QApplication &app, const QStringList &arguments);
