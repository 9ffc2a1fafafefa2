#include "planner/shell/uAddOnInstaller.h"

#include "foundation/FileOper.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXIniFile.h"
#include "foundation/uFileOperations.h"
#include "foundation/uInfoForm.h"
#include "foundation/uQuestionForm.h"
#include "planner/data/uCommonRoutines.h"
#include "planner/data/uErrors.h"
#include "planner/data/uFormTools.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uToolStart.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kConfig = QStringLiteral("CONFIG");
const QString kTools = QStringLiteral("TOOLS");

// One argument of a command line as QProcess::splitCommand reads it back.
QString quoted(const QString &arg)
{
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
    return !canonicalRoot.isEmpty()
           && (canonicalPath == canonicalRoot || canonicalPath.startsWith(canonicalRoot + u'/'));
}

// The canonical form of the deepest part of the path that exists.
QString existingAncestor(const QString &path)
{
    QFileInfo fi(path);
    while (!fi.exists() && !fi.isSymLink()) {
        const QString up = fi.absolutePath();
        if (up == fi.absoluteFilePath())
            return QString();
        fi = QFileInfo(up);
    }
    return fi.canonicalFilePath();
}

} // namespace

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

bool TAddOnInstaller::targetInside(const QString &path) const
{
    const QFileInfo fi(path);
    if (fi.isSymLink())
        return false;
    return isInside(existingAncestor(path), QFileInfo(AddOnFolder).canonicalFilePath());
}

TAddOnInstaller::TResult TAddOnInstaller::Install(const QString &descriptor)
{
    // The user's own choice of file: a link to it is fine, a pipe or a huge
    // file is not.
    const TKXIniFile ppi(descriptor, kxfile::AddOnDescriptorLimit, kxfile::TLinks::Follow);
    if (!ppi.Loaded() || !QFileInfo(descriptor).isFile()) {
        Refusal = ppi.Loaded() ? QStringLiteral("plik nie istnieje") : ppi.ErrorString();
        return TResult::Unreadable;
    }
    TKXIniFile settings(FSettingsFile);
    settings.SetNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString source = QFileInfo(descriptor).absolutePath();

    Slot = ppi.ReadInteger(kConfig, QStringLiteral("menuid"), -1) & 0xFF;
    if (Slot > 15)
        return TResult::NoSlot;
    const QString slotNo = QString::number(Slot);
    const QString version = ppi.ReadString(kConfig, QStringLiteral("ver"), QString());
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
    QStringList mainArgs = QProcess::splitCommand(mainFile);
    QString mainProgram;
    if (!mainArgs.isEmpty() && !relativeInside(mainArgs.takeFirst(), mainProgram))
        return TResult::Refused;
    QStringList runArgs = QProcess::splitCommand(run);
    QString runProgram;
    if (!runArgs.isEmpty() && !relativeInside(runArgs.takeFirst(), runProgram))
        return TResult::Refused;

    // The add-on folder is made with any missing parent; an existing folder
    // is fine. A folder that is, or lies behind, a link out of the program
    // folder is refused before anything is made through it.
    const QString canonicalProgram = QFileInfo(FProgramFolder).canonicalFilePath();
    if (QFileInfo(AddOnFolder).isSymLink() || !isInside(existingAncestor(AddOnFolder), canonicalProgram)) {
        Refusal = dir;
        return TResult::Refused;
    }
    QDir().mkpath(AddOnFolder);
    if (QFileInfo(AddOnFolder).isSymLink()
        || !isInside(QFileInfo(AddOnFolder).canonicalFilePath(), canonicalProgram)
        || QFileInfo(AddOnFolder).canonicalFilePath() == canonicalProgram) {
        Refusal = dir;
        return TResult::Refused;
    }
    for (const QString &f : folders) {
        if (!targetInside(AddOnFolder + u'/' + f)) {
            Refusal = f;
            return TResult::Refused;
        }
        QDir().mkdir(AddOnFolder + u'/' + f);
    }
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    FQueue.Clear();
    FQueue.SetOperation(&FOperation);
    for (const QString &f : files) {
        const QString from = source + u'/' + f;
        const QString to = AddOnFolder + u'/' + f;
        const QString fromReal = QFileInfo(from).canonicalFilePath();
        if (!targetInside(to) || (!fromReal.isEmpty() && !isInside(fromReal, canonicalSource))) {
            Refusal = f;
            FQueue.Clear();
            return TResult::Refused;
        }
        FQueue.AddSource(from);
        FQueue.AddDestination(to);
    }
    const int copied = FQueue.Execute();
    FQueue.Clear();
    if (copied != 0)
        return TResult::CopyFailed;

    NewSlot.name = name;
    NewSlot.path = mainProgram.isEmpty() ? QString() : joinCommand(AddOnFolder + u'/' + mainProgram, mainArgs);
    NewSlot.ver = version;
    NewSlot.rez = rez;
    RunCommand = runProgram.isEmpty() ? QString() : joinCommand(source + u'/' + runProgram, runArgs);
    settings.WriteString(kTools, QStringLiteral("name") + slotNo, NewSlot.name);
    settings.WriteString(kTools, QStringLiteral("dir") + slotNo, NewSlot.path);
    settings.WriteString(kTools, QStringLiteral("ver") + slotNo, NewSlot.ver);
    settings.WriteString(kTools, QStringLiteral("rez") + slotNo, NewSlot.rez);
    if (!settings.UpdateFile())
        return TResult::SettingsFailed;
    return TResult::Installed;
}

TFileOperation *SystemOperation(QObject *owner)
{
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

void RunAddOnInstaller(QWidget *owner, TFileOperations &queue)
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
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    SizeFileDialog(d);
    d->setWindowTitle(QStringLiteral("Wskaż plik instalacyjny"));
    d->setNameFilter(QStringLiteral("Pliki instalacyjne (*.ppi)"));
    d->setDefaultSuffix(QStringLiteral("ppi"));
    d->setFileMode(QFileDialog::ExistingFile);
    d->selectFile(QStringLiteral("instaluj.ppi"));
    const bool chosen = kxlook::RunModal(d) == QDialog::Accepted && !d->selectedFiles().isEmpty();
    const QString descriptor = chosen ? d->selectedFiles().constFirst() : QString();
    delete d;
    if (!chosen)
        return;

    TAddOnInstaller installer(ProgramFolder(), SettingsFileName(), queue, *op);
    switch (installer.Install(descriptor)) {
    case TAddOnInstaller::TResult::NoSlot:
        return;
    case TAddOnInstaller::TResult::SameVersion:
        infoForm->ShowInfo(QStringLiteral("Błąd"), QStringLiteral("Program Velmora RQ+ zawiera już instalowany dodatek"));
        return;
    case TAddOnInstaller::TResult::Refused:
        infoForm->ShowInfo(QStringLiteral("Błąd"),
                           QStringLiteral("Plik instalacyjny wskazuje miejsce poza folderem dodatku: ")
                               + installer.Refusal + QStringLiteral(". Dodatek nie został zainstalowany."));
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
        ShowError(QStringLiteral("Pliki dodatku zostały skopiowane, ale nie udało się zapisać ustawień w pliku ")
                      + SettingsFileName() + QStringLiteral(". Dodatek nie został dodany do menu."),
                  false, 2124013);
        return;
    case TAddOnInstaller::TResult::Installed:
        break;
    }
    if (!installer.RunCommand.isEmpty() && !StartCommandLine(installer.RunCommand))
        ShowError(QStringLiteral("Nie udało się uruchomić programu instalacyjnego dodatku: ") + installer.RunCommand,
                  false, 2124014);
    ToolSlots[size_t(installer.Slot)] = installer.NewSlot;
    if (fMain)
        fMain->FillToolsMenu();
    infoForm->ShowInfo(QStringLiteral("Instalacja powiodła się"), installer.Comment);
}
