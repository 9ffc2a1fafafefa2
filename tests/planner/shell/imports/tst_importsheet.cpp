// The employee sheet without its window: the line splitter's quote rules and
// the check of one row.
#include "foundation/KXCodec.h"
#include "foundation/KXPasswordHash.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uEmployeeRules.h"
#include "planner/registers/uImportSheet.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>

// Drives the sheet import's functions directly, each test slot handing them small literal input
// and comparing the whole answer. Most slots come in pairs: Qt Test calls the _data slot first to
// fill a table, then runs its partner once for each row, fetching columns by name and type.
// initTestCase runs before the others and fills the reference data that the row checks read. The
// remaining slots build their own input, because they need several calls in order over the same
// sets or a callback watching the work.
class TestImportSheet : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // What the registers are taken to hold already: number P001, file name kowalski and team Kadry
    // with key 5. The test rows avoid the first two unless a clash is the point.
    TmyDataBase::TImportReferences m_refs;

    // The plain mapping, where field i is read from sheet column i. Columns count from one, so the
    // value 3 means cells.at(2); zero would mean that no column was chosen.
    static const int *allColumns()
    {
        // Static because the caller gets a pointer to the array, which has to outlive this call.
        static const int choice[ImportFieldCount] = {1, 2, 3, 4, 5, 6, 7, 8};
        return choice;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Set before Utilities exists, so that data paths taken from this variable lead into the
        // temporary folder and not into the user's own data.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        Utilities = new TKXUtilities;
        Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
        // The folder has to match the subfolder set just above, joined to the temporary home;
        // change one and the other must follow.
        QVERIFY(QDir().mkpath(m_home.path() + QStringLiteral("/Tarnwick/Velmora/debug")));
        m_refs.Numbers = {QStringLiteral("P001")};
        m_refs.FileNames = {QStringLiteral("kowalski")};
        m_refs.Teams = {{QStringLiteral("Kadry"), 5}};
    }

    // The rows pin down quote rules that differ from the usual CSV ones, so a general CSV parser
    // could not simply take the splitter's place.
    void splitsLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QStringList>("fields");
        const QChar semi = u';';
        QTest::newRow("bare fields") << "a;b;c" << semi << QStringList{"a", "b", "c"};
        QTest::newRow("all quoted, same layout") << "\"a\";\"b\";\"c\"" << semi << QStringList{"a", "b", "c"};
        QTest::newRow("quoted field holds the separator") << "\"a;b\";c" << semi << QStringList{"a;b", "c"};
        QTest::newRow("quoted last field loses its quotes") << "a;\"b;c\"" << semi << QStringList{"a", "b;c"};
        // An empty line still gives one field, whereas an empty text gives no lines at all in
        // sheetLines_data.
        QTest::newRow("empty line is one empty field") << "" << semi << QStringList{""};
        // Two separators make three fields: the one after the last separator counts even when
        // nothing follows it.
        QTest::newRow("empty fields") << ";;" << semi << QStringList{"", "", ""};
        // The text is a""b""c;d. The first pair of quotes vanishes and the second stays as two
        // characters, giving ab""c, where usual CSV rules would turn a doubled quote inside a
        // quoted field into one.
        QTest::newRow("two pairs of quotes keep the second") << "a\"\"b\"\"c;d" << semi << QStringList{"ab\"\"c", "d"};
        // The same rule inside an enclosed field: from "say ""hi""" the outer quotes go, then the
        // pair before hi is dropped and the pair after it is kept, leaving say hi"".
        QTest::newRow("quoted field with pairs") << "\"say \"\"hi\"\"\";x" << semi << QStringList{"say hi\"\"", "x"};
        QTest::newRow("quote inside a bare field stays") << "a\"b;c" << semi << QStringList{"a\"b", "c"};
        QTest::newRow("empty quoted field") << "\"\";x" << semi << QStringList{"", "x"};
        QTest::newRow("lone quote as last field") << "a;\"" << semi << QStringList{"a", ""};
        // All 300 characters must come back, so a fixed 255-character buffer or a one-byte length
        // would fail here.
        QTest::newRow("field over 255 characters") << QString(300, u'x') + ";y" << semi
                                                   << QStringList{QString(300, u'x'), "y"};
        QTest::newRow("comma separator") << "a,\"b,c\",d" << QChar(u',') << QStringList{"a", "b,c", "d"};
        QTest::newRow("Polish letters") << QString::fromUtf8("Łódź;\"Żaba\"") << semi
                                        << QStringList{QString::fromUtf8("Łódź"), QString::fromUtf8("Żaba")};
    }

    void splitsLine()
    {
        QFETCH(QString, line);
        QFETCH(QChar, separator);
        QFETCH(QStringList, fields);
        QCOMPARE(SplitSheetLine(line, separator), fields);
    }

    void sheetLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // A line end closes a line and does not open another, so the final CR LF adds no empty
        // third entry.
        QTest::newRow("CR LF, final line end") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("LF, no final line end") << "a\nb" << QStringList{"a", "b"};
        QTest::newRow("empty file") << "" << QStringList{};
        // A blank line in the middle keeps its place, so the lines after it keep their position in
        // the sheet.
        QTest::newRow("blank line kept") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    }

    void sheetLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(SheetLines(text), lines);
    }

    // Apart from the rows that test precedence, a refused row has a single fault, so its remark
    // can come from one check only. The act column is left empty there because verifiesRow
    // compares it for accepted rows only.
    void verifiesRow_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("act");
        // number, name, surname, team, e-mail, password, file, dismissed
        QTest::newRow("good row") << QStringList{"N1", " Jan ", "Nowy", "Kadry", "a@b.pl", "tajne", "nowy", ""}
                                  << "" << "T";
        QTest::newRow("number in the register")
            << QStringList{"P001", "", "Nowy", "", "", "tajne", "nowy", ""}
            << QString::fromUtf8("Pracownik o podanym numerze ewidencyjnym już istnieje") << "";
        // The number is trimmed before it is looked up; otherwise "P001 " would pass as a new
        // number beside P001.
        QTest::newRow("number with a trailing blank")
            << QStringList{"P001 ", "", "Nowy", "", "", "tajne", "nowy", ""}
            << QString::fromUtf8("Pracownik o podanym numerze ewidencyjnym już istnieje") << "";
        QTest::newRow("blank number") << QStringList{"  ", "", "Nowy", "", "", "tajne", "nowy", ""}
                                      << "Brak numeru ewidencyjnego" << "";
        QTest::newRow("blank surname") << QStringList{"N1", "Jan", " ", "", "", "tajne", "nowy", ""}
                                       << "Brak nazwiska" << "";
        // Team names are matched with regard to case: Kadry is known, kadry is not. An empty team
        // cell is no fault, as the other rows show.
        QTest::newRow("unknown team") << QStringList{"N1", "", "Nowy", "kadry", "", "tajne", "nowy", ""}
                                      << QString::fromUtf8("Brak wskazanego zespołu w słownikach") << "";
        // Password and file name are both missing, and the remark must name the password. This
        // fixes the order of the two checks, since a row gets one remark.
        QTest::newRow("no password before no file") << QStringList{"N1", "", "Nowy", "", "", " ", "", ""}
                                                    << QString::fromUtf8("Brak hasła") << "";
        QTest::newRow("no file") << QStringList{"N1", "", "Nowy", "", "", "tajne", " ", ""}
                                 << "Brak nazwy pliku planu" << "";
        QTest::newRow("file name climbs up") << QStringList{"N1", "", "Nowy", "", "", "tajne", "../etc", ""}
                                             << "Niepoprawna nazwa pliku planu" << "";
        QTest::newRow("file name with a folder") << QStringList{"N1", "", "Nowy", "", "", "tajne", "a/b", ""}
                                                 << "Niepoprawna nazwa pliku planu" << "";
        QTest::newRow("file name taken") << QStringList{"N1", "", "Nowy", "", "", "tajne", "kowalski", ""}
                                         << QString::fromUtf8("Nazwa pliku planu została już przypisana innemu pracownikowi")
                                         << "";
        QTest::newRow("quote in number") << QStringList{"N\"1", "", "Nowy", "", "", "tajne", "nowy", ""}
                                         << QString::fromUtf8("Numer ewidencyjny nie może zawierać znaku cudzysłowia: \"")
                                         << "";
        QTest::newRow("number too long") << QStringList{QString(21, u'9'), "", "Nowy", "", "", "tajne", "nowy", ""}
                                         << "Niepoprawny nr ewid." << "";
        // First name and surname both begin with a sign that a spreadsheet may take for a formula;
        // the remark expected is the one about the surname.
        QTest::newRow("formula-looking names")
            << QStringList{"X8", "@SUM(1+1)", "=cmd|' /C calc'!A0", "", "", "tajne", "x8", ""}
            << QString::fromUtf8("Nazwisko nie może zaczynać się znakiem =, +, - ani @") << "";
        // The e-mail starts with a blank and then a minus sign, so the check has to look at the
        // first character after trimming.
        QTest::newRow("formula-looking e-mail") << QStringList{"X9", "", "Nowy", "", " -2+3@x.pl", "tajne", "x9", ""}
                                                << QString::fromUtf8("Email nie może zaczynać się znakiem =, +, - ani @")
                                                << "";
        // The cell says tak while verifiesRow passes TAK as the mark, so the comparison ignores
        // case. A match gives act N; the blank cell in the next row gives T.
        QTest::newRow("dismissed mark in small letters") << QStringList{"N1", "", "Nowy", "", "", "t", "nowy", "tak"}
                                                         << "" << "N";
        QTest::newRow("blank dismissed mark") << QStringList{"N1", "", "Nowy", "", "", "t", "nowy", " "} << "" << "T";
    }

    void verifiesRow()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, remark);
        QFETCH(QString, act);
        // Fresh sets for every table row, so a number or file name accepted in one row cannot make
        // a later one look like a repeat.
        QSet<QString> numbers, files;
        const TImportRowCheck r = VerifyImportRow(cells, allColumns(), QStringLiteral("TAK"), m_refs, numbers, files);
        QCOMPARE(r.Remark, remark);
        // Ok and an empty remark must always go together: a refused row has to say why, and an
        // accepted one has nothing to say.
        QCOMPARE(r.Ok, remark.isEmpty());
        if (r.Ok) {
            QCOMPARE(r.Record.Act, act);
            // The stored name is the trimmed cell, so " Jan " becomes Jan. Index 1 is column 2 in
            // allColumns().
            QCOMPARE(r.Record.Name, cells.at(1).trimmed());
            // An accepted row leaves its number in the caller's set, which is how later rows of
            // the same sheet are found to repeat it.
            QCOMPARE(numbers.size(), 1);
        }
    }

    // The one check of an employee row that the dialog and the import share.
    void checksEmployeeRecord_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("problem");
        // The enum travels through the table as an int, matching the column's declared type;
        // QFETCH needs exactly that type, and the cast back happens in checksEmployeeRecord.
        auto row = [](const char *name, const QString &n, const QString &s, const QString &p, const QString &f,
                      TEmployeeProblem problem) {
            QTest::newRow(name) << n << s << p << f << int(problem);
        };
        row("good", "N1", "Nowak", "tajne", "nowak", TEmployeeProblem::None);
        row("blank number", " ", "Nowak", "tajne", "nowak", TEmployeeProblem::NumberBlank);
        row("blank surname", "N1", "", "tajne", "nowak", TEmployeeProblem::SurnameBlank);
        row("password outside the code page", "N1", "Nowak", QString::fromUtf8("密码"), "nowak",
            TEmployeeProblem::PasswordCodePage);
        row("password too long", "N1", "Nowak", QString(14, u'x'), "nowak", TEmployeeProblem::PasswordTooLong);
        row("file name with a control character", "N1", "Nowak", "tajne", QStringLiteral("a\tb"),
            TEmployeeProblem::FileNameUnusable);
        row("file name dot dot", "N1", "Nowak", "tajne", "..", TEmployeeProblem::FileNameUnusable);
        row("file name with a backslash", "N1", "Nowak", "tajne", "a\\b", TEmployeeProblem::FileNameUnusable);
    }

    void checksEmployeeRecord()
    {
        QFETCH(QString, number);
        QFETCH(QString, surname);
        QFETCH(QString, password);
        QFETCH(QString, file);
        QFETCH(int, problem);
        TEmployeeRecord r;
        r.IdEmployee = number;
        r.Surname = surname;
        r.FileName = file;
        QCOMPARE(int(CheckEmployeeRecord(r, password, true)), problem);
        // Holds in both directions: each problem in the table has a text to show, and None has
        // none.
        QCOMPARE(EmployeeProblemText(TEmployeeProblem(problem)).isEmpty(), problem == int(TEmployeeProblem::None));
    }

    // How the record check and the employee dialog judge one text: a control
    // character before a letter the code page lacks.
    void judgesEmployeeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fault");
        QTest::newRow("plain") << QStringLiteral("Nowak") << int(TEmployeeTextFault::None);
        QTest::newRow("Polish letters") << QStringLiteral("Łódź żółć") << int(TEmployeeTextFault::None);
        QTest::newRow("empty") << QString() << int(TEmployeeTextFault::None);
        QTest::newRow("tab") << QStringLiteral("a\tb") << int(TEmployeeTextFault::Control);
        // U+0085 is judged as a Unicode control character, although the byte 0x85 stands for a
        // printable sign in Windows-1250.
        QTest::newRow("C1 control") << (QStringLiteral("a") + QChar(0x85)) << int(TEmployeeTextFault::Control);
        QTest::newRow("outside the code page") << QString::fromUtf8("密码") << int(TEmployeeTextFault::CodePage);
        // The foreign letter comes first in the text, yet the control character is reported:
        // precedence goes by kind of fault, not by position.
        QTest::newRow("control and outside the code page")
            << (QString::fromUtf8("密") + QChar(0x7F)) << int(TEmployeeTextFault::Control);
    }

    void judgesEmployeeText()
    {
        QFETCH(QString, text);
        QFETCH(int, fault);
        QCOMPARE(int(CheckEmployeeText(text)), fault);
    }

    // A sheet file's bytes: UTF-8 when it carries the mark or is valid UTF-8
    // with a letter beyond ASCII, Windows-1250 otherwise.
    void decodesSheetBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");   // empty: the bytes read as Windows-1250
        const QString polish = QString::fromUtf8("Gęślarz;Łucja");
        QTest::newRow("Windows-1250") << cp1250::encode(polish) << polish;
        QTest::newRow("UTF-8") << polish.toUtf8() << polish;
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + polish.toUtf8() << polish;
        // ASCII alone would read the same in either encoding, so this row shows that the three
        // mark bytes are removed from the text.
        QTest::newRow("mark before plain ASCII") << QByteArray("\xEF\xBB\xBF" "B1;Kos") << QStringLiteral("B1;Kos");
        QTest::newRow("plain ASCII") << QByteArray("B1;Kos\r\n") << QStringLiteral("B1;Kos\r\n");
        // A lone 0xB3 is a continuation byte with no lead byte. That one fault makes the whole
        // line count as Windows-1250, including the letters that were valid UTF-8.
        QTest::newRow("one bad sequence") << polish.toUtf8() + "\xB3" << QString();
        // C0 AF spells the slash in two bytes although one is enough, which UTF-8 forbids.
        QTest::newRow("overlong form") << QByteArray("a\xC0\xAF") << QString();
        // These bytes would give U+D800, half of a surrogate pair and no character by itself.
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QString();
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QString();
        // C5 announces a second byte that never comes, so the end of the data has to be checked
        // before reading on.
        QTest::newRow("cut at the end") << QByteArray("ab\xC5") << QString();
        QTest::newRow("four-byte letter") << QByteArray("\xF0\x9F\x98\x80") << QString::fromUtf8("\U0001F600");
        // A sheet pasted together from two programs: each row as its own
        // bytes show, never the whole sheet in one guess.
        const QString first = QString::fromUtf8("M1;Ewa;Gęś"), second = QString::fromUtf8("M2;Ewa;Żółć");
        QTest::newRow("UTF-8 row, then Windows-1250")
            << first.toUtf8() + "\r\n" + cp1250::encode(second) + "\r\n" << first + "\r\n" + second + "\r\n";
        QTest::newRow("Windows-1250 row, then UTF-8 with Ł")
            << cp1250::encode(second) + "\n" + QString::fromUtf8("M3;Łucja;Kos").toUtf8()
            << second + "\n" + QString::fromUtf8("M3;Łucja;Kos");
        // The mark does not settle the encoding of the whole sheet: it is dropped, and the second
        // row is still judged by its own bytes.
        QTest::newRow("mark, then a Windows-1250 row")
            << QByteArray("\xEF\xBB\xBF") + first.toUtf8() + "\n" + cp1250::encode(second)
            << first + "\n" + second;
    }

    void decodesSheetBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(foreigntext::Decode(bytes), text.isEmpty() ? cp1250::decode(bytes) : text);
    }

    // Every password becomes a hash of its own that the login accepts; the
    // progress counts the rows up to all of them.
    void hashesPasswordsOnAllCores()
    {
        QList<TEmployeeRecord> rows(40);
        // Rows 0 and 20 both get haslo0, rows 1 and 21 haslo1, and so on, which sets up the salt
        // check at the end.
        for (int i = 0; i < rows.size(); ++i)
            rows[i].Pwd = QStringLiteral("haslo%1").arg(i % 20);   // each password twice
        QList<int> seen;
        // The callback returns true to let the work go on. It appends to seen without a lock, so
        // the test relies on calls to it never overlapping.
        QVERIFY(HashImportPasswords(rows, 1000, [&](int hashed) {
            seen << hashed;
            return true;
        }));
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), 40);
        // Sorted allows equal neighbours, so the count may be reported twice without change but
        // may never go back.
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
        QSet<QString> distinct;
        for (int i = 0; i < rows.size(); ++i) {
            QVERIFY(pwdhash::IsHash(rows.at(i).Pwd));
            // With a salt the hash cannot be foretold, so the clear password is built again from
            // the row index and checked against what was stored in its place.
            QVERIFY(pwdhash::Check(QStringLiteral("haslo%1").arg(i % 20), rows.at(i).Pwd));
            distinct.insert(rows.at(i).Pwd);
        }
        QCOMPARE(distinct.size(), 40);   // salted: the same password, another hash
    }

    // A stop answered at the first look ends the hashing: the rows not begun
    // keep their clear passwords and the result says so.
    void stopEndsHashing()
    {
        // Far more rows than cores: only the ones in hand when the stop
        // comes are hashed.
        QList<TEmployeeRecord> rows(std::max(400, QThread::idealThreadCount() * 8));
        for (TEmployeeRecord &r : rows)
            r.Pwd = QStringLiteral("tajne");
        int looks = 0;
        // Returning false asks for the stop, and the function must then report false itself, so
        // the caller knows that the rows are a mix of hashes and clear passwords.
        QVERIFY(!HashImportPasswords(rows, 200000, [&](int) {
            ++looks;
            return false;
        }));
        QCOMPARE(looks, 1);
        // A row that was not begun still equals the password it was given, so counting those tells
        // how much work the stop saved.
        const auto clear = std::count_if(rows.cbegin(), rows.cend(),
                                         [](const TEmployeeRecord &r) { return r.Pwd == QLatin1String("tajne"); });
        // With 400 rows at least 201 must be untouched. The bound is loose because the number of
        // rows in hand at the stop varies with cores and timing; the count is printed on failure.
        QVERIFY2(clear > rows.size() / 2, qPrintable(QString::number(clear)));
    }

    void goodRowCarriesTeamKey()
    {
        QSet<QString> numbers, files;
        const TImportRowCheck r = VerifyImportRow({"N1", "Jan", "Nowy", "Kadry", "a@b.pl", "tajne", "nowy", ""},
                                                  allColumns(), QStringLiteral("T"), m_refs, numbers, files);
        QVERIFY(r.Ok);
        QCOMPARE(r.Record.IdDicUnit, 5);
        // Checking a row leaves the password clear; hashing is the separate step done by
        // HashImportPasswords.
        QCOMPARE(r.Record.Pwd, QStringLiteral("tajne"));
        // A team cell of one blank counts as no team, not as an unknown one. The number and file
        // name are new because both calls share the same sets.
        const TImportRowCheck none = VerifyImportRow({"N2", "", "Inny", " ", "", "x", "inny", ""}, allColumns(),
                                                     QStringLiteral("T"), m_refs, numbers, files);
        QVERIFY(none.Ok);
        QCOMPARE(none.Record.IdDicUnit, TEmployeeRecord::NoTeam);
    }

    // A number or file name given twice in one sheet is caught before the
    // database would refuse the whole import.
    void repeatsInTheSheetFail()
    {
        // All three calls share these sets and their order matters: the first accepted row enters
        // N1 and a, and each later row clashes with one of them.
        QSet<QString> numbers, files;
        QVERIFY(VerifyImportRow({"N1", "", "A", "", "", "x", "a", ""}, allColumns(), QStringLiteral("T"), m_refs,
                                numbers, files)
                    .Ok);
        // The file name b is new, so only the number can fail, and "N1 " has to be trimmed to be
        // recognised as N1.
        QCOMPARE(VerifyImportRow({"N1 ", "", "B", "", "", "x", "b", ""}, allColumns(), QStringLiteral("T"), m_refs,
                                 numbers, files)
                     .Remark,
                 QString::fromUtf8("Numer ewidencyjny powtarza się w arkuszu"));
        QCOMPARE(VerifyImportRow({"N2", "", "C", "", "", "x", "a", ""}, allColumns(), QStringLiteral("T"), m_refs,
                                 numbers, files)
                     .Remark,
                 QString::fromUtf8("Nazwa pliku planu powtarza się w arkuszu"));
    }

    void unchosenColumns()
    {
        QSet<QString> numbers, files;
        // Zero marks a field without a column. The first cell does hold N1, but with choice[0] at
        // zero it must be ignored and the number reported as missing.
        int choice[ImportFieldCount] = {0, 0, 3, 0, 0, 6, 7, 0};
        QCOMPARE(VerifyImportRow({"N1", "", "A", "", "", "x", "a", ""}, choice, QStringLiteral("T"), m_refs, numbers,
                                 files)
                     .Remark,
                 QStringLiteral("Brak numeru ewidencyjnego"));
        // The number is now read and the surname is not, so the check gets past the first field
        // and stops at the next required one.
        choice[0] = 1;
        choice[2] = 0;
        QCOMPARE(VerifyImportRow({"N1", "", "A", "", "", "x", "a", ""}, choice, QStringLiteral("T"), m_refs, numbers,
                                 files)
                     .Remark,
                 QStringLiteral("Brak nazwiska"));
    }
};

// Runs the slots under a core application without a window system, so the test also works on a
// machine with no display. The moc file is included after it because the Q_OBJECT class is defined
// in a source file.
QTEST_GUILESS_MAIN(TestImportSheet)
#include "tst_importsheet.moc"
