#include "planner/shell/uVelmoraApp.h"

#include "platform/fb/FbError.h"
#include "planner/data/uErrors.h"
#include "planner/shell/uMain.h"

#include <ibase.h>

TVelmoraApplication::TVelmoraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TVelmoraApplication::IsConnectionLost(long gdsCode, const QString &message)
{
    switch (gdsCode) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_shutdown:
    case isc_att_shutdown:
    case isc_conn_lost:
    case isc_bad_db_handle:
        return true;
    default:
        break;
    }
    return message.contains(QLatin1String("Transaction is not active"));
}

bool TVelmoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const fb::Error &e) {
        HandleApplicationException(receiver, e.message(), IsConnectionLost(e.gdsCode(), e.message()));
    } catch (const std::exception &e) {
        HandleApplicationException(receiver, fb::ExceptionText(e), false);
    } catch (...) {
        HandleApplicationException(receiver, QStringLiteral("Nieznany błąd"), false);
    }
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
