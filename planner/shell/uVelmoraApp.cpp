/*
 * Catches exceptions that escape an event handler and turns them into a message, so that the event
 * loop goes on. The main window's handler gets them when it exists, the error box otherwise.
 */
#include "planner/shell/uVelmoraApp.h"

#include "platform/fb/FbConnectionLost.h"
#include "planner/data/uErrors.h"
#include "planner/shell/uMain.h"
#include "planner/ui/uErrorBox.h"

TVelmoraApplication::TVelmoraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TVelmoraApplication::IsConnectionLost(long gdsCode, const QString &message)
{
    // Wraps the code and text in an fb::Error so that this and notify use the same test.
    return fb::IsConnectionLost(fb::Error(message, 0, gdsCode));
}

bool TVelmoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const fb::Error &e) {
        // Only the database error can report a lost connection; the other two branches pass false.
        HandleApplicationException(receiver, e.message(), fb::IsConnectionLost(e));
    } catch (const std::exception &e) {
        HandleApplicationException(receiver, fb::ExceptionText(e), false);
    } catch (...) {
        HandleApplicationException(receiver, QStringLiteral("Nieznany błąd"), false);
    }
    // Reached after an exception: the event counts as not handled.
    return false;
}

void HandleApplicationException(QObject *sender, const QString &message, bool connectionLost)
{
    try {
        if (fMain)
            fMain->AppException(sender, message, connectionLost);
        else
            ShowError(message, true, 0);
    } catch (...) {
        // The handler itself must never throw into the event loop.
    }
}
