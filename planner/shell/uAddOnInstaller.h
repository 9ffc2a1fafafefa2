#pragma once

#include "planner/data/uSettings.h"

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;
class TFileOperation;
class TFileOperations;

// Installs an add-on from its descriptor (.ppi, ini format): puts its folder
// together under the program folder, its files copied through the copy
// queue, and records it in a slot of the add-ons menu ([TOOLS] of the
// settings file). All or nothing: on any failure nothing of it remains.
// Every path the descriptor names stays inside the add-on folder: an absolute
// path, a ".." step or a link leading out of it refuses the whole descriptor
// before anything is made or copied.
class TAddOnInstaller
{
public:
    enum class TResult {
        Installed,
        NoSlot,          // menuid missing or above 15: nothing said
        SameVersion,     // that version is in the slot already
        Refused,         // a path of the descriptor leads out of its folders
        CopyFailed,
        SettingsFailed,  // the slot could not be recorded: nothing installed
        Unreadable,      // the descriptor is no readable file (Refusal says why)
    };

    TAddOnInstaller(const QString &programFolder, const QString &settingsFile, TFileOperations &queue,
                    TFileOperation &operation);

    TResult Install(const QString &descriptor);

    // Filled by Install as far as it got.
    int Slot = -1;
    Ttool NewSlot;           // the slot's four values after the installation
    QString AddOnFolder;
    QString Comment;
    QString RunCommand;      // the setup step's command line, empty for none
    QString Refusal;         // which entry was refused

private:
    bool relativeInside(const QString &entry, QString &clean);

    QString FProgramFolder;
    QString FSettingsFile;
    TFileOperations &FQueue;
    TFileOperation &FOperation;
};

// The copy component of the main window (found by its name "systemOp", made
// on first use): copies files only, one destination per source, overwrites
// and makes folders without asking, titled "Kopiowanie plików".
TFileOperation *SystemOperation(QObject *owner);

// The installer command with its question, file dialog and messages; on
// success the slot is in ToolSlots, slotsChanged has been called (before
// the closing message: the menu shows the add-on by then) and the setup
// step has been started.
void RunAddOnInstaller(QWidget *owner, TFileOperations &queue, const std::function<void()> &slotsChanged);
