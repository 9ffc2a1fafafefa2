#pragma once

#include <QString>

// Process-wide state of one planner run that the database module fills:
// the login state and the note table mirrored to GLOBALNOTES.

// Restricted user interface: the account "pracownik" and every employee login.
extern bool EmployeeMode;
// Register number of the employee who logged in with it; empty for the two
// program accounts. Set by TmyDataBase::CheckLogin.
extern QString LoggedEmployeeId;

// One of the thirty notes.
struct TGlobalNote
{
    QString Text;       // up to 255 characters; empty or blank = free slot
    QString Date;       // date text of up to 10 characters, or the blank mask
    QString Reserved;   // up to 10 characters, kept as loaded
};

inline constexpr int NoteSlotCount = 30;
// Slot n (1..30) is NoteTable[n - 1]; stored as the GLOBALNOTES row IDNOTE n.
extern TGlobalNote NoteTable[NoteSlotCount];
