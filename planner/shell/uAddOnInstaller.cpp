/*
 * Installs an add-on described by an INI file into a folder below the program folder and enters it
 * in a numbered tool slot. RunAddOnInstaller asks the user, lets them pick the descriptor, calls
 * Install and turns its result into a message. Install checks the names in the descriptor before
 * it makes anything, gathers the files in a TStaging folder, renames that into place and then
 * writes the settings; a failed write takes the rename back. The slot in memory is replaced after
 * a successful result, so it follows the settings file.
 */
#include "planner/shell/uAddOnInstaller.h"

#include "foundation/FileOper.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXIniFile.h"
#include "foundation/uFileOperations.h"
#include "foundation/uInfoForm.h"
#include "foundation/uKXTools.h"
#include "foundation/uQuestionForm.h"
#include "planner/data/uCommonRoutines.h"
#include "planner/data/uErrors.h"
#include "foundation/uFormTools.h"
#include "planner/shell/uToolStart.h"
#include "planner/ui/uErrorBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>
#include <unistd.h>

namespace {

const QString kConfig = QStringLiteral("CONFIG");
const QString kTools = QStringLiteral("TOOLS");
// How much of a descriptor's path or comment a message quotes.
constexpr int kShownPath = 200;
constexpr int kShownComment = 500;

// One argument of a command line as QProcess::splitCommand reads it back.
QString quoted(const QString &arg)
{
    // The outer quotes keep a path with spaces in one piece. splitCommand reads three quotes in a
    // row as one literal quote, so a"b is written as "a"""b" and comes back unchanged.
    QString a = arg;
    a.replace(QStringLiteral("\""), QStringLiteral("\"\"\""));
    return QStringLiteral("\"") + a + QStringLiteral("\"");
}

QString joinCommand(const QString &program, const QStringList &args)
{
    QString line = quoted(program);
    for (const QString &a : args)
        line += u' ' + quoted(a);
    return line;
}

bool isInside(const QString &canonicalPath, const QString &canonicalRoot)
{
    // The added slash keeps neighbours out: with the root /opt/app, /opt/app/x is inside and
    // /opt/application is not. An empty root, which is what canonicalFilePath gives for a missing
    // folder, contains nothing.
    return !canonicalRoot.isEmpty()
           && (canonicalPath == canonicalRoot || canonicalPath.startsWith(canonicalRoot + u'/'));
}

// The canonical form of the deepest part of the path that exists.
QString existingAncestor(const QString &path)
{
    // Climbs until something exists. A link whose target is missing stops the climb too; its
    // canonical path is empty, so isInside then says no. At the root, where going up changes
    // nothing, the result is empty as well.
    QFileInfo fi(path);
    while (!fi.exists() && !fi.isSymLink()) {
        const QString up = fi.absolutePath();
        if (up == fi.absoluteFilePath())
            return QString();
        fi = QFileInfo(up);
    }
    return fi.canonicalFilePath();
}

// Copies a folder's tree into an existing empty folder: folders, regular
// files and links as they are (a link is copied, never followed). Anything
// else fails the copy.
bool copyTree(const QString &from, const QString &to)
{
    // mkdir gives a new folder default permissions, so each call first copies those of its source
    // folder.
    QFile::setPermissions(to, QFileInfo(from).permissions());
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                           | QDir::System);
    for (const QFileInfo &e : entries) {
        const QString dest = to + u'/' + e.fileName();
        // Links are tested before folders and files because isDir and isFile look at the target of
        // a link.
        if (e.isSymLink()) {
            const QByteArray path = QFile::encodeName(e.absoluteFilePath());
            QByteArray link(4096, '\0');
            const ssize_t n = ::readlink(path.constData(), link.data(), size_t(link.size()));
            // readlink cuts a long target off without an error, so a completely filled buffer
            // counts as a failure: the target may be incomplete.
            if (n < 0 || n >= link.size())
                return false;
            link.truncate(n);
            if (::symlink(link.constData(), QFile::encodeName(dest).constData()) != 0)
                return false;
        } else if (e.isDir()) {
            if (!QDir().mkdir(dest) || !copyTree(e.absoluteFilePath(), dest))
                return false;
        } else if (e.isFile()) {
            if (!QFile::copy(e.absoluteFilePath(), dest))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// The staging folder of one installation, beside the add-on folder: made
// empty, filled, then renamed into place. Whatever is left unfinished when
// it ends is removed again: the staging folder, the old add-on kept for a
// way back, and the parent folders this installation made.
class TStaging
{
public:
    TStaging(const QString &parent, const QString &name) : FParent(parent), FName(name) {}
    ~TStaging()
    {
        // What goes depends on how far the installation came: before Commit it is the staging
        // folder, after it the old add-on in FOld, after Undo the new add-on that was moved back
        // out.
        if (!FStage.isEmpty())
            QDir(FStage).removeRecursively();
        if (!FOld.isEmpty())
            QDir(FOld).removeRecursively();
        for (const QString &made : std::as_const(FMadeParents))
            QDir().rmdir(made);   // only while empty
    }
    TStaging(const TStaging &) = delete;
    TStaging &operator=(const TStaging &) = delete;

    const QString &Parent() const { return FParent; }
    const QString &Path() const { return FStage; }

    bool Begin()
    {
        // Notes the folders that mkpath is about to make. If /p exists and the parent is /p/a/b,
        // the list is /p/a/b, /p/a, the order in which the destructor can remove them one by one.
        for (QString up = FParent; !QFileInfo(up).exists() && !QFileInfo(up).isSymLink();) {
            FMadeParents << up;   // deepest first
            const QString next = QFileInfo(up).absolutePath();
            if (next == up)
                break;
            up = next;
        }
        if (!QDir().mkpath(FParent))
            return false;
        FStage = freshFolder();
        if (FStage.isEmpty())
            return false;
        // QTemporaryDir makes a folder for its owner alone. This one becomes the add-on folder, so
        // others get read and enter rights; TakeOver later replaces them with those of the old
        // folder.
        QFile::setPermissions(FStage, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther);
        return true;
    }

    // An update starts from what the add-on folder holds now.
    bool TakeOver(const QString &folder) { return copyTree(folder, FStage); }

    // Puts the staging folder in the add-on folder's place; an old add-on is
    // kept aside until Finish, for Undo.
    bool Commit(const QString &folder)
    {
        // Two renames: the present add-on moves into an empty folder beside it, then the staging
        // folder takes its name. If the first fails, the present add-on has not moved.
        if (QFileInfo(folder).exists()) {
            FOld = freshFolder();
            if (FOld.isEmpty() || !renamed(folder, FOld))
                return false;
        }
        if (!renamed(FStage, folder)) {
            // Back in its place; should that fail too it stays where it is
            // rather than be lost.
            if (!FOld.isEmpty())
                renamed(FOld, folder);
            FOld.clear();
            return false;
        }
        // The staging path no longer exists under its old name. From here on FOld is what the
        // destructor removes, unless Undo puts it back first.
        FStage.clear();
        FCommitted = true;
        return true;
    }

    void Undo(const QString &folder)
    {
        if (!FCommitted)
            return;
        // The new add-on moves into a fresh staging folder, which the destructor removes, and so
        // frees the name for the old one. After a first installation FOld is empty and the add-on
        // folder is simply gone.
        FStage = freshFolder();
        if (FStage.isEmpty() || !renamed(folder, FStage))
            return;
        if (!FOld.isEmpty())
            renamed(FOld, folder);
        FOld.clear();
        FCommitted = false;
    }

    // The installation stands: the old add-on goes.
    void Finish() { FCommitted = false; }

private:
    // An empty folder of a name of its own beside the add-on folder (a
    // rename may replace an empty folder).
    QString freshFolder()
    {
        QTemporaryDir d(FParent + QStringLiteral("/.") + FName + QStringLiteral(".instalacja-XXXXXX"));
        if (!d.isValid())
            return QString();
        // Otherwise the folder would vanish when d goes out of scope. TStaging removes it instead,
        // through FStage or FOld.
        d.setAutoRemove(false);
        return d.path();
    }

    static bool renamed(const QString &from, const QString &to)
    {
        // rename works within one file system, which is why the staging and old folders are made
        // beside the add-on folder and not in the system's temporary folder.
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    }

    QString FParent;
    QString FName;
    QString FStage;
    QString FOld;
    QStringList FMadeParents;
    // Set between Commit and Undo or Finish; outside that span Undo does nothing.
    bool FCommitted = false;
};

} // namespace

// The trailing separator is cut because the paths below add their own slash after the program
// folder.
TAddOnInstaller::TAddOnInstaller(const QString &programFolder, const QString &settingsFile, TFileOperations &queue,
                                 TFileOperation &operation)
    : FProgramFolder(TrimTrailingBackslash(programFolder))
    , FSettingsFile(settingsFile)
    , FQueue(queue)
    , FOperation(operation)
{
}

bool TAddOnInstaller::relativeInside(const QString &entry, QString &clean)
{
    // Brings a descriptor's entry to a clean relative path: ".\lib\\a.dat" becomes "lib/a.dat".
    // Entries starting with "/", "~" or a drive such as "C:", those with a ".." part or a control
    // character, and empty ones are refused. clean is set on success alone, and Refusal gets the
    // entry as it was written for the message.
    QString e = entry.trimmed();
    e.replace(u'\\', u'/');
    QStringList parts;
    const bool absolute = e.startsWith(u'/') || (e.size() >= 2 && e.at(1) == u':') || e.startsWith(u'~');
    for (const QString &part : e.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        bool control = false;
        for (QChar c : part)
            control = control || c.unicode() < 32 || c.unicode() == 127;
        if (part == QLatin1String("..") || control) {
            Refusal = entry;
            return false;
        }
        parts << part;
    }
    if (absolute || parts.isEmpty()) {
        Refusal = entry;
        return false;
    }
    clean = parts.join(u'/');
    return true;
}

TAddOnInstaller::TResult TAddOnInstaller::Install(const QString &descriptor)
{
    // The user's own choice of file: a link to it is fine, a pipe or a huge
    // file is not.
    const TKXIniFile ppi(descriptor, kxfile::AddOnDescriptorLimit, kxfile::TLinks::Follow);
    // Refusal has two uses: here it is the reason the descriptor could not be read, elsewhere the
    // entry that was refused. RunAddOnInstaller puts either into its message.
    if (!ppi.Loaded() || !QFileInfo(descriptor).isFile()) {
        Refusal = ppi.Loaded() ? QStringLiteral("plik nie istnieje") : ppi.ErrorString();
        return TResult::Unreadable;
    }
    TKXIniFile settings(FSettingsFile);
    settings.SetNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString source = QFileInfo(descriptor).absolutePath();

    // The mask turns the default of -1 into 255, so a missing menuid ends as NoSlot just like a
    // number from 16 to 255. Slots run from 0 to 15.
    Slot = ppi.ReadInteger(kConfig, QStringLiteral("menuid"), -1) & 0xFF;
    if (Slot > 15)
        return TResult::NoSlot;
    const QString slotNo = QString::number(Slot);
    const QString version = ppi.ReadString(kConfig, QStringLiteral("ver"), QString());
    // The settings keep four keys per slot, such as name3, dir3, ver3 and rez3 for slot 3. A
    // version found here means an update, which leaves out the SPECFILE section further down.
    const QString installed = settings.ReadString(kTools, QStringLiteral("ver") + slotNo, QString());
    if (version == installed)
        return TResult::SameVersion;
    const QString name = ppi.ReadString(kConfig, QStringLiteral("name"), QString());
    const QString dir = ppi.ReadString(kConfig, QStringLiteral("dir"), QString());
    const QString rez = ppi.ReadString(kConfig, QStringLiteral("rez"), QString());
    const QString run = ppi.ReadString(kConfig, QStringLiteral("run"), QString());
    const QString mainFile = ppi.ReadString(kConfig, QStringLiteral("mainfile"), QString());
    Comment = ppi.ReadString(kConfig, QStringLiteral("comment"), QString());

    // Every name first: a refused descriptor makes and copies nothing.
    QString cleanDir;
    if (!relativeInside(dir, cleanDir))
        return TResult::Refused;
    AddOnFolder = FProgramFolder + u'/' + cleanDir;
    QStringList folders;
    // The mask holds the count within 0..255 and so bounds the loop. Entries are numbered from 1,
    // and a gap reads as an empty name, which relativeInside refuses.
    const int dirs = ppi.ReadInteger(QStringLiteral("MAKEDIR"), QStringLiteral("count"), 0) & 0xFF;
    for (int k = 1; k <= dirs; ++k) {
        QString clean;
        if (!relativeInside(ppi.ReadString(QStringLiteral("MAKEDIR"), QStringLiteral("dir") + QString::number(k),
                                           QString()),
                            clean))
            return TResult::Refused;
        folders << clean;
    }
    QStringList files;
    for (const QString &section : {QStringLiteral("FILE"), QStringLiteral("SPECFILE")}) {
        // The special files only at a first installation: an update keeps them.
        if (section == QLatin1String("SPECFILE") && !installed.isEmpty())
            break;
        const int count = ppi.ReadInteger(section, QStringLiteral("count"), 0) & 0xFF;
        for (int k = 1; k <= count; ++k) {
            QString clean;
            if (!relativeInside(ppi.ReadString(section, QStringLiteral("file") + QString::number(k), QString()),
                                clean))
                return TResult::Refused;
            files << clean;
        }
    }
    // Only the program name is a path to check. takeFirst removes it from the list, so what
    // remains are its arguments, passed on unchecked to joinCommand. An empty command is allowed
    // and leaves the program name empty.
    QStringList mainArgs = QProcess::splitCommand(mainFile);
    QString mainProgram;
    if (!mainArgs.isEmpty() && !relativeInside(mainArgs.takeFirst(), mainProgram))
        return TResult::Refused;
    QStringList runArgs = QProcess::splitCommand(run);
    QString runProgram;
    if (!runArgs.isEmpty() && !relativeInside(runArgs.takeFirst(), runProgram))
        return TResult::Refused;

    // The add-on is put together in a staging folder beside its folder and
    // moved into place only when every file is there: a failure leaves
    // nothing of it behind, an update that fails leaves the old add-on whole.
    // A folder that is, or lies behind, a link out of the program folder is
    // refused before anything is made through it.
    const QString canonicalProgram = QFileInfo(FProgramFolder).canonicalFilePath();
    if (QFileInfo(AddOnFolder).isSymLink() || !isInside(existingAncestor(AddOnFolder), canonicalProgram)) {
        Refusal = dir;
        return TResult::Refused;
    }
    const QFileInfo target(AddOnFolder);
    if (target.exists() && !target.isDir())
        return TResult::CopyFailed;
    TStaging staging(QFileInfo(AddOnFolder).absolutePath(), target.fileName());
    if (!staging.Begin())
        return TResult::CopyFailed;
    // Checked again now that the parent folder exists: before Begin only its deepest existing part
    // could be resolved. On return the destructor removes the staging folder and the parents just
    // made.
    if (!isInside(QFileInfo(staging.Parent()).canonicalFilePath(), canonicalProgram)) {
        Refusal = dir;
        return TResult::Refused;
    }
    // The new files are laid over a full copy of the old folder, so files that the descriptor does
    // not name survive the update.
    if (target.exists() && !staging.TakeOver(AddOnFolder))
        return TResult::CopyFailed;
    const QString stage = staging.Path();
    const QString canonicalStage = QFileInfo(stage).canonicalFilePath();
    // TakeOver copies links as links, so the staging folder may hold one that leads elsewhere.
    // Each target is tested here before it is written, which stops a folder or file from being
    // made through such a link.
    auto insideStage = [&](const QString &path) {
        return !QFileInfo(path).isSymLink() && isInside(existingAncestor(path), canonicalStage);
    };
    for (const QString &f : folders) {
        if (!insideStage(stage + u'/' + f)) {
            Refusal = f;
            return TResult::Refused;
        }
        // mkdir makes a single level, so the descriptor has to name a parent before its subfolder.
        // In an update the folder may be there already.
        QDir().mkdir(stage + u'/' + f);
    }
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    FQueue.Clear();
    FQueue.SetOperation(&FOperation);
    for (const QString &f : files) {
        const QString from = source + u'/' + f;
        const QString to = stage + u'/' + f;
        const QString fromReal = QFileInfo(from).canonicalFilePath();
        // A source that is a link out of the descriptor's folder is refused as well. A missing one
        // has no canonical path and goes on to the queue. The queue is emptied before leaving
        // because it belongs to the caller.
        if (!insideStage(to) || (!fromReal.isEmpty() && !isInside(fromReal, canonicalSource))) {
            Refusal = f;
            FQueue.Clear();
            return TResult::Refused;
        }
        FQueue.AddSource(from);
        FQueue.AddDestination(to);
    }
    // Sources and destinations were added in pairs, so their order matters. Any result but 0
    // counts as a failed copy, and the add-on folder has not been touched yet.
    const int copied = FQueue.Execute();
    FQueue.Clear();
    if (copied != 0)
        return TResult::CopyFailed;
    if (!staging.Commit(AddOnFolder))
        return TResult::CopyFailed;

    NewSlot.name = name;
    // The menu command starts from the installed folder, while RunCommand below starts from the
    // folder of the descriptor, so that program need not be among the copied files.
    NewSlot.path = mainProgram.isEmpty() ? QString() : joinCommand(AddOnFolder + u'/' + mainProgram, mainArgs);
    NewSlot.ver = version;
    NewSlot.rez = rez;
    RunCommand = runProgram.isEmpty() ? QString() : joinCommand(source + u'/' + runProgram, runArgs);
    settings.WriteString(kTools, QStringLiteral("name") + slotNo, NewSlot.name);
    settings.WriteString(kTools, QStringLiteral("dir") + slotNo, NewSlot.path);
    settings.WriteString(kTools, QStringLiteral("ver") + slotNo, NewSlot.ver);
    settings.WriteString(kTools, QStringLiteral("rez") + slotNo, NewSlot.rez);
    // The settings come last because the rename can be undone. Written earlier, they could name an
    // add-on that failed to move into place.
    if (!settings.UpdateFile()) {
        // Not in the menu, so not installed either.
        staging.Undo(AddOnFolder);
        return TResult::SettingsFailed;
    }
    // FOld stays set, so the destructor deletes the old add-on when Install returns.
    staging.Finish();
    return TResult::Installed;
}

TFileOperation *SystemOperation(QObject *owner)
{
    // The operation is made once per owner and found again by its object name. The owner is its
    // parent and deletes it.
    if (auto *op = owner->findChild<TFileOperation *>(QStringLiteral("systemOp")))
        return op;
    auto *op = new TFileOperation(owner);
    op->setObjectName(QStringLiteral("systemOp"));
    op->Mode = foCopy;
    op->Options = TFileOptions(fofFilesOnly) | fofMultiDestFiles | fofNoConfirmation | fofNoConfirmMkDir | fofSilent
                  | fofSimpleProgress;
    op->Title = QStringLiteral("Kopiowanie plików");
    return op;
}

void RunAddOnInstaller(QWidget *owner, TFileOperations &queue, const std::function<void()> &slotsChanged)
{
    TFileOperation *op = SystemOperation(owner);
    queue.SetOperation(op);
    queue.Clear();
    if (!questionForm->Ask(QStringLiteral("Instalacja dodatku"),
                           QStringLiteral("Jeśli w tle uruchomiony jest jakikolwiek dodatek, przerwij instalację, "
                                          "następnie zamknij dodatek i ponownie wykonaj tą operację. Czy kontynuować "
                                          "instalację?")))
        return;
    auto *d = new QFileDialog(owner);
    d->setObjectName(QStringLiteral("instalujSrc"));
    kxw::PrepareFileDialog(d, QStringLiteral("ppi"));
    d->setWindowTitle(QStringLiteral("Wskaż plik instalacyjny"));
    d->setNameFilter(QStringLiteral("Pliki instalacyjne (*.ppi)"));
    d->setDefaultSuffix(QStringLiteral("ppi"));
    d->setFileMode(QFileDialog::ExistingFile);
    d->selectFile(QStringLiteral("instaluj.ppi"));
    const bool chosen = kxlook::RunModal(d) == QDialog::Accepted && !d->selectedFiles().isEmpty();
    // The path is copied out before the dialog that holds it is deleted.
    const QString descriptor = chosen ? d->selectedFiles().constFirst() : QString();
    delete d;
    if (!chosen)
        return;

    TAddOnInstaller installer(ProgramFolder(), SettingsFileName(), queue, *op);
    switch (installer.Install(descriptor)) {
    case TAddOnInstaller::TResult::NoSlot:
        // Ends without a message, unlike the other results.
        return;
    case TAddOnInstaller::TResult::SameVersion:
        infoForm->ShowInfo(QStringLiteral("Błąd"), QStringLiteral("Program Velmora RQ+ zawiera już instalowany dodatek"));
        return;
    case TAddOnInstaller::TResult::Refused:
        infoForm->ShowInfo(QStringLiteral("Błąd"),
                           QStringLiteral("Plik instalacyjny wskazuje miejsce poza folderem dodatku: ")
                               + TKXTools::ShownValue(installer.Refusal, kShownPath)
                               + QStringLiteral(". Dodatek nie został zainstalowany."));
        return;
    case TAddOnInstaller::TResult::CopyFailed:
        infoForm->ShowInfo(QStringLiteral("Błąd"),
                           QStringLiteral("Podczas instalacji wystąpił błąd. Dodatek nie został zainstalowany. Spróbuj "
                                          "zamknąć wszystkie programy, zrestartować komputer i spróbować ponownie"));
        return;
    case TAddOnInstaller::TResult::Unreadable:
        infoForm->ShowInfo(QStringLiteral("Błąd"),
                           QStringLiteral("Nie można odczytać pliku instalacyjnego ") + descriptor
                               + QStringLiteral(" (") + installer.Refusal
                               + QStringLiteral("). Dodatek nie został zainstalowany."));
        return;
    case TAddOnInstaller::TResult::SettingsFailed:
        ShowError(QStringLiteral("Nie udało się zapisać ustawień w pliku ") + SettingsFileName()
                      + QStringLiteral(". Dodatek nie został zainstalowany."),
                  false, 2124013);
        return;
    case TAddOnInstaller::TResult::Installed:
        break;
    }
    // A failed start is reported but does not take the installation back: files and settings are
    // in place, so the slot is still filled and the success message follows.
    if (!installer.RunCommand.isEmpty() && !StartCommandLine(installer.RunCommand))
        ShowError(QStringLiteral("Nie udało się uruchomić programu instalacyjnego dodatku: ")
                      + TKXTools::ShownValue(installer.RunCommand, kShownPath),
                  false, 2124014);
    // Install has limited Slot to 0..15 before it could return Installed. The callback runs after
    // the assignment so that it finds the new entry.
    ToolSlots[size_t(installer.Slot)] = installer.NewSlot;
    if (slotsChanged)
        slotsChanged();
    infoForm->ShowInfo(QStringLiteral("Instalacja powiodła się"), TKXTools::ShownValue(installer.Comment, kShownComment));
}
