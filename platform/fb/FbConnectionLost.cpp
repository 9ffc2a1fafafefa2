/*
 * Sorts database errors into lost connections and the rest, by error code first and message text
 * second.
 */
#include "platform/fb/FbConnectionLost.h"

#include <ibase.h>

namespace fb {

bool IsConnectionLost(const Error &error)
{
    switch (error.gdsCode()) {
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
    // This match is case-sensitive and depends on the exact English wording.
    return error.message().contains(QLatin1String("Transaction is not active"));
}

} // namespace fb
