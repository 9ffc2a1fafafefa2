// Teams: the dictionary entries of kind ZESPO that employees belong to.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"
#include "planner/data/uErrorBox.h"

#include <exception>

bool TmyDataBase::ReadTeams(QList<TTeamRow> &Teams)
{
    Teams.clear();
    // The error text ends with the list's old name, as the error log has
    // always shown it for this read.
    const auto show = [](const QString &message) {
        ShowError(message + QStringLiteral(" DBFUnits"), true, 702011);
    };
    try {
        fb::TransactionGuard tx(DBFMySqlTransaction);
        TCursorGuard cursor(mySQL);
        RunQuery(mySQL, SqlLines({"SELECT IDDICTIONARY, DESCRIPTION",
                                  "FROM DICTIONARY",
                                  "WHERE IDTYPE='ZESPO'",
                                  "ORDER BY DESCRIPTION"}));
        for (; !mySQL.eof(); mySQL.next())
            Teams.append({mySQL.field("IDDICTIONARY").asInt(), mySQL.field("DESCRIPTION").asString()});
        tx.commit();
        return true;
    } catch (const fb::Error &e) {
        show(e.message());
    } catch (const std::exception &e) {
        show(fb::ExceptionText(e));
    }
    Teams.clear();
    return false;
}
