// "Importuj pracowników" reached from the main window's menu, on a fresh
// embedded database: load, map, verify, import in one transaction, the log
// sheet, the kept column mapping and a large sheet.
#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ShellFixture.h"

#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "foundation/KXIniFile.h"
#include "foundation/KXPasswordHash.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDataBase.h"
#include "planner/data/uSessionState.h"
#include "planner/data/uSettings.h"
#include "planner/ui/uRowsModel.h"
#include "planner/registers/uImportPracownik.h"
#include "planner/registers/uImportSheet.h"
#include "planner/registers/uOsobowa.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uProgramBlock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>

using TestSupport::ModalDriver;

namespace {

// Joins the lines with CRLF, ends the last one too, and writes them in Windows-1250. The closing
// CRLF makes no extra row: four lines load as four data rows. The QVERIFY leaves only this helper,
// so a file that can't be opened is marked as a failure while the calling test runs on.
void writeSheet(const QString &path, const QStringList &lines)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cp1250::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// A file that can't be opened comes back as an empty array, so a caller that expects content fails
// at its own comparison.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the handler that a ModalDriver runs once the file dialog is up. The path is captured by
// value because the handler is called later, inside the dialog's own event loop.
std::function<void(QFileDialog *)> choose(const QString &path)
{
    return [path](QFileDialog *fd) {
        // "fileNameEdit" is the line edit inside Qt's own file dialog. A native platform dialog
        // has no such child, and the QVERIFY would then fail.
        auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

// Checks the button first because a disabled one swallows the click, and the test would then fail
// later at a place that tells nothing about the cause. The object name in the message says which
// button it was.
void click(QToolButton *b)
{
    QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
}

// A click on the check box's square.
void tick(QCheckBox *box)
{
    // Without a position QTest clicks the widget's centre, which in a box wider than its label is
    // empty space and toggles nothing.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Column i of the sheet for each of cb1 .. cb8 (0 = none).
void mapColumns(TfImportPracownik *d, const QList<int> &columns)
{
    // value(k) gives 0 beyond the end of the list, so a short list leaves the remaining fields at
    // "none". In field order {1, 0, 2, 0, 0, 3, 4, 0} takes the number from column 1, the surname
    // from 2, the password from 3 and the plan file from 4.
    for (int k = 0; k < 8; ++k)
        d->cb[k]->setCurrentIndex(columns.value(k));
}

// Names the columns in the order of cb1 .. cb8, so a sheet with this title maps as 1 .. 8. The
// loader treats it as an ordinary row; a test using it has to tick pominPierwszy.
const QString kTitle = QStringLiteral("nr;imie;nazwisko;zespol;email;haslo;plik;zwolniony");

} // namespace

// Drives the employee import from file to database. initTestCase builds one model database, and
// init gives each test or data row a copy of it with fresh folders and windows. Most tests write a
// sheet and pass runDialog a list of steps (load, map, verify, import, close), with a ModalDriver
// answering whatever opens on the way. Results are then read from the table, the recorded messages
// and the database file. Answers and file choices must be set on the driver before the click that
// needs them, because that click returns only when the work is done.
class TestImportDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // These paths are set anew by init, so no test sees the files of the one before it.
    QString m_userData;
    // Program folder of the current test. The sheets and logs are put here, and velmora.ini with
    // the kept column mapping is looked for here.
    QString m_program;
    // The copy of the model database the program is connected to. The tests also open it by path
    // through TestSupport::Sql, to check the results and to play another user.
    QString m_db;
    // Raised at each init, so the folders are home1, home2 and so on. QtTest calls init for each
    // data row as well, so the rows of one test don't share a folder either.
    int m_no = 0;

    // Shows the dialog through the menu and runs the steps in it; the steps
    // end by closing it.
    void runDialog(ModalDriver &pilot, const std::function<void(TfImportPracownik *)> &steps)
    {
        // The handler must be registered before the menu action is triggered, because trigger()
        // comes back only after the steps have closed the dialog.
        pilot.expect(QStringLiteral("fImportPracownik"), [steps](QWidget *w) {
            auto *d = qobject_cast<TfImportPracownik *>(w);
            QVERIFY(d);
            steps(d);
        });
        fMain->Importujpracownikow->trigger();
        // Nothing pending means the dialog really appeared and the steps ran; without this check a
        // menu command that did nothing would pass. The next line rejects windows that nobody
        // announced.
        QCOMPARE(pilot.pending(), 0);
        QCOMPARE(pilot.unexpected, QStringList());
    }

    // Loads a sheet through the dialog's open button. The file and the answer are set first, as
    // the click runs the file dialog and the question to its end. restore answers whether the kept
    // column mapping should be brought back. Assigning the list drops answers left over from an
    // earlier step.
    void loadSheet(ModalDriver &pilot, TfImportPracownik *d, const QString &path, bool restore = false)
    {
        pilot.file = choose(path);
        pilot.answers = {restore};
        click(d->SpeedButton1);
    }

    // Closes the dialog and answers whether the mapping should be kept for the next run; true
    // leads to a write to velmora.ini. It has to be the last step, since runDialog waits for the
    // dialog to go away.
    void close(ModalDriver &pilot, TfImportPracownik *d, bool keepSettings = false)
    {
        pilot.answers = {keepSettings};
        click(d->SpeedButton6);
        QVERIFY(!d->isVisible());
    }

private slots:
    // Runs once. The sample database is built here a single time as model.fdb, and init only
    // copies the file, so the tests can change their data freely without paying for a new
    // database.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // The runtime folder is pointed at the temporary root, which keeps such files out of the
        // user's real session and removes them with m_root.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root.path()));
        TestSupport::usePrivateFirebird();
        const QString model = m_root.path() + QStringLiteral("/model.fdb");
        QString err;
        QVERIFY2(TestSupport::createDatabase(model, &err), qPrintable(err));
        TestSupport::fillSample(model);
        // Static, so it holds for each dialog made later in the run. A low count matters because
        // the large sheet alone hashes 10 000 passwords. The cancel test changes it and puts 1000
        // back.
        TfImportPracownik::PasswordIterations = 1000;
    }

    // Builds a whole program in a new home. The order counts: folders and Utilities first, then
    // the database copy and clean globals, then the program windows, the connection, and last the
    // work windows, which belong after the login.
    void init()
    {
        const QString home = m_root.path() + QStringLiteral("/home%1").arg(++m_no);
        QDir().mkpath(home);
        m_userData = TestSupport::makeUserData(home);
        // Utilities is a global that outlives a test, so it is replaced after the new user data
        // folder is made and doesn't carry state over from the previous home.
        delete Utilities;
        Utilities = new TKXUtilities;
        Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
        m_program = home + QStringLiteral("/program");
        QDir().mkpath(m_program);
        SetProgramFolder(m_program);
        m_db = home + QStringLiteral("/test.fdb");
        // QFile::copy refuses to overwrite and returns false, so the check relies on the folder
        // being new for this run.
        QVERIFY(QFile::copy(m_root.path() + QStringLiteral("/model.fdb"), m_db));
        TestSupport::ShellFixture::resetGlobals();
        CreateProgramWindows({QStringLiteral("ENABLEMULTIRUN")});
        // The start-up is not under test: showing the window runs none.
        FirstShowPending = false;
        // A failure in init keeps QtTest from running the test function, so the tests themselves
        // can take an open connection for granted.
        QVERIFY(myDataBase->ConnectDatabase(m_db, QString::fromLatin1(TestSupport::kUser),
                                            QString::fromLatin1(TestSupport::kPassword)));
        // What the start-up makes once the login is answered.
        CreateWorkWindows();
    }

    void cleanup()
    {
        // Frees whichever set of windows is current: the one init made or, after
        // mappingSurvivesRestart, the second one built there.
        FreeProgramWindows();
        SetProgramFolder(QString());
    }

    // Good rows are stored with hashed passwords; a failed row is left out
    // and the log sheet carries the title row and both status columns.
    void importsVerifiedRowsAndSavesLog()
    {
        const QString sheet = m_program + QStringLiteral("/ludzie.csv");
        // Each data row covers a case: N1 has bare cells, N2 has quoted cells with an empty team
        // and e-mail, and N3 names a team that isn't in the dictionary.
        writeSheet(sheet, {kTitle, QStringLiteral("N1;Jan;Nowy;Kadry;jan@x.pl;tajne1;nowy;"),
                           QStringLiteral("\"N2\";\"Ewa\";\"Stara\";\"\";\"\";\"tajne2\";\"stara\";\"tak\""),
                           QStringLiteral("N3;Olga;Inna;Nieznany;;tajne3;inna;")});
        const QString log = m_program + QStringLiteral("/log.csv");
        // In this mode the driver answers message boxes and records them, so their texts can be
        // compared after the dialog has closed.
        ModalDriver pilot(ModalDriver::AnswerMessages);
        runDialog(pilot, [&](TfImportPracownik *d) {
            QVERIFY(!d->zweryfikuj->isEnabled());
            loadSheet(pilot, d, sheet);
            // Four lines in the file plus the heading row 0 make 5, so line n of the file is table
            // row n. The eight sheet columns are followed by the two status columns, which makes
            // 10.
            QCOMPARE(d->CSV->rowCount(), 5);
            QCOMPARE(d->CSV->columnCount(), 10);
            QCOMPARE(d->CSV->item(0, 0)->text(), QStringLiteral("Kolumna #1"));
            QCOMPARE(d->CSV->item(0, 8)->text(), QStringLiteral("Zaimportowano?"));
            QCOMPARE(d->CSV->item(0, 9)->text(), QStringLiteral("Uwagi"));
            // Table row 3 is the N2 line; its quotes are gone from the cell text.
            QCOMPARE(d->CSV->item(3, 2)->text(), QStringLiteral("Stara"));
            // Eight columns and the "none" entry at index 0, so a combo index equals the column
            // number counted from 1.
            QCOMPARE(d->cb[0]->count(), 9);
            QVERIFY(d->zweryfikuj->isEnabled());
            QVERIFY(!d->rozpocznij->isEnabled());
            mapColumns(d, {1, 2, 3, 4, 5, 6, 7, 8});
            // The text that marks a dismissed person in the column chosen by cb8. The sheet has
            // "tak" in lower case and N2 is still stored with ACT = 'N', so letter case doesn't
            // matter here.
            d->symbolZW->setCurrentText(QStringLiteral("TAK"));
            tick(d->pominPierwszy);
            click(d->zweryfikuj);
            // The skipped title row gets no status at all, neither "Ok" nor an error, although
            // "Nieznany"-style checks would reject "zespol" as a team.
            QCOMPARE(d->RowStatus(1), QString());
            QCOMPARE(d->RowStatus(2), QStringLiteral("Ok"));
            QCOMPARE(d->RowStatus(3), QStringLiteral("Ok"));
            QCOMPARE(d->RowStatus(4), QString::fromUtf8("Błędy"));
            QCOMPARE(d->RowRemark(4), QString::fromUtf8("Brak wskazanego zespołu w słownikach"));
            // One failed row doesn't block the import; it only changes the question asked before
            // it starts.
            QVERIFY(d->rozpocznij->isEnabled());

            // A changed choice must be verified again.
            d->cb[1]->setCurrentIndex(0);
            QVERIFY(!d->rozpocznij->isEnabled());
            // Going back to the earlier choice doesn't bring the earlier result back. The check
            // has to run again, which is why its warning appears twice in the message list below.
            d->cb[1]->setCurrentIndex(2);
            click(d->zweryfikuj);

            // Agrees to import without the failed row. The log is saved after the import, so that
            // its status columns show the result of the import.
            pilot.answers = {true};
            click(d->rozpocznij);
            pilot.file = choose(log);
            click(d->zapisz);
            close(pilot, d);
        });
        // Messages in order: one warning for each of the two verifications, the import's summary
        // and the confirmation that the log was written. Questions are recorded under a kind of
        // their own and don't appear here.
        QCOMPARE(pilot.texts(QStringLiteral("info")),
                 (QStringList{QString::fromUtf8("Wykryto błędy weryfikacji danych. Sprawdź komentarz w kolumnie po "
                                                "prawo w tabeli .CSV"),
                              QString::fromUtf8("Wykryto błędy weryfikacji danych. Sprawdź komentarz w kolumnie po "
                                                "prawo w tabeli .CSV"),
                              QString::fromUtf8("Operacja zakończona. Dodano wierszy: 2."),
                              QStringLiteral("Arkusz wynikowy zapisano.")}));
        // Because of row N3 the question carries both the advice to back up and the warning about
        // skipping faulty rows.
        QVERIFY(pilot.texts(QStringLiteral("question"))
                    .contains(QString::fromUtf8("Zalecamy wykonanie archiwizacji bazy danych przed dokonaniem importu. "
                                                "W zweryfikowanym arkuszu wykryto błędy. Czy kontynuować import "
                                                "danych z pominięciem usterek?")));
        // The employee page follows the dialog.
        QCOMPARE(fMain->zakladki->currentWidget(), static_cast<QWidget *>(fMain->Register));

        TestSupport::Sql sql(m_db);
        // N3 is asked for on purpose: its absence from the result shows it was left out. "Kadry"
        // became the dictionary id 5, while N2's empty team became -1 and its "tak" became ACT =
        // 'N'.
        QCOMPARE(sql.rows(QStringLiteral("SELECT IDEMPLOYEE, NAME, SURNAME, IDDICUNIT, EMAIL, FILENAME, ACT FROM "
                                         "EMPLOYEES WHERE IDEMPLOYEE IN ('N1','N2','N3') ORDER BY 1")),
                 (QStringList{QStringLiteral("N1|Jan|Nowy|5|jan@x.pl|nowy|T"), QStringLiteral("N2|Ewa|Stara|-1||stara|N")}));
        // The stored value can't be compared with a fixed text, because hashing the same password
        // twice gives different results. Check() tests the plain password against it instead.
        const QString stored = sql.value(QStringLiteral("SELECT PWD FROM EMPLOYEES WHERE IDEMPLOYEE = 'N1'"));
        QVERIFY(pwdhash::IsHash(stored));
        QVERIFY(pwdhash::Check(QStringLiteral("tajne1"), stored));

        const QByteArray bytes = fileBytes(log);
        // The log starts with the table's heading row, then the title row follows although it was
        // skipped in the import. Cells are quoted and rows end in CRLF.
        QVERIFY(bytes.startsWith("\"Kolumna #1\";\"Kolumna #2\";\"Kolumna #3\";\"Kolumna #4\";\"Kolumna #5\";"
                                 "\"Kolumna #6\";\"Kolumna #7\";\"Kolumna #8\";\"Zaimportowano?\";\"Uwagi\"\r\n"
                                 "\"nr\";\"imie\""));
        // N1's empty eighth cell is still written as "", so the status lands in the ninth field
        // and the empty remark in the tenth.
        QVERIFY(bytes.contains("\"N1\";\"Jan\";\"Nowy\";\"Kadry\";\"jan@x.pl\";\"tajne1\";\"nowy\";\"\";\"Ok\";\"\"\r\n"));
        // The log is written in Windows-1250, so the expected text with Polish letters must be
        // encoded before the bytes are searched.
        QVERIFY(bytes.contains(cp1250::encode(QString::fromUtf8("\"Błędy\";\"Brak wskazanego zespołu w słownikach\""))));
    }

    // Another planner stored one of the numbers after the verification: the
    // import stores nothing, and no row of it still claims "Ok".
    void failedInsertRollsBackEverything()
    {
        const QString sheet = m_program + QStringLiteral("/ludzie.csv");
        writeSheet(sheet, {QStringLiteral("R1;Nowy;haslo;r1"), QStringLiteral("R2;Drugi;haslo;r2"),
                           QStringLiteral("R3;Trzeci;haslo;r3")});
        const QString log = m_program + QStringLiteral("/log.csv");
        ModalDriver pilot(ModalDriver::AnswerMessages);
        // Gathered during the steps and compared after the dialog has closed. A check that fails
        // inside the steps returns from them at once, before close() is reached.
        QStringList statuses, remarks;
        runDialog(pilot, [&](TfImportPracownik *d) {
            loadSheet(pilot, d, sheet);
            mapColumns(d, {1, 0, 2, 0, 0, 3, 4, 0});
            click(d->zweryfikuj);
            for (int r = 1; r <= 3; ++r)
                QCOMPARE(d->RowStatus(r), QStringLiteral("Ok"));
            // Placed between the check and the import: the verification has already passed R3, so
            // only the insert itself can run into the taken number. The row goes in outside the
            // import's transaction.
            TestSupport::Sql(m_db).exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, ACT) "
                                                       "VALUES ('R3', 'Obcy', 'T')"));
            pilot.answers = {true};
            click(d->rozpocznij);
            for (int r = 1; r <= 3; ++r) {
                statuses << d->RowStatus(r);
                remarks << d->RowRemark(r);
            }
            pilot.file = choose(log);
            click(d->zapisz);
            close(pilot, d);
        });
        // The log sheet says what was rolled back.
        QCOMPARE(cp1250::decode(fileBytes(log)).split(QStringLiteral("\r\n")).value(1),
                 QString::fromUtf8("\"R1\";\"Nowy\";\"haslo\";\"r1\";\"Wycofano\";"
                                   "\"Nie zaimportowano: cały import wycofany (błąd w wierszu 3)\""));
        QVERIFY(!statuses.contains(QStringLiteral("Ok")));
        // Only the row that caused the failure keeps an error of its own. The two that had been
        // accepted change from "Ok" to "Wycofano", with a remark pointing at row 3.
        QCOMPARE(statuses, (QStringList{QStringLiteral("Wycofano"), QStringLiteral("Wycofano"),
                                        QString::fromUtf8("Błędy")}));
        QCOMPARE(remarks.at(2), QStringLiteral("Istnieje już osoba o podanym numerze ewidencyjnym"));
        QCOMPARE(remarks.at(0), QString::fromUtf8("Nie zaimportowano: cały import wycofany (błąd w wierszu 3)"));
        // Index 1 is the import's summary: the verification's message comes before it and the
        // log's confirmation after it.
        QCOMPARE(pilot.texts(QStringLiteral("info")).value(1),
                 QString::fromUtf8("Operacja zakończona Podczas importu pojawiły się błędy. Prosze sprawdzić ich "
                                   "opis w tabeli .CSV. Dodano wierszy: 0."));
        TestSupport::Sql sql(m_db);
        // R1 and R2 were inserted before R3 failed; a count of 0 shows they went with the
        // rollback.
        QCOMPARE(sql.value(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEES WHERE IDEMPLOYEE IN ('R1','R2')")),
                 QStringLiteral("0"));
        // The row stored by the other user must survive, as the rollback may undo the import's own
        // work only.
        QCOMPARE(sql.value(QStringLiteral("SELECT SURNAME FROM EMPLOYEES WHERE IDEMPLOYEE = 'R3'")),
                 QStringLiteral("Obcy"));
    }

    // The same number twice in one sheet is caught by the verification, so
    // the second row cannot take the whole import down with it.
    void duplicateNumberInSheetIsCaughtFirst()
    {
        const QString sheet = m_program + QStringLiteral("/ludzie.csv");
        // Three kinds of clash: row 2 repeats the number D1, row 3 repeats the plan file d1 under
        // a new number, and row 4 uses P001, which the sample data already holds.
        writeSheet(sheet, {QStringLiteral("D1;Pierwszy;haslo;d1"), QStringLiteral("D1;Drugi;haslo;d2"),
                           QStringLiteral("D2;Trzeci;haslo;d1"), QStringLiteral("P001;Stary;haslo;d3")});
        ModalDriver pilot(ModalDriver::AnswerMessages);
        QStringList statuses, remarks;
        runDialog(pilot, [&](TfImportPracownik *d) {
            loadSheet(pilot, d, sheet);
            mapColumns(d, {1, 0, 2, 0, 0, 3, 4, 0});
            click(d->zweryfikuj);
            pilot.answers = {true};
            click(d->rozpocznij);
            for (int r = 1; r <= 4; ++r) {
                statuses << d->RowStatus(r);
                remarks << d->RowRemark(r);
            }
            close(pilot, d);
        });
        // The first use of a number or file name wins and stays "Ok"; it is the later rows that
        // are refused.
        QCOMPARE(statuses, (QStringList{QStringLiteral("Ok"), QString::fromUtf8("Błędy"), QString::fromUtf8("Błędy"),
                                        QString::fromUtf8("Błędy")}));
        QCOMPARE(remarks.at(1), QString::fromUtf8("Numer ewidencyjny powtarza się w arkuszu"));
        QCOMPARE(remarks.at(2), QString::fromUtf8("Nazwa pliku planu powtarza się w arkuszu"));
        QCOMPARE(remarks.at(3), QString::fromUtf8("Pracownik o podanym numerze ewidencyjnym już istnieje"));
        // The import's message is the last one because closing without keeping the mapping adds
        // none.
        QCOMPARE(pilot.texts(QStringLiteral("info")).last(),
                 QString::fromUtf8("Operacja zakończona. Dodano wierszy: 1."));
        // The surname tells which of the two D1 rows was stored: the first.
        QCOMPARE(TestSupport::Sql(m_db).value(QStringLiteral("SELECT SURNAME FROM EMPLOYEES WHERE IDEMPLOYEE = 'D1'")),
                 QStringLiteral("Pierwszy"));
    }

    // The mapping kept at closing comes back in a new run of the program.
    void mappingSurvivesRestart()
    {
        const QString sheet = m_program + QStringLiteral("/ludzie.csv");
        writeSheet(sheet, {QStringLiteral("a;b;c;d;e"), QStringLiteral("1;2;3;4;5")});
        // Deliberately out of order and with gaps, so neither a default order nor an empty mapping
        // could pass for the restored one. The fields get columns 2, none, 1, none, 5, 3, 4, none.
        const QList<int> columns{2, 0, 1, 0, 5, 3, 4, 0};
        {
            ModalDriver pilot(ModalDriver::AnswerMessages);
            runDialog(pilot, [&](TfImportPracownik *d) {
                loadSheet(pilot, d, sheet);
                mapColumns(d, columns);
                tick(d->pominPierwszy);
                d->symbolZW->setCurrentText(QStringLiteral("YES"));
                close(pilot, d, true);
            });
            // Nothing was verified or imported here, and a mapping stored without trouble is not
            // announced, so no message is expected.
            QVERIFY(pilot.texts(QStringLiteral("info")).isEmpty());
        }
        const TKXIniFile ini(m_program + QStringLiteral("/velmora.ini"));
        // The file holds the combo index itself. The default of -1 is no valid index, so a missing
        // key can't be taken for a stored "none".
        QCOMPARE(ini.ReadInteger(QStringLiteral("IMPORTS1"), QStringLiteral("cb1"), -1), 2);

        // Imitates a restart within one process: the windows go, the settings held in memory are
        // dropped, and everything is built again as in init but on the same folders. Without the
        // reset the mapping could come from memory instead of the file.
        FreeProgramWindows();
        ResetSettingsForTests();
        CreateProgramWindows({QStringLiteral("ENABLEMULTIRUN")});
        QVERIFY(myDataBase->ConnectDatabase(m_db, QString::fromLatin1(TestSupport::kUser),
                                            QString::fromLatin1(TestSupport::kPassword)));
        // What the start-up makes once the login is answered.
        CreateWorkWindows();
        ModalDriver pilot(ModalDriver::AnswerMessages);
        runDialog(pilot, [&](TfImportPracownik *d) {
            QCOMPARE(d->cb[0]->count(), 1);   // nothing loaded in this run yet
            // Answers yes to bringing the kept mapping back. The restored indexes need a sheet
            // with enough columns, so the same five-column file is loaded.
            loadSheet(pilot, d, sheet, true);
            for (int k = 0; k < 8; ++k)
                QCOMPARE(d->cb[k]->currentIndex(), columns.at(k));
            QVERIFY(d->pominPierwszy->isChecked());
            QCOMPARE(d->symbolZW->currentText(), QStringLiteral("YES"));
            close(pilot, d);
        });
    }

    // With "Nie czyść ustawień po wczytaniu .CSV" a sheet of the same width
    // keeps the choices; another width, or the box unticked, resets them.
    void nextSheetKeepsOrResetsChoices()
    {
        const QString three = m_program + QStringLiteral("/trzy.csv");
        const QString four = m_program + QStringLiteral("/cztery.csv");
        writeSheet(three, {QStringLiteral("1;2;3")});
        writeSheet(four, {QStringLiteral("1;2;3;4")});
        ModalDriver pilot(ModalDriver::AnswerMessages);
        QList<int> afterSame, afterOther, afterUnticked;
        runDialog(pilot, [&](TfImportPracownik *d) {
            // Keeping the choices is the default, which the first two reloads below rely on.
            QVERIFY(d->nieCzysc->isChecked());
            loadSheet(pilot, d, three);
            // With three columns available, the password and the plan file both take column 3, so
            // the highest index in use is the last one of this sheet.
            mapColumns(d, {1, 0, 2, 0, 0, 3, 3, 0});
            loadSheet(pilot, d, three);
            // Samples the number, surname and file fields; the same width must leave them at 1, 2
            // and 3.
            afterSame << d->cb[0]->currentIndex() << d->cb[2]->currentIndex() << d->cb[6]->currentIndex();
            loadSheet(pilot, d, four);
            // The count goes to 5, four columns and "none", and the choice falls back to 0 because
            // the width changed.
            afterOther << d->cb[0]->currentIndex() << d->cb[0]->count();
            // Chosen again so that a reset can be seen. The sheet loaded next has the same width,
            // which leaves the unticked box as the only cause.
            mapColumns(d, {1, 0, 2, 0, 0, 3, 3, 0});
            tick(d->nieCzysc);
            loadSheet(pilot, d, four);
            afterUnticked << d->cb[0]->currentIndex() << d->cb[0]->count();
            close(pilot, d);
        });
        QCOMPARE(afterSame, (QList<int>{1, 2, 3}));
        QCOMPARE(afterOther, (QList<int>{0, 5}));
        QCOMPARE(afterUnticked, (QList<int>{0, 5}));
    }

    // An empty file is one row of one empty column.
    void emptySheetLoads()
    {
        const QString sheet = m_program + QStringLiteral("/pusty.csv");
        QFile f(sheet);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        ModalDriver pilot(ModalDriver::AnswerMessages);
        int rows = 0, columns = 0;
        runDialog(pilot, [&](TfImportPracownik *d) {
            loadSheet(pilot, d, sheet);
            // The heading row plus one data row gives 2.
            rows = d->CSV->rowCount();
            // One is taken off for the "none" entry, which leaves the number of sheet columns.
            columns = d->cb[0]->count() - 1;
            close(pilot, d);
        });
        QCOMPARE(rows, 2);
        QCOMPARE(columns, 1);
    }

    // A pipe would hold the planner for ever, a huge file would fill its
    // memory: either is refused at once with a message saying why.
    void unreadableSheetIsSaid_data()
    {
        // kind selects how the unreadable sheet is made, and reason is the text the message must
        // end with.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "fifo" << "to nie jest zwykły plik";
        QTest::newRow("sparse file over the limit") << "large" << "plik jest większy niż 64 MB";
    }

    void unreadableSheetIsSaid()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString sheet = m_program + QStringLiteral("/ludzie.csv");
        if (kind == QLatin1String("fifo")) {
            // mkfifo returns 0 on success. Opening a pipe for reading normally waits for a writer,
            // and there is none here, so the dialog has to look at the file type before it reads.
            QCOMPARE(::mkfifo(QFile::encodeName(sheet).constData(), 0666), 0);
        } else {
            // The content begins as a valid row, so only the size can be the ground for refusal.
            writeSheet(sheet, {QStringLiteral("1;2;3")});
            QFile f(sheet);
            // Growing a file by resize writes no data. 65 * 1024 * 1024 is 68157440 bytes, one
            // megabyte more than the 64 MB limit of 67108864.
            QVERIFY(f.resize(65 * 1024 * 1024));
        }
        ModalDriver pilot(ModalDriver::AnswerMessages);
        bool nothingLoaded = false;
        runDialog(pilot, [&](TfImportPracownik *d) {
            loadSheet(pilot, d, sheet);
            // Both are needed: the button shows what the user can do, and SheetLoaded is the
            // dialog's own record of a load.
            nothingLoaded = !d->zweryfikuj->isEnabled() && !d->SheetLoaded;
            close(pilot, d);
        });
        QVERIFY(nothingLoaded);
        const QStringList texts = pilot.texts(QStringLiteral("info"));
        // Exactly one message, made of the general sentence and the particular reason at its end.
        // A second box for the same failure would fail the size check.
        QVERIFY2(texts.size() == 1 && texts.first().contains(QString::fromUtf8("Błąd podczas otwierania pliku."))
                     && texts.first().endsWith(reason),
                 qPrintable(texts.join(u'\n')));
    }

    // A mapping that cannot be stored is said so, never lost in silence.
    void unwritableMappingIsSaid_data()
    {
        // Chooses between the two obstacles at the path of velmora.ini: a folder of that name, or
        // an existing file without write permission.
        QTest::addColumn<bool>("folderInTheWay");
        QTest::newRow("file marked read-only") << false;
        QTest::newRow("unreadable settings file") << true;
    }

    void unwritableMappingIsSaid()
    {
        QFETCH(bool, folderInTheWay);
        const QString ini = m_program + QStringLiteral("/velmora.ini");
        QByteArray before;
        if (folderInTheWay) {
            // A folder can't be opened as a file, so here the settings can be neither read nor
            // written.
            QVERIFY(QDir().mkpath(ini));
        } else {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The stored cb1=0 differs from the 1 chosen in the dialog below, so a write that got
            // through would change the bytes.
            f.write("[IMPORTS1]\r\ncb1=0\r\n");
            f.close();
            // The permission is taken away only after the content has been written and the file
            // closed. The bytes are then kept to show that the failed save left them alone.
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            before = fileBytes(ini);
        }
        const QString sheet = m_program + QStringLiteral("/ludzie.csv");
        writeSheet(sheet, {QStringLiteral("1;2;3")});
        ModalDriver pilot(ModalDriver::AnswerMessages);
        runDialog(pilot, [&](TfImportPracownik *d) {
            loadSheet(pilot, d, sheet);
            mapColumns(d, {1, 0, 2, 0, 0, 3, 0, 0});
            close(pilot, d, true);
        });
        // One message with this caption and no other: the sheet loads normally, and only the
        // closing has something to report.
        QCOMPARE(pilot.captions(QStringLiteral("info")), QStringList{QStringLiteral("Uwaga")});
        // The text must name the full path, so the user can tell which file stood in the way.
        QVERIFY2(pilot.texts(QStringLiteral("info")).value(0).startsWith(
                     QString::fromUtf8("Nie udało się zapamiętać konfiguracji importu: plik ") + ini),
                 qPrintable(pilot.texts().join(u'\n')));
        if (!folderInTheWay)
            QCOMPARE(fileBytes(ini), before);
    }

    // Ten thousand rows: loaded, verified and imported while the window
    // keeps being served, all stored in one go.
    void largeSheetKeepsWindowServed()
    {
        QStringList lines;
        // The quoted third cell holds the separator itself and must still load as one cell. The
        // columns are number, surname, first name, password and plan file, hence the mapping 1, 3,
        // 2, 0, 0, 4, 5, 0 below. One arg(i) fills each %1 in the line.
        for (int i = 0; i < 10000; ++i)
            lines << QStringLiteral("M%1;Nazwisko %1;\"Imię; %1\";h%1;plik%1").arg(i);
        const QString sheet = m_program + QStringLiteral("/duzy.csv");
        writeSheet(sheet, lines);
        int ticks = 0;
        // Fires only when the event loop gets to run. Ticks counted during a blocking click
        // therefore show that the work handed control back in between.
        QTimer beat;
        connect(&beat, &QTimer::timeout, [&ticks] { ++ticks; });
        ModalDriver pilot(ModalDriver::AnswerMessages);
        int verifyTicks = 0, importTicks = 0;
        QElapsedTimer clock;
        clock.start();
        runDialog(pilot, [&](TfImportPracownik *d) {
            loadSheet(pilot, d, sheet);
            qInfo() << "loaded after" << clock.elapsed() << "ms";
            QCOMPARE(d->CSV->rowCount(), 10001);
            QCOMPARE(d->CSV->item(10000, 2)->text(), QString::fromUtf8("Imię; 9999"));
            mapColumns(d, {1, 3, 2, 0, 0, 4, 5, 0});
            // Started after loading, so the count covers the verification and the import only.
            beat.start(5);
            ticks = 0;
            click(d->zweryfikuj);
            // The click returns when the verification is finished, so the ticks since the reset
            // belong to it alone. The import is measured the same way below.
            verifyTicks = ticks;
            qInfo() << "verified after" << clock.elapsed() << "ms";
            QCOMPARE(d->RowStatus(10000), QStringLiteral("Ok"));
            pilot.answers = {true};
            ticks = 0;
            click(d->rozpocznij);
            importTicks = ticks;
            qInfo() << "imported after" << clock.elapsed() << "ms";
            beat.stop();
            close(pilot, d);
        });
        QCOMPARE(pilot.texts(QStringLiteral("info")).last(),
                 QString::fromUtf8("Operacja zakończona. Dodano wierszy: 10000."));
        // Any tick is enough. The number depends on the machine's speed, so no minimum is set.
        QVERIFY2(verifyTicks > 0, "the verification never let the event loop run");
        QVERIFY2(importTicks > 0, "the import never let the event loop run");
        // STARTING WITH is Firebird's prefix test; the M keeps the sample's own employees out of
        // the count.
        QCOMPARE(TestSupport::Sql(m_db).value(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEES WHERE IDEMPLOYEE "
                                                              "STARTING WITH 'M'")),
                 QStringLiteral("10000"));
        qInfo() << "10 000 rows took" << clock.elapsed() << "ms";
    }

    // "Anuluj" in the progress window of an import stores nothing and says
    // so in every row that was about to be stored, whether it is pressed
    // while the passwords are hashed or while the rows are stored.
    void cancelledImportStoresNothing_data()
    {
        QTest::addColumn<QString>("phase");   // the progress label's beginning when "Anuluj" is pressed
        // Hashing long enough to be caught on any machine; the stop leaves
        // the rest unhashed, so a slow hash costs the first row nothing.
        QTest::addColumn<int>("iterations");
        QTest::newRow("while hashing") << QString::fromUtf8("Szyfrowanie haseł") << 200000;
        // Here 6000 passwords have to be hashed before the first row is stored, so the count is
        // far lower than in the other case.
        QTest::newRow("while storing") << QString::fromUtf8("Zapisywanie") << 5000;
    }

    void cancelledImportStoresNothing()
    {
        QFETCH(QString, phase);
        QFETCH(int, iterations);
        // The count is static and would stay raised for the tests that follow. The guard puts it
        // back on each way out, including the early return of a failed check.
        TfImportPracownik::PasswordIterations = iterations;
        const auto restore = qScopeGuard([] { TfImportPracownik::PasswordIterations = 1000; });
        QStringList lines;
        for (int i = 0; i < 6000; ++i)
            lines << QStringLiteral("C%1;Nazwisko;h;c%1").arg(i);
        const QString sheet = m_program + QStringLiteral("/anuluj.csv");
        writeSheet(sheet, lines);
        ModalDriver pilot(ModalDriver::AnswerMessages);
        QString status, remark;
        bool cancelled = false;
        int valueAtCancel = -1;
        runDialog(pilot, [&](TfImportPracownik *d) {
            loadSheet(pilot, d, sheet);
            mapColumns(d, {1, 0, 2, 0, 0, 3, 4, 0});
            click(d->zweryfikuj);
            QTimer watch;
            // Runs inside the import's own event processing. It waits for a progress value above 0
            // and the label of the wanted phase, so the cancel falls within work already begun.
            // The cancelled flag makes sure it is done only once.
            connect(&watch, &QTimer::timeout, [&] {
                auto *p = d->findChild<QProgressDialog *>(QStringLiteral("importProgress"));
                if (p && !cancelled && p->value() > 0 && p->labelText().startsWith(phase)) {
                    cancelled = true;
                    // Read before the cancel, since cancelling may reset the progress window's
                    // value.
                    valueAtCancel = p->value();
                    // "Anuluj", also before the window has had its time to show.
                    if (p->isVisible())
                        QTest::mouseClick(p->findChild<QPushButton *>(), Qt::LeftButton);
                    else
                        p->cancel();
                }
            });
            // Started before the click, which blocks until the import has ended, and stopped right
            // after it.
            watch.start(10);
            pilot.answers = {true};
            click(d->rozpocznij);
            watch.stop();
            // The last row was still waiting when the cancel came. It must be marked as well, not
            // left with the "Ok" of the verification.
            status = d->RowStatus(6000);
            remark = d->RowRemark(6000);
            close(pilot, d);
        });
        // Without this a run in which the phase was never caught would pass on to the checks
        // below. With 6000 rows, hashing takes the progress up to 6000 and storing goes on from
        // there: "Szyfrowanie" must be cancelled below 1000, "Zapisywanie" at 6000 or above.
        QVERIFY(cancelled);
        // The hashed rows count the first half of the way, the stored ones the second.
        // While hashing, the window keeps answering: "Anuluj" is pressed at
        // the first rows, not once the hashes are nearly all done.
        if (phase.startsWith(u'S'))
            QVERIFY2(valueAtCancel < 1000, qPrintable(QString::number(valueAtCancel)));
        else
            QVERIFY2(valueAtCancel >= 6000, qPrintable(QString::number(valueAtCancel)));
        QCOMPARE(status, QStringLiteral("Wycofano"));
        // Same wording as after a failed insert, but the brackets give the user's cancel as the
        // reason in place of a row number.
        QCOMPARE(remark, QString::fromUtf8("Nie zaimportowano: cały import wycofany (import przerwany przez użytkownika)"));
        QCOMPARE(pilot.texts(QStringLiteral("info")).last(),
                 QString::fromUtf8("Operacja zakończona Podczas importu pojawiły się błędy. Prosze sprawdzić ich "
                                   "opis w tabeli .CSV. Dodano wierszy: 0."));
        // Needed above all for the storing phase, where rows had already been inserted when the
        // cancel came.
        QCOMPARE(TestSupport::Sql(m_db).value(QStringLiteral("SELECT COUNT(*) FROM EMPLOYEES WHERE IDEMPLOYEE "
                                                              "STARTING WITH 'C'")),
                 QStringLiteral("0"));
    }

    // Every imported password is stored as a hash of its own that checks
    // against the sheet's password.
    void importedPasswordsAreVerifiableHashes()
    {
        QStringList lines;
        // Sixty rows share thirty passwords: H0 and H30 both get "haslo0". The first arg fills
        // both %1 places with i, the second fills %2.
        for (int i = 0; i < 60; ++i)
            lines << QStringLiteral("H%1;Nazwisko;haslo%2;h%1").arg(i).arg(i % 30);
        const QString sheet = m_program + QStringLiteral("/hasla.csv");
        writeSheet(sheet, lines);
        ModalDriver pilot(ModalDriver::AnswerMessages);
        runDialog(pilot, [&](TfImportPracownik *d) {
            loadSheet(pilot, d, sheet);
            mapColumns(d, {1, 0, 2, 0, 0, 3, 4, 0});
            click(d->zweryfikuj);
            pilot.answers = {true};
            click(d->rozpocznij);
            close(pilot, d);
        });
        QCOMPARE(pilot.texts(QStringLiteral("info")).last(),
                 QString::fromUtf8("Operacja zakończona. Dodano wierszy: 60."));
        const QStringList stored = TestSupport::Sql(m_db).rows(
            QStringLiteral("SELECT IDEMPLOYEE, PWD FROM EMPLOYEES WHERE IDEMPLOYEE STARTING WITH 'H'"));
        QCOMPARE(stored.size(), 60);
        QSet<QString> hashes;
        for (const QString &row : stored) {
            // The row text is "number|hash". For "H31|..." the first section without its letter is
            // 31, and 31 % 30 gives the password "haslo1".
            const int i = row.section(u'|', 0, 0).mid(1).toInt();
            // Takes everything after the first bar, so a bar inside the hash would not cut it
            // short.
            const QString pwd = row.section(u'|', 1);
            QVERIFY2(pwdhash::Check(QStringLiteral("haslo%1").arg(i % 30), pwd), qPrintable(row));
            hashes.insert(pwd);
        }
        // Sixty different hashes from thirty passwords: people with the same password can't be
        // told from the stored values.
        QCOMPARE(hashes.size(), 60);
    }

    // The same rows saved by a Windows program and by a Linux office program
    // (with or without the byte-order mark) load, verify and store the same.
    void sheetEncodingsReadTheSame_data()
    {
        // A plus sign in the name means two rows in different encodings, in the order written.
        QTest::addColumn<QString>("encoding");
        QTest::newRow("Windows-1250") << QStringLiteral("cp1250");
        QTest::newRow("UTF-8") << QStringLiteral("utf8");
        QTest::newRow("UTF-8 with mark") << QStringLiteral("bom");
        // Rows pasted together from both programs.
        QTest::newRow("UTF-8 row, then Windows-1250") << QStringLiteral("utf8+cp1250");
        QTest::newRow("Windows-1250 row, then UTF-8") << QStringLiteral("cp1250+utf8");
    }

    void sheetEncodingsReadTheSame()
    {
        QFETCH(QString, encoding);
        // Polish letters stand in the surname, the first name and the password, so a wrong guess
        // of the encoding shows in the cells, in the stored names and in the hash.
        const QString text = QString::fromUtf8("B1;Gęślarz;Żaneta;tajne;geslarz\r\nB2;Łoś;Ćma;hasło;los\r\n");
        // For the mixed cases this is only a placeholder value; the branch below replaces it.
        QByteArray bytes = encoding == QLatin1String("cp1250") ? cp1250::encode(text) : text.toUtf8();
        if (encoding == QLatin1String("bom"))
            bytes.prepend("\xEF\xBB\xBF");
        if (encoding.contains(u'+')) {
            // Rows are encoded one by one, and each gets its own CRLF. For "utf8+cp1250" section 0
            // encodes the B1 row and section 1 the B2 row.
            const QStringList rows = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            auto in = [](const QString &how, const QString &row) {
                return (how == QLatin1String("cp1250") ? cp1250::encode(row) : row.toUtf8()) + "\r\n";
            };
            bytes = in(encoding.section(u'+', 0, 0), rows.at(0)) + in(encoding.section(u'+', 1, 1), rows.at(1));
        }
        const QString sheet = m_program + QStringLiteral("/kodowanie.csv");
        {
            // Written as raw bytes, because writeSheet would encode the text as Windows-1250. The
            // scope closes the file before the dialog reads it.
            QFile f(sheet);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        ModalDriver pilot(ModalDriver::AnswerMessages);
        QStringList cells;
        runDialog(pilot, [&](TfImportPracownik *d) {
            loadSheet(pilot, d, sheet);
            // Reads the cells before anything is mapped, which tests the decoding by itself. The
            // first cell must be exactly "B1", so the byte-order mark may not stick to it.
            for (int r = 1; r <= 2; ++r)
                for (int c = 0; c < 5; ++c)
                    cells << d->CSV->item(r, c)->text();
            mapColumns(d, {1, 3, 2, 0, 0, 4, 5, 0});
            click(d->zweryfikuj);
            pilot.answers = {true};
            click(d->rozpocznij);
            close(pilot, d);
        });
        QCOMPARE(cells, (QStringList{QStringLiteral("B1"), QString::fromUtf8("Gęślarz"), QString::fromUtf8("Żaneta"),
                                     QStringLiteral("tajne"), QStringLiteral("geslarz"), QStringLiteral("B2"),
                                     QString::fromUtf8("Łoś"), QString::fromUtf8("Ćma"), QString::fromUtf8("hasło"),
                                     QStringLiteral("los")}));
        TestSupport::Sql sql(m_db);
        QCOMPARE(sql.rows(QStringLiteral("SELECT IDEMPLOYEE, SURNAME, NAME FROM EMPLOYEES WHERE IDEMPLOYEE IN "
                                         "('B1', 'B2') ORDER BY 1")),
                 (QStringList{QString::fromUtf8("B1|Gęślarz|Żaneta"), QString::fromUtf8("B2|Łoś|Ćma")}));
        // Checking with the decoded text shows that the hash was made from the characters and not
        // from the sheet's bytes, which differ between the encodings.
        QVERIFY(pwdhash::Check(QString::fromUtf8("hasło"),
                               sql.value(QStringLiteral("SELECT PWD FROM EMPLOYEES WHERE IDEMPLOYEE = 'B2'"))));
    }

    // The team is looked up as the server compares texts: a name stored with
    // trailing blanks is the same name; no team is stored as -1.
    void teamLookupIgnoresTrailingBlanks()
    {
        // The stored name ends in two blanks, id 40. The sheet below writes it once with no blank
        // and once with one, so neither is equal to it character by character.
        TestSupport::Sql(m_db).exec(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION, "
                                                   "ADDITIONAL1, ADDITIONAL2) VALUES (40, 'ZESPO', 'Płace  ', '', '')"));
        const QString sheet = m_program + QStringLiteral("/zespoly.csv");
        writeSheet(sheet, {QString::fromUtf8("T1;Nowy;Płace;h;t1"), QString::fromUtf8("T2;Drugi;Płace ;h;t2"),
                           QStringLiteral("T3;Trzeci;;h;t3")});
        ModalDriver pilot(ModalDriver::AnswerMessages);
        QStringList statuses;
        runDialog(pilot, [&](TfImportPracownik *d) {
            loadSheet(pilot, d, sheet);
            mapColumns(d, {1, 0, 2, 3, 0, 4, 5, 0});
            click(d->zweryfikuj);
            for (int r = 1; r <= 3; ++r)
                statuses << d->RowStatus(r) + d->RowRemark(r);
            pilot.answers = {true};
            click(d->rozpocznij);
            close(pilot, d);
        });
        QCOMPARE(statuses, (QStringList{QStringLiteral("Ok"), QStringLiteral("Ok"), QStringLiteral("Ok")}));
        // T1 and T2 must both point at 40. T3 has an empty team cell, which is accepted and stored
        // as -1.
        QCOMPARE(TestSupport::Sql(m_db).rows(QStringLiteral("SELECT IDEMPLOYEE, IDDICUNIT FROM EMPLOYEES WHERE "
                                                            "IDEMPLOYEE IN ('T1', 'T2', 'T3') ORDER BY 1")),
                 (QStringList{QStringLiteral("T1|40"), QStringLiteral("T2|40"), QStringLiteral("T3|-1")}));
    }

    // Blanks around an imported number are no part of it: " 42" and "46 "
    // are stored as 42 and 46, and each can then be edited through the
    // register and saved at the first "Zapisz", with nothing said.
    void paddedNumbersImportTrimmedAndEdit()
    {
        const QString sheet = m_program + QStringLiteral("/ludzie.csv");
        // One number is padded in front and the other behind, as a trim of one side only would
        // pass half of the test.
        writeSheet(sheet, {QStringLiteral(" 42;Pierwszy;haslo;p42"), QStringLiteral("46 ;Drugi;haslo;p46")});
        {
            ModalDriver pilot(ModalDriver::AnswerMessages);
            runDialog(pilot, [&](TfImportPracownik *d) {
                loadSheet(pilot, d, sheet);
                mapColumns(d, {1, 0, 2, 0, 0, 3, 4, 0});
                click(d->zweryfikuj);
                QCOMPARE(d->RowStatus(1) + d->RowStatus(2), QStringLiteral("OkOk"));
                pilot.answers = {true};
                click(d->rozpocznij);
                close(pilot, d);
            });
            QCOMPARE(pilot.texts(QStringLiteral("info")).last(),
                     QString::fromUtf8("Operacja zakończona. Dodano wierszy: 2."));
        }
        TestSupport::Sql sql(m_db);
        // The brackets make blanks at either end visible. Rows are picked by plan file and not by
        // number, so a number stored with its blanks would be found and shown instead of missing.
        const QString stored = QStringLiteral("SELECT '[' || IDEMPLOYEE || ']', SURNAME FROM EMPLOYEES "
                                              "WHERE FILENAME IN ('p42', 'p46') ORDER BY FILENAME");
        QCOMPARE(sql.rows(stored), (QStringList{QStringLiteral("[42]|Pierwszy"), QStringLiteral("[46]|Drugi")}));

        // The import leaves the employees page showing; each is edited there.
        QTableView *grid = fMain->Register->osobowaGrid;
        // The register's grid must be backed by a TRowsModel, whose selectKey picks a row by its
        // number.
        auto *list = qobject_cast<TRowsModel *>(grid->model());
        QVERIFY(list);
        for (const QString &id : {QStringLiteral("42"), QStringLiteral("46")}) {
            // Looks for the bare number, so it also fails if the list still holds a padded key.
            QVERIFY2(list->selectKey(id), qPrintable(id));
            // A new driver for each edit, without AnswerMessages: the edit form is the only window
            // announced, and a message box would show up in the checks below.
            ModalDriver edit;
            // id is captured by value, as the handler runs later from inside the form's event
            // loop.
            edit.expect(QStringLiteral("fOsobowa"), [id](QWidget *w) {
                auto *d = static_cast<TfOsobowa *>(w);
                d->fSURNAME->setText(QStringLiteral("Zmieniony") + id);
                // One click on save has to close the form; the blocking click on SBEdytuj returns
                // after that.
                QTest::mouseClick(d->SpeedButton4, Qt::LeftButton);
            });
            QTest::mouseClick(fMain->Register->SBEdytuj, Qt::LeftButton);
            QCOMPARE(edit.pending(), 0);
            // The record holds the form and nothing else, so the save raised no message or
            // question.
            QCOMPARE(edit.lines(), QStringList{QStringLiteral("fOsobowa")});
            QCOMPARE(edit.unexpected, QStringList());
        }
        // The brackets show that the edit kept the trimmed numbers, and the surnames show that
        // each change reached its own row.
        QCOMPARE(sql.rows(stored),
                 (QStringList{QStringLiteral("[42]|Zmieniony42"), QStringLiteral("[46]|Zmieniony46")}));
    }

    // The import's duplicate check takes numbers without the blanks at their
    // ends, in the sheet and in the register alike (stored numbers included
    // that an earlier import left padded).
    void paddedNumberDuplicates_data()
    {
        QTest::addColumn<QString>("earlier");   // a row before in the same sheet
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("stored");    // the number the row would store
        const QString taken = QString::fromUtf8("Pracownik o podanym numerze ewidencyjnym już istnieje");
        const QString repeated = QString::fromUtf8("Numer ewidencyjny powtarza się w arkuszu");
        // Rows that expect a remark leave stored empty; it is compared only when the row is
        // accepted.
        QTest::newRow("leading blank, number taken") << "" << " P001" << taken << "";
        QTest::newRow("trailing blank, number taken") << "" << "P001 " << taken << "";
        QTest::newRow("blanks both ends, number taken") << "" << "  P001  " << taken << "";
        // The reverse of the first case: the sheet's number is bare and the register's is padded,
        // as ' 42' is inserted by the test itself.
        QTest::newRow("stored with a leading blank") << "" << "42" << taken << "";
        QTest::newRow("stored with a trailing blank") << "" << "46" << taken << "";
        QTest::newRow("both padded") << "" << "  46" << taken << "";
        QTest::newRow("letter case counts") << "" << "p001" << "" << "p001";
        QTest::newRow("new, padded") << "" << " 51 " << "" << "51";
        // Only the ends are trimmed: " 5 1" loses its first blank and keeps the one in the middle.
        QTest::newRow("blank inside stays") << "" << " 5 1" << "" << "5 1";
        QTest::newRow("repeated padded in the sheet") << "60" << " 60 " << repeated << "";
        QTest::newRow("repeated bare in the sheet") << " 61" << "61" << repeated << "";
        // Trimming leaves nothing, so this counts as a missing number and not as a number made of
        // blanks.
        QTest::newRow("blanks only") << "" << "   " << "Brak numeru ewidencyjnego" << "";
    }

    void paddedNumberDuplicates()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, number);
        QFETCH(QString, remark);
        QFETCH(QString, stored);
        // What an earlier import stored as it stood.
        TestSupport::Sql(m_db).exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, FILENAME, ACT) "
                                                   "VALUES (' 42', 'Stary', 's42', 'T')"));
        TestSupport::Sql(m_db).exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, FILENAME, ACT) "
                                                   "VALUES ('46 ', 'Stary', 's46', 'T')"));
        // Read after both inserts, so that the padded numbers are among the references the check
        // works with.
        TmyDataBase::TImportReferences refs;
        const TDbResult read = myDataBase->ReadImportReferences(refs);
        QVERIFY2(read, qPrintable(read.Message()));
        // The same choices as the eight combo boxes would give. This test calls the row check
        // directly and opens no dialog.
        const int choice[ImportFieldCount] = {1, 0, 2, 0, 0, 3, 4, 0};
        // Shared by both calls below. The first call leaves its number and file name in the sets,
        // and that is how the second recognises a repeat.
        QSet<QString> numbers, files;
        // The earlier row uses plan file "w" and the tested one "n", so only the number can clash.
        // It must pass itself, or the repeat would not be tested.
        if (!earlier.isEmpty())
            QVERIFY(VerifyImportRow({earlier, QStringLiteral("Wcześniejszy"), QStringLiteral("h"), QStringLiteral("w")},
                                    choice, QStringLiteral("T"), refs, numbers, files)
                        .Ok);
        const TImportRowCheck r = VerifyImportRow({number, QStringLiteral("Nowy"), QStringLiteral("h"),
                                                   QStringLiteral("n")},
                                                  choice, QStringLiteral("T"), refs, numbers, files);
        QCOMPARE(r.Remark, remark);
        // A row is accepted exactly when it has no remark.
        QCOMPARE(r.Ok, remark.isEmpty());
        if (r.Ok)
            QCOMPARE(r.Record.IdEmployee, stored);
    }

    // Under an employee login the command does nothing.
    void employeeLoginCannotImport()
    {
        // Applied to the running main window in place of a real login as an employee.
        fMain->ApplyEmployeeRestrictions();
        ModalDriver pilot;
        // Calls the handler directly, so the refusal is tested in the command itself and doesn't
        // rest on the menu entry being hidden or disabled.
        fMain->Register->ImportujpracownikowClick();
        // Lets the event loop run for a moment, in case the dialog would open through a queued
        // call after the handler has returned.
        QTest::qWait(50);
        QVERIFY(pilot.seen.isEmpty());
        QVERIFY(!fImportPracownik->isVisible());
    }
};

// Makes the QApplication the widgets need and runs the slots. The class with Q_OBJECT is declared
// in this source file and not in a header, so its moc output has to be included after it.
QTEST_MAIN(TestImportDialog)
#include "tst_importdialog.moc"
