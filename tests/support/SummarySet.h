#pragma once

// A browse data set over the plan summary on the module's connection, for
// the tests of the generic data set routines (locating, the grid model).

#include "planner/data/uDataBase.h"
#include "planner/data/uDataBaseQuery.h"

#include <QString>
#include <QStringList>

namespace TestSupport {

class SummarySet
{
public:
    explicit SummarySet(TmyDataBase &db) : set(db.FBDataBase, db.FBTransaction)
    {
        set.setObjectName(QStringLiteral("summary"));
    }

    // The plan's employees of the year (a team above 0 and a non-blank
    // employee filter), by SURNAME, NAME, IDEMPLOYEE.
    bool open(int year, int team, const QString &employee)
    {
        const bool one = !employee.trimmed().isEmpty();
        return OpenDataSet(
            set, 161627,
            [&](fb::DataSet &ds) {
                ds.setSql(QStringList{
                    QStringLiteral("SELECT IDEMPLOYEE,LASTYEARDAYS,THISYEARDAYS,"),
                    QStringLiteral("  (NAME || ' ' || SURNAME || ' (' || E.IDEMPLOYEE || ')') AS EMPLOYEE,"),
                    QStringLiteral("  MATERNITYDAYS,SICKDAYS,UNPAIDDAYS,NURSINGDAYS,OTHERDAYS,OTHERDESCR"),
                    QStringLiteral("FROM EMPLOYEESSETTINGS AS S, EMPLOYEES AS E"),
                    QStringLiteral("WHERE IDYEAR=:IDYEAR AND S.IDEMPLOYEE=E.IDEMPLOYEE"),
                    team > 0 ? QStringLiteral("AND IDDICUNIT=:IDDICUNIT") : QString(),
                    one ? QStringLiteral("AND IDEMPLOYEE=:IDEMPLOYEE") : QString(),
                    QStringLiteral("ORDER BY SURNAME,NAME,E.IDEMPLOYEE")});
            },
            [&](fb::DataSet &ds) {
                ds.param("IDYEAR") = year;
                if (team > 0)
                    ds.param("IDDICUNIT") = team;
                if (one)
                    ds.param("IDEMPLOYEE") = employee;
            });
    }

    fb::DataSet set;
};

} // namespace TestSupport
