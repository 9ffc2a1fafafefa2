/*
 * Sets up the planner's Firebird database: it creates a new one from a SQL script or switches to
 * an existing one, and stores the location and account. Both create buttons end in
 * SpeedButton1Click, which checks the fields, loads the script, has CreateDatabase work on the
 * form's own DB, Trans and sql, and then connects the planner through ConnectMain. DBLocation,
 * DBUser and DBPassword are replaced only once a database was created or opened. After a failure,
 * FHalfMadeRemoved and FHalfMadeLeft help to choose the message.
 */
#include "planner/access/uManageDB.h"

#include "foundation/EncryptIt.h"
#include "platform/fb/Fb.h"
#include "foundation/KXWidgets.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uErrors.h"
#include "foundation/uInfoForm.h"
#include "foundation/uKXTools.h"
#include "planner/data/uScriptRunner.h"
#include "velmora_config.h"
#include "foundation/uFormTools.h"
#include "planner/ui/uErrorBox.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfManageDB *fManageDB = nullptr;

namespace {

const QString kCaption = QStringLiteral("Velmora RQ+");
// Suggested as the name of a new database, and also the tail of the name that SpeedButton3Click
// builds.
const QString kDefaultFile = QStringLiteral("FB_VELMORA_DEMO.FDB");
const QString kServerPassword = QString::fromUtf8(velmora::config::serverPassword);

const QString kMsgNoName = QStringLiteral("Nie wprowadzono nazwy i lokalizacji bazy. Popraw pole.");
const QString kMsgNoUser = QStringLiteral("Nie podano nazwy użytkownika (domyślnie SYSDBA). Popraw pole.");
const QString kMsgScriptRead = QStringLiteral("Wystąpił błąd podczas wczytywania skryptów SQL.");
const QString kMsgCreated = QStringLiteral(
    "Baza danych została utworzona. Możesz rozpocząć już pracę z programem.");
const QString kMsgExists = QStringLiteral(
    "Nie udało się utworzyć bazy danych. Baza prawdopodobnie już istnieje. Sprawdź również "
    "czy nazwa użytkownika i hasło zostały wprowadzone poprawnie. Sprawdź też czy na pewno "
    "zainstalowano serwer Firebird i czy został on uruchomiony.");
const QString kMsgCreateFailed = QStringLiteral(
    "Nie udało się utworzyć bazy danych. Sprawdź czy podana lokalizacja, użytkownik i hasło "
    "są poprawne. Sprawdź też czy zainstalowano i uruchomiono serwer baz danych Firebird. "
    "Format lokalizacji, np. IP_SERWERA:C:\\katalog\\baza.fdb");
const QString kMsgOpenFailed = QStringLiteral(
    "Nie udało się połączyć z bazą danych. Sprawdź czy podana lokalizacja, użytkownik i hasło "
    "są poprawne. Sprawdź też czy zainstalowano i uruchomiono serwer baz danych Firebird. "
    "Format lokalizacji, np. IP_SERWERA:C:\\katalog\\baza.fdb");
const QString kMsgScriptFailedRemoved = QStringLiteral(
    "Nie udało się utworzyć bazy danych: wykonanie skryptu tworzącego bazę nie powiodło się. "
    "Częściowo utworzony plik bazy danych został usunięty.");
// Ends in a colon and a space because SpeedButton1Click appends the location of the file left
// behind.
const QString kMsgScriptFailedLeft = QStringLiteral(
    "Nie udało się utworzyć bazy danych: wykonanie skryptu tworzącego bazę nie powiodło się. "
    "Nie udało się usunąć częściowo utworzonego pliku bazy danych: ");

QString msgNoPassword()
{
    return QStringLiteral("Nie podano hasła do bazy danych (domyślnie ") + kServerPassword
        + QStringLiteral("). Popraw pole.");
}

QToolButton *speedButton(QWidget *parent, const char *name, const QString &text,
                         const QString &hint)
{
    auto *b = kxw::SpeedButton(parent, name, text, hint, false);
    b->setMinimumSize(89, 30);
    return b;
}

QLineEdit *edit(QWidget *parent, const char *name, const QString &hint, bool password = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(hint);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

// The save form takes a name that does not exist yet, as creating needs; the open form asks for an
// existing file. The folder is not set here but in prepareFileDialogs, which the callers run right
// after creation.
QFileDialog *fileDialog(QWidget *parent, const char *name, bool save)
{
    auto *d = new QFileDialog(parent);
    d->setObjectName(QString::fromLatin1(name));
    kxw::PrepareFileDialog(d, QStringLiteral("fdb"));
    d->setWindowTitle(QStringLiteral("Wskaż lokalizację pliku bazy danych"));
    d->setNameFilters({QStringLiteral("Wszystkie pliki (*.*)"),
                       QStringLiteral("Baza danych (*.fdb)")});
    d->setDefaultSuffix(QStringLiteral("fdb"));
    d->selectFile(QStringLiteral("FB_VELMORA.FDB"));
    if (save) {
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setFileMode(QFileDialog::AnyFile);
    } else {
        d->setAcceptMode(QFileDialog::AcceptOpen);
        d->setFileMode(QFileDialog::ExistingFile);
    }
    return d;
}

} // namespace

// ConnectMain looks up myDataBase when it is called, not here, so the form can be built before
// that object is set; it has to be there by the time a create or open button is used.
TfManageDB::TfManageDB(QWidget *parent)
    : QDialog(parent),
      CurrentTime([] { return QTime::currentTime(); }),
      ScriptFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/data/")),
      ConnectMain([](const QString &location, const QString &user, const QString &password) {
          return myDataBase->ConnectDatabase(location, user, password);
      })
{
    setObjectName(QStringLiteral("fManageDB"));
    // The order matters: the transaction is built on the connection, and the statement on both.
    DB = std::make_unique<fb::Database>();
    Trans = std::make_unique<fb::Transaction>(*DB);
    sql = std::make_unique<fb::Statement>(*DB, *Trans);
    buildLayout();
}

TfManageDB::~TfManageDB()
{
    // Taken down in the reverse order of creation, so that neither the statement nor the
    // transaction outlives the connection it works on.
    sql.reset();
    Trans.reset();
    if (DB)
        DB->detach();
}

// Builds the two pages and wires the buttons. The quick page has no input fields of its own: its
// create button fills those of the advanced page, so both pages must exist for either to work.
void TfManageDB::buildLayout()
{
    setWindowTitle(kCaption);
    auto *top = new QVBoxLayout(this);

    Title = kxw::Heading(this, "Title", QStringLiteral("Konfiguracja bazy danych"));
    top->addWidget(Title);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    top->addWidget(PageControl1);

    // Quick create.
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    {
        auto *l = new QVBoxLayout(TabSheet1);
        auto *t1 = new QLabel(QStringLiteral(
            "Kliknij na przycisk poniżej by w szybki sposób założyć bazę danych z domyślnymi "
            "ustawieniami:"), TabSheet1);
        t1->setObjectName(QStringLiteral("Label1"));
        t1->setWordWrap(true);
        l->addWidget(t1);
        SpeedButton3 = speedButton(TabSheet1, "SpeedButton3", QStringLiteral("Stwórz bazę danych"),
                                   QStringLiteral("Konfiguruj bazę"));
        l->addWidget(SpeedButton3, 0, Qt::AlignLeft);
        auto *t2 = new QLabel(QStringLiteral("Bieżąca lokalizacja bazy danych:"), TabSheet1);
        t2->setObjectName(QStringLiteral("Label2"));
        l->addWidget(t2);
        dbSource = new QLabel(QStringLiteral("<brak>"), TabSheet1);
        dbSource->setObjectName(QStringLiteral("dbSource"));
        // Plain text keeps the placeholder in angle brackets visible and shows a path character by
        // character; with automatic detection Qt could take such text for markup.
        dbSource->setTextFormat(Qt::PlainText);
        l->addWidget(dbSource);
        auto *t3 = new QLabel(QStringLiteral(
            "Jeśli nie instalowano silnika baz danych Firebird i chcesz skorzystać z już "
            "istniejącego (np. inne hasło dostępu do bazy danych) lub chcesz skonfigurować pracę "
            "w sieci komputerowej skorzystaj z opcji zaawansowanych - patrz zakładka "
            "\"Zaawansowane\""), TabSheet1);
        t3->setObjectName(QStringLiteral("Label3"));
        t3->setWordWrap(true);
        l->addWidget(t3);
        l->addStretch(1);
        SpeedButton4 = speedButton(TabSheet1, "SpeedButton4", QStringLiteral("&Zamknij"),
                                   QStringLiteral("Anuluj zmiany"));
        l->addWidget(SpeedButton4, 0, Qt::AlignRight);
    }
    PageControl1->addTab(TabSheet1, QStringLiteral("Szybkie zakładanie bazy"));

    // Advanced: create at a chosen location, or open an existing database.
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    {
        auto *h = new QHBoxLayout(TabSheet2);
        auto *groups = new QVBoxLayout;
        h->addLayout(groups, 3);
        const QString defUser = QStringLiteral("domyślnie:  SYSDBA");
        const QString defPwd = QStringLiteral("domyślnie:  ") + kServerPassword;

        // The create and open groups share one form: location with its
        // picker, user and password with their defaults, and the action.
        struct AccountGroup {
            QGroupBox *box;
            QLineEdit *name, *user, *password;
            QToolButton *picker, *action;
        };
        // Makes one group box and appends it to the groups layout, so the order of the calls is
        // the order on the page: create above open. The returned struct only carries pointers; the
        // widgets belong to the box through their Qt parent. The edit and button names become
        // object names and have to differ between the two calls to stay distinguishable.
        auto accountGroup = [&](const char *boxName, const QString &title, const char *nameEdit,
                                const QString &nameHint, const char *pickerName, const QString &pickerHint,
                                const char *userEdit, const char *pwdEdit, const char *actionName,
                                const QString &actionCaption) {
            AccountGroup r;
            r.box = new QGroupBox(title, TabSheet2);
            r.box->setObjectName(QLatin1String(boxName));
            auto *g = new QGridLayout(r.box);
            r.name = edit(r.box, nameEdit, nameHint);
            g->addWidget(BuddyLabel(QStringLiteral("Nazwa i lokalizacja"), r.name, r.box), 0, 0);
            g->addWidget(r.name, 0, 1);
            r.picker = speedButton(r.box, pickerName, QStringLiteral("[...]"), pickerHint);
            // Overrides the 89 by 30 minimum that speedButton sets, which would be too wide beside
            // an edit field.
            r.picker->setMinimumSize(30, 22);
            g->addWidget(r.picker, 0, 2);
            r.user = edit(r.box, userEdit, QStringLiteral("Nazwa użytkownika bazy dancyh"));
            g->addWidget(BuddyLabel(QStringLiteral("Użytkownik"), r.user, r.box), 1, 0);
            g->addWidget(r.user, 1, 1);
            g->addWidget(new QLabel(defUser, r.box), 1, 2);
            r.password = edit(r.box, pwdEdit, QStringLiteral("Hasło dostępu do bazy danych"), true);
            g->addWidget(BuddyLabel(QStringLiteral("Hasło"), r.password, r.box), 2, 0);
            g->addWidget(r.password, 2, 1);
            g->addWidget(new QLabel(defPwd, r.box), 2, 2);
            r.action = speedButton(r.box, actionName, actionCaption, QStringLiteral("Konfiguruj bazę"));
            // Spans the field and hint columns, so the button lines up with the right edge of the
            // hints.
            g->addWidget(r.action, 3, 1, 1, 2, Qt::AlignRight);
            groups->addWidget(r.box);
            return r;
        };

        const AccountGroup cr = accountGroup(
            "GroupBox1", QStringLiteral(" Stwórz bazę na komputerze, który będzie serwerem baz danych: "),
            "crName", QStringLiteral("Miejscie gdzie zostanie umieszczony plik bazy danych."),
            "OpenSlowniki1", QStringLiteral("Wskaż lokalizację gdzie zostanie umieszczony plik bazy danych"),
            "crUser", "crPassword", "SpeedButton1", QStringLiteral("Stwórz bazę danych"));
        // The struct ends with this block, so the pointers are copied to the members that the
        // slots and showEvent use.
        GroupBox1 = cr.box;
        crName = cr.name;
        crUser = cr.user;
        crPassword = cr.password;
        OpenSlowniki1 = cr.picker;
        SpeedButton1 = cr.action;

        const AccountGroup op = accountGroup(
            "GroupBox2", QStringLiteral(" Wskaż istniejącą bazę umieszczoną na serwerze baz danych: "),
            "opName", QStringLiteral("Nazwa i lokalizacja bazy danych na serwerze"),
            "SpeedButton5", QStringLiteral("Wskaż lokalizację istniejącej lokalnej bazy danych"),
            "opUser", "opPassword", "SpeedButton2", QStringLiteral("Otwórz istniejącą"));
        GroupBox2 = op.box;
        opName = op.name;
        opUser = op.user;
        opPassword = op.password;
        SpeedButton5 = op.picker;
        SpeedButton2 = op.action;
        // The stretch takes up the spare height, keeping both groups at the top and the close
        // button at the bottom.
        groups->addStretch(1);
        SpeedButton6 = speedButton(TabSheet2, "SpeedButton6", QStringLiteral("&Zamknij"),
                                   QStringLiteral("Anuluj zmiany"));
        groups->addWidget(SpeedButton6, 0, Qt::AlignRight);

        Memo1 = new QPlainTextEdit(TabSheet2);
        Memo1->setObjectName(QStringLiteral("Memo1"));
        Memo1->setReadOnly(true);
        Memo1->setPlainText(QStringLiteral(
            "Plik bazy danych należy utworzyć na komputerze, który będzie pełnił rolę serwera "
            "baz danych, po zainstalowaniu na nim systemu baz danych Firebird (opcja programu "
            "instalacyjnego instalująca system baz danych Firebird).\n\n"
            "Serwer udostępnia bazę danych pozostałym komputerom w sieci. Na tych komputerach "
            "jako lokalizację bazy podaje się adres IP lub nazwę sieciową serwera, dwukropek "
            "i ścieżkę do pliku bazy na serwerze, np. 192.168.0.10:/srv/velmora/baza.fdb.\n\n"
            "Na samym serwerze wystarczy podać ścieżkę do pliku bazy danych."));
        h->addWidget(Memo1, 2);
    }
    PageControl1->addTab(TabSheet2, QStringLiteral("Zaawansowane"));

    connect(SpeedButton1, &QToolButton::clicked, this, &TfManageDB::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfManageDB::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfManageDB::SpeedButton3Click);
    // Both close buttons only reject the dialog. Typed values are not stored, and showEvent fills
    // the fields again at the next opening.
    connect(SpeedButton4, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton6, &QToolButton::clicked, this, &QDialog::reject);
    connect(OpenSlowniki1, &QToolButton::clicked, this, &TfManageDB::OpenSlowniki1Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TfManageDB::SpeedButton5Click);
}

QString TfManageDB::databaseFolder() const
{
    // The trailing slash is part of the result; callers append a file name directly.
    return UserDataPath() + QStringLiteral("/database/");
}

// Prepares the window from the settings in force: the open group shows the current connection,
// while the create group gets a suggested path and an empty account. The two folders are worked
// out before prepareFileDialogs, which hands them to the file dialogs.
void TfManageDB::showEvent(QShowEvent *event)
{
    PageControl1->setCurrentWidget(TabSheet1);
    crName->clear();
    crUser->clear();
    crPassword->clear();
    opName->setText(DBLocation);
    opUser->setText(DBUser);
    opPassword->setText(DBPassword);
    if (TKXUtilities::TrimmedLength(DBLocation) > 0) {
        dbSource->setText(DBLocation);
        const QFileInfo fi(DBLocation);
        FOpenFolder = fi.isFile() ? fi.absolutePath() : databaseFolder();
    } else {
        dbSource->setText(QStringLiteral("<brak>"));
        FOpenFolder = databaseFolder();
    }
    FCreateFolder = databaseFolder();
    prepareFileDialogs();
    crName->setText(databaseFolder() + kDefaultFile);
    QDialog::showEvent(event);
}

// Called on show and again after a dialog is created. A dialog that already exists thus gets the
// folders of the latest show, and one created later picks them up from FCreateFolder and
// FOpenFolder. A dialog not yet created is skipped.
void TfManageDB::prepareFileDialogs()
{
    if (selectDB && !FCreateFolder.isEmpty()) {
        selectDB->setDirectory(FCreateFolder);
        selectDB->selectFile(kDefaultFile);
    }
    if (selectDB2 && !FOpenFolder.isEmpty()) {
        selectDB2->setDirectory(FOpenFolder);
        selectDB2->selectFile(QString());
    }
}

// The dialog is created at first use and then kept, with this form as its Qt parent. Creation
// comes before prepareFileDialogs, because that method passes over a null selectDB.
QFileDialog *TfManageDB::SelectDB()
{
    if (!selectDB) {
        selectDB = fileDialog(this, "selectDB", true);
        prepareFileDialogs();
    }
    return selectDB;
}

// Works as SelectDB does, but for the dialog that picks an existing file.
QFileDialog *TfManageDB::SelectDB2()
{
    if (!selectDB2) {
        selectDB2 = fileDialog(this, "selectDB2", false);
        prepareFileDialogs();
    }
    return selectDB2;
}

void TfManageDB::OpenSlowniki1Click()
{
    QFileDialog *d = SelectDB();
    // A cancelled dialog leaves the typed path as it was.
    if (d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty())
        crName->setText(d->selectedFiles().first());
}

void TfManageDB::SpeedButton5Click()
{
    QFileDialog *d = SelectDB2();
    if (d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty())
        opName->setText(d->selectedFiles().first());
}

// Stops at the first field that fails, shows its message and puts the focus there, so the user
// mends one field at a time. A location needs a trimmed length of at least 3; user and password
// only have to be non-empty. Callers just return on false, as the user has been told already.
bool TfManageDB::checkFields(QLineEdit *name, QLineEdit *user, QLineEdit *password)
{
    if (TKXUtilities::TrimmedLength(name->text()) < 3) {
        infoForm->ShowInfo(QStringLiteral("Informacja"), kMsgNoName);
        name->setFocus();
        return false;
    }
    if (user->text().isEmpty()) {
        infoForm->ShowInfo(QStringLiteral("Informacja"), kMsgNoUser);
        user->setFocus();
        return false;
    }
    if (password->text().isEmpty()) {
        infoForm->ShowInfo(QStringLiteral("Informacja"), msgNoPassword());
        password->setFocus();
        return false;
    }
    return true;
}

// Reports a failed read itself, so the caller can simply stop without a second message.
bool TfManageDB::LoadScript(const QString &fileName, QStringList &lines)
{
    if (!LoadScriptFile(fileName, lines)) {
        ShowError(kMsgScriptRead, true, 142053);
        return false;
    }
    return true;
}

// Quick creation fills the advanced page's create fields with defaults and then takes the same
// path as its button. The time in the name keeps repeated clicks apart: at 14:05:09 the file is
// db140509_FB_VELMORA_DEMO.FDB. Two clicks get the same name only at the same second of the day.
void TfManageDB::SpeedButton3Click()
{
    crName->setText(databaseFolder() + QStringLiteral("db")
                    + CurrentTime().toString(QStringLiteral("HHmmss")) + QStringLiteral("_")
                    + kDefaultFile);
    crUser->setText(QStringLiteral("SYSDBA"));
    crPassword->setText(kServerPassword);
    SpeedButton1Click();
}

// The fields are checked and the script is read before anything is created, so a missing entry or
// an unreadable script leaves no database behind. The dialog is accepted only when the database
// was created and the planner is connected to it.
void TfManageDB::SpeedButton1Click()
{
    if (!checkFields(crName, crUser, crPassword))
        return;
    QStringList lines;
    if (!LoadScript(ScriptFolder + QStringLiteral("fb_crtdemodb.dat"), lines))
        return;

    const QString location = crName->text();
    if (CreateDatabase(location, crUser->text(), lines, crPassword->text())) {
        // Reached only with a finished database, so a failed creation leaves the earlier settings
        // untouched. They are saved before connecting, and stay saved if ConnectMain fails.
        DBLocation = location;
        DBUser = crUser->text();
        DBPassword = crPassword->text();
        SaveDatabaseSettings();
        if (!ConnectMain(DBLocation, DBUser, DBPassword)) {
            // The database exists and is stored, but the planner cannot work
            // on it: say so and leave the window open.
            WriteErrorLog(QStringLiteral("[0000000000]  db created:") + DBLocation);
            infoForm->ShowInfo(QStringLiteral("Błąd"), kMsgOpenFailed);
            return;
        }
        infoForm->ShowInfo(QStringLiteral("Informacja"), kMsgCreated);
        WriteErrorLog(QStringLiteral("[0000000000]  db created:") + DBLocation);
        accept();
        return;
    }
    // The flags are asked first: a half-made file left at the location would otherwise bring up
    // the message that the database already exists. The existence test looks at this computer's
    // file system, so a failure at a server location normally ends in the general message.
    if (FHalfMadeRemoved)
        infoForm->ShowInfo(QStringLiteral("Błąd"), kMsgScriptFailedRemoved);
    else if (FHalfMadeLeft)
        infoForm->ShowInfo(QStringLiteral("Błąd"), kMsgScriptFailedLeft + location);
    else if (QFileInfo::exists(location))
        infoForm->ShowInfo(QStringLiteral("Błąd"), kMsgExists);
    else
        infoForm->ShowInfo(QStringLiteral("Błąd"), kMsgCreateFailed);
}

// Tries the entered database first and changes the stored settings only when that works. A failed
// attempt leaves the window open with the typed values, so they can be corrected.
void TfManageDB::SpeedButton2Click()
{
    if (!checkFields(opName, opUser, opPassword))
        return;
    if (!ConnectMain(opName->text(), opUser->text(), opPassword->text())) {
        // The working connection was closed for the attempt: back to it, so
        // that the login and the windows still have their database.
        if (!DBLocation.isEmpty())
            ConnectMain(DBLocation, DBUser, DBPassword);
        infoForm->ShowInfo(QStringLiteral("Błąd"), kMsgOpenFailed);
        return;
    }
    // Replaced only after the connection succeeded, because the fallback above needs the old
    // values to return to the previous database.
    DBLocation = opName->text();
    DBUser = opUser->text();
    DBPassword = opPassword->text();
    SaveDatabaseSettings();
    WriteErrorLog(QStringLiteral("[0000000000]  db opened:") + DBLocation);
    accept();
}

// Creates the database, runs the script on it and confirms that a schema version was recorded.
// Failures raised as fb::Error end in the one handler below, which rolls back, logs and removes
// what this call made. The step number goes into the log to show how far the work came: 1 for
// closing the old connection, 2 for creating, 3 before the script and 10 for the version check.
bool TfManageDB::CreateDatabase(const QString &Location, const QString &User,
                                const QStringList &Script, const QString &Password)
{
    // Both flags are reset on each call, so an earlier failure cannot choose the message for this
    // one. If creation itself fails, both stay false.
    FHalfMadeRemoved = false;
    FHalfMadeLeft = false;
    bool created = false;
    int step = 1;
    try {
        // DB is reused between calls and may still be attached to a database made earlier; that
        // one has to be let go before create.
        if (DB->connected())
            DB->detach();
        step = 2;
        DB->create(Location, User, Password);
        // Set only after create has returned. If create throws, for instance because the file
        // already exists, created stays false and the handler does not drop a database that this
        // call did not make.
        created = true;
        step = 3;
        sql->close();
        sql->clear();
        RunScript(Script, *sql, *Trans, step);
        // A script that created nothing (an empty or garbled file) must not
        // pass for a made database: the schema version has to be there.
        step = 10;
        const bool hasVersion = TmyDataBase::RecordedVersion(*sql, *Trans) > 0;
        // Thrown inside the try block so that a script without effect takes the same way out as a
        // failing one: rollback, log entry and removal of the new database.
        if (!hasVersion)
            throw fb::Error(QStringLiteral("The creation script did not record a schema version"));
        return true;
    } catch (const fb::Error &e) {
        // The transaction is ended before the log entry and the removal, so the script's
        // unfinished work is not pending when the database is dropped.
        if (Trans->active())
            Trans->rollbackQuietly();
        WriteErrorLog(QStringLiteral("[0000972118]  log:") + QString::number(step)
                      + QLatin1Char(' ') + e.message());
        if (created) {
            // Nothing half-made is left behind: the database this call
            // created is dropped again (on a server too).
            if (dropCreated())
                FHalfMadeRemoved = true;
            else
                FHalfMadeLeft = true;
        }
        return false;
    }
}

// Removes the database that DB is attached to and returns true only when it is really gone. It
// must be called only for a database made by the current CreateDatabase call, since it drops
// whatever DB is connected to.
bool TfManageDB::dropCreated()
{
    // The statement and the transaction are released first, as both depend on the connection that
    // is about to disappear.
    sql->unprepare();
    Trans->rollbackQuietly();
    if (DB->connected()) {
        ISC_STATUS_ARRAY status = {};
        // Success needs both a zero result from Firebird and a DB that no longer counts as
        // connected. The server does the dropping, so this also works where the file cannot be
        // reached from this computer.
        if (isc_drop_database(status, DB->handlePtr()) == 0 && !DB->connected())
            return true;
        // The drop did not succeed: the connection is closed so that DB does not hold on to the
        // half-made file, and false makes the caller set FHalfMadeLeft.
        DB->detach();
    }
    return false;
}

// Runs a script on the planner's working connection, not on the form's own DB. After a failure the
// transaction is rolled back if still active and the error is logged, but the database itself is
// kept, unlike in CreateDatabase. The user sees no message from here; the caller has to act on
// false.
bool TfManageDB::ExecuteScript(const QStringList &Script)
{
    int step = 2;
    try {
        // mySQL is shared with the rest of the planner, so a result still open on it is lost here;
        // callers must have finished with it.
        myDataBase->mySQL.close();
        myDataBase->mySQL.clear();
        RunScript(Script, myDataBase->mySQL, myDataBase->DBFMySqlTransaction, step);
        return true;
    } catch (const fb::Error &e) {
        if (myDataBase->DBFMySqlTransaction.active())
            myDataBase->DBFMySqlTransaction.rollbackQuietly();
        WriteErrorLog(QStringLiteral("[0000131936]  log:") + QString::number(step)
                      + QLatin1Char(' ') + e.message());
        return false;
    }
}
