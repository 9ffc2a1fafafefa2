/*
 * Lets the user back up a Firebird database to an archive, or restore one into a new database, by
 * running a shell script with the values typed in one window. On first show the window settles
 * which product it works for and fills its fields from what that product recorded. The two command
 * buttons check their fields, run the script through RunScript and hand the result to AfterRun,
 * which cleans up, reports, and closes the window if that was asked for. RunScript keeps the event
 * loop alive, so close requests and termination signals can arrive during a run. They meet the run
 * through the FScript pointer and the stop, close and signal flags.
 */
#include "archiver/uArchiwizacja.h"

#include "foundation/EncryptIt.h"
#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "platform/os/KXKeyStore.h"
#include "platform/os/KXSingleInstance.h"
#include "foundation/KXTranslations.h"
#include "foundation/KXWidgets.h"
#include "foundation/UKXUtilities.h"
#include "foundation/uInfoForm.h"
#include "archiver/uBladSkryptu.h"
#include "archiver/uSelectSoft.h"
#include "foundation/uQuestionForm.h"
#include "platform/os/KXDatabasePlace.h"
#include "velmora_config.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <csignal>
#include <unistd.h>

// main points this at its window. The destructor clears it only if it still points at the object
// being destroyed.
TfArchiwizacja *fArchiwizacja = nullptr;

namespace archiwizacja {

// The order of the rows matters: CodeAt looks a product up by the position picked in the chooser,
// so rows and chooser entries must be moved together. Each row carries the key that ReadLegacyKey
// needs for that product's stored values.
const TProduct Products[ProductCount] = {
    {QStringLiteral("CR"), QStringLiteral("Corvessa RQ+"), QStringLiteral("SOFTWARE\\Tarnwick\\Corvessa\\DataBase"),
     velmora::config::archiverKey, QStringLiteral("Corvessa")},
    {QStringLiteral("PN"), QStringLiteral("Pellinor RQ+"), QStringLiteral("SOFTWARE\\Tarnwick\\Pellinor\\DataBase"),
     velmora::config::archiverKey, QStringLiteral("Pellinor")},
    {QStringLiteral("VM"), QStringLiteral("Velmora RQ+"), QStringLiteral("SOFTWARE\\Tarnwick\\Velmora\\DataBase"),
     velmora::config::streamKey, QStringLiteral("Velmora")},
    {QStringLiteral("AH"), QStringLiteral("Ashcombe RQ+"), QStringLiteral("SOFTWARE\\Tarnwick\\Ashcombe\\DataBase"),
     velmora::config::archiverKey, QStringLiteral("Ashcombe")},
    {QStringLiteral("WF"), QStringLiteral("Wrenfield RQ+"), QStringLiteral("SOFTWARE\\Tarnwick\\Wrenfield\\DataBase"),
     velmora::config::archiverKey, QStringLiteral("Wrenfield")},
};

// The match is exact, case included: "VM" finds its row, "vm" gives null. The pointer leads into
// the static table, so nobody frees it and it stays valid while the program runs.
const TProduct *FindProduct(const QString &code)
{
    for (const TProduct &p : Products)
        if (p.code == code)
            return &p;
    return nullptr;
}

// Anything outside the table, such as -1, gives an empty code, which FormFirstShow treats as no
// product chosen.
QString CodeAt(int position)
{
    if (position < 0 || position >= ProductCount)
        return QString();
    return Products[position].code;
}

namespace {

// Both kinds of slash count, because a database path may belong to a Windows server. For
// "C:\dane/baza.fdb" the backslash is at 2 and the slash at 7, so the result is 7. Without either
// it is -1.
qsizetype LastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// With no separator the position is -1, so the cut starts at 0 and the whole text is the name.
QString FileNameOf(const QString &path)
{
    return path.mid(LastSeparator(path) + 1);
}

// Upper case of the ASCII letters only, so that no other character can turn
// into a letter of ".FDB" or ".FBK".
QString AsciiUpper(QString s)
{
    // The distance between the cases is 32 in ASCII, so 'f' (102) becomes 'F' (70). Everything
    // outside a to z passes unchanged.
    for (QChar &c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return s;
}

} // namespace

// The dot is part of the result: "/dane/baza.fdb" gives ".fdb". Only the file name is searched, so
// a dot in a folder, as in "/dane.old/baza", does not count and the result is empty.
QString FileExtension(const QString &path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// Cuts at the last dot only: "baza.2.fdb" gives "baza.2". A name without a dot is returned whole.
QString BaseName(const QString &path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// An empty result has two meanings, which hasFolder tells apart: "baza.fdb" has no folder, while
// "/baza.fdb" lies in the root and its folder text is empty too. The separator itself is not
// returned. hasFolder may be null.
QString FolderOf(const QString &path, bool *hasFolder)
{
    const qsizetype sep = LastSeparator(path);
    if (hasFolder)
        *hasFolder = sep >= 0;
    return sep < 0 ? QString() : path.left(sep);
}

// Gives a bare name without a folder: "/dane/baza.fdb" becomes "archiwum_baza.fbk".
// RestoreTargetProposal recognises the same prefix, so the two must change together.
QString BackupArchiveProposal(const QString &dbPath)
{
    return QStringLiteral("archiwum_") + BaseName(dbPath) + QStringLiteral(".fbk");
}

// Gives a bare name for the save dialog and keeps the archive's own name: "archiwum_baza.fbk"
// becomes "archiwum_baza.fdb". The prefix is exchanged only in RestoreTargetProposal.
QString RestoreTargetNameProposal(const QString &archivePath)
{
    return BaseName(archivePath) + QStringLiteral(".fdb");
}

// Builds a full path in the folder of the backed-up database or, when that field is empty, of the
// archive. With "SERWER:/srv/firebird/baza.fdb" and "/home/a/archiwum_baza.fbk" it gives
// "SERWER:/srv/firebird/odtworzone_baza.fdb", so the server part is carried over.
QString RestoreTargetProposal(const QString &backupDbPath, const QString &archivePath)
{
    const QString source = backupDbPath.isEmpty() ? archivePath : backupDbPath;
    bool hasFolder = false;
    QString folder = FolderOf(source, &hasFolder);
    // The flag is tested, not the text, because an empty folder is right for a file in the root:
    // "/baza.fdb" must lead to "/odtworzone_baza.fdb" and not to the home folder.
    if (!hasFolder)
        folder = QDir::homePath();
    // The separator is taken from the source path, so a path written with backslashes keeps them.
    const QChar separator = hasFolder ? source.at(LastSeparator(source)) : QChar(u'/');
    QString name = BaseName(archivePath);
    static const QString from = QStringLiteral("archiwum_");
    // With the prefix exchanged, "archiwum_baza" becomes "odtworzone_baza", a name that differs
    // from the original "baza.fdb" in the same folder; a restore onto a name already taken is
    // refused. An archive named otherwise keeps its base name.
    if (name.startsWith(from, Qt::CaseSensitive))
        name = QStringLiteral("odtworzone_") + name.mid(from.size());
    return folder + separator + name + QStringLiteral(".fdb");
}

// A colon marks a server only when the path does not plainly start as a local one:
// "SERWER:/srv/baza.fdb" is a server path, "/dane/a:b.fdb" and "./a:b.fdb" are not. AfterRun
// relies on this to decide whether leftovers can be looked for on this machine.
bool IsServerPath(const QString &path)
{
    if (path.startsWith(u'/') || path.startsWith(QStringLiteral("./")) || path.startsWith(QStringLiteral("../")))
        return false;
    return path.contains(u':');
}

// For "baza.fdb" and process 4321 this gives ".baza.fdb.4321.". RemoveTemporaries finds a script's
// leftovers by it, so it has to agree with the names the scripts give their temporary folders.
QString TemporaryPrefix(const QString &fileName, qint64 scriptPid)
{
    return u'.' + fileName + u'.' + QString::number(scriptPid) + u'.';
}

// upperExt must be in upper case and include the dot, as ".FDB"; only the path's side is
// converted. "baza.Fdb" passes, "baza.fdb.old" does not, since only the last extension counts.
bool HasExtension(const QString &path, const QString &upperExt)
{
    return AsciiUpper(FileExtension(path)) == upperExt;
}

} // namespace archiwizacja

// ---------------------------------------------------------------------------

TKXFileDialog::TKXFileDialog(QWidget *parent, const char *name, bool save, const QString &title,
                             const QString &filter, const QString &defaultExt)
    : QFileDialog(parent, title)
{
    setObjectName(QString::fromLatin1(name));
    setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open: the file must exist. Save: the folder must exist; the window
    // itself refuses names that are taken.
    setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save)
        setOption(QFileDialog::DontConfirmOverwrite, true);
    setNameFilter(filter);
    // A name typed without an extension gets this one, so "baza" comes back as "baza.fdb" and
    // passes the extension check of the commands.
    setDefaultSuffix(defaultExt);
    kxw::PrepareFileDialog(this, defaultExt);
}

// FileName works both ways: set before the call it preselects a file, and after an accepted dialog
// it holds the choice. A cancelled dialog returns false and leaves it as it was, so callers must
// look at the result before they use the name.
bool TKXFileDialog::Execute()
{
    if (!FileName.isEmpty())
        selectFile(FileName);
    if (exec() != QDialog::Accepted)
        return false;
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return false;
    FileName = files.first();
    return true;
}

// ---------------------------------------------------------------------------

namespace {

// The constructor makes the single-instance guard with this name. Copies that are to notice each
// other must use the same one.
const char *const kGuardName = "ApplicationTarnwickArchiwizacja";

QLineEdit *MakeEdit(QWidget *parent, const char *name, const QString &hint)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(hint);
    e->setMinimumWidth(260);
    return e;
}

QToolButton *MakePicker(QWidget *parent, const char *name, const QString &hint)
{
    return kxw::SpeedButton(parent, name, QStringLiteral("[...]"), hint, false);
}

// A label tied to its field, so that assistive tools name the field by it.
QLabel *MakeLabel(QWidget *parent, const QString &text, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// The line breaks here are the layout: Memo1 does not wrap and has no horizontal scroll bar, and
// BuildWindow sizes it from the longest line and the number of lines. A longer line makes the
// whole window wider.
QString HelpText()
{
    const QString pwd = QString::fromUtf8(velmora::config::serverPassword);
    const QStringList lines = {
        QStringLiteral("Ważne:"),
        QString(),
        QStringLiteral("Proces odtwarzania polega na utworzeniu nowej "),
        QStringLiteral("bazy danych ze wskazanego archiwum pod tą "),
        QStringLiteral("samą nazwą co nazwa archiwum lecz z "),
        QStringLiteral("rozszerzeniem .fdb"),
        QString(),
        QStringLiteral("Kolejnym krokiem będzie ponowne uruchomienie "),
        QStringLiteral("programu głównego i podłączenie nowej bazy "),
        QStringLiteral("(wskazanie nowoutworzonej bazy)."),
        QString(),
        QStringLiteral("- Domyślny użytkownik: SYSDBA"),
        QStringLiteral("- Domyślne hasło: ") + pwd,
        QStringLiteral("- Nazwa archiwum musi posiadać rozszerzenie .fbk"),
        QStringLiteral("- Baza danych musi posiadać rozszerzenie .fdb"),
        QStringLiteral("- Ścieżka do bazy danych musi być w formacie:"),
        QString(),
        QStringLiteral("      /home/kadry/dane/baza.fdb"),
        QStringLiteral("  lub"),
        QStringLiteral("      NAZWA_SERWERA:/srv/firebird/baza.fdb"),
        QStringLiteral("  lub"),
        QStringLiteral("      IP_SERWERA:/srv/firebird/baza.fdb"),
    };
    return lines.join(u'\n');
}

} // namespace

TfArchiwizacja::TfArchiwizacja(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fArchiwizacja"));
    // Scripts are looked up here and run with this as their working folder. Relative paths and the
    // private Firebird root are resolved from it too.
    ScriptFolder = QCoreApplication::applicationDirPath();
    // The program's own name is dropped, so the first entry, if there is one, is the product code
    // read by FormFirstShow.
    Arguments = QCoreApplication::arguments().mid(1);
    BuildWindow();
    // Started by StopScript and stopped at the end of RunScript. It can fire only while an event
    // loop runs, so the wait without one in RunScript calls KillScript itself.
    FKillTimer = new QTimer(this);
    FKillTimer->setSingleShot(true);
    connect(FKillTimer, &QTimer::timeout, this, &TfArchiwizacja::KillScript);

    FirstShowPending = true;
    // Utilities is a shared global. It is made here only when nobody has done so yet, and the flag
    // makes sure that the destructor deletes only what this window made.
    if (!Utilities) {
        Utilities = new TKXUtilities();
        FOwnsUtilities = true;
    }

    FGuard = std::make_unique<TKXSingleInstance>(QString::fromLatin1(kGuardName));
    // Only a guard that another copy holds stops the program; one that could
    // not be made at all does not.
    if (!FGuard->Acquire() && FGuard->AlreadyRunning()) {
        FAlreadyRunning = true;
        // The message has no parent because this window is still being constructed and is not on
        // the screen. After Terminate, main sees the request and neither shows the window nor
        // enters the event loop.
        QMessageBox::information(nullptr, QStringLiteral("Informacja"),
                                 QStringLiteral("Program Archiwizacja jest już uruchomiony!"));
        kxapp::Terminate();
    }
}

TfArchiwizacja::~TfArchiwizacja()
{
    if (FOwnsUtilities) {
        delete Utilities;
        Utilities = nullptr;
    }
    if (fArchiwizacja == this)
        fArchiwizacja = nullptr;
}

// Makes all the widgets, lays them out and then connects them. Qt's default tab order follows the
// order of creation, so within each group the fields are made from top to bottom; moving a line
// here can change the way the Tab key goes.
void TfArchiwizacja::BuildWindow()
{
    setWindowTitle(QStringLiteral("Archiwizacja bazy danych Firebird RQ+"));

    labTitle = new QLabel(QStringLiteral("Archiwizacja bazy danych: "), this);
    labTitle->setObjectName(QStringLiteral("labTitle"));
    QFont f = labTitle->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    labTitle->setFont(f);

    const QString pickDbHint = QStringLiteral("Wskaż lokalizację gdzie zostanie umieszczony plik bazy danych");
    const QString userHint = QStringLiteral("Nazwa użytkownika bazy dancyh");
    const QString pwdHint = QStringLiteral("Hasło dostępu do bazy danych");
    const QString defUser = QStringLiteral("domyślnie:  SYSDBA");
    const QString defPwd = QStringLiteral("domyślnie:  ") + QString::fromUtf8(velmora::config::serverPassword);

    // Backup.
    GroupBox1 = new QGroupBox(QStringLiteral(" Tworzenie kopii bezpieczeńswa: "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    editDBUrl1 = MakeEdit(GroupBox1, "editDBUrl1",
                          QStringLiteral("Ścieżka i nazwa pliku bazy danych (rozszerzenie .fdb). Format: patrz opis obok"));
    SpeedButton3 = MakePicker(GroupBox1, "SpeedButton3", pickDbHint);
    editDBUser1 = MakeEdit(GroupBox1, "editDBUser1", userHint);
    editDBPwd1 = MakeEdit(GroupBox1, "editDBPwd1", pwdHint);
    editDBPwd1->setEchoMode(QLineEdit::Password);
    editDBBakDir1 = MakeEdit(GroupBox1, "editDBBakDir1",
                             QStringLiteral("Wskaż lokalizację i nazwę pliku, pod którą zostanie umieszczone archiwum (rozszerzenie .fbk)"));
    SpeedButton1 = MakePicker(GroupBox1, "SpeedButton1", pickDbHint);
    stworz = new QPushButton(QStringLiteral("Stwórz archiwum"), GroupBox1);
    stworz->setObjectName(QStringLiteral("stworz"));
    stworz->setToolTip(QStringLiteral("Stwórz nowe archiwum bazy danych we wskazanym katalogu"));
    stworz->setAutoDefault(false);
    {
        // Column 0 holds labels, column 1 fields and column 2 pickers. The default-value labels
        // span columns 2 and 3, so that their text does not widen the picker column by itself.
        auto *g = new QGridLayout(GroupBox1);
        g->addWidget(MakeLabel(GroupBox1, QStringLiteral("Ścieżka do bazy danych"), editDBUrl1), 0, 0);
        g->addWidget(editDBUrl1, 0, 1);
        g->addWidget(SpeedButton3, 0, 2);
        g->addWidget(MakeLabel(GroupBox1, QStringLiteral("Użytkownik"), editDBUser1), 1, 0);
        g->addWidget(editDBUser1, 1, 1);
        g->addWidget(MakeLabel(GroupBox1, defUser), 1, 2, 1, 2);
        g->addWidget(MakeLabel(GroupBox1, QStringLiteral("Hasło"), editDBPwd1), 2, 0);
        g->addWidget(editDBPwd1, 2, 1);
        g->addWidget(MakeLabel(GroupBox1, defPwd), 2, 2, 1, 2);
        g->addWidget(MakeLabel(GroupBox1, QStringLiteral("Położenie i nazwa archiwum"), editDBBakDir1), 3, 0);
        g->addWidget(editDBBakDir1, 3, 1);
        g->addWidget(SpeedButton1, 3, 2);
        g->addWidget(stworz, 4, 1, Qt::AlignRight);
    }

    // Restore.
    GroupBox2 = new QGroupBox(QStringLiteral(" Odtwarzanie bazy danych z archiwum: "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    editDBBakDir2 = MakeEdit(GroupBox2, "editDBBakDir2",
                             QStringLiteral("Wskaż lokalizację i nazwę pliku archiwum (rozszerzenie .fbk)"));
    SpeedButton4 = MakePicker(GroupBox2, "SpeedButton4", QStringLiteral("Wskaż lokalizację archiwum"));
    editDBUser2 = MakeEdit(GroupBox2, "editDBUser2", userHint);
    editDBPwd2 = MakeEdit(GroupBox2, "editDBPwd2", pwdHint);
    editDBPwd2->setEchoMode(QLineEdit::Password);
    editDBUrl2 = MakeEdit(GroupBox2, "editDBUrl2",
                          QStringLiteral("Ścieżka i nazwa pliku bazy danych, pod którą zostanie utworzona nowa baza (rozszerzenie .fdb). Format: patrz opis obok"));
    SpeedButton7 = MakePicker(GroupBox2, "SpeedButton7", QStringLiteral("Wskaż lokalizację pliku bazy danych"));
    odtworz = new QPushButton(QStringLiteral("Przywróć z archiwum"), GroupBox2);
    odtworz->setObjectName(QStringLiteral("odtworz"));
    odtworz->setToolTip(QStringLiteral("Odtwórz dane ze znalezionego archiwum. Dotychczasowe dane zostaną usunięte"));
    odtworz->setAutoDefault(false);
    {
        auto *g = new QGridLayout(GroupBox2);
        g->addWidget(MakeLabel(GroupBox2, QStringLiteral("Położenie i nazwa archiwum"), editDBBakDir2), 0, 0);
        g->addWidget(editDBBakDir2, 0, 1);
        g->addWidget(SpeedButton4, 0, 2);
        g->addWidget(MakeLabel(GroupBox2, QStringLiteral("Użytkownik"), editDBUser2), 1, 0);
        g->addWidget(editDBUser2, 1, 1);
        g->addWidget(MakeLabel(GroupBox2, defUser), 1, 2, 1, 2);
        g->addWidget(MakeLabel(GroupBox2, QStringLiteral("Hasło"), editDBPwd2), 2, 0);
        g->addWidget(editDBPwd2, 2, 1);
        g->addWidget(MakeLabel(GroupBox2, defPwd), 2, 2, 1, 2);
        g->addWidget(MakeLabel(GroupBox2, QStringLiteral("Ścieżka do bazy danych"), editDBUrl2), 3, 0);
        g->addWidget(editDBUrl2, 3, 1);
        g->addWidget(SpeedButton7, 3, 2);
        g->addWidget(odtworz, 4, 1, Qt::AlignRight);
    }

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The help cannot take the focus, so Tab passes it by and keys stay with the fields.
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setPlainText(HelpText());
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: white; background-color: grey; }"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        // Wide and tall enough for the help lines as they are broken above.
        const QFontMetrics fm(Memo1->font());
        int widest = 0;
        const QStringList lines = Memo1->toPlainText().split(u'\n');
        // The width is measured with the memo's own font, since a fixed number of pixels would cut
        // the text under another font. The additions below leave room for the frame and margins.
        for (const QString &line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        Memo1->setMinimumWidth(widest + 32);
        Memo1->setMinimumHeight(fm.lineSpacing() * int(lines.size()) + 16);
    }

    SpeedButton2 = kxw::SpeedButton(this, "SpeedButton2", QStringLiteral("Zamknij"), QString(), false);
    SpeedButton2->setMinimumWidth(89);

    auto *groups = new QVBoxLayout;
    groups->addWidget(GroupBox1);
    groups->addWidget(GroupBox2);
    auto *middle = new QHBoxLayout;
    middle->addLayout(groups);
    middle->addWidget(Memo1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(SpeedButton2);
    auto *all = new QVBoxLayout(this);
    all->addWidget(labTitle);
    all->addLayout(middle);
    all->addLayout(bottom);
    all->setSizeConstraint(QLayout::SetFixedSize);   // a fixed frame

    connect(stworz, &QPushButton::clicked, this, &TfArchiwizacja::stworzClick);
    connect(odtworz, &QPushButton::clicked, this, &TfArchiwizacja::odtworzClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfArchiwizacja::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfArchiwizacja::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfArchiwizacja::SpeedButton4Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TfArchiwizacja::SpeedButton7Click);
    // Goes through close, so this button meets the same question as the title bar's close button
    // while a script runs.
    connect(SpeedButton2, &QToolButton::clicked, this, &QWidget::close);

    // A line edit has no signal that tells why it lost the focus; eventFilter needs that reason to
    // decide whether to propose a restore path.
    editDBBakDir2->installEventFilter(this);

    // Hints stay up for 20 seconds.
    const auto widgets = findChildren<QWidget *>();
    // This has to come after the widgets are made, as only children that exist by now are found.
    // The file dialogs come later and are not covered.
    for (QWidget *w : widgets)
        if (!w->toolTip().isEmpty())
            w->setToolTipDuration(20000);
}

// The file dialogs are made on first use: they are slow to build and most
// runs never open one.
void TfArchiwizacja::EnsureFileDialogs()
{
    // The four dialogs are made together, so the first one stands for all. Whoever uses any of
    // them must call this method first.
    if (selectDB1)
        return;
    const QString dbFilter = QStringLiteral("Pliki bazy danych (*.fdb)");
    const QString bakFilter = QStringLiteral("Pliki archiwum (*.fbk)");
    const QString dbTitle = QStringLiteral("Wskaż lokalizację pliku bazy danych");
    const QString bakTitle = QStringLiteral("Wskaż lokalizację pliku archiwum");
    selectDB1 = new TKXFileDialog(this, "selectDB1", false, dbTitle, dbFilter, QStringLiteral("fdb"));
    selectBak1 = new TKXFileDialog(this, "selectBak1", true, bakTitle, bakFilter, QStringLiteral("fbk"));
    selectBak2 = new TKXFileDialog(this, "selectBak2", false, bakTitle, bakFilter, QStringLiteral("fbk"));
    selectDB2 = new TKXFileDialog(this, "selectDB2", true, dbTitle, dbFilter, QStringLiteral("fdb"));
}

// Centres the window and starts the product choice, on the first show only. A later show, for
// example after the window was hidden, neither moves it nor asks again.
void TfArchiwizacja::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!FirstShowPending)
        return;
    FirstShowPending = false;
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // The rest runs once the window is up, so that the chooser and messages
    // are shown over it.
    QMetaObject::invokeMethod(this, &TfArchiwizacja::FormFirstShow, Qt::QueuedConnection);
}

// Settles the product and fills in the fields. A code on the command line comes before the
// chooser; if both leave the code empty, the program ends. An unknown code does not end it: the
// window stays usable, with nothing filled in and no product name in the title. FirstShowDone is
// emitted on either way out.
void TfArchiwizacja::FormFirstShow()
{
    if (!Arguments.isEmpty())
        SoftCode = Arguments.first();

    if (SoftCode.isEmpty()) {
        // main normally makes the chooser before the window is shown; this covers a window used
        // without it. The parent given here makes this window its owner.
        if (!fSelectSoft)
            fSelectSoft = new TfSelectSoft(this);
        fSelectSoft->exec();
        SoftCode = archiwizacja::CodeAt(fSelectSoft->ItemIndex());
    }

    if (SoftCode.isEmpty()) {
        if (infoForm)
            infoForm->ShowInfo(QStringLiteral("Błąd"),
                               QStringLiteral("Na wskazano programu dla którego wykonać archiwizację. Program zostanie zamknięty."));
        kxapp::Terminate();
        close();
        emit FirstShowDone();
        return;
    }

    if (const archiwizacja::TProduct *p = archiwizacja::FindProduct(SoftCode)) {
        SoftName = p->name;
        // What the product's program recorded for this user comes first; the
        // machine-wide key of older installations after it.
        if (!kxdbplace::Read(kxdbplace::UserDataFolder(p->dataFolder), RegDBUrl, RegDBUser))
            ReadLegacyKey(*p);
    }
    // The recorded path goes only into the backup half. The restore target stays empty because it
    // must name a new file, and ProposeRestoreTarget fills only an empty field. The user name
    // below goes into both halves.
    if (!RegDBUrl.isEmpty())
        editDBUrl1->setText(RegDBUrl);
    if (!RegDBUser.isEmpty()) {
        editDBUser1->setText(RegDBUser);
        editDBUser2->setText(RegDBUser);
    }
    labTitle->setText(labTitle->text() + SoftName);
    emit FirstShowDone();
}

// Database path and user from the product's legacy key; any failure ends the
// reading silently and keeps what was read before it.
void TfArchiwizacja::ReadLegacyKey(const archiwizacja::TProduct &product)
{
    TKXKeyStore store;
    if (!store.OpenKeyReadOnly(product.regKey))
        return;
    // Reads one value stored as a pair: a number with its length and the encrypted bytes. The
    // output is assigned only after all checks have passed, so a failed read leaves it unchanged.
    auto readPair = [&](const QString &sizeName, const QString &valueName, QString &out) {
        const auto size = store.ReadDword(sizeName);
        // Lengths above 0x100000 (1048576) are refused before a buffer of that size is made, so a
        // damaged number cannot ask for a huge allocation.
        if (!size || *size > 0x100000u)
            return false;
        const QString buffer = Utilities->Spaces(static_cast<int>(*size));
        const auto value = store.ReadBinary(valueName);
        // The stored bytes must be exactly as long as the buffer made from the recorded length;
        // otherwise the pair is taken as damaged and not decrypted.
        if (!value || value->size() != buffer.size())
            return false;
        // Decryption comes first and gives bytes in the Windows-1250 code page, which are then
        // turned into text. The other order would change the bytes the cipher works on.
        out = cp1250::decode(DecryptString(*value, product.streamKey));
        return true;
    };
    // Without a path the user name is not read at all. A failure on the user name alone keeps the
    // path.
    if (!readPair(QStringLiteral("param1s"), QStringLiteral("param1"), RegDBUrl))
        return;
    readPair(QStringLiteral("param2s"), QStringLiteral("param2"), RegDBUser);
}

// Shows the message first and then moves the focus, so that the user lands in the field to correct
// once the message is gone. The result is false in each case.
bool TfArchiwizacja::Refuse(QLineEdit *field, const QString &message)
{
    if (infoForm)
        infoForm->ShowInfo(QStringLiteral("Błąd"), message);
    field->setFocus();
    return false;
}

// Relative paths are taken from the folder the scripts run in.
QString TfArchiwizacja::ResolveLocal(const QString &path) const
{
    // An absolute path comes back unchanged. The script has the same working folder, so a check
    // made here and the script's own use of a relative name refer to the same file.
    return QDir(ScriptFolder).absoluteFilePath(path);
}

namespace {
// exists() follows links and is false for a link whose target is gone. Such a link still occupies
// the name, so it is tested separately.
bool Taken(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}
} // namespace

// The private Firebird root beside the program folder, as a clean absolute
// path: Firebird fails to find its character sets through a root with "..".
QProcessEnvironment TfArchiwizacja::ScriptEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A root already set in the environment wins. Otherwise a program in "/opt/arch/bin" gets
    // "/opt/arch/firebird", but only if that folder exists; if not, the variable is left alone and
    // Firebird uses its own defaults.
    if (env.value(QStringLiteral("FIREBIRD")).isEmpty()) {
        const QString root = QDir::cleanPath(QDir(ScriptFolder).absoluteFilePath(QStringLiteral("../firebird")));
        if (QFileInfo(root).isDir())
            env.insert(QStringLiteral("FIREBIRD"), root);
    }
    return env;
}

// Runs a script and waits for its end with the event loop alive, so that the
// window keeps drawing and can be asked to close; the two commands are off
// meanwhile. The script gets a process group of its own, so that a stop can
// end whatever it started (gbak), and a terminal's Ctrl+C reaches only this
// program, which stops the script in order.
// The password goes through the environment: an argument list is readable by
// every local user; its place among the arguments stays, empty.
TfArchiwizacja::ScriptRun TfArchiwizacja::RunScript(const QString &script, const QStringList &args,
                                                    const QString &password)
{
    ScriptRun run;
    const QString path = QDir(ScriptFolder).filePath(script);
    const QFileInfo fi(path);
    // A missing or unreadable script skips the run, so run.started stays false and the message
    // near the end is shown. Callers must test started before they use the other results.
    if (fi.isFile() && fi.isReadable()) {
        // The fields go to the script as an argument vector: nothing in them
        // can split an argument or be run by a shell.
        QProcess process;
        process.setProgram(ShellProgram);
        process.setArguments(QStringList{path} + args);
        process.setWorkingDirectory(ScriptFolder);
        QProcessEnvironment env = ScriptEnvironment();
        env.insert(QStringLiteral("VELMORA_DB_PASSWORD"), password);
        process.setProcessEnvironment(env);
        // Error output joins normal output in one stream, so that the messages gbak writes to
        // either reach run.output in the order they came.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // A program that tries to read an answer gets end of file at once instead of waiting for
        // input that nobody can give.
        process.setStandardInputFile(QProcess::nullDevice());
        // Runs in the child between fork and exec, where only async-signal-safe calls are allowed.
        // The group makes kill with a negative process number reach the script's children. main
        // blocks the termination signals and a child inherits the mask; without unblocking, the
        // script would not receive the SIGTERM sent by StopScript.
        process.setChildProcessModifier([] {
            ::setpgid(0, 0);
            kxapp::UnblockSignalsInChild();
        });
        QEventLoop loop;
        connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // Some errors, such as a failed read, leave the process running. The loop ends only for
        // those after which no finished signal would come.
        connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart || process.state() == QProcess::NotRunning)
                loop.quit();
        });
        // A second run started from the live window would overwrite FScript and FRunKind while the
        // first still uses them.
        stworz->setEnabled(false);
        odtworz->setEnabled(false);
        FStopRequested = false;
        process.start();
        if (process.waitForStarted(-1) || process.state() != QProcess::NotRunning) {
            run.started = true;
            run.pid = process.processId();
            LastScriptPid = run.pid;
            // Points at the local process object, so it must be cleared before this function
            // returns. While it is set, closeEvent and EndBySignal treat a run as being in
            // progress.
            FScript = &process;
            // A quit that comes before exec has no effect, so entering the loop for a process that
            // has already ended could wait without end.
            if (process.state() != QProcess::NotRunning)
                loop.exec();
            // The loop ends early only when the whole program is being ended
            // from elsewhere: the script is stopped all the same.
            if (process.state() != QProcess::NotRunning) {
                StopScript();
                // This wait runs no event loop, so the kill timer cannot fire during it. The bound
                // is therefore applied here by hand, followed by a short wait for the killed
                // process to be collected.
                if (!process.waitForFinished(StopBoundMs)) {
                    KillScript();
                    process.waitForFinished(2000);
                }
            }
            FKillTimer->stop();
            FScript = nullptr;
            run.output = QString::fromLocal8Bit(process.readAll()).trimmed();
            // -1 stands for a script ended by a signal, which has no exit code of its own.
            run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
            run.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
            // A script that finished its work in spite of the request counts as succeeded, not as
            // stopped: its result is there and must be reported as such.
            run.stopped = FStopRequested && !run.succeeded;
            // Whatever the stopped script left running in its group (gbak
            // behind a wrapper, a child that ignored the stop) goes with it.
            if (FStopRequested && run.pid > 0)
                ::kill(-pid_t(run.pid), SIGKILL);
        }
        stworz->setEnabled(true);
        odtworz->setEnabled(true);
    }
    // No message appears while a termination signal is ending the program, because nobody would be
    // there to close it.
    if (!run.started && infoForm && !FEndSignal)
        infoForm->ShowInfo(QStringLiteral("Błąd"), QStringLiteral("Nie udało się uruchomić skryptu: ") + path);
    return run;
}

// FScript may still be set for a moment after the process has ended, so the state is checked as
// well.
bool TfArchiwizacja::ScriptRunning() const
{
    return FScript && FScript->state() != QProcess::NotRunning;
}

// Asks the script to stop: its trap ends gbak and removes its temporary
// file. One that does not end within the bound is killed with its group.
void TfArchiwizacja::StopScript()
{
    // A second request changes nothing; in particular it does not restart the timer and so cannot
    // put off the kill.
    if (!ScriptRunning() || FStopRequested)
        return;
    FStopRequested = true;
    // terminate sends SIGTERM to the script alone, not to its group, which gives its trap the
    // chance to stop gbak and tidy up in order.
    FScript->terminate();
    FKillTimer->start(StopBoundMs);
}

// Called when the timer runs out or from RunScript after a wait without result. The negative
// process number addresses the whole group, whose number equals the script's because of setpgid in
// the child. SIGKILL cannot be trapped, so the script's own cleanup is skipped and
// RemoveTemporaries does it later.
void TfArchiwizacja::KillScript()
{
    if (!ScriptRunning())
        return;
    WriteLog(QStringLiteral("Skrypt nie zakończył się w ciągu %1 s od prośby o przerwanie; został zakończony.")
                 .arg(StopBoundMs / 1000.0));
    ::kill(-pid_t(FScript->processId()), SIGKILL);
}

// Without a run the window closes at once. During a run the event is refused every time, because
// RunScript is still on the stack and uses this object; the wish to close is kept in
// FCloseAfterRun, and AfterRun carries it out.
void TfArchiwizacja::closeEvent(QCloseEvent *e)
{
    if (!FScript) {
        QWidget::closeEvent(e);
        return;
    }
    e->ignore();
    // The run is already being stopped, so there is nothing left to ask; only the wish to close is
    // noted.
    if (FStopRequested || FEndSignal) {
        FCloseAfterRun = true;
        return;
    }
    // The question runs its own event loop, so another close request can arrive while it is open.
    // It must not open a second question.
    if (FAsking)
        return;
    FAsking = true;
    const bool stop = questionForm
                      && questionForm->Ask(QStringLiteral("Pytanie"),
                                           FRunKind == TRunKind::Backup
                                               ? QStringLiteral("Trwa tworzenie archiwum. Czy przerwać?")
                                               : QStringLiteral("Trwa odtwarzanie bazy danych. Czy przerwać?"));
    FAsking = false;
    // A signal that came meanwhile has taken over.
    if (!stop || FEndSignal)
        return;
    // The script may have ended while the question was open. StopScript then does nothing, the run
    // is reported by its real result, and the window closes afterwards.
    FCloseAfterRun = true;
    StopScript();
}

// Escape without modifiers acts like the close button, with the same question during a run. Other
// keys keep their usual handling.
void TfArchiwizacja::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Only the first signal counts; later ones are ignored. With no script running the program ends at
// once, otherwise the script is stopped and AfterRun ends the program. main then returns 128 plus
// the signal's number, for example 143 for SIGTERM (15).
void TfArchiwizacja::EndBySignal(int signal)
{
    if (FEndSignal)
        return;
    // Set before the dialogs are rejected, because closeEvent checks it when its question returns
    // and must then leave the stop to this method.
    FEndSignal = signal;
    if (!FScript) {
        kxapp::Terminate();
        return;
    }
    WriteLog(QStringLiteral("Program otrzymał sygnał zakończenia (%1) w trakcie pracy skryptu; skrypt zostaje przerwany.")
                 .arg(signal));
    // Nobody answers a question now: open dialogs close as cancelled, and
    // the run's end closes the program.
    kxapp::RejectOpenDialogs();
    FCloseAfterRun = true;
    StopScript();
}

// Follows the XDG rule: the variable if it is set and not empty, otherwise ".local/share" in the
// home folder.
QString TfArchiwizacja::LogFileName()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Tarnwick/Velmora/Holmfray.log");
}

// A log that cannot be written must not hide the failure itself.
void TfArchiwizacja::WriteLog(const QString &text)
{
    // Goes out before the file is touched, so the text is not lost when the log cannot be opened.
    qWarning("Holmfray: %s", qPrintable(text));
    const QString name = LogFileName();
    // On a first run the folder may be missing, and opening a file does not create it.
    QDir().mkpath(QFileInfo(name).path());
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u' ' + text;
    // Line ends are first brought to "\n" and then widened. Without this step an existing "\r\n"
    // would become "\r\r\n". The four spaces set continuation lines apart from the lines that
    // start with a time.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    line.replace(u'\n', QStringLiteral("\r\n    "));
    f.write(cp1250::encode(line + QStringLiteral("\r\n")));
}

// Shows a failed run whole, under what to check, and keeps it in the log.
void TfArchiwizacja::ReportFailure(TRunKind kind, const QString &target, const ScriptRun &run)
{
    const bool backup = kind == TRunKind::Backup;
    const QString what = backup ? QStringLiteral("Nie udało się utworzyć archiwum: ") + target
                                : QStringLiteral("Nie udało się odtworzyć bazy danych: ") + target;
    const QString check =
        backup ? QStringLiteral("Sprawdź ścieżkę do bazy danych, nazwę użytkownika i hasło oraz to, czy "
                                "w folderze archiwum można zapisywać pliki. Komunikat programu gbak:")
               : QStringLiteral("Sprawdź, czy archiwum jest kompletne i nieuszkodzone, czy nazwa użytkownika "
                                "i hasło są poprawne oraz czy w folderze nowej bazy danych można zapisywać "
                                "pliki. Komunikat programu gbak:");
    // A script that failed without a word still gives the user and the log something to go by: its
    // exit code.
    const QString output = run.output.isEmpty() ? QStringLiteral("Kod zakończenia: %1").arg(run.exitCode)
                                                : run.output;
    WriteLog(what + u'\n' + output);
    // The log entry is written before this test, so a failure during a forced end is recorded even
    // though no dialog is shown.
    if (FEndSignal || kxapp::Terminated())
        return;
    TfBladSkryptu box(this);
    box.ShowError(what + u'\n' + check, output);
}

// Reports the end of a run and, when the window was asked to close
// meanwhile, closes it (or ends the program after a termination signal).
void TfArchiwizacja::AfterRun(TRunKind kind, const QString &target, const ScriptRun &run)
{
    const bool backup = kind == TRunKind::Backup;
    // An archive is always taken as a local file. For a restore, a target such as
    // "SERWER:/srv/baza.fdb" lies on another machine, where no leftovers can be searched for from
    // here.
    const bool local = backup || !archiwizacja::IsServerPath(target);
    // The cleanup comes before any message, so the leftovers do not wait for the user to answer.
    // run.pid picks out the folder of this run alone.
    if (!run.succeeded && local)
        RemoveTemporaries(ResolveLocal(target), run.pid);

    if (run.succeeded) {
        const QString text = backup ? QStringLiteral("Po zakończeniu kopia bazy zostanie zapisana w pliku: ") + target
                                    : QStringLiteral("Po zakończeniu wskaż w programie nową bazę danych: ") + target;
        if (!FEndSignal && !kxapp::Terminated())
            QMessageBox::information(this, QStringLiteral("Informacja"), text);
    } else if (run.stopped) {
        QString text = backup ? QStringLiteral("Przerwano tworzenie archiwum. Archiwum nie zostało utworzone: ")
                                  + target
                              : QStringLiteral("Przerwano odtwarzanie bazy danych. Baza danych nie została "
                                               "utworzona: ")
                                  + target;
        if (!local)
            text += QStringLiteral("\nSprawdź na serwerze, czy nie pozostał tam niedokończony plik bazy danych.");
        WriteLog(text + (FEndSignal ? QStringLiteral(" (sygnał zakończenia programu)") : QString()));
        if (!FEndSignal && !kxapp::Terminated())
            QMessageBox::information(this, QStringLiteral("Informacja"), text);
    } else {
        ReportFailure(kind, target, run);
    }

    // The flags are settled last, after the messages. FScript is null by now, so the close below
    // is accepted without a question. A signal goes before a wish to close and ends the whole
    // program.
    FStopRequested = false;
    if (FEndSignal) {
        kxapp::Terminate();
    } else if (FCloseAfterRun) {
        FCloseAfterRun = false;
        close();
    }
}

// Removes what a script that was killed left beside the target: its own
// temporary folder (made owner-only by mktemp) and the files in it. Nothing
// outside such a folder is touched, and links are removed, never followed.
void TfArchiwizacja::RemoveTemporaries(const QString &target, qint64 scriptPid)
{
    // Without a valid process number the prefix would not belong to a particular run, so nothing
    // is removed.
    if (scriptPid <= 0)
        return;
    const QFileInfo t(target);
    const QString prefix = archiwizacja::TemporaryPrefix(t.fileName(), scriptPid);
    const QDir folder(t.path());
    // Hidden entries must be asked for, because the temporary names begin with a dot. System
    // entries include broken links.
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        // The name must be the prefix plus exactly six characters, the random part. For
        // ".baza.fdb.4321." (15 characters) only names of 21 characters match.
        if (!e.fileName().startsWith(prefix) || e.fileName().size() != prefix.size() + 6)
            continue;
        // Only a real folder owned by the user this program runs as is accepted. A link of the
        // same name, a plain file or somebody else's folder is left alone.
        if (e.isSymLink() || !e.isDir() || e.ownerId() != ::geteuid())
            continue;
        const QDir tmp(e.absoluteFilePath());
        bool removed = true;
        // Removal is tried for every entry even after one has failed, since the earlier result is
        // tested last. A subfolder is not entered; it makes the result false, and the folder then
        // stays.
        for (const QFileInfo &f : tmp.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            removed = (!f.isDir() || f.isSymLink()) && QFile::remove(f.absoluteFilePath()) && removed;
        removed = removed && folder.rmdir(e.fileName());
        WriteLog((removed ? QStringLiteral("Usunięto plik tymczasowy: ")
                          : QStringLiteral("Nie udało się usunąć pliku tymczasowego: "))
                 + e.absoluteFilePath());
    }
}

// Checks the fields from top to bottom and stops at the first fault, so the user gets one message
// at a time with the focus in the field concerned. The database's existence is not checked here; a
// wrong path shows up as a failed run.
void TfArchiwizacja::stworzClick()
{
    using namespace archiwizacja;
    const QString db = editDBUrl1->text();
    const QString user = editDBUser1->text();
    const QString pwd = editDBPwd1->text();
    const QString bak = editDBBakDir1->text();

    if (db.isEmpty())
        return void(Refuse(editDBUrl1, QStringLiteral("Nie wprowadzono ścieżki do bazy danych. Popraw pole.")));
    if (!HasExtension(db, QStringLiteral(".FDB")))
        return void(Refuse(editDBUrl1, QStringLiteral("Niepoprawna nazwa bazy danych. Plik bazy musi posiadać rozszerzenie .fdb")));
    if (user.isEmpty())
        return void(Refuse(editDBUser1, QStringLiteral("Nie podano nazwy użytkownika bazy danych. Popraw pole.")));
    if (pwd.isEmpty())
        return void(Refuse(editDBPwd1, QStringLiteral("Nie podano hasła do bazy danych. Popraw pole.")));
    if (bak.isEmpty())
        return void(Refuse(editDBBakDir1, QStringLiteral("Nie wprowadzono ścieżki i nazwy archiwum. Popraw pole.")));
    if (!HasExtension(bak, QStringLiteral(".FBK")))
        return void(Refuse(editDBBakDir1, QStringLiteral("Niepoprawna nazwa pliku archiwum. Plik musi posiadać rozszerzenie .fbk")));
    // Tested on the resolved path, so a bare name is looked for in the folder where the script
    // would create it.
    if (Taken(ResolveLocal(bak)))
        return void(Refuse(editDBBakDir1, QStringLiteral("Archiwum o podanej nazwie już isnieje. Wprowadź inną nazwę pliku archiwum.")));

    // closeEvent words its question by this, so it must be set before the run starts.
    FRunKind = TRunKind::Backup;
    // The order of the arguments is an agreement with the script: user, empty password place,
    // source, target. The restore below keeps the same order, with the archive as its source.
    const ScriptRun run = RunScript(QStringLiteral("doBackup.sh"), {user, QString(), db, bak}, pwd);
    // RunScript has already told the user why nothing ran, and there is no result to report or
    // clean up.
    if (!run.started)
        return;
    AfterRun(TRunKind::Backup, bak, run);
}

// Works like stworzClick with the roles exchanged: here the archive must exist as a regular file,
// and the database name must still be free.
void TfArchiwizacja::odtworzClick()
{
    using namespace archiwizacja;
    const QString bak = editDBBakDir2->text();
    const QString user = editDBUser2->text();
    const QString pwd = editDBPwd2->text();
    const QString db = editDBUrl2->text();

    if (bak.isEmpty())
        return void(Refuse(editDBBakDir2, QStringLiteral("Nie wprowadzono ścieżki i nazwy archiwum. Popraw pole.")));
    if (!HasExtension(bak, QStringLiteral(".FBK")))
        return void(Refuse(editDBBakDir2, QStringLiteral("Niepoprawna nazwa pliku archiwum. Plik musi posiadać rozszerzenie .fbk")));
    if (!QFileInfo(ResolveLocal(bak)).isFile())
        return void(Refuse(editDBBakDir2, QStringLiteral("Wskazane archiwum nie istnieje. Wprowadź poprawną nazwę archiwum.")));
    if (user.isEmpty())
        return void(Refuse(editDBUser2, QStringLiteral("Nie podano nazwy użytkownika bazy danych. Popraw pole.")));
    if (pwd.isEmpty())
        return void(Refuse(editDBPwd2, QStringLiteral("Nie podano hasła do bazy danych. Popraw pole.")));
    if (db.isEmpty())
        return void(Refuse(editDBUrl2, QStringLiteral("Nie wprowadzono ścieżki do bazy danych. Popraw pole.")));
    if (!HasExtension(db, QStringLiteral(".FDB")))
        return void(Refuse(editDBUrl2, QStringLiteral("Niepoprawna nazwa bazy danych. Plik bazy musi posiadać rozszerzenie .fdb")));
    // A restore never replaces an existing database.
    if (Taken(ResolveLocal(db)))
        return void(Refuse(editDBUrl2, QStringLiteral("Baza danych o podanej nazwie już istnieje. Wprowadź inną nazwę pliku bazy danych.")));

    FRunKind = TRunKind::Restore;
    const ScriptRun run = RunScript(QStringLiteral("doRestore.sh"), {user, QString(), bak, db}, pwd);
    if (!run.started)
        return;
    AfterRun(TRunKind::Restore, db, run);
}

// Fills only an empty field, so a path typed or picked by the user is not replaced. It may be
// called as often as needed.
void TfArchiwizacja::ProposeRestoreTarget()
{
    if (!editDBUrl2->text().isEmpty() || editDBBakDir2->text().isEmpty())
        return;
    editDBUrl2->setText(archiwizacja::RestoreTargetProposal(editDBUrl1->text(), editDBBakDir2->text()));
}

void TfArchiwizacja::SpeedButton3Click()
{
    EnsureFileDialogs();
    if (selectDB1->Execute())
        editDBUrl1->setText(selectDB1->FileName);
}

void TfArchiwizacja::SpeedButton1Click()
{
    EnsureFileDialogs();
    // A proposal is made only while the dialog has no name yet; afterwards it opens with the name
    // it already holds.
    if (selectBak1->FileName.isEmpty() && !editDBUrl1->text().isEmpty())
        selectBak1->FileName = archiwizacja::BackupArchiveProposal(editDBUrl1->text());
    if (selectBak1->Execute())
        editDBBakDir1->setText(selectBak1->FileName);
}

void TfArchiwizacja::SpeedButton4Click()
{
    EnsureFileDialogs();
    // Setting the text from code moves no focus, so the proposal has to be asked for here and does
    // not come through eventFilter.
    if (selectBak2->Execute()) {
        editDBBakDir2->setText(selectBak2->FileName);
        ProposeRestoreTarget();
    }
}

void TfArchiwizacja::SpeedButton7Click()
{
    EnsureFileDialogs();
    // Unlike ProposeRestoreTarget this gives a name without a folder, so the dialog opens in its
    // current folder.
    if (selectDB2->FileName.isEmpty() && !editDBBakDir2->text().isEmpty())
        selectDB2->FileName = archiwizacja::RestoreTargetNameProposal(editDBBakDir2->text());
    if (selectDB2->Execute())
        editDBUrl2->setText(selectDB2->FileName);
}

// Leaving the archive field proposes the new database path; the window losing
// activation (a dialog opening) is no leaving.
bool TfArchiwizacja::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editDBBakDir2 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ProposeRestoreTarget();
    }
    // The event is passed on in each case. Swallowing a focus event would leave the field drawn as
    // if it still had the focus.
    return QWidget::eventFilter(watched, event);
}
