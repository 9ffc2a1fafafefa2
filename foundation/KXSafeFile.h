#pragma once

#include <QByteArray>
#include <QList>
#include <QFileDevice>
#include <QString>
#include <QtGlobal>

#include <optional>

// The one way the programs write and read whole files. Folders that others
// can write (the plan folder above all) may hold anything under any name: a
// link to the database, a named pipe, a file of gigabytes. So a write never
// goes through the name (it replaces the folder entry) and a read takes only
// a regular file of sane size, without ever waiting on the file.
namespace kxfile {

// Each kind of file has a size far above any real one; anything larger is
// refused before a byte of it is read.
constexpr qint64 KB = 1024;
constexpr qint64 MB = 1024 * KB;
// The largest real plan (three full lists of days, a long comment) is a few kB.
constexpr qint64 PlanFileLimit = 1 * MB;
// 100 000 employees with long names take about 20 MB.
constexpr qint64 SheetLimit = 64 * MB;
// One date per line: a year of them is under 5 kB.
constexpr qint64 DaysOffLimit = 1 * MB;
// Options, grid widths, the sheet mapping and the installed add-ons: a few kB.
constexpr qint64 SettingsLimit = 1 * MB;
// A descriptor names a folder, a menu entry and up to 255 files in two lists:
// under 30 kB even with long names.
constexpr qint64 AddOnDescriptorLimit = 64 * KB;
// The files an add-on brings (programs, help, data): each is copied through
// memory, so the limit also bounds what a copy takes.
constexpr qint64 AddOnFileLimit = 256 * MB;
// Report templates and the database scripts shipped with the programs.
constexpr qint64 ProgramFileLimit = 16 * MB;

enum class TLinks {
    Follow,   // the name is the user's own choice: a link to a file is fine
    Refuse,   // the name was made by the program in a folder others can write
};

enum class TReadStatus { Ok, Missing, NoAccess, Link, NotRegular, TooLarge, Failed };

struct TReadResult
{
    TReadStatus Status = TReadStatus::Failed;
    // Why the file was refused, in words for a message ("to nie jest zwykły
    // plik"); empty on success.
    QString Reason;
    bool Ok() const { return Status == TReadStatus::Ok; }
};

// Reads the whole file into data. The file is opened without waiting (a pipe
// or a device never blocks), taken only when it is a regular file of at most
// limit bytes (checked before reading), and, with TLinks::Refuse, only when
// the name itself is no link. On failure data is left as it was.
TReadResult ReadFile(const QString &path, qint64 limit, TLinks links, QByteArray &data);

// Replaces the file at path with data: a new file is made beside it under a
// name of its own (created exclusively, never through a link), written,
// flushed to the disk and renamed over path. A link at path is replaced
// itself, never its target. On any failure the old file stays as it was, no
// temporary file remains and error (when given) says why.
// The new file gets permissions when given, else those of the regular file it
// replaces (without set-id bits), else the default for new files; until it
// is complete only the owner can read it.
bool WriteFile(const QByteArray &data, const QString &path,
               std::optional<QFileDevice::Permissions> permissions = std::nullopt, QString *error = nullptr);

// Removes the temporary files that writes into folder left behind when they
// were killed: only regular files under the writer's own name pattern that no
// writer holds now, never a link or what it names. Returns how many.
int RemoveStaleTemporaryFiles(const QString &folder);

// A folder of this user's own where every user can make one (the temp
// folder): made owner-only when missing; an existing one must be a real
// folder (no link) of this user's, open to nobody else, or another user
// could have planted it. False, with the reason in error, otherwise.
bool MakePrivateFolder(const QString &path, QString *error = nullptr);

// While one lives on a thread, WriteFile on that thread leaves the flush of
// the folder's entries to it, and it flushes each folder once when it ends:
// a run writing thousands of files into one folder waits for the disk once
// per folder instead of once per file. Each file itself is still flushed
// before it replaces the old one, so a crash leaves the old file or the new
// one, never a part.
class FolderSyncBatch
{
public:
    FolderSyncBatch();
    ~FolderSyncBatch();
    FolderSyncBatch(const FolderSyncBatch &) = delete;
    FolderSyncBatch &operator=(const FolderSyncBatch &) = delete;

    // The batch open on this thread, or null.
    static FolderSyncBatch *Current();
    void Add(const QByteArray &folder);

private:
    QList<QByteArray> m_folders;
    FolderSyncBatch *m_outer = nullptr;
};

// "1 MB", "64 kB": a limit in words for messages.
QString SizeText(qint64 bytes);

} // namespace kxfile
