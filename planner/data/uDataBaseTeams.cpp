// Teams: the dictionary entries of kind ZESPO that employees belong to.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"

TDbResult TmyDataBase::ReadTeams(QList<TTeamRow> &Teams)
{
    // The error text ends with the list's old name, as the error log has
    // always shown it for this read.
    return ReadList(DBFMySqlTransaction, mySQL, 702011, Teams, [&](fb::Statement &q) {
        RunQuery(q, SqlLines({"SELECT IDDICTIONARY, DESCRIPTION",
                              "FROM DICTIONARY",
                              "WHERE IDTYPE='ZESPO'"})
                        << PolishOrderBy({"DESCRIPTION"}));
        for (; !q.eof(); q.next())
            Teams.append({q.field("IDDICTIONARY").asInt(), q.field("DESCRIPTION").asString()});
    }, QStringLiteral("DBFUnits"));
}
