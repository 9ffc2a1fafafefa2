#pragma once

#include <QFlags>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

enum TFileMode { foCopy, foDelete, foMove, foRename };

// The options keep the values of the original shell flags.
enum TFileOption {
    fofAllowUndo = 64,
    fofConfirmMouse = 2,
    fofFilesOnly = 128,
    fofMultiDestFiles = 1,
    fofNoConfirmation = 16,
    fofNoConfirmMkDir = 512,
    fofRenameOnCollision = 8,
    fofSilent = 4,
    fofSimpleProgress = 256,
    fofWantMappingHandle = 32,
};
Q_DECLARE_FLAGS(TFileOptions, TFileOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileOptions)

// Copies, moves, renames or deletes files. Source holds one path or several
// joined by ";"; with fofMultiDestFiles, Destination holds the full target
// path of each source (joined by ";" as well), or one existing folder.
// An existing target file is given a free name with fofRenameOnCollision,
// replaced (written beside, then renamed over) with fofNoConfirmation, and
// otherwise replaced only when the user agrees. A missing target folder is
// made with fofNoConfirmMkDir or fofNoConfirmation, otherwise only when the
// user agrees; a deletion without fofNoConfirmation is asked as well. A "no"
// stops the operation (AbortByUser, Cancelled). Execute returns 0 on success.
class TFileOperation : public QObject
{
    Q_OBJECT
public:
    enum Result {
        Ok = 0,
        NoSource = 1,          // empty source list
        SourceMissing = 2,     // a source does not exist or is not a file
        CannotMakeFolder = 3,
        CopyFailed = 4,
        RemoveFailed = 5,
        TargetExists = 6,      // rename onto an existing name
        Cancelled = 7,         // the user stopped it in the progress window
        BadDestination = 8,    // destination missing or not matching the sources
    };

    explicit TFileOperation(QObject *parent = nullptr);

    bool AbortByUser() const { return m_abortByUser; }
    QString Destination;
    TFileMode Mode = foCopy;
    TFileOptions Options;
    QString Source;
    QString Title;
    // Asks the user a yes/no question; unset, the program's question dialog
    // asks, and a program without one (no window to ask in) goes ahead.
    std::function<bool(const QString &question)> Confirm;

    int Execute();

    // The sum of the options' flag values.
    static int Flags(TFileOptions options) { return int(options.toInt()); }
    // Source text split at ";"; empty parts are dropped.
    static QStringList PathList(const QString &text);

    // "name (2).ext", "name (3).ext", ...: the first name not yet taken.
    static QString FreeName(const QString &path);

private:
    bool ask(const QString &question);
    int copyOrMove(bool move, const QStringList &sources, QStringList &targets);
    bool m_abortByUser = false;
};
