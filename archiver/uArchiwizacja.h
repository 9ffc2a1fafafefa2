#pragma once

#include <QFileDialog>
#include <QProcessEnvironment>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QCloseEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProcess;
class QPushButton;
class QTimer;
class QToolButton;
class TKXSingleInstance;

namespace archiwizacja {

// One product of the family that the archiver serves.
struct TProduct
{
    QString code;        // command-line code, compared letter case included
    QString name;        // chooser item and the end of the window title
    QString regKey;      // legacy key of its database settings
    std::uint16_t streamKey;
    QString dataFolder;  // its user-data folder under Tarnwick
};

inline constexpr int ProductCount = 5;
// In chooser order.
extern const TProduct Products[ProductCount];

// The product of a code, or nullptr for an unknown code.
const TProduct *FindProduct(const QString &code);
// The code at a chooser position, empty for none.
QString CodeAt(int position);

// The extension of a path's file name from its last "." on; empty when the
// name has none. "/" and "\" both end a folder part (a server path may be a
// Windows one).
QString FileExtension(const QString &path);
// The file name of a path without its folder and extension.
QString BaseName(const QString &path);
// The folder part of a path, before its last separator; empty when none.
QString FolderOf(const QString &path, bool *hasFolder = nullptr);

// "archiwum_" + database name + ".fbk".
QString BackupArchiveProposal(const QString &dbPath);
// Archive name + ".fdb".
QString RestoreTargetNameProposal(const QString &archivePath);
// The new database path proposed for a restore: the folder of the backup
// source (or of the archive), the archive's name with "archiwum_" turned into
// "odtworzone_", and ".fdb", joined with the separator that ends the folder
// part (a server's Windows path keeps its backslash). A source without a
// folder falls back to the home folder.
QString RestoreTargetProposal(const QString &backupDbPath, const QString &archivePath);

// A location on a database server ("host:path"), as the restore script tells
// it from a local file.
bool IsServerPath(const QString &path);

// The temporary folder a script makes beside the file it writes:
// ".<name>.<script's process id>.XXXXXX" in the file's folder.
QString TemporaryPrefix(const QString &fileName, qint64 scriptPid);

} // namespace archiwizacja

// A file dialog that keeps the chosen file name between runs, so that a name
// is proposed only while it holds none.
class TKXFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    TKXFileDialog(QWidget *parent, const char *name, bool save, const QString &title,
                  const QString &filter, const QString &defaultExt);

    // Runs the dialog with FileName preselected; on acceptance FileName
    // becomes the chosen path. True when a file was chosen.
    bool Execute();

    QString FileName;
};

// The archiver's window: backs up a Firebird database into an archive file
// and restores one into a new database by starting the scripts beside the
// program.
class TfArchiwizacja : public QWidget
{
    Q_OBJECT
public:
    explicit TfArchiwizacja(QWidget *parent = nullptr);
    ~TfArchiwizacja() override;

    // True when another copy held the single-instance guard at creation.
    bool AlreadyRunning() const { return FAlreadyRunning; }

    // Where the scripts are looked for and started (working directory too);
    // the program's folder unless a test points elsewhere.
    QString ScriptFolder;
    // The interpreter the scripts are handed to.
    QString ShellProgram = QStringLiteral("/bin/sh");
    // Process id of the script started last (0 before any).
    qint64 LastScriptPid = 0;
    // How long a script asked to stop may take before it is killed.
    int StopBoundMs = 5000;
    // True while a script runs.
    bool ScriptRunning() const;
    // The termination signal that ends the program (0: none came).
    int EndSignal() const { return FEndSignal; }
    // Command-line arguments after the program name.
    QStringList Arguments;

    // Window state.
    QString SoftCode;
    QString SoftName;
    QString RegDBUrl;
    QString RegDBUser;
    bool FirstShowPending = true;

    QLabel *labTitle = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLineEdit *editDBUrl1 = nullptr;
    QLineEdit *editDBUser1 = nullptr;
    QLineEdit *editDBPwd1 = nullptr;
    QLineEdit *editDBBakDir1 = nullptr;
    QLineEdit *editDBBakDir2 = nullptr;
    QLineEdit *editDBUser2 = nullptr;
    QLineEdit *editDBPwd2 = nullptr;
    QLineEdit *editDBUrl2 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton7 = nullptr;
    QPushButton *stworz = nullptr;
    QPushButton *odtworz = nullptr;
    QPlainTextEdit *Memo1 = nullptr;

    // Made by EnsureFileDialogs, at the first picker click.
    TKXFileDialog *selectDB1 = nullptr;
    TKXFileDialog *selectBak1 = nullptr;
    TKXFileDialog *selectBak2 = nullptr;
    TKXFileDialog *selectDB2 = nullptr;

    void EnsureFileDialogs();
    // Fills the new database path from the archive while it is empty.
    void ProposeRestoreTarget();

    // Failed runs are written here (Windows-1250, CR LF), in the user-data
    // folder.
    static QString LogFileName();
    static void WriteLog(const QString &text);

signals:
    // The first showing has fixed the product (or ended the program).
    void FirstShowDone();

public slots:
    // A termination signal: nobody is there to ask, so a running script is
    // stopped at once, cleaned up after, and the program ends.
    void EndBySignal(int signal);
    void stworzClick();
    void odtworzClick();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton7Click();

protected:
    void showEvent(QShowEvent *e) override;
    // While a script runs, closing asks whether to stop it.
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;   // Esc closes
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildWindow();
    void FormFirstShow();
    void ReadLegacyKey(const archiwizacja::TProduct &product);
    bool Refuse(QLineEdit *field, const QString &message);
    QString ResolveLocal(const QString &path) const;
    struct ScriptRun
    {
        bool started = false;
        bool succeeded = false;
        bool stopped = false;   // ended by a stop, not by itself
        int exitCode = -1;
        qint64 pid = 0;
        QString output;   // what the script and gbak wrote
    };
    enum class TRunKind { Backup, Restore };
    ScriptRun RunScript(const QString &script, const QStringList &args, const QString &password);
    void StopScript();
    void KillScript();
    void AfterRun(TRunKind kind, const QString &target, const ScriptRun &run);
    void ReportFailure(TRunKind kind, const QString &target, const ScriptRun &run);
    void RemoveTemporaries(const QString &target, qint64 scriptPid);
    QProcessEnvironment ScriptEnvironment() const;

    QProcess *FScript = nullptr;      // the running script
    TRunKind FRunKind = TRunKind::Backup;
    QTimer *FKillTimer = nullptr;
    bool FStopRequested = false;
    bool FCloseAfterRun = false;
    bool FAsking = false;
    int FEndSignal = 0;

    std::unique_ptr<TKXSingleInstance> FGuard;
    bool FAlreadyRunning = false;
    bool FOwnsUtilities = false;
};

extern TfArchiwizacja *fArchiwizacja;
