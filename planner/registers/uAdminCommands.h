#pragma once

#include <QStringList>

class QObject;
class QWidget;

// The commands an employee login may not use. One table names each command
// (the name of the routine that runs it) and the controls that start it; it
// drives both the look of the controls (hidden or disabled) and the refusal
// of the routine, whether it is started by button, menu, shortcut or a call.
class TAdminCommands
{
public:
    // Puts the restrictions in force: the controls of every command in the
    // table, found among the window's descendants, are hidden or disabled, and
    // a menu left with no usable item is disabled as a whole.
    void Apply(QWidget *window);

    bool Restricted() const { return FRestricted; }
    // True when the restrictions are in force and the command is in the table;
    // the routine then does nothing. Routines pass their own name (__func__).
    bool Denied(const char *command) const;
    // True when the restrictions are in force and the control starts a
    // command of the table (it must stay disabled).
    bool Blocks(const QObject *control) const;

    // Every command of the table (tests check that each one is refused).
    static int Count();
    static const char *Command(int i);
    // The object names of the controls that start command i.
    static QStringList Controls(int i);

private:
    bool FRestricted = false;
};
