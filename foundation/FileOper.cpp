/*
 * Carries out one batch of file work described by Mode, Source, Destination and Options. Execute
 * splits the path lists and does deletions and renames itself; copies and moves go to copyOrMove,
 * which makes folders, settles name collisions and writes each file through copyFile. Questions go
 * through ask, which notes a refusal in m_abortByUser. Paths are handled in order and the first
 * failure ends the run, leaving what was already done in place.
 */
#include "foundation/FileOper.h"

#include "foundation/KXSafeFile.h"
#include "foundation/uQuestionForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <memory>

namespace {

// The source is read completely into memory before the target is written, so a target that is the
// source itself does not lose its content halfway.
bool copyFile(const QString &source, const QString &target)
{
    // An add-on's files come from outside: only regular files of sane size,
    // and the copy replaces whatever is at the target's name, never writing
    // through a link there.
    QByteArray data;
    if (!kxfile::ReadFile(source, kxfile::AddOnFileLimit, kxfile::TLinks::Follow, data).Ok())
        return false;
    return kxfile::WriteFile(data, target, QFileInfo(source).permissions());
}

} // namespace

TFileOperation::TFileOperation(QObject *parent)
    : QObject(parent)
{
}

QStringList TFileOperation::PathList(const QString &text)
{
    QStringList out;
    for (const QString &p : text.split(u';'))
        if (!p.isEmpty())
            out << p;
    return out;
}

// The number goes before the last suffix: "plan.tar.gz" gives "plan.tar (2).gz". A name such as
// ".profile" has an empty base name, so the whole name serves as the base and the result is
// ".profile (2)".
QString TFileOperation::FreeName(const QString &path)
{
    const QFileInfo fi(path);
    const QString base = fi.completeBaseName().isEmpty() ? fi.fileName() : fi.completeBaseName();
    const QString suffix = fi.completeBaseName().isEmpty() || fi.suffix().isEmpty()
                               ? QString() : QStringLiteral(".") + fi.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = fi.dir().filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        // exists() follows links and is false for one whose target is gone, so the link test is
        // needed to count that name as taken.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

bool TFileOperation::ask(const QString &question)
{
    bool yes;
    if (Confirm)
        yes = Confirm(question);
    else if (questionForm && qobject_cast<QApplication *>(QCoreApplication::instance()))
        yes = questionForm->Ask(Title.isEmpty() ? QStringLiteral("Potwierdzenie") : Title, question);
    else
        yes = true;
    if (!yes)
        m_abortByUser = true;
    return yes;
}

int TFileOperation::Execute()
{
    // Cleared on each call, so a refusal in an earlier run does not show up in this one.
    m_abortByUser = false;
    const QStringList sources = PathList(Source);
    if (sources.isEmpty())
        return NoSource;
    QStringList targets = PathList(Destination);

    switch (Mode) {
    case foDelete:
        for (const QString &s : sources) {
            const QFileInfo fi(s);
            // A link whose target is gone does not "exist" but can still be deleted.
            if (!fi.exists() && !fi.isSymLink())
                return SourceMissing;
            if (!Options.testFlag(fofNoConfirmation)
                && !ask(QStringLiteral("Czy na pewno usunąć ") + QDir::toNativeSeparators(s) + QStringLiteral("?")))
                return Cancelled;
            // A link to a folder goes to QFile::remove, which takes away the link alone;
            // removeRecursively would empty the folder behind it.
            bool ok;
            if (Options.testFlag(fofAllowUndo))
                ok = QFile::moveToTrash(s);
            else if (fi.isDir() && !fi.isSymLink())
                ok = QDir(s).removeRecursively();
            else
                ok = QFile::remove(s);
            if (!ok)
                return RemoveFailed;
        }
        return Ok;
    case foRename:
        // Names are paired by position, so both lists need the same length.
        if (targets.size() != sources.size())
            return BadDestination;
        for (qsizetype i = 0; i < sources.size(); ++i) {
            if (!QFileInfo::exists(sources[i]))
                return SourceMissing;
            if (QFileInfo::exists(targets[i]))
                return TargetExists;
            if (!QFile::rename(sources[i], targets[i]))
                return CopyFailed;
        }
        return Ok;
    case foCopy:
    case foMove:
        return copyOrMove(Mode == foMove, sources, targets);
    }
    return BadDestination;
}

int TFileOperation::copyOrMove(bool move, const QStringList &sources, QStringList &targets)
{
    if (targets.isEmpty())
        return BadDestination;
    // One destination per source: each is the full target path (or a folder
    // to copy into). Otherwise the one destination is a folder.
    const bool pairwise = targets.size() == sources.size()
                          && (Options.testFlag(fofMultiDestFiles) || sources.size() == 1);
    // One source with one destination is a pair even without fofMultiDestFiles. Three sources with
    // three destinations need the flag; without it they end here, as only a single folder would
    // fit.
    if (!pairwise && targets.size() != 1)
        return BadDestination;

    std::unique_ptr<QProgressDialog> progress;
    if (Options.testFlag(fofSimpleProgress) && !Options.testFlag(fofSilent)
        && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        progress = std::make_unique<QProgressDialog>(Title, QStringLiteral("Anuluj"), 0, int(sources.size()),
                                                     QApplication::activeWindow());
        progress->setWindowTitle(Title);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
    }

    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (progress) {
            // For a modal progress window setValue also processes events, which lets a click on
            // the cancel button be seen by the test that follows. Cancelling takes effect between
            // files, not within one.
            progress->setValue(int(i));
            if (progress->wasCanceled()) {
                m_abortByUser = true;
                return Cancelled;
            }
        }
        const QString &source = sources[i];
        const QFileInfo si(source);
        if (!si.isFile())
            return SourceMissing;
        QString target = pairwise ? targets[i] : targets[0];
        // Source "/a/x.txt" with the existing folder "/b" becomes "/b/x.txt", while a paired
        // "/b/y.txt" is used as it stands. A single shared destination counts as a folder even
        // when it has yet to be made.
        if (!pairwise || QFileInfo(target).isDir())
            target = QDir(target).filePath(si.fileName());
        const QString folder = QFileInfo(target).absolutePath();
        if (!QFileInfo(folder).isDir()) {
            if (!Options.testFlag(fofNoConfirmMkDir) && !Options.testFlag(fofNoConfirmation)
                && !ask(QStringLiteral("Folder ") + QDir::toNativeSeparators(folder)
                        + QStringLiteral(" nie istnieje. Czy go utworzyć?")))
                return Cancelled;
            if (!QDir().mkpath(folder))
                return CannotMakeFolder;
        }
        // The name may still belong to a folder after the file name was added, and a file cannot
        // replace that.
        if (QFileInfo(target).isDir())
            return CopyFailed;
        const QFileInfo ti(target);
        // Canonical paths resolve links, so a target that is a link to the source counts as the
        // same file and is not asked about.
        const bool sameFile = ti.exists() && ti.canonicalFilePath() == si.canonicalFilePath();
        if (ti.exists() || ti.isSymLink()) {
            if (Options.testFlag(fofRenameOnCollision))
                target = FreeName(target);
            else if (!sameFile && !Options.testFlag(fofNoConfirmation)
                     && !ask(QStringLiteral("Plik ") + QDir::toNativeSeparators(target)
                             + QStringLiteral(" już istnieje. Czy zastąpić go?")))
                return Cancelled;
        }
        if (!copyFile(source, target))
            return CopyFailed;
        // Compared anew after the copy, since FreeName may have changed the target. Without this
        // test, moving a file onto itself would delete its only copy. When the removal fails, both
        // files remain.
        if (move && QFileInfo(source).canonicalFilePath() != QFileInfo(target).canonicalFilePath()
            && !QFile::remove(source))
            return RemoveFailed;
    }
    // Reaching the maximum makes the progress window reset and hide itself.
    if (progress)
        progress->setValue(int(sources.size()));
    return Ok;
}
