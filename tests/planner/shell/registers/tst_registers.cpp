// The employee and deadline registers, the due-deadline list and the
// dictionaries, driven through the running main window on fresh embedded
// databases made by the creation script.
#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PolishNames.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TestSupport.h"

#include "dates/uDefinicje.h"
#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "foundation/KXPasswordHash.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uEmployeeRules.h"
#include "planner/ui/uEmployeesModel.h"
#include "planner/data/uErrors.h"
#include "planner/access/uManageDB.h"
#include "planner/data/uPasswordRules.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/registers/uBiblioteka.h"
#include "planner/registers/uEditBibliotekaAll.h"
#include "planner/registers/uImportSheet.h"
#include "planner/registers/uOsobowa.h"
#include "planner/registers/uRegisterCommands.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/registers/uScheduler.h"
#include "planner/registers/uSchedulerPage.h"
#include "planner/registers/uTermsModel.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uProgramBlock.h"
#include "velmora_config.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::ModalDriver;

namespace {

// The login texts are kept in the configuration as UTF-8 bytes and decoded once here. Most cases
// pass the first two to startMain, so a changed configuration needs no change in the cases.
const QString kAdmin = QString::fromUtf8(velmora::config::adminLogin);
const QString kAdminPwd = QString::fromUtf8(velmora::config::adminPassword);
const QString kStaffPwd = QString::fromUtf8(velmora::config::staffPassword);

// The button is found by its object name anywhere below the window. If there is none, QVERIFY2
// records the failure and returns from this helper only; the calling handler or case runs on.
// Where the click opens a modal window, the call returns after that window has closed, so whatever
// is to answer it must be registered before.
void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Object names are reused from window to window. SpeedButton1 closes a message here and the
// due-deadline list, confirms a dictionary entry, and in the deadline dialog clears one of the two
// choices. Look at the window before reusing a name.
ModalDriver::Action pressOk()
{
    return [](QWidget *w) { click(w, "SpeedButton1"); };
}

// The cases fill this by position: number, surname, name, password, e-mail, file name. That is
// neither the order of the table's columns nor that of an import row, so a swapped pair compiles
// and ends in the wrong field.
struct Employee {
    QString id, surname, name, pwd, email, file;
    // Ticked means dismissed, which the table stores as ACT 'N'; the default false gives 'T'. The
    // deadline dialog's fACT works the other way round: ticked is stored there as 'T'.
    bool dismissed = false;
};

// Fills the employee dialog and presses "&Zapisz".
ModalDriver::Action fillEmployee(const Employee &e)
{
    // The employee is captured by value, because the action runs later, when the dialog opens, and
    // by then the temporary passed by the caller is gone.
    return [e](QWidget *w) {
        auto *d = static_cast<TfOsobowa *>(w);
        // The number can be typed while adding or copying. In an edit the field is disabled, since
        // the number is the key of the row, and the text given here is then left out.
        if (d->fIDEMPLOYEE->isEnabled())
            d->fIDEMPLOYEE->setText(e.id);
        d->fSURNAME->setText(e.surname);
        d->fNAME->setText(e.name);
        d->fPWD->setText(e.pwd);
        d->fEMAIL->setText(e.email);
        d->fFILENAME->setText(e.file);
        d->fACT->setChecked(e.dismissed);
        // SpeedButton4 saves. If the dialog's own checks refuse the input, a message opens during
        // this click and the dialog is still open when the click returns; the caller then has to
        // close it.
        click(w, "SpeedButton4");
    };
}

// Leaves the employee or deadline dialog without saving. It is also needed after a refused save:
// the click that opened the dialog does not return until the dialog is closed.
ModalDriver::Action cancelDialog()
{
    return [](QWidget *w) { click(w, "SpeedButton6"); };
}

// Saves through a file dialog under the given path.
ModalDriver::Action saveAs(const QString &path, QString *proposed = nullptr)
{
    // The pointer is kept until the dialog opens, so the string it points to must live until then.
    // exportCsv passes a member of a local that outlasts the click.
    return [path, proposed](QWidget *w) {
        auto *d = qobject_cast<QFileDialog *>(w);
        QVERIFY(d);
        // Read before the path is typed over it. Only the part after the last slash is kept, so a
        // proposal such as "/some/folder/Terminy.csv" gives "Terminy.csv"; with nothing selected
        // the result is empty.
        if (proposed)
            *proposed = d->selectedFiles().value(0).section(u'/', -1);
        // Typed into the name field, as a user would.
        if (auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        else
            d->selectFile(path);
        // QFileDialog declares accept() protected, while in QDialog it is a public slot. The cast
        // makes the call possible, and as the function is virtual the file dialog's own accept
        // still runs and takes the typed name.
        static_cast<QDialog *>(d)->accept();
    };
}

// A file that cannot be opened gives an empty array, so a comparison with the expected bytes fails
// instead of stopping the run. Without the text flag the "\r\n" line ends arrive as they were
// written.
QByteArray readBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs initTestCase once, then init, the case and cleanup for each case and for each row
// of its data. So each run has its own settings folder and database copy, and the cases share
// nothing but the temporary root and the process. A typical case starts the main window, writes
// rows by SQL, opens a page, queues answers for the windows to come, clicks, and then compares
// both the windows' texts and the stored rows.
class TestRegisters : public QObject
{
    Q_OBJECT

private:
    // Holds the settings folders, the databases and the exported files of all cases; the folder is
    // removed together with the test object.
    QTemporaryDir m_root;
    // The program's data folder of the current case, below its home folder. databaseErrorRollsBack
    // reads the error log there, so the path must agree with the one the program derives from the
    // same home.
    QString m_userData;
    // Path of the current case's database. freshDatabase sets it before the case begins, and
    // execSql, rows and insertEmployee each open their own connection to it.
    QString m_db;
    // Counts the databases made so far. The first run works in home1, the second in home2, and the
    // cases put the same number into the names of their output files, so no run finds a file left
    // by another.
    int m_dirNo = 0;

    // A user-data folder of the case's own whose settings name a database
    // of its own, a copy of the one the creation script made.
    void freshDatabase()
    {
        // The number is raised before it is used, so for the rest of the case m_dirNo is the
        // number of the folder in use.
        const QString home = m_root.path() + QStringLiteral("/home%1").arg(++m_dirNo);
        m_db = TestSupport::ShellFixture::databaseInSettings(home, m_root.path() + QStringLiteral("/model.fdb"));
        m_userData = home + QStringLiteral("/Tarnwick/Velmora");
    }

    // Writes past the program, over a connection of its own. The open lists do not learn of it, so
    // the cases press the page's button afterwards to have the rows read, as csvExport does after
    // its DELETE.
    void execSql(const QStringList &statements)
    {
        TestSupport::Sql sql(m_db);
        for (const QString &text : statements)
            sql.exec(text);
    }

    // Reads the stored state over a separate connection. Firebird does not show one transaction
    // the uncommitted work of another, so what comes back here has really been committed by the
    // program. Each row becomes one text with its columns joined by '|', such as "001|6".
    QStringList rows(const QString &sql)
    {
        QStringList out;
        fb::Database db;
        db.attach(m_db, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        fb::Transaction tr(db);
        tr.start();
        fb::Statement st(db, tr);
        st.setSql(sql);
        st.execute(true);
        // The first row is already the current one after execute, so the end is tested before the
        // first next(); a query without rows gives an empty list.
        for (; !st.eof(); st.next()) {
            QStringList cols;
            // NULL gets a text of its own, so that a case can tell it from an empty string: a
            // deadline without kind and employee must read "2|<null>|<null>" and not "2||".
            for (int i = 0; i < st.fieldCount(); ++i)
                cols << (st.field(i).isNull() ? QStringLiteral("<null>") : st.field(i).asString());
            out << cols.join(u'|');
        }
        // The order matters: the cursor is closed, then the transaction ended, then the connection
        // dropped. Firebird refuses to detach while a transaction is still open.
        st.close();
        tr.commit();
        db.detach();
        return out;
    }

    // The main window on the test database, logged in. The first paint's
    // reminders only where a case asks for them; deleting asks nothing, and
    // the password and back-dating rules are the ones the cases count on.
    bool startMain(const QString &login, const QString &password)
    {
        // The options are set after the start, so they hold whatever the start did to them. A case
        // that wants another value, as dialogChecks does for the password check, must therefore
        // set it after this call, or it is overwritten here.
        const bool started = TestSupport::ShellFixture::startMain(login, password,
                                                                  TestSupport::ShellFixture::Quiet::Reminders);
        configPP.pytajPrzedKasowaniem = false;
        configPP.sprawdzHaslo = false;
        // Seven days ahead and, with 0 below, no lower limit for past dates. dueListText raises
        // the second value to 3 to get a window closed at both ends.
        configPP.dataWsteczna = 7;
        configPP.dataWstecznaMin = 0;
        return started;
    }

    // The register's CSV command run into path, its save dialog answered as
    // a user would: the name the dialog proposed and what the windows said.
    struct TCsvRun
    {
        // The bare file name the save dialog offered before the test typed its own path.
        QString proposed;
        // One text for each window in the order they opened. Entry 0 is the save dialog, so the
        // closing message is entry 1.
        QStringList lines;
        // Windows nobody had announced; the cases expect this list to be empty.
        QStringList unexpected;
    };
    // Works for whichever page is open, as the CSV button serves both registers: on the employees
    // page the proposed name is "Pracownicy.csv", on the deadlines page "Terminy.csv".
    TCsvRun exportCsv(const QString &path)
    {
        // The driver lives for this one command. Both answers are queued before the click, because
        // the click does not return until the save dialog and the message after it are closed.
        ModalDriver pilot;
        TCsvRun run;
        pilot.expect(QStringLiteral("CSVFileName"), saveAs(path, &run.proposed));
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        QTest::mouseClick(fMain->Register->SBCsv, Qt::LeftButton);
        run.lines = pilot.lines();
        run.unexpected = pilot.unexpected;
        return run;
    }

    // The objects hang on the main window, so this may be called only after startMain has
    // succeeded and before cleanup frees the windows.
    TRegisterCommands *commands() { return fMain->Register->Commands; }

    // Clicking the section button also has the list read again. Rows written by SQL after the
    // start therefore show up once this has been called.
    void employeesPage() { QTest::mouseClick(fMain->SBOsobowa, Qt::LeftButton); }
    void deadlinesPage() { QTest::mouseClick(fMain->SBTerminarz, Qt::LeftButton); }

    // The password column is left out on purpose: the cases look at it on its own, through pwdhash
    // or against a hash they stored themselves. The fixed ordering makes the result comparable as
    // a whole list.
    QStringList employeeRows()
    {
        return rows(QStringLiteral("SELECT IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, ACT FROM EMPLOYEES "
                                   "ORDER BY IDEMPLOYEE"));
    }

    // With no current row the result is an empty string, so a comparison with an expected number
    // fails without a null pointer being followed.
    QString currentEmployee()
    {
        const TmyDataBase::TEmployeeRow *r = commands()->CurrentEmployee();
        return r ? r->IdEmployee : QString();
    }

    // The cast gives null if the grid has a model of another class; the callers use the result at
    // once and rely on the grid having this one.
    TEmployeesModel *employeeList()
    {
        return qobject_cast<TEmployeesModel *>(fMain->Register->osobowaGrid->model());
    }

    // The employee list's grid stands on the employee.
    bool locateEmployee(const QString &id)
    {
        // A negative row means that the number is not in the list. The result is returned rather
        // than checked here, so that the QVERIFY in the case stops the case itself and not just
        // this helper.
        const int row = employeeList()->rowOfKey(id);
        if (row < 0)
            return false;
        fMain->Register->osobowaGrid->setCurrentIndex(employeeList()->index(row, 0));
        return true;
    }

    // The values go in as parameters and not as part of the SQL text, so quotes, Polish letters
    // and surrounding blanks arrive unchanged, as in 'Żak "Mały"' or " 42". The employee has no
    // team (-1), an empty password and ACT 'T', that is, not dismissed.
    void insertEmployee(const QString &id, const QString &surname, const QString &name, const QString &file,
                        const QString &email = QString())
    {
        fb::Database db;
        db.attach(m_db, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        fb::Transaction tr(db);
        tr.start();
        fb::Statement st(db, tr);
        st.setSql(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE,SURNAME,NAME,IDDICUNIT,EMAIL,FILENAME,PWD,ACT) "
                                 "VALUES (:A,:B,:C,-1,:D,:E,'','T')"));
        st.param("A") = id;
        st.param("B") = surname;
        st.param("C") = name;
        st.param("D") = email;
        st.param("E") = file;
        st.execute();
        // Without the commit the program's own connection would not see the new row.
        tr.commit();
        db.detach();
    }

private slots:
    // The folder is checked first, since everything later is written below it, including the model
    // database that freshDatabase copies for each case.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        TestSupport::ShellFixture::prepareProcess(m_root.path());
    }

    // Global state is reset before the new settings are written, so nothing of the previous case
    // is still around when startMain reads them.
    void init()
    {
        TestSupport::ShellFixture::resetGlobals();
        freshDatabase();
    }

    // Runs after a failed case too. A failing QVERIFY leaves its case at once, so undoing things
    // at the end of the case would be skipped; here the fixed clock of dueListText is taken back
    // and the windows are freed in either event.
    void cleanup()
    {
        SetClock({});
        TestSupport::ShellFixture::freeWindows();
    }

    // ------------------------------------------------------------ employees

    void addEmployeeStoresHashAndRefusesDuplicates()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        employeesPage();
        ModalDriver pilot;
        // The answer must be queued before the button is pressed: the click opens the dialog
        // modally and comes back when the dialog has been filled and closed.
        pilot.expect(QStringLiteral("fOsobowa"),
                     fillEmployee({QStringLiteral("001"), QStringLiteral("Żółć"), QStringLiteral("Łucja"),
                                   QStringLiteral("tajne"), QStringLiteral("l@x.pl"), QStringLiteral("lucja")}));
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(employeeRows(), QStringList{QStringLiteral("001|Żółć|Łucja|-1|l@x.pl|lucja|T")});
        const QString stored = rows(QStringLiteral("SELECT PWD FROM EMPLOYEES")).value(0);
        // The stored text must be a hash, and it is proved by checking the password against it,
        // not by comparing it with a newly made hash.
        QVERIFY(pwdhash::IsHash(stored));
        QVERIFY(pwdhash::Check(QStringLiteral("tajne"), stored));
        // After saving, the grid stands on the new employee.
        QCOMPARE(currentEmployee(), QStringLiteral("001"));

        // The same number: the message, then the dialog again with all typed.
        QStringList kept;
        // Three windows in a row: the filled dialog, the message, and the dialog once more. The
        // clash is found after the first dialog has closed, as only the database knows it. In
        // dialogChecks, by contrast, the message opens above a dialog that stays open.
        pilot.expect(QStringLiteral("fOsobowa"),
                     fillEmployee({QStringLiteral("001"), QStringLiteral("Nowak"), QStringLiteral("Jan"), QString(),
                                   QString(), QStringLiteral("jan")}));
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        pilot.expect(QStringLiteral("fOsobowa"), [&](QWidget *w) {
            auto *d = static_cast<TfOsobowa *>(w);
            kept << d->fIDEMPLOYEE->text() << d->fSURNAME->text() << d->fFILENAME->text();
            click(w, "SpeedButton6");
        });
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        // The driver's record has been growing since the first step, so the messages are picked
        // out by name. The later steps clear the record and can then take entry 1, the message
        // that follows the dialog.
        QCOMPARE(pilot.lines().filter(QStringLiteral("infoForm")),
                 QStringList{QStringLiteral("infoForm: Istnieje już osoba o podanym numerze ewidencyjnym")});
        QCOMPARE(kept, (QStringList{QStringLiteral("001"), QStringLiteral("Nowak"), QStringLiteral("jan")}));

        // The same file name under another number.
        pilot.seen.clear();
        pilot.expect(QStringLiteral("fOsobowa"),
                     fillEmployee({QStringLiteral("002"), QStringLiteral("Nowak"), QStringLiteral("Jan"), QString(),
                                   QString(), QStringLiteral("lucja")}));
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        pilot.expect(QStringLiteral("fOsobowa"), cancelDialog());
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.lines().value(1), QStringLiteral("infoForm: Nazwa pliku została już przypisana innemu "
                                                     "pracownikowi. Podaj inną nazwę."));
        // The refused person has left no row; the one stored at the beginning is still the only
        // one.
        QCOMPARE(employeeRows().size(), 1);

        // A file name that is no single safe path component.
        pilot.seen.clear();
        pilot.expect(QStringLiteral("fOsobowa"),
                     fillEmployee({QStringLiteral("002"), QStringLiteral("Nowak"), QStringLiteral("Jan"), QString(),
                                   QString(), QStringLiteral("../jan")}));
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        pilot.expect(QStringLiteral("fOsobowa"), cancelDialog());
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QCOMPARE(pilot.lines().value(1), QStringLiteral("infoForm: Niepoprawna nazwa pliku. Podaj inną nazwę."));
        QCOMPARE(employeeRows().size(), 1);
    }

    // An empty message marks a row that must be saved; in the others the message is the expected
    // text and the focus is the object name of the field that must hold the cursor after the
    // refusal.
    void dialogChecks_data()
    {
        QTest::addColumn<bool>("checkPassword");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // With the check on, three blanks count as no password. The next row shows the other side:
        // with the check off, an empty password is accepted.
        QTest::newRow("password of blanks") << true << "1" << "A" << "a" << "   "
            << "Nie podano hasła dostępu do pliku planu urlopowego dla pracownika. Popraw pole" << "fPWD";
        QTest::newRow("no password, check off") << false << "1" << "A" << "a" << "" << "" << "";
        QTest::newRow("quote in number") << false << "1\"2" << "A" << "a" << ""
            << "Numer ewidencyjny nie może zawierać znaku cudzysłowia: \". Popraw pole" << "fIDEMPLOYEE";
        QTest::newRow("blank number") << false << "   " << "A" << "a" << ""
            << "Nie wprowadzono numeru ewidencyjnego. Popraw pole" << "fIDEMPLOYEE";
        QTest::newRow("blank surname") << false << "1" << " " << "a" << ""
            << "Nie wprowadzono nazwiska. Popraw pole" << "fSURNAME";
        QTest::newRow("blank file name") << false << "1" << "A" << "  " << ""
            << "Brak nazwy pliku kalendarza. Popraw pole" << "fFILENAME";
        // The letter U+4E2D has no byte in Windows-1250. The expected text is taken from the
        // program's own function, so its wording is kept in one place.
        QTest::newRow("letter outside the code page") << false << "1" << "A" << "a" << QString::fromUtf8("ab\u4e2d")
            << PasswordCharsetMessage() << "fPWD";
    }

    void dialogChecks()
    {
        QFETCH(bool, checkPassword);
        QFETCH(QString, id);
        QFETCH(QString, surname);
        QFETCH(QString, file);
        QFETCH(QString, pwd);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QVERIFY(startMain(kAdmin, kAdminPwd));
        // startMain has just switched this option off, so the row's value has to come after it.
        configPP.sprawdzHaslo = checkPassword;
        employeesPage();
        ModalDriver pilot;
        QString focused;
        bool stayedOpen = false;
        pilot.expect(QStringLiteral("fOsobowa"), [&](QWidget *w) {
            // The message opens while fillEmployee is still inside its click on the save button.
            // Its answer must therefore be queued before the dialog is filled; queued afterwards,
            // it would come too late.
            if (!message.isEmpty())
                pilot.expectNext(QStringLiteral("infoForm"), pressOk());
            fillEmployee({id, surname, QStringLiteral("B"), pwd, QString(), file})(w);
            // An accepted row has closed the dialog by now, so there is nothing left to look at or
            // to cancel.
            if (message.isEmpty())
                return;
            stayedOpen = w->isVisible();
            focused = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            // After a refusal the dialog is still open, and the click on the add button below
            // would not return without this.
            click(w, "SpeedButton6");
        });
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        // Nothing may be left waiting: a message that was expected but did not open would
        // otherwise pass unnoticed in this check of the windows.
        QCOMPARE(pilot.pending(), 0);
        if (message.isEmpty()) {
            QCOMPARE(employeeRows().size(), 1);
        } else {
            QCOMPARE(pilot.lines().value(1), QStringLiteral("infoForm: ") + message);
            QVERIFY(stayedOpen);
            QCOMPARE(focused, focus);
            QCOMPARE(employeeRows().size(), 0);
        }
    }

    // A control character, or a letter the database cannot store, in any
    // text of an employee is refused alike by the rules the sheet import
    // applies (with its remark) and by the employee dialog (with its
    // message, the focus in the field).
    void controlCharactersAreRefused_data()
    {
        // The number is an index into two lists kept in the same order: fields below and texts in
        // the case itself. A field put in between would have to be added in both, and in
        // foreignFields.
        QTest::addColumn<int>("field");   // 0 number, 1 surname, 2 name, 3 e-mail, 4 password, 5 file name
        QTest::addColumn<QChar>("control");
        // The enum travels as an int; the case turns it back where it asks for the remark.
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // 1 puts the character inside the text, 0 in front of it. The formula rows need 0, since
        // the signs =, +, - and @ are refused only as the first character, while the other rows
        // show that the place inside the text does not matter.
        QTest::addColumn<int>("at");   // where the character goes into the field's text
        // The label begins the message the dialog shows, the edit is the object name of the field
        // that gets the focus; the name serves for naming the rows.
        struct F { const char *name; TEmployeeProblem problem; const char *label; const char *edit; };
        const F fields[] = {
            {"number", TEmployeeProblem::NumberControl, "Numer ewidencyjny", "fIDEMPLOYEE"},
            {"surname", TEmployeeProblem::SurnameControl, "Nazwisko", "fSURNAME"},
            {"name", TEmployeeProblem::NameControl, "Imię", "fNAME"},
            {"e-mail", TEmployeeProblem::EmailControl, "Email", "fEMAIL"},
            {"password", TEmployeeProblem::PasswordControl, "Hasło", "fPWD"},
            {"file name", TEmployeeProblem::FileNameUnusable, "Nazwa pliku planu", "fFILENAME"},
        };
        // Six fields with four characters each give 24 rows. With the two NEL rows, five Cyrillic
        // ones and twelve formula ones there are 43, and each starts the main window on a database
        // of its own.
        const std::pair<const char *, char16_t> controls[] = {{"NUL", 0x00}, {"ESC", 0x1B}, {"0x01", 0x01},
                                                              {"DEL", 0x7F}};
        for (int f = 0; f < 6; ++f)
            for (const auto &[what, code] : controls)
                QTest::addRow("%s in the %s", what, fields[f].name)
                    << f << QChar(code) << int(fields[f].problem)
                    << QString::fromUtf8(fields[f].label) + QString::fromUtf8(" zawiera znak sterujący. Popraw pole")
                    << QString::fromLatin1(fields[f].edit) << 1;
        // A control character of the C1 range has no Windows-1250 byte: the
        // sheet's remark says so of a file name, the dialog names the control
        // character, as in the other fields.
        QTest::newRow("NEL in the surname") << 1 << QChar(u'\u0085') << int(TEmployeeProblem::SurnameControl)
                                            << QString::fromUtf8("Nazwisko zawiera znak sterujący. Popraw pole")
                                            << QStringLiteral("fSURNAME") << 1;
        // Same message in the dialog as for the other control characters, but another problem from
        // the rules: FileNameCodePage here, FileNameUnusable for NUL, ESC, 0x01 and DEL.
        QTest::newRow("NEL in the file name")
            << 5 << QChar(u'\u0085') << int(TEmployeeProblem::FileNameCodePage)
            << QString::fromUtf8("Nazwa pliku planu zawiera znak sterujący. Popraw pole") << QStringLiteral("fFILENAME")
            << 1;
        // A letter Windows-1250 lacks (a sheet read as UTF-8 may hold one)
        // would be stored as "?"; the password has a message of its own.
        const TEmployeeProblem foreign[] = {TEmployeeProblem::NumberCodePage, TEmployeeProblem::SurnameCodePage,
                                            TEmployeeProblem::NameCodePage, TEmployeeProblem::EmailCodePage,
                                            TEmployeeProblem::FileNameCodePage};
        // Maps the place in foreign to the field's number, stepping over the password, 4. For i =
        // 4 the problem is FileNameCodePage and the field is 5, the file name.
        const int foreignFields[] = {0, 1, 2, 3, 5};
        for (int i = 0; i < 5; ++i) {
            const F &fd = fields[foreignFields[i]];
            QTest::addRow("Cyrillic letter in the %s", fd.name)
                << foreignFields[i] << QChar(u'\u0416') << int(foreign[i])
                << QString::fromUtf8(fd.label) + QString::fromUtf8(" zawiera znaki spoza polskiego alfabetu. Popraw pole")
                << QString::fromLatin1(fd.edit) << 1;
        }
        // A name, surname or e-mail that a sheet program would run as a
        // formula once the register is exported.
        const std::pair<int, TEmployeeProblem> formulas[] = {{1, TEmployeeProblem::SurnameFormula},
                                                             {2, TEmployeeProblem::NameFormula},
                                                             {3, TEmployeeProblem::EmailFormula}};
        // Three fields with four signs each. The number, the password and the file name are not
        // among them.
        for (const auto &[f, problem] : formulas)
            for (const char16_t c : {u'=', u'+', u'-', u'@'})
                QTest::addRow("%c at the start of the %s", char(c), fields[f].name)
                    << f << QChar(c) << int(problem)
                    << QString::fromUtf8(fields[f].label)
                           + QString::fromUtf8(" nie może zaczynać się znakiem =, +, - ani @. Popraw pole")
                    << QString::fromLatin1(fields[f].edit) << 0;
    }

    void controlCharactersAreRefused()
    {
        QFETCH(int, field);
        QFETCH(QChar, control);
        QFETCH(int, problem);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(int, at);
        // number, surname, name, e-mail, password, file name; the character
        // inside the chosen one.
        QStringList texts{QStringLiteral("K2"), QStringLiteral("Jan"), QStringLiteral("Nowak"),
                          QStringLiteral("j@x.pl"), QStringLiteral("tajne"), QStringLiteral("nowak")};
        // A QString can hold any of these characters, NUL included. With at = 1 and ESC the file
        // name becomes "n", ESC, "owak"; with at = 0 and '=' the surname becomes "=Jan".
        texts[field].insert(at, control);

        TEmployeeRecord record;
        record.IdEmployee = texts[0];
        record.Surname = texts[1];
        record.Name = texts[2];
        record.Email = texts[3];
        record.FileName = texts[5];
        // First the bare rules, before a window exists. The password is handed over beside the
        // record and not as part of it.
        QCOMPARE(int(CheckEmployeeRecord(record, texts[4], true)), problem);

        // The sheet row: number, name, surname, team, e-mail, password, file.
        const int choice[ImportFieldCount] = {1, 2, 3, 4, 5, 6, 7, 8};
        // Both sets start empty, so no number or file name of an earlier row can clash with this
        // one and give another remark than the one expected.
        QSet<QString> numbers, files;
        // The sheet has the name before the surname, hence texts[2] before texts[1]. The team and
        // the last cell stay empty, so the altered text is the one thing wrong with the row.
        const TImportRowCheck row = VerifyImportRow({texts[0], texts[2], texts[1], QString(), texts[3], texts[4],
                                                     texts[5], QString()},
                                                    choice, QStringLiteral("T"), {}, numbers, files);
        QVERIFY(!row.Ok);
        QCOMPARE(row.Remark, EmployeeProblemText(TEmployeeProblem(problem)));

        QVERIFY(startMain(kAdmin, kAdminPwd));
        employeesPage();
        ModalDriver pilot;
        QString focused;
        bool stayedOpen = false;
        pilot.expect(QStringLiteral("fOsobowa"), [&](QWidget *w) {
            pilot.expectNext(QStringLiteral("infoForm"), pressOk());
            // Here the order is that of Employee: password before e-mail, so texts[4] stands
            // before texts[3].
            fillEmployee({texts[0], texts[1], texts[2], texts[4], texts[3], texts[5]})(w);
            stayedOpen = w->isVisible();
            focused = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            click(w, "SpeedButton6");
        });
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.pending(), 0);
        QCOMPARE(pilot.lines().value(1), QStringLiteral("infoForm: ") + message);
        QVERIFY(stayedOpen);
        QCOMPARE(focused, focus);
        // The refusal must leave the table empty, whichever field was at fault.
        QCOMPARE(employeeRows(), QStringList());
    }

    // "Zespół" lists the teams by name.
    void teamListShowsNames()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        // The keys run against the alphabet: Kadry is 5 and Biuro 6, yet Biuro must come first.
        // The third entry belongs to the deadline kinds (TERMT) and must not appear among the
        // teams.
        execSql({QStringLiteral("INSERT INTO DICTIONARY VALUES (5,'ZESPO','Kadry','','')"),
                 QStringLiteral("INSERT INTO DICTIONARY VALUES (6,'ZESPO','Biuro','','')"),
                 QStringLiteral("INSERT INTO DICTIONARY VALUES (7,'TERMT','Badania','','')")});
        employeesPage();
        ModalDriver pilot;
        QStringList items;
        QString chosen;
        pilot.expect(QStringLiteral("fOsobowa"), [&](QWidget *w) {
            auto *d = static_cast<TfOsobowa *>(w);
            for (int i = 0; i < d->fIDDICUNIT->count(); ++i)
                items << d->fIDDICUNIT->itemText(i);
            // Choosing goes by the key and not by the position: key 5 selects Kadry, the second
            // item of the list.
            d->SetUnitKey(5);
            chosen = d->fIDDICUNIT->currentText();
            click(w, "SpeedButton6");
        });
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(items, (QStringList{QStringLiteral("Biuro"), QStringLiteral("Kadry")}));
        QCOMPARE(chosen, QStringLiteral("Kadry"));
    }

    // An employee without a team, stored as -1 or (by earlier versions) as
    // NULL, in a database that has teams: view and copy show no team, and
    // saving keeps the employee teamless, stored as -1.
    void employeeWithoutTeamStaysTeamless_data()
    {
        QTest::addColumn<QString>("stored");
        // The text is put into the INSERT without quotes, so this row stores a real NULL and the
        // other one the number -1.
        QTest::newRow("team NULL") << QStringLiteral("NULL");
        QTest::newRow("team -1") << QStringLiteral("-1");
    }

    void employeeWithoutTeamStaysTeamless()
    {
        QFETCH(QString, stored);
        QVERIFY(startMain(kAdmin, kAdminPwd));
        execSql({QStringLiteral("INSERT INTO DICTIONARY VALUES (5,'ZESPO','Kadry','','')"),
                 QStringLiteral("INSERT INTO DICTIONARY VALUES (6,'ZESPO','Biuro','','')"),
                 QStringLiteral("INSERT INTO EMPLOYEES VALUES ('001','Adam','Ola',6,'','ola','','T')"),
                 QStringLiteral("INSERT INTO EMPLOYEES VALUES ('007','Kos','Ewa',%1,'','ewa','','T')").arg(stored)});
        employeesPage();
        ModalDriver pilot;
        QStringList shown;
        // Builds the handler for one opening of the dialog. The texts and the flag are copied into
        // it, since it runs after this call is over; the list of results is shared by reference
        // and must outlive the clicks.
        auto look = [&](const QString &what, bool save) {
            return [&shown, what, save](QWidget *w) {
                auto *d = static_cast<TfOsobowa *>(w);
                shown << what + QStringLiteral(": ") + QString::number(d->UnitKey()) + u'|'
                             + d->fIDDICUNIT->currentText();
                // The copy has an enabled number field and needs a new number and a new file name,
                // as both must be unique. In the edit the field is disabled and the stored values
                // stay.
                if (save && d->fIDEMPLOYEE->isEnabled()) {   // the copy's own number and file
                    d->fIDEMPLOYEE->setText(QStringLiteral("008"));
                    d->fFILENAME->setText(QStringLiteral("ewa2"));
                }
                click(w, save ? "SpeedButton4" : "SpeedButton6");
            };
        };
        // The employee with a team first, so that a team is there to stay behind.
        QVERIFY(locateEmployee(QStringLiteral("001")));
        pilot.expect(QStringLiteral("fOsobowa"), look(QStringLiteral("view 001"), false));
        QTest::mouseClick(fMain->Register->SBPodglad, Qt::LeftButton);
        QVERIFY(locateEmployee(QStringLiteral("007")));
        pilot.expect(QStringLiteral("fOsobowa"), look(QStringLiteral("view"), false));
        QTest::mouseClick(fMain->Register->SBPodglad, Qt::LeftButton);
        pilot.expect(QStringLiteral("fOsobowa"), look(QStringLiteral("copy"), true));
        QTest::mouseClick(fMain->Register->SBKopiuj, Qt::LeftButton);
        // The grid is placed on 007 again before the edit, as a saved copy may have moved the
        // current row.
        QVERIFY(locateEmployee(QStringLiteral("007")));
        pilot.expect(QStringLiteral("fOsobowa"), look(QStringLiteral("edit"), true));
        QTest::mouseClick(fMain->Register->SBEdytuj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.pending(), 0);
        // "-1|" means no team key and no text in the box. Had the team of 001 stayed behind, the
        // line would read "6|Biuro", as in the first one.
        QCOMPARE(shown, (QStringList{QStringLiteral("view 001: 6|Biuro"), QStringLiteral("view: -1|"),
                                     QStringLiteral("copy: -1|"), QStringLiteral("edit: -1|")}));
        // For the row that began with NULL the edit has written -1, so both ways of storing "no
        // team" end up the same.
        QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE, IDDICUNIT FROM EMPLOYEES ORDER BY 1")),
                 (QStringList{QStringLiteral("001|6"), QStringLiteral("007|-1"), QStringLiteral("008|-1")}));
    }

    void fileNameKeyFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("arrives");
        QTest::newRow("blank") << "a b" << "a_b";
        QTest::newRow("slash") << "a/b" << "a_b";
        QTest::newRow("backslash and colon") << "a\\b:c" << "a_b_c";
        // Thirteen refused characters give thirteen underscores: each is replaced on its own, they
        // are not dropped or drawn together.
        QTest::newRow("all refused") << "\"*+,;<=>?[]^|" << "_____________";
        QTest::newRow("dot and hyphen") << "a.b-c" << "a.b-c";
        QTest::newRow("Polish letters") << QString::fromUtf8("żółw") << QString::fromUtf8("żółw");
    }

    void fileNameKeyFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, arrives);
        QVERIFY(startMain(kAdmin, kAdminPwd));
        // The dialog is not opened here; its field is driven directly. Name and surname are
        // emptied as well, so there is nothing a file name could be proposed from and the field
        // holds just what the keys bring.
        fOsobowa->fFILENAME->setText(QStringLiteral("x"));   // not empty: no proposal on entering
        fOsobowa->fFILENAME->clear();
        fOsobowa->fNAME->clear();
        fOsobowa->fSURNAME->clear();
        // Typed one key at a time, as the keyboard sends them (any letter).
        for (QChar c : typed) {
            // The key code is left unknown and only the text is given, so the filter has to judge
            // the character itself. sendEvent delivers at once, so the field is up to date when
            // the loop ends.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(fOsobowa->fFILENAME, &press);
        }
        QCOMPARE(fOsobowa->fFILENAME->text(), arrives);
    }

    void editKeepsOrReplacesPassword()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        // Made once and kept, so that the stored value can later be compared with it character by
        // character.
        const QString hash = pwdhash::Make(QStringLiteral("stare"));
        execSql({QStringLiteral("INSERT INTO EMPLOYEES VALUES ('007','Kos','Ewa',-1,'','ewa','%1','T')").arg(hash)});
        employeesPage();
        ModalDriver pilot;
        QString shownPwd;
        bool numberEnabled = true;
        // What the dialog shows is noted and checked after it has closed. The password field must
        // be empty although a hash is stored, and the number must be locked.
        pilot.expect(QStringLiteral("fOsobowa"), [&](QWidget *w) {
            auto *d = static_cast<TfOsobowa *>(w);
            shownPwd = d->fPWD->text();
            numberEnabled = d->fIDEMPLOYEE->isEnabled();
            d->fSURNAME->setText(QStringLiteral("Kosowa"));
            click(w, "SpeedButton4");
        });
        QTest::mouseClick(fMain->Register->SBEdytuj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        QVERIFY(shownPwd.isEmpty());
        QVERIFY(!numberEnabled);
        // The very same hash must still be there: saving with an empty password field neither
        // clears it nor makes a new one.
        QCOMPARE(rows(QStringLiteral("SELECT SURNAME, PWD FROM EMPLOYEES")),
                 QStringList{QStringLiteral("Kosowa|") + hash});

        // A typed password replaces the stored one.
        pilot.expect(QStringLiteral("fOsobowa"), [](QWidget *w) {
            static_cast<TfOsobowa *>(w)->fPWD->setText(QStringLiteral("nowe"));
            click(w, "SpeedButton4");
        });
        QTest::mouseClick(fMain->Register->SBEdytuj, Qt::LeftButton);
        const QString now = rows(QStringLiteral("SELECT PWD FROM EMPLOYEES")).value(0);
        QVERIFY(pwdhash::Check(QStringLiteral("nowe"), now));
        QVERIFY(!pwdhash::Check(QStringLiteral("stare"), now));

        // With the password check on, an empty field still keeps the stored one.
        configPP.sprawdzHaslo = true;
        // dialogChecks shows that a new employee without a password is refused under this option.
        // In an edit the empty field means "unchanged", so the save must go through without a
        // message.
        pilot.expect(QStringLiteral("fOsobowa"), [](QWidget *w) { click(w, "SpeedButton4"); });
        QTest::mouseClick(fMain->Register->SBEdytuj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT PWD FROM EMPLOYEES")).value(0), now);
    }

    // A number stored with blanks around it (by an earlier import) is the
    // key of its row and its plans: the edit saves at the first "&Zapisz",
    // keeps the number as stored and shows it as stored.
    void paddedStoredNumberSavesAtOnce_data()
    {
        QTest::addColumn<QString>("number");
        // The blanks are part of the stored key. A dialog that trimmed the number on loading or
        // saving would lose the row and the yearly settings that refer to it.
        QTest::newRow("leading blank") << " 42";
        QTest::newRow("trailing blank") << "46 ";
        QTest::newRow("both ends") << "  47  ";
    }

    void paddedStoredNumberSavesAtOnce()
    {
        QFETCH(QString, number);
        QVERIFY(startMain(kAdmin, kAdminPwd));
        insertEmployee(number, QStringLiteral("Kos"), QStringLiteral("Ewa"), QStringLiteral("ewa"));
        execSql({QStringLiteral("INSERT INTO HOLIDAYPLANS VALUES (2024, 2, '')"),
                 QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, THISYEARDAYS) VALUES (2024, '%1', 26)")
                     .arg(number)});
        employeesPage();
        ModalDriver pilot;
        QString shown;
        pilot.expect(QStringLiteral("fOsobowa"), [&](QWidget *w) {
            auto *d = static_cast<TfOsobowa *>(w);
            shown = d->fIDEMPLOYEE->text();
            d->fSURNAME->setText(QStringLiteral("Kosowa"));
            click(w, "SpeedButton4");
        });
        QTest::mouseClick(fMain->Register->SBEdytuj, Qt::LeftButton);
        QCOMPARE(pilot.pending(), 0);
        // A single window in the record proves the point: no message came up and the dialog did
        // not open a second time.
        QCOMPARE(pilot.lines(), QStringList{QStringLiteral("fOsobowa")});
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(shown, number);
        // The brackets make the blanks visible; the row for " 42" must read "[ 42]|Kosowa".
        QCOMPARE(rows(QStringLiteral("SELECT '[' || IDEMPLOYEE || ']', SURNAME FROM EMPLOYEES")),
                 QStringList{QLatin1Char('[') + number + QStringLiteral("]|Kosowa")});
        // Its plan still finds it.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEESSETTINGS S JOIN EMPLOYEES E "
                                     "ON S.IDEMPLOYEE = E.IDEMPLOYEE")),
                 QStringList{QStringLiteral("1")});
        QCOMPARE(currentEmployee(), number);
    }

    void copyEmployee()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        const QString hash = pwdhash::Make(QStringLiteral("stare"));
        execSql({QStringLiteral("INSERT INTO DICTIONARY VALUES (5,'ZESPO','Kadry','','')"),
                 QStringLiteral("INSERT INTO EMPLOYEES VALUES ('007','Kos','Ewa',5,'e@x.pl','ewa','%1','N')").arg(hash)});
        employeesPage();
        ModalDriver pilot;
        QStringList shown;
        pilot.expect(QStringLiteral("fOsobowa"), [&](QWidget *w) {
            auto *d = static_cast<TfOsobowa *>(w);
            // Number and file name must come up empty, as they have to be unique; surname, name,
            // e-mail, team and the dismissed mark are taken over. ACT 'N' shows as a ticked box,
            // which is written down as "N" here.
            shown << d->fIDEMPLOYEE->text() << d->fSURNAME->text() << d->fNAME->text() << d->fEMAIL->text()
                  << d->fFILENAME->text() << QString::number(d->UnitKey()) << (d->fACT->isChecked() ? "N" : "T");
            d->fIDEMPLOYEE->setText(QStringLiteral("008"));
            // Entering the empty file name proposes name_surname.
            d->fFILENAME->setFocus();
            QCoreApplication::processEvents();
            shown << d->fFILENAME->text();
            click(w, "SpeedButton4");
        });
        QTest::mouseClick(fMain->Register->SBKopiuj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(shown, (QStringList{QString(), QStringLiteral("Kos"), QStringLiteral("Ewa"), QStringLiteral("e@x.pl"),
                                     QString(), QStringLiteral("5"), QStringLiteral("N"), QStringLiteral("Ewa_Kos")}));
        // The copy carries the same password hash as its source, so the source's password fits it
        // too.
        QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE, FILENAME, IDDICUNIT, ACT, PWD FROM EMPLOYEES ORDER BY 1")),
                 (QStringList{QStringLiteral("007|ewa|5|N|") + hash, QStringLiteral("008|Ewa_Kos|5|N|") + hash}));
        // The mark must be down again after the copy is saved, so that the next add starts with an
        // empty dialog.
        QVERIFY(!commands()->FCopyMode);
    }

    void deleteEmployee()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        insertEmployee(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("a"));
        insertEmployee(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("b"));
        employeesPage();
        ModalDriver pilot;
        configPP.pytajPrzedKasowaniem = true;
        // SpeedButton2 is the refusing answer: both employees must still be there afterwards.
        pilot.expect(QStringLiteral("questionForm"), [](QWidget *w) { click(w, "SpeedButton2"); });
        QTest::mouseClick(fMain->Register->SBUsun, Qt::LeftButton);
        QCOMPARE(employeeRows().size(), 2);
        QCOMPARE(pilot.lines().value(0), QStringLiteral("questionForm: Czy na pewno usunąć zaznaczoną pozycję?"));
        configPP.pytajPrzedKasowaniem = false;
        // The refusal has left the grid on employee 1, so this click removes that one. No answer
        // is queued, so a question appearing now would land in the unexpected windows.
        QTest::mouseClick(fMain->Register->SBUsun, Qt::LeftButton);
        QCOMPARE(rows(QStringLiteral("SELECT IDEMPLOYEE FROM EMPLOYEES")), QStringList{QStringLiteral("2")});
        QCOMPARE(pilot.unexpected, QStringList());
    }

    // ------------------------------------------------------------ search, sort, CSV

    void search()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        insertEmployee(QStringLiteral("10"), QStringLiteral("Abacki"), QStringLiteral("Adam"), QStringLiteral("aa"));
        insertEmployee(QStringLiteral("20"), QString::fromUtf8("Łęcki"), QStringLiteral("Bogdan"), QStringLiteral("bb"));
        insertEmployee(QStringLiteral("30"), QStringLiteral("Cichy"), QStringLiteral("Adam"), QStringLiteral("cc"));
        // The grid's order is then Adam Abacki (10), Adam Cichy (30), Bogdan Łęcki (20), and the
        // hits below follow from it.
        employeesPage();   // ordered by "name surname"
        QTest::mouseClick(fMain->Register->SBSzukaj, Qt::LeftButton);
        TFindDialog *find = commands()->FindText;
        QVERIFY(find->isVisible());
        // The box is ticked and cannot be changed. The search nevertheless ignores case for a to
        // z, and the rules for that are checked further down.
        QVERIFY(find->MatchCase->isChecked() && !find->MatchCase->isEnabled());
        auto findNext = [&](const QString &text) {
            find->FindWhat->setText(text);
            QTest::mouseClick(find->FindButton, Qt::LeftButton);
        };
        // Case-blind for a to z; the current row is looked at first.
        findNext(QStringLiteral("adam"));
        QCOMPARE(currentEmployee(), QStringLiteral("10"));
        findNext(QStringLiteral("adam"));
        QCOMPARE(currentEmployee(), QStringLiteral("30"));
        // Across the border of two columns: number then "name surname".
        commands()->SBSzukajClick();
        // The shown texts of a row are searched as one string without a separator: "20" followed
        // by "Bogdan Łęcki" contains "20bogdan" once case is ignored.
        findNext(QStringLiteral("20bogdan"));
        QCOMPARE(currentEmployee(), QStringLiteral("20"));
        // Polish letters only in the same case.
        commands()->SBSzukajClick();
        {
            // This driver answers message boxes by itself. It lives in a block of its own, so it
            // is gone before the next search, which must find its row without a message.
            ModalDriver boxes(ModalDriver::AnswerMessages);
            findNext(QString::fromUtf8("łęcki"));
            QCOMPARE(boxes.texts(QStringLiteral("info")), QStringList{QStringLiteral("Podany tekst nie został znaleziony lub dotarto do ostatniej "
                                                             "pozycji tabeli. Spróbuj przeszukać listę od początku.")});
        }
        // After a miss the grid goes back to the first row, so the following search covers the
        // whole list again.
        QCOMPARE(fMain->Register->osobowaGrid->currentIndex().row(), 0);
        commands()->SBSzukajClick();
        findNext(QString::fromUtf8("Łęcki"));
        QCOMPARE(currentEmployee(), QStringLiteral("20"));
        // The find window is not modal and stays open until it is hidden.
        find->hide();
    }

    // A search over a long list looks at the rows where they are: the grid's
    // current row moves once, to the row found, not through every row between.
    void searchMovesCurrentRowOnce()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        for (int i = 1; i <= 6; ++i)
            insertEmployee(QString::number(i), QStringLiteral("Nazwisko%1").arg(i), QStringLiteral("Jan"),
                           QStringLiteral("p%1").arg(i));
        employeesPage();
        QTableView *grid = fMain->Register->osobowaGrid;
        // Counts the changes of the current row as the grid itself reports them.
        QSignalSpy moves(grid->selectionModel(), &QItemSelectionModel::currentRowChanged);
        commands()->SBSzukajClick();
        // Opening the find window may move the row as well; clearing the spy here leaves just the
        // moves made by the search.
        moves.clear();
        commands()->FindTextFind(QStringLiteral("nazwisko6"));
        QCOMPARE(currentEmployee(), QStringLiteral("6"));
        // The hit is the sixth row and the search starts on the first. A search that walked the
        // grid's current row along would be counted five times.
        QCOMPARE(moves.size(), 1);
        commands()->FindText->hide();
    }

    void sortByTitle()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        insertEmployee(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("b"));
        insertEmployee(QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("y"), QStringLiteral("c"));
        insertEmployee(QStringLiteral("3"), QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("a"));
        employeesPage();
        // Reads the rows from the model and not the table, so it is the order on display that is
        // compared.
        auto order = [this] {
            QStringList ids;
            for (const TmyDataBase::TEmployeeRow &r : employeeList()->Rows())
                ids << r.IdEmployee;
            return ids.join(u',');
        };
        // By name the rows are x (2), y (1), z (3). Number, surname and file name each order them
        // differently, so each click below has a result of its own.
        QCOMPARE(order(), QStringLiteral("2,1,3"));   // by name and surname
        QHeaderView *h = fMain->Register->osobowaGrid->horizontalHeader();
        // Clicks five pixels inside the left edge of the section, at half the height of the
        // header, which keeps clear of the border where a click would drag the column's width.
        auto clickTitle = [h](int column) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
        };
        // The header's positions are reliable only after the window has been laid out and shown.
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        clickTitle(1);   // "Nr ewid."
        QCOMPARE(order(), QStringLiteral("1,2,3"));
        clickTitle(1);
        QCOMPARE(order(), QStringLiteral("3,2,1"));
        QVERIFY(!commands()->EmployeeQuery.SortAsc);
        // The direction is still descending from the click before: the file names c, b, a belong
        // to 1, 2, 3.
        clickTitle(4);   // a new column keeps the direction
        QCOMPARE(order(), QStringLiteral("1,2,3"));
        QAbstractItemModel *m = fMain->Register->osobowaGrid->model();
        // The title of the sorted column is white, the others are black; the colour is the sign of
        // the current sorting.
        QCOMPARE(m->headerData(4, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        QCOMPARE(commands()->EmployeeQuery.SortField, QStringLiteral("FILENAME"));
        fMain->hide();
    }

    // The grid shows names, teams, numbers, files and addresses in Polish
    // alphabetical order, by whichever title was clicked, both ways.
    void gridInPolishOrder()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        {
            // The connection is closed at the end of the block, before the page reads the names.
            TestSupport::Sql sql(m_db);
            TestSupport::insertPolishNames(sql);
        }
        employeesPage();
        QTableView *grid = fMain->Register->osobowaGrid;
        auto shown = [grid](int column) {
            QStringList texts;
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                texts << grid->model()->index(r, column).data().toString();
            return texts;
        };
        // Compares the number of rows first, so that an empty or shortened list cannot pass as
        // well ordered.
        QCOMPARE(shown(2).size(), TestSupport::polishEmployees().size());
        // The helper gives a text describing the first place out of order, or an empty one; the
        // text becomes the message of the failed check.
        QString fault = TestSupport::polishOrderFault(shown(2));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QHeaderView *h = grid->horizontalHeader();
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        auto clickTitle = [h](int column) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
        };
        // Column 2 is last because the list is sorted by it at the beginning, and clicking it
        // first would just reverse it. The direction carries over from title to title: column 1
        // goes up then down, column 3 down then up, and so on.
        for (int column : {1, 3, 4, 5, 2}) {
            clickTitle(column);
            // Taken from the query and not assumed, as the first click on a new title keeps the
            // direction the last column ended with.
            const bool asc = commands()->EmployeeQuery.SortAsc;
            fault = TestSupport::polishOrderFault(shown(column), asc);
            QVERIFY2(fault.isEmpty(), qPrintable(QString::number(column) + QStringLiteral(": ") + fault));
            clickTitle(column);
            QCOMPARE(commands()->EmployeeQuery.SortAsc, !asc);
            fault = TestSupport::polishOrderFault(shown(column), !asc);
            QVERIFY2(fault.isEmpty(), qPrintable(QString::number(column) + QStringLiteral(": ") + fault));
        }
        fMain->hide();
    }

    void csvExport()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        // The surname holds quotation marks and the name a backtick, the two characters the export
        // has to replace.
        insertEmployee(QStringLiteral("1"), QString::fromUtf8("Żak \"Mały\""), QStringLiteral("Jan`ek"),
                       QStringLiteral("jan"), QStringLiteral("j@x.pl"));
        employeesPage();
        const QString path = m_root.path() + QStringLiteral("/out%1.csv").arg(m_dirNo);
        const TCsvRun run = exportCsv(path);
        QCOMPARE(run.unexpected, QStringList());
        QCOMPARE(run.proposed, QStringLiteral("Pracownicy.csv"));
        QCOMPARE(run.lines.value(1), QStringLiteral("infoForm: Eksport zakończony poprawnie"));
        // A backtick becomes an apostrophe and a quotation mark becomes a backtick, so Jan`ek
        // gives Jan'ek and "Mały" gives `Mały`. The backticks must be replaced first; the other
        // way round the marks around Mały would end up as apostrophes.
        const QByteArray expected = cp1250::encode(QString::fromUtf8(
            "\"Zw?\";\"Nr ewid.\";\"Imię i nazwisko\";\"Zespół\";\"Nazwa pliku planu urlopowego\";\"Email\"\r\n"
            "\"\";\"1\";\"Jan'ek Żak `Mały`\";\"\";\"jan\";\"j@x.pl\"\r\n"));
        QCOMPARE(readBytes(path), expected);

        // An empty register gives the title row only.
        execSql({QStringLiteral("DELETE FROM EMPLOYEES")});
        employeesPage();
        const QString empty = path + QStringLiteral(".empty.csv");
        exportCsv(empty);
        // The expected text up to and including its first line end is the title row, so an empty
        // register still gives a proper file with its headings.
        QCOMPARE(readBytes(empty), expected.left(expected.indexOf("\r\n") + 2));
    }

    // The sheet's "Zw?" column holds, byte for byte, what the grid shows
    // there: "T" for the dismissed, nothing for those at work.
    void csvGoneColumnIsTheGrids()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        // ACT 'N' is the dismissed one, and the column then shows "T"; for ACT 'T' it shows
        // nothing. The two letters are easily mixed up here.
        execSql({QStringLiteral("INSERT INTO EMPLOYEES VALUES ('1','Adamska','Ewa',-1,'','ewa','','T')"),
                 QStringLiteral("INSERT INTO EMPLOYEES VALUES ('2','Bąk','Olga',-1,'','olga','','N')"),
                 QStringLiteral("INSERT INTO EMPLOYEES VALUES ('3','Cichy','Piotr',-1,'','piotr','','T')")});
        employeesPage();
        QAbstractItemModel *grid = fMain->Register->osobowaGrid->model();
        QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Zw?"));
        const QString path = m_root.path() + QStringLiteral("/gone%1.csv").arg(m_dirNo);
        QCOMPARE(exportCsv(path).unexpected, QStringList());
        // The file ends with a line end, so splitting leaves an empty piece at the back, which is
        // taken off and checked. What remains is the title and one line for each row of the grid.
        QList<QByteArray> lines = readBytes(path).split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines.size(), grid->rowCount() + 1);
        QStringList shown;
        for (int r = 0; r < grid->rowCount(); ++r) {
            // Cuts out the first cell with its quotation marks. It holds either "T" or nothing, so
            // the first semicolon is sure to be the separator.
            const QByteArray cell = lines.at(r + 1).left(lines.at(r + 1).indexOf(';'));
            QCOMPARE(cell, QByteArray('"' + cp1250::encode(grid->index(r, 0).data().toString()) + '"'));
            shown << grid->index(r, 0).data().toString();
        }
        QCOMPARE(shown, (QStringList{QString(), QStringLiteral("T"), QString()}));
    }

    // ------------------------------------------------------------ deadlines

    void reminderWindow_data()
    {
        QTest::addColumn<int>("ahead");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("date");
        QTest::addColumn<bool>("due");
        // Dates are whole numbers of the form year, month, day. Counted from 10 March 2025, seven
        // days ahead reach the 17th, which still belongs to the window, while the 18th does not.
        QTest::newRow("last day ahead") << 7 << 0 << 20250317 << true;
        QTest::newRow("one day too far") << 7 << 0 << 20250318 << false;
        QTest::newRow("long ago, no lower bound") << 7 << 0 << 20240101 << true;
        // 0 stands for a deadline without a date. It is not due even though there is no lower
        // bound in this row, under which a date of 2024 still is.
        QTest::newRow("no date") << 7 << 0 << 0 << false;
        // With three days after, the window begins on 7 March; the 6th is outside. The value 0 in
        // the rows above does not mean "today at the earliest" but no lower limit at all.
        QTest::newRow("last day after") << 7 << 3 << 20250307 << true;
        QTest::newRow("one day too late") << 7 << 3 << 20250306 << false;
        QTest::newRow("today") << 0 << 1 << 20250310 << true;
        QTest::newRow("tomorrow, none ahead") << 0 << 1 << 20250311 << false;
    }

    void reminderWindow()
    {
        QFETCH(int, ahead);
        QFETCH(int, after);
        QFETCH(int, date);
        QFETCH(bool, due);
        // The rule is asked directly, without a window; the first argument is today's date.
        QCOMPARE(ReminderWindow(20250310, ahead, after).Contains(date), due);
    }

    void dueListText()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        // A fixed day makes the texts and limits below independent of the day the tests run on;
        // cleanup takes the clock back.
        SetClock([] { return QDateTime(QDate(2025, 3, 10), QTime(9, 0)); });
        // With the 7 days ahead set by startMain the window is 7 to 17 March, both days included.
        configPP.dataWstecznaMin = 3;
        // Six deadlines around the window: 1 lies on its last day and 2 on its first, 3 is a day
        // too early, 4 a day too late, 5 is inactive and 6 has no date. Just the first two may be
        // listed.
        execSql({QStringLiteral("INSERT INTO DICTIONARY VALUES (7,'TERMT','Badanie','','')"),
                 QStringLiteral("INSERT INTO EMPLOYEES VALUES ('9','Nowak','Jan',-1,'','jn','','T')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (1,7,20250317,'9','  Badania okresowe  ','x','T')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (2,0,20250307,'','','','T')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (3,0,20250306,'','za wcześnie','','T')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (4,0,20250318,'','za późno','','T')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (5,0,20250311,'','nieaktywny','','N')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (6,0,0,'','bez daty','','T')")});
        ModalDriver pilot;
        QString text;
        const QString file = m_root.path() + QStringLiteral("/due%1.txt").arg(m_dirNo);
        pilot.expect(QStringLiteral("fSprawdzenieDat"), [&](QWidget *w) {
            text = w->findChild<QPlainTextEdit *>(QStringLiteral("output"))->toPlainText();
            // expectNext puts its window at the head of the queue, so the two are named in
            // reverse: the save dialog opens first, the message after it.
            pilot.expectNext(QStringLiteral("infoForm"), pressOk());
            pilot.expectNext(QStringLiteral("SaveDialog1"), saveAs(file));
            click(w, "SBDoPliku");
            click(w, "SpeedButton1");
        });
        commands()->checkTerms(true);
        QTRY_COMPARE(pilot.pending(), 0);
        QCOMPARE(pilot.unexpected, QStringList());
        const QString sep(51, u'-');
        // The first entry has all its parts, with the blanks around the description removed. The
        // second has neither kind nor person, and those lines are left out; its empty description
        // still takes a line. An empty line and the rule of 51 hyphens close each entry.
        const QStringList lines = {QStringLiteral("Termin na dzień: 17-03-2025"), QStringLiteral("Rodzaj terminu: Badanie"),
                                   QStringLiteral("Osoba: Nowak Jan (9)"), QStringLiteral("Badania okresowe"), QString(), sep,
                                   QStringLiteral("Termin na dzień: 07-03-2025"), QString(), QString(), sep};
        QCOMPARE(text, lines.join(u'\n'));
        // The file has the same lines in Windows-1250, with "\r\n" between them and one more at
        // the end, which the text on the screen lacks.
        QCOMPARE(readBytes(file), cp1250::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        QCOMPARE(pilot.lines().filter(QStringLiteral("infoForm")).value(0),
                 QStringLiteral("infoForm: Dane zostały zapisane w pliku: ") + file);

        // None due: the menu's check says so, the start-up's says nothing.
        execSql({QStringLiteral("DELETE FROM SCHEDULER")});
        pilot.seen.clear();
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        // The argument tells whether an empty result is reported. Both calls are made, and exactly
        // one message may have come.
        commands()->checkTerms(true);
        commands()->checkTerms(false);
        QCOMPARE(pilot.lines(), QStringList{QStringLiteral("infoForm: Nie znaleziono żadnych terminów.")});
    }

    void deadlineAddCopyEdit()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        execSql({QStringLiteral("INSERT INTO DICTIONARY VALUES (7,'TERMT','Badanie','','')"),
                 QStringLiteral("INSERT INTO EMPLOYEES VALUES ('9','Nowak','Jan',-1,'','jn','','T')")});
        deadlinesPage();
        ModalDriver pilot;
        // A blank date is refused and the dialog stays open.
        pilot.expect(QStringLiteral("fScheduler"), [&](QWidget *w) {
            auto *d = static_cast<TfScheduler *>(w);
            QVERIFY(d->fACT->isChecked());
            QCOMPARE(d->KindKey(), 0);
            pilot.expectNext(QStringLiteral("infoForm"), pressOk());
            click(w, "SpeedButton4");
            QVERIFY(d->isVisible());
            d->SetKindKey(7);
            d->SetEmployeeKey(QStringLiteral("9"));
            d->fDATESINCE->setText(QStringLiteral("17-03-2025"));
            d->fDESCRIPTION->setPlainText(QStringLiteral("  opis  "));
            d->fOTHER->setText(QStringLiteral(" inne "));
            click(w, "SpeedButton4");
        });
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QTRY_COMPARE(pilot.pending(), 0);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.lines().value(1), QStringLiteral("infoForm: Niepoprawny format daty terminu. Popraw pole."));
        const QStringList first = rows(QStringLiteral("SELECT IDTERM, IDDICCLASS, DATESINCE, IDEMPLOYEE, DESCRIPTION, "
                                                      "OTHER, ACT FROM SCHEDULER"));
        QCOMPARE(first.size(), 1);
        // The key is given by the program, so it is read from the row and used in the comparisons
        // below instead of a fixed number.
        const int key = first.value(0).section(u'|', 0, 0).toInt();
        QVERIFY(key > 0);
        // The description is stored without the blanks around it, while the text in OTHER keeps
        // its own. The date 17-03-2025 is stored as 20250317.
        QCOMPARE(first.value(0).section(u'|', 1), QStringLiteral("7|20250317|9|opis| inne |T"));
        QVERIFY(fMain->Scheduler->Terms->CurrentTerm());
        QCOMPARE(fMain->Scheduler->Terms->CurrentTerm()->Term.IdTerm, key);

        // Copy: a new key, the copied values; the source unchanged.
        QStringList shown;
        pilot.expect(QStringLiteral("fScheduler"), [&](QWidget *w) {
            auto *d = static_cast<TfScheduler *>(w);
            shown << QString::number(d->KindKey()) << d->EmployeeKey() << d->fDATESINCE->text()
                  << d->fDESCRIPTION->toPlainText();
            // For a deadline the cleared box is stored as ACT 'N', the opposite of the employee
            // dialog. The changed value also shows that the copy can differ while its source stays
            // 'T'.
            d->fACT->setChecked(false);
            click(w, "SpeedButton4");
        });
        QTest::mouseClick(fMain->Register->SBKopiuj, Qt::LeftButton);
        QCOMPARE(shown, (QStringList{QStringLiteral("7"), QStringLiteral("9"), QStringLiteral("17-03-2025"),
                                     QStringLiteral("opis")}));
        const QStringList both = rows(QStringLiteral("SELECT IDTERM, ACT FROM SCHEDULER ORDER BY IDTERM"));
        QCOMPARE(both, (QStringList{QStringLiteral("%1|T").arg(key), QStringLiteral("%1|N").arg(key + 1)}));

        // Edit the copy: no kind, no employee.
        pilot.expect(QStringLiteral("fScheduler"), [](QWidget *w) {
            click(w, "SpeedButton2");
            click(w, "SpeedButton1");
            click(w, "SpeedButton4");
        });
        QTest::mouseClick(fMain->Register->SBEdytuj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        // Both cleared choices are stored as NULL, not as 0 or an empty text, and the source keeps
        // its 7 and 9.
        QCOMPARE(rows(QStringLiteral("SELECT IDTERM, IDDICCLASS, IDEMPLOYEE FROM SCHEDULER ORDER BY IDTERM")),
                 (QStringList{QStringLiteral("%1|7|9").arg(key), QStringLiteral("%1|<null>|<null>").arg(key + 1)}));

        // Delete the current row only.
        QTest::mouseClick(fMain->Register->SBUsun, Qt::LeftButton);
        // The copy was the current row and is gone; the deadline it was made from remains.
        QCOMPARE(rows(QStringLiteral("SELECT IDTERM FROM SCHEDULER")), QStringList{QString::number(key)});
    }

    // The deadline list as the page shows it, searched and exported: display
    // texts in the grid, stored values in the sheet.
    void deadlineListSearchAndCsv()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        execSql({QStringLiteral("INSERT INTO DICTIONARY VALUES (7,'TERMT','Badanie','','')"),
                 QStringLiteral("INSERT INTO EMPLOYEES VALUES ('9','Nowak','Jan',-1,'','jn','','T')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (1,7,20250317,'9','opis \"a\"','x','T')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (2,NULL,20250101,NULL,'b','','N')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (3,NULL,NULL,NULL,'c','','T')")});
        deadlinesPage();
        TTermsModel *terms = fMain->Scheduler->Terms;
        // Watches the model for as long as the case runs and stops the program as soon as a signal
        // or an index breaks the rules of Qt's item models, also during the search and the export
        // below.
        QAbstractItemModelTester tester(terms, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QCOMPARE(fMain->Scheduler->terminarzGrid->model(), terms);
        auto shown = [terms](int row) {
            QStringList cells;
            for (int c = 0; c < terms->columnCount(); ++c)
                cells << terms->index(row, c).data().toString();
            return cells;
        };
        // By date: the one without a date first.
        QCOMPARE(terms->keyOfRow(0).toInt(), 3);
        QCOMPARE(shown(1), (QStringList{QString(), QStringLiteral("01-01-2025"), QString(), QString(),
                                        QStringLiteral("b"), QString()}));
        QCOMPARE(shown(2), (QStringList{QStringLiteral("T"), QStringLiteral("17-03-2025"), QStringLiteral("Badanie"),
                                        QStringLiteral("Nowak Jan (9)"), QStringLiteral("opis \"a\""),
                                        QStringLiteral("x")}));
        QCOMPARE(terms->CurrentTerm()->Term.IdTerm, 3);

        // The search looks at the shown texts, from the first row.
        QTest::mouseClick(fMain->Register->SBSzukaj, Qt::LeftButton);
        TFindDialog *find = commands()->FindText;
        QVERIFY(find->isVisible());
        auto findNext = [&](const QString &text) {
            find->FindWhat->setText(text);
            QTest::mouseClick(find->FindButton, Qt::LeftButton);
        };
        // The kind is stored as 7, but the grid shows "Badanie", and that text is what the search
        // finds, in the last row.
        findNext(QStringLiteral("badanie"));
        QCOMPARE(terms->CurrentTerm()->Term.IdTerm, 1);
        {
            ModalDriver boxes(ModalDriver::AnswerMessages);
            // Nothing follows the last row, so the same search now ends with a message, and the
            // grid returns to the first row.
            findNext(QStringLiteral("badanie"));
            QCOMPARE(boxes.count(QStringLiteral("info")), 1);
        }
        QCOMPARE(terms->currentRow(), 0);
        find->hide();

        const QString path = m_root.path() + QStringLiteral("/terms%1.csv").arg(m_dirNo);
        const TCsvRun run = exportCsv(path);
        QCOMPARE(run.unexpected, QStringList());
        QCOMPARE(run.proposed, QStringLiteral("Terminy.csv"));
        // The sheet has "N" and "20250101" where the grid shows an empty cell and "01-01-2025".
        // Kind and employee are still written as texts, and the quotation marks in the description
        // become backticks.
        QCOMPARE(readBytes(path), cp1250::encode(QString::fromUtf8(
                                      "\"Akt.\";\"Data od\";\"Rodzaj terminu\";\"Pracownik\";\"Opis\";\"Inne\"\r\n"
                                      "\"T\";\"\";\"\";\"\";\"c\";\"\"\r\n"
                                      "\"N\";\"20250101\";\"\";\"\";\"b\";\"\"\r\n"
                                      "\"T\";\"20250317\";\"Badanie\";\"Nowak Jan (9)\";\"opis `a`\";\"x\"\r\n")));
        QCOMPARE(terms->currentRow(), 0);   // the export leaves the chosen row
    }

    // ------------------------------------------------------------ dictionaries

    // Each dictionary's grid shows its own entries while the window is open,
    // the chosen one first; closed, the window holds none.
    void dictionaryListsFollowChooser()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        execSql({QStringLiteral("INSERT INTO DICTIONARY VALUES (901,'ZESPO','Kadry','','')"),
                 QStringLiteral("INSERT INTO DICTIONARY VALUES (902,'ZESPO','Biuro','','')"),
                 QStringLiteral("INSERT INTO DICTIONARY VALUES (903,'TERMT','Badanie','','')")});
        ModalDriver pilot;
        QStringList seen;
        pilot.expect(QStringLiteral("fBiblioteka"), [&](QWidget *w) {
            auto *b = static_cast<TfBiblioteka *>(w);
            // The two testers live as long as this handler, so they watch the models while the
            // dictionaries are switched.
            QAbstractItemModelTester teams(b->GridZESPO->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
            QAbstractItemModelTester kinds(b->gridTERMT->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
            QAbstractItemModel *m = b->GridZESPO->model();
            // The display text and the key from the user role are joined, so "Biuro=902" checks
            // both; by name Biuro comes before Kadry although its key is higher.
            for (int r = 0; r < m->rowCount(); ++r)
                seen << m->index(r, 0).data().toString() + u'=' + m->index(r, 0).data(Qt::UserRole).toString();
            seen << QString::number(b->CurrentEntry() ? b->CurrentEntry()->IdDictionary : 0);
            QVERIFY(b->SelectEntry(901));
            QCOMPARE(b->CurrentEntry()->Description, QStringLiteral("Kadry"));
            // The lookup covers the shown dictionary alone. After a miss there is no current
            // entry, so callers must be ready for a null pointer.
            QVERIFY(!b->SelectEntry(903));   // another dictionary's entry
            QVERIFY(!b->CurrentEntry());
            b->CBSlownik->setCurrentIndex(1);
            QCOMPARE(b->gridTERMT->model()->rowCount(), 1);
            QCOMPARE(b->CurrentEntry()->Description, QStringLiteral("Badanie"));
            click(w, "SpeedButton3");
        });
        fBiblioteka->Execute(0);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(seen, (QStringList{QStringLiteral("Biuro=902"), QStringLiteral("Kadry=901"), QStringLiteral("902")}));
        // After closing, both lists must be empty; they are filled anew at the next opening.
        QCOMPARE(fBiblioteka->GridZESPO->model()->rowCount(), 0);
        QCOMPARE(fBiblioteka->gridTERMT->model()->rowCount(), 0);
    }


    void dictionaryEntries()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        execSql({QStringLiteral("INSERT INTO DICTIONARY VALUES (900,'ZESPO','Kadry','A1','A2')")});
        ModalDriver pilot;
        auto entryRows = [this] {
            return rows(QStringLiteral("SELECT IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2 FROM DICTIONARY "
                                       "ORDER BY IDDICTIONARY"));
        };
        // Gives a handler that enters the text and confirms. It also checks that the extra field
        // is hidden, as it must be for both dictionaries used here.
        auto typeEntry = [](const QString &text) {
            return [text](QWidget *w) {
                auto *d = static_cast<TfEditBibliotekaAll *>(w);
                QVERIFY(d->FUzup1->isHidden());
                d->FOpis->setText(text);
                click(w, "SpeedButton1");
            };
        };
        pilot.expect(QStringLiteral("fBiblioteka"), [&](QWidget *w) {
            auto *b = static_cast<TfBiblioteka *>(w);
            QCOMPARE(b->CBSlownik->currentText(), QStringLiteral("Nazwy zespołów"));
            QCOMPARE(b->BlZakladki->currentWidget(), b->apZESPO);
            // Copy carries ADDITIONAL1; ADDITIONAL2 is written empty.
            pilot.expectNext(QStringLiteral("fEditBibliotekaAll"), [&](QWidget *e) {
                QCOMPARE(e->windowTitle(), QStringLiteral("Nazwy zespołów"));
                QCOMPARE(static_cast<TfEditBibliotekaAll *>(e)->FOpis->text(), QStringLiteral("Kadry"));
                // The handler made by typeEntry is called on the spot, because the title and the
                // proposed text have to be looked at before.
                typeEntry(QStringLiteral(" Kadry 2 "))(e);
            });
            click(w, "KopiujButton");
            QVERIFY(b->CurrentEntry());
            // The new entry is the current one, and its text is kept with the blanks around it.
            // Text made of blanks alone is refused further down.
            QCOMPARE(b->CurrentEntry()->Description, QStringLiteral(" Kadry 2 "));
            // Edit keeps ADDITIONAL1 and empties ADDITIONAL2.
            b->SelectEntry(900);
            pilot.expectNext(QStringLiteral("fEditBibliotekaAll"), typeEntry(QStringLiteral("Księgowość")));
            click(w, "EdytujButton");
            // Three blanks are refused; the dialog stays open until cancelled.
            pilot.expectNext(QStringLiteral("fEditBibliotekaAll"), [&](QWidget *e) {
                pilot.expectNext(QStringLiteral("infoForm"), pressOk());
                static_cast<TfEditBibliotekaAll *>(e)->FOpis->setText(QStringLiteral("   "));
                click(e, "SpeedButton1");
                QVERIFY(e->isVisible());
                click(e, "SpeedButton2");
            });
            click(w, "DodajButton");
            // Another dictionary chosen: Add writes into it.
            b->CBSlownik->setCurrentIndex(1);
            QCOMPARE(b->BlZakladki->currentWidget(), b->apTERMT);
            QCOMPARE(b->gridTERMT->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Rodzaj terminów"));
            // Edit, copy and delete on the empty dictionary do nothing.
            click(w, "EdytujButton");
            click(w, "KopiujButton");
            click(w, "UsunButton");
            pilot.expectNext(QStringLiteral("fEditBibliotekaAll"), typeEntry(QStringLiteral("Szkolenie")));
            click(w, "DodajButton");
            click(w, "SpeedButton3");
        });
        QTest::mouseClick(fMain->SBSlowniki, Qt::LeftButton);
        QTRY_COMPARE(pilot.pending(), 0);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.lines().filter(QStringLiteral("infoForm")), QStringList{QStringLiteral("infoForm: Nie wypełniono pola")});
        // Sorted by text, so the comparison does not depend on the keys the program gave to the
        // new entries.
        QStringList all = entryRows();
        all.sort();
        QCOMPARE(all, (QStringList{QStringLiteral("TERMT|Szkolenie||"), QStringLiteral("ZESPO| Kadry 2 |A1|"),
                                   QStringLiteral("ZESPO|Księgowość|A1|")}));
        QCOMPARE(fBiblioteka->GridZESPO->model()->rowCount(), 0);
        QCOMPARE(fBiblioteka->gridTERMT->model()->rowCount(), 0);

        // Delete, without a question while the option is off.
        pilot.expect(QStringLiteral("fBiblioteka"), [&](QWidget *w) {
            auto *b = static_cast<TfBiblioteka *>(w);
            // Key presses reach the grid's commands reliably only in the active window, so its
            // activation is awaited first.
            b->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(b));
            b->GridZESPO->setFocus();
            // The window opens on the first entry by name. That is " Kadry 2 ", as the leading
            // blank sorts before the letters, and it is the one the check below expects to be
            // gone. Escape then closes the window.
            QTest::keyClick(b->GridZESPO, Qt::Key_Delete);
            QTest::keyClick(b->GridZESPO, Qt::Key_Escape);
        });
        fBiblioteka->Execute(0);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(entryRows().size(), 2);
        QVERIFY(!entryRows().contains(QStringLiteral("ZESPO| Kadry 2 |A1|")));
    }

    // A dictionary chosen in the chooser's open list is the one Add acts on.
    void dictionaryChangeBeforeAdd()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        execSql({QStringLiteral("INSERT INTO DICTIONARY VALUES (900,'ZESPO','Kadry','','')")});
        ModalDriver pilot;
        pilot.expect(QStringLiteral("fBiblioteka"), [&](QWidget *w) {
            auto *b = static_cast<TfBiblioteka *>(w);
            {
                // With the signals blocked the box changes its choice but the window is not told,
                // which is the state the command has to cope with.
                const QSignalBlocker block(b->CBSlownik);   // as while the list is open
                b->CBSlownik->setCurrentIndex(1);
            }
            // The dictionaries are counted from 1 here and the box from 0: the window still shows
            // the teams (1), while the box already stands on index 1, the deadline kinds.
            QCOMPARE(b->ShownDictionary(), 1);
            // Edit now acts on the chosen (empty) dictionary: nothing moves.
            click(w, "EdytujButton");
            // The click has first brought the window into line with the box. The kinds are empty,
            // so no entry dialog opened, and the team entry was not touched.
            QCOMPARE(b->ShownDictionary(), 2);
            click(w, "SpeedButton3");
        });
        fBiblioteka->Execute(0);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT IDTYPE FROM DICTIONARY")), QStringList{QStringLiteral("ZESPO")});
    }

    void dictionaryFromDialogs()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        deadlinesPage();
        ModalDriver pilot;
        // A value that is neither a key nor "no kind", so a handler that did not run cannot pass
        // for a result.
        int kindAfter = -2;
        pilot.expect(QStringLiteral("fScheduler"), [&](QWidget *w) {
            // Three windows stand on top of each other: the deadline dialog, the dictionary and
            // the entry. Each handler queues the next window before the click that opens it.
            pilot.expectNext(QStringLiteral("fBiblioteka"), [&](QWidget *b) {
                QCOMPARE(static_cast<TfBiblioteka *>(b)->CBSlownik->currentText(), QStringLiteral("Rodzaj terminów"));
                pilot.expectNext(QStringLiteral("fEditBibliotekaAll"), [](QWidget *e) {
                    static_cast<TfEditBibliotekaAll *>(e)->FOpis->setText(QStringLiteral("Przegląd"));
                    click(e, "SpeedButton1");
                });
                click(b, "DodajButton");
                click(b, "SpeedButton3");
            });
            // Returns once the dictionary window is closed. By then the list of kinds must hold
            // the new entry, which is picked as its first item.
            click(w, "goToSlownik1");
            auto *d = static_cast<TfScheduler *>(w);
            d->fIDDICCLASS->setCurrentIndex(0);
            kindAfter = d->KindKey();
            click(w, "SpeedButton6");
        });
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QTRY_COMPARE(pilot.pending(), 0);
        QCOMPARE(pilot.unexpected, QStringList());
        // The key the dialog reports must be that of the stored row, so the list was filled from
        // the database and not merely given the new text.
        QCOMPARE(rows(QStringLiteral("SELECT IDDICTIONARY, IDTYPE FROM DICTIONARY")),
                 QStringList{QStringLiteral("%1|TERMT").arg(kindAfter)});

        employeesPage();
        pilot.expect(QStringLiteral("fOsobowa"), [&](QWidget *w) {
            pilot.expectNext(QStringLiteral("fBiblioteka"), [&](QWidget *b) {
                QCOMPARE(static_cast<TfBiblioteka *>(b)->CBSlownik->currentText(), QStringLiteral("Nazwy zespołów"));
                pilot.expectNext(QStringLiteral("fEditBibliotekaAll"), [](QWidget *e) {
                    static_cast<TfEditBibliotekaAll *>(e)->FOpis->setText(QStringLiteral("Kadry"));
                    click(e, "SpeedButton1");
                });
                click(b, "DodajButton");
                click(b, "SpeedButton3");
            });
            click(w, "OpenSlowniki1");
            auto *d = static_cast<TfOsobowa *>(w);
            // One item: the new team. The kind added in the first half is in the same table but
            // must not be offered here.
            QCOMPARE(d->fIDDICUNIT->count(), 1);
            click(w, "SpeedButton6");
        });
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QTRY_COMPARE(pilot.pending(), 0);
        QCOMPARE(pilot.unexpected, QStringList());
    }

    // ------------------------------------------------------------ reached from the window

    // Shortcuts, pop-up items, Enter and menus lead to the register commands.
    void shortcutsAndMenus()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        insertEmployee(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("a"));
        insertEmployee(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("b"));
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        fMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fMain));
        // Ctrl+F3 opens the employees page; the checks below begin from there.
        QTest::keyClick(fMain, Qt::Key_F3, Qt::ControlModifier);
        TRegisterPage *reg = fMain->Register;
        QCOMPARE(fMain->zakladki->currentWidget(), reg);
        QTableView *grid = reg->osobowaGrid;
        grid->setFocus();
        ModalDriver pilot;
        // Both flags start with the value that would be wrong, so a dialog that did not open is
        // noticed.
        bool numberEnabled = false;
        bool saveShown = true;
        pilot.expect(QStringLiteral("fOsobowa"), [&](QWidget *w) {   // Insert: add
            numberEnabled = static_cast<TfOsobowa *>(w)->fIDEMPLOYEE->isEnabled();
            click(w, "SpeedButton6");
        });
        pilot.expect(QStringLiteral("fOsobowa"), cancelDialog());   // F2: edit
        pilot.expect(QStringLiteral("fOsobowa"), cancelDialog());   // Enter: edit
        pilot.expect(QStringLiteral("fOsobowa"), [&](QWidget *w) {   // Ctrl+O: view
            saveShown = static_cast<TfOsobowa *>(w)->SpeedButton4->isVisible();
            click(w, "SpeedButton6");
        });
        // After each dialog the main window is the active one again, as the
        // window manager makes it.
        auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            fMain->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(fMain));
            grid->setFocus();
            QTest::keyClick(grid, k, m);
        };
        key(Qt::Key_Insert);
        QVERIFY(numberEnabled);
        key(Qt::Key_F2);
        key(Qt::Key_Return);
        key(Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.pending(), 0);
        QVERIFY(!saveShown);
        // Viewing hides the save button, and this shows that the dialog was put back afterwards.
        // The dialog itself is closed, so isVisible would be false in either case; isVisibleTo
        // asks about the button alone.
        QVERIFY(fOsobowa->SpeedButton4->isVisibleTo(fOsobowa));   // editable again
        key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(reg->Commands->FindText->isVisible());
        reg->Commands->FindText->hide();
        const QString first = currentEmployee();
        key(Qt::Key_Delete);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEES")), QStringList{QStringLiteral("1")});
        // The rows begin with the number, so with the separator added it is sure that the current
        // employee was deleted and not the other one.
        QVERIFY(!employeeRows().join(u' ').startsWith(first + u'|'));

        // The deadlines page by its shortcut; its view is read-only too.
        execSql({QStringLiteral("INSERT INTO SCHEDULER VALUES (5,NULL,20250317,NULL,'opis','','T')")});
        fMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fMain));
        QTest::keyClick(fMain, Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(fMain->zakladki->currentWidget(), fMain->Scheduler);
        bool kindButton = true;
        pilot.expect(QStringLiteral("fScheduler"), [&](QWidget *w) {
            kindButton = static_cast<TfScheduler *>(w)->goToSlownik1->isVisible();
            QCOMPARE(static_cast<TfScheduler *>(w)->fDATESINCE->text(), QStringLiteral("17-03-2025"));
            click(w, "SpeedButton6");
        });
        QTest::mouseClick(reg->SBPodglad, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        // The button that opens the dictionary is hidden while a deadline is merely viewed.
        QVERIFY(!kindButton);

        // Dictionaries by the menu and its shortcut; the deadline check by its menu item.
        pilot.expect(QStringLiteral("fBiblioteka"), [](QWidget *w) { click(w, "SpeedButton3"); });
        pilot.expect(QStringLiteral("fBiblioteka"), [](QWidget *w) { click(w, "SpeedButton3"); });
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        fMain->menuSlowniki->trigger();
        fMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fMain));
        QTest::keyClick(fMain, Qt::Key_F4, Qt::ControlModifier);
        // The deadlines are removed so that the check opened from the menu ends with the one
        // message and not with a list that depends on today's date.
        execSql({QStringLiteral("DELETE FROM SCHEDULER")});
        fMain->Sprawdzterminy->trigger();
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.pending(), 0);
        QCOMPARE(pilot.texts(QStringLiteral("info")), QStringList{QStringLiteral("Nie znaleziono żadnych terminów.")});
        fMain->hide();
    }

    // Deadline titles: "Data od" twice sorts by date descending; "Opis" next
    // sorts by description, still descending.
    void deadlineSort()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        execSql({QStringLiteral("INSERT INTO SCHEDULER VALUES (1,NULL,20250101,NULL,'b','','T')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (2,NULL,20250301,NULL,'a','','T')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (3,NULL,20250201,NULL,'c','','T')")});
        deadlinesPage();
        auto order = [] {
            QStringList ids;
            for (const TTermRow &r : fMain->Scheduler->Terms->Rows())
                ids << QString::number(r.Term.IdTerm);
            return ids.join(u',');
        };
        // By date the order is 1 (January), 3 (February), 2 (March). The list is already sorted by
        // date, so the click on that title reverses it to 2, 3, 1.
        QCOMPARE(order(), QStringLiteral("1,3,2"));
        QHeaderView *h = fMain->Scheduler->terminarzGrid->horizontalHeader();
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        auto clickTitle = [h](int column) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
        };
        clickTitle(1);
        QCOMPARE(order(), QStringLiteral("2,3,1"));
        clickTitle(4);
        // The direction stays descending: c, b, a belong to 3, 1, 2.
        QCOMPARE(order(), QStringLiteral("3,1,2"));
        fMain->hide();
    }

    // ------------------------------------------------------------ start-up and restrictions

    // The first paint lists the due deadlines when the option asks for it.
    void dueListAtFirstPaint()
    {
        // Written before the start, with today's date as the program itself reckons it, so the
        // deadline is due on whatever day the test runs.
        execSql({QStringLiteral("INSERT INTO SCHEDULER VALUES (1,0,%1,'','dziś','','T')")
                     .arg(EncodeIntDate(CurrentDate().day(), CurrentDate().month(), CurrentDate().year()))});
        QVERIFY(startMain(kAdmin, kAdminPwd));
        // startMain holds the reminders back, so the options are set afterwards: the tip of the
        // day and the notes off, the deadlines on. The list is then the one window that may open.
        configPP.pokazujPoradeDnia = false;
        configPP.sprawdzajNotatki = false;
        configPP.sprawdzajTerminy = true;
        ModalDriver pilot;
        QString text;
        pilot.expect(QStringLiteral("fSprawdzenieDat"), [&](QWidget *w) {
            text = w->findChild<QPlainTextEdit *>(QStringLiteral("output"))->toPlainText();
            click(w, "SpeedButton1");
        });
        // Called directly, without showing the window, so the reminders run at a known moment and
        // are over when the call returns.
        fMain->FormPaint();
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(pilot.names(), QStringList{QStringLiteral("fSprawdzenieDat")});
        QVERIFY(text.contains(QStringLiteral("dziś")));
    }

    // An employee login reaches none of the register commands: no button,
    // menu item, shortcut or direct call opens a register window or writes.
    void employeeLoginReachesNothing()
    {
        const QString hash = pwdhash::Make(QStringLiteral("tajne1"));
        // The permission for employees to log in is a setting in the database and has to be there
        // before startMain tries the login.
        execSql({QStringLiteral("UPDATE SYSTEMPARAMS SET IVALUE=1 WHERE ID='ALLOWEMPLLOGIN'"),
                 QStringLiteral("INSERT INTO EMPLOYEES VALUES ('007','Kos','Ewa',NULL,'','ewa','%1','T')").arg(hash),
                 QStringLiteral("INSERT INTO DICTIONARY VALUES (1,'ZESPO','Kadry','','')"),
                 QStringLiteral("INSERT INTO SCHEDULER VALUES (1,0,%1,'','dziś','','T')")
                     .arg(EncodeIntDate(CurrentDate().day(), CurrentDate().month(), CurrentDate().year()))});
        QVERIFY(startMain(QStringLiteral("007"), QStringLiteral("tajne1")));
        QVERIFY(EmployeeMode);
        QVERIFY(fMain->Restricted());
        configPP.pokazujPoradeDnia = false;
        // The option is on and a deadline is due today, so the first paint would open the list for
        // an administrator; here nothing may come.
        configPP.sprawdzajTerminy = true;
        ModalDriver pilot;
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        fMain->activateWindow();
        fMain->FormPaint();
        TRegisterPage *reg = fMain->Register;
        // Qt ignores click() on a disabled button. The click is made nevertheless, so a button
        // enabled by mistake fails the check above it, and one that does something shows in the
        // driver's record.
        for (QToolButton *b : {reg->SBPodglad, reg->SBDodaj, reg->SBEdytuj, reg->SBUsun, reg->SBKopiuj, reg->SBSzukaj,
                               reg->SBCsv, fMain->SBSlowniki, fMain->SBOsobowa, fMain->SBTerminarz}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            b->click();
        }
        for (QAction *a : {reg->Podgld2, reg->Dodaj2, reg->kopiuj2, reg->edytuj2, reg->Usun2, reg->Szukaj1,
                           fMain->menuSlowniki, fMain->Sprawdzterminy, fMain->menuOsobowa, fMain->menuTerminarz}) {
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
            a->trigger();
        }
        fMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fMain));
        QTest::keyClick(fMain, Qt::Key_F4, Qt::ControlModifier);   // dictionaries
        // Even on the employees page, reached past the section button.
        fMain->zakladki->setCurrentWidget(reg);
        // Fills the page as if the employee had got there, so that the keys below meet a grid with
        // a row in it.
        reg->Commands->ShowEmployees(QString());
        fMain->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fMain));
        reg->osobowaGrid->setFocus();
        for (int key : {int(Qt::Key_Insert), int(Qt::Key_F2), int(Qt::Key_Delete), int(Qt::Key_Return)})
            QTest::keyClick(reg->osobowaGrid, Qt::Key(key));
        QTest::keyClick(reg->osobowaGrid, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(reg->osobowaGrid, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClick(reg->osobowaGrid, Qt::Key_O, Qt::ControlModifier);
        // These calls go past the disabled buttons straight to the handlers, so each handler has
        // to refuse by itself and not rely on its button.
        for (auto call : {&TRegisterPage::SBPodgladClick, &TRegisterPage::SBDodajClick, &TRegisterPage::SBEdytujClick,
                          &TRegisterPage::SBUsunClick, &TRegisterPage::SBKopiujClick, &TRegisterPage::SBSzukajClick,
                          &TRegisterPage::SBCsvClick})
            (reg->*call)();
        // A click on the number's title must not change the sorting either; the field is compared
        // with its initial NAME_O below.
        reg->Commands->osobowaGridTitleClick(1);
        fMain->SBSlownikiClick();
        fMain->Scheduler->SprawdzterminyClick();
        // Gives windows opened with a delay the time to appear before their absence is checked.
        QTest::qWait(50);
        QCOMPARE(pilot.lines(), QStringList());
        QVERIFY(!reg->Commands->FindText->isVisible());
        QCOMPARE(commands()->EmployeeQuery.SortField, QStringLiteral("NAME_O"));
        // The employee is still there, although the delete key, button, menu item and handler were
        // all tried.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEES")), QStringList{QStringLiteral("1")});
        fMain->hide();
    }

    // ------------------------------------------------------------ failures

    // A write the server refuses is reported with its place code, after a
    // rollback: nothing of it is stored and the window goes on working.
    void databaseErrorRollsBack()
    {
        QVERIFY(startMain(kAdmin, kAdminPwd));
        // The triggers make the server itself refuse each new dictionary entry and deadline, so
        // the failure comes in the middle of a write that has passed all checks of the dialogs.
        execSql({QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'"),
                 QStringLiteral("CREATE TRIGGER T_DIC FOR DICTIONARY BEFORE INSERT AS BEGIN EXCEPTION E_REFUSED; END"),
                 QStringLiteral("CREATE TRIGGER T_SCH FOR SCHEDULER BEFORE INSERT AS BEGIN EXCEPTION E_REFUSED; END")});
        ModalDriver pilot;
        pilot.expect(QStringLiteral("fBiblioteka"), [&](QWidget *w) {
            // Named in reverse order again: the entry dialog, queued last, comes first, and the
            // error message follows when its text is being written.
            pilot.expectNext(QStringLiteral("infoForm"), pressOk());
            pilot.expectNext(QStringLiteral("fEditBibliotekaAll"), [](QWidget *e) {
                static_cast<TfEditBibliotekaAll *>(e)->FOpis->setText(QStringLiteral("Kadry"));
                click(e, "SpeedButton1");
            });
            click(w, "DodajButton");
            click(w, "SpeedButton3");
        });
        QTest::mouseClick(fMain->SBSlowniki, Qt::LeftButton);
        QTRY_COMPARE(pilot.pending(), 0);
        QCOMPARE(pilot.unexpected, QStringList());
        QVERIFY(pilot.texts(QStringLiteral("info")).value(0).startsWith(QStringLiteral("Wystąpił nieoczekiwany błąd")));
        // A transaction left open after the failure would drag the failed write into the next
        // command; it must be over before the window goes on.
        QVERIFY(!myDataBase->DBFTransaction.active());

        deadlinesPage();
        pilot.expect(QStringLiteral("fScheduler"), [](QWidget *w) {
            static_cast<TfScheduler *>(w)->fDATESINCE->setText(QStringLiteral("17-03-2025"));
            click(w, "SpeedButton4");
        });
        // This message comes after the deadline dialog, so it is queued behind it in the usual
        // order.
        pilot.expect(QStringLiteral("infoForm"), pressOk());
        QTest::mouseClick(fMain->Register->SBDodaj, Qt::LeftButton);
        QCOMPARE(pilot.unexpected, QStringList());
        QVERIFY(!myDataBase->DBFTransaction.active());
        const QByteArray log = readBytes(m_userData + QStringLiteral("/debug/error.log"));
        // Both failures must have been logged, the one in the dictionary and the one in the
        // deadlines, with different place codes. Changing a code in the program means changing it
        // here.
        QVERIFY(log.contains("[0000000050]"));
        QVERIFY(log.contains("[0000262110]"));
        // Read over a separate connection: neither refused write has left a row.
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM DICTIONARY")), QStringList{QStringLiteral("0")});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM SCHEDULER")), QStringList{QStringLiteral("0")});
    }
};

// Makes a main function with a QApplication, which the windows need. The class with Q_OBJECT
// stands in this source file and not in a header, so the code moc generates for it has to be
// included below.
QTEST_MAIN(TestRegisters)
#include "tst_registers.moc"
