// Notes: the thirty-slot note table mirrored to GLOBALNOTES.

#include "planner/data/uDataBase.h"

#include "planner/data/uDataBaseQuery.h"
#include "planner/data/uSessionState.h"

TGlobalNote NoteTable[NoteSlotCount];

TDbResult TmyDataBase::SaveGlobalNotes()
{
    return QueryInTransaction(DBFMySqlTransaction, mySQL, 22, [this] {
        // GLOBALNOTES has no key: two planners saving at once would each add
        // thirty rows. Writing a row every database has makes the second
        // wait for the first and then fail instead.
        RunQuery(mySQL, QStringLiteral("UPDATE SYSTEMPARAMS SET IVALUE = IVALUE WHERE ID = :ID"),
                 {QStringLiteral("DBUPDATEDTO")});
        RunQuery(mySQL, QStringLiteral("DELETE FROM GLOBALNOTES"));
        for (int n = 1; n <= NoteSlotCount; ++n) {
            const TGlobalNote &note = NoteTable[n - 1];
            RunQuery(mySQL,
                     QStringLiteral("INSERT INTO GLOBALNOTES (IDNOTE,DATA,DESCRIPTION,RESERVED) "
                                    "VALUES (:IDNOTE,:DATA,:DESCRIPTION,:RESERVED)"),
                     {n, note.Date, note.Text, note.Reserved});
        }
    });
}

TDbResult TmyDataBase::LoadGlobalNotes()
{
    return QueryInTransaction(DBFMySqlTransaction, mySQL, 23, [this] {
        RunQuery(mySQL, QStringLiteral("SELECT * FROM GLOBALNOTES ORDER BY IDNOTE"));
        int k = 1;
        while (!mySQL.eof() && k <= NoteSlotCount) {
            TGlobalNote &note = NoteTable[k - 1];
            note.Date = mySQL.field(QStringLiteral("DATA")).asString().left(10);
            note.Text = mySQL.field(QStringLiteral("DESCRIPTION")).asString().left(255);
            note.Reserved = mySQL.field(QStringLiteral("RESERVED")).asString().left(10);
            mySQL.next();
            ++k;
        }
        for (; k <= NoteSlotCount; ++k)
            NoteTable[k - 1] = TGlobalNote{};
    });
}
