/*
 * Checks the tag parser and the plan text built with it: escaping, reading by tag name, the exact
 * layout and bytes of a written plan, and the strict conversion of numbers. The parser only moves
 * forward through its text, so fields must be read in the order in which they were written, and
 * the tests compare its position as well as the values. A plan goes from BuildPlanText through
 * cp1250 encoding to EncryptString, and UnscramblePlanText brings the text back. The last two
 * parser tests use very large inputs to check that reading stays fast and ends properly.
 */
#include "foundation/EncryptIt.h"
#include "foundation/KXCodec.h"
#include "planfile/uPlanFileCommon.h"
#include "planfile/uSimpleXMLParser.h"
#include "velmora_config.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>

// The tests share no members; each makes its own parser, so they can run alone or in any order. A
// function ending in _data supplies the rows for the function of the same name.
class TestParser : public QObject
{
    Q_OBJECT
private slots:
    void escape_data();
    void escape();
    void readValue_data();
    void readValue();
    void readNodeList();
    void buildTextOrder();
    void buildTextBytesPolishAndMultiLine();
    void wholeNumber_data();
    void wholeNumber();
    void hostileListStaysLinear();
    void hugeValueAndUnclosedTags();
};

void TestParser::escape_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("one <") << "1<2" << "1<<2";
    // Only the first < is doubled, and reading turns the first << back into one. Later ones stay
    // as they are in both directions, so "1<2<3" becomes "1<<2<3" and returns unchanged.
    QTest::newRow("two <, only first doubled") << "1<2<3" << "1<<2<3";
    QTest::newRow("<< becomes <<<") << "<<" << "<<<";
    QTest::newRow("> alone unchanged") << "a>b" << "a>b";
    QTest::newRow("no < unchanged") << "abc" << "abc";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("leading <") << "<x" << "<<x";
}

void TestParser::escape()
{
    QFETCH(QString, value);
    QFETCH(QString, escaped);
    QCOMPARE(TSimpleXMLParser::EscapeText(value), escaped);
    QCOMPARE(TSimpleXMLParser::UnescapeText(escaped), value);

    // Written as an element and read back.
    TSimpleXMLParser w;
    w.ClearText();
    w.AddValue("NAME", value);
    QCOMPARE(w.GetText(), "<NAME>" + escaped + "</NAME>");
    QCOMPARE(w.End(), w.GetText().size());
    TSimpleXMLParser r;
    // The extra element makes sure that the value ends at its own closing tag and not at the end
    // of the text.
    r.SetText(w.GetText() + "<X>pad</X>");
    QString got;
    QVERIFY(r.ReadValue("NAME", got));
    QCOMPARE(got, value);
}

// reads: names read in order; results: "+value" for a successful read,
// "-" for a failed one.
void TestParser::readValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<int>("finalPos");

    // Positions count from 1 and a successful read stops just after the closing tag. Both elements
    // here are 8 characters long, so the position ends at 17.
    QTest::newRow("in order") << "<A>x</A><B>y</B>" << QStringList{"A", "B"} << QStringList{"+x", "+y"} << 17;
    QTest::newRow("skips what is not asked for")
        << "<A>1</A><B>2</B><C>3</C>" << QStringList{"A", "C"} << QStringList{"+1", "+3"} << 25;
    // After B the position is 17. A lies behind it and is not found, which moves the position to
    // the end at 30, so C fails as well although it was still ahead.
    QTest::newRow("out of order: missing moves to end, later reads fail")
        << "<A>1</A><B>2</B><C>3</C>xxxxxx" << QStringList{"B", "A", "C"} << QStringList{"+2", "-", "-"} << 30;
    // The first read meets a closing tag before any opening one. It succeeds with an empty value
    // and moves just past that tag, to 5, from where the second read finds v.
    QTest::newRow("close tag searched from the start of the rest")
        << "</N><N>v</N>xxxx" << QStringList{"N", "N"} << QStringList{"+", "+v"} << 13;
    QTest::newRow("value ends at first close tag")
        << "<C>a</C>b</C>xxxxxxx" << QStringList{"C"} << QStringList{"+a"} << 9;
    QTest::newRow("missing close tag") << "<A>xxxxxxxxxx<B>1</B>" << QStringList{"A", "B"}
                                       << QStringList{"-", "-"} << 21;
    QTest::newRow("missing open tag") << "<A>1</A>xxxxxxx" << QStringList{"B", "A"} << QStringList{"-", "-"} << 15;
    QTest::newRow("exactly seven characters can be read") << "<A></A>" << QStringList{"A"} << QStringList{"+"} << 8;
    // With fewer than seven characters left, the length of "<A></A>", a read fails at once and
    // leaves the position at 1 instead of moving it to the end.
    QTest::newRow("shorter than seven: at end at once") << "<A>/A>" << QStringList{"A"} << QStringList{"-"} << 1;
    QTest::newRow("empty text") << "" << QStringList{"A"} << QStringList{"-"} << 1;
    QTest::newRow("escaped first <") << "<N>1<<2<3</N>xxxxxxx" << QStringList{"N"} << QStringList{"+1<2<3"} << 14;
    QTest::newRow("triple < reads as two") << "<N><<<</N>xxxxxxx" << QStringList{"N"} << QStringList{"+<<"} << 11;
    QTest::newRow("NAME not found inside SURNAME")
        << "<SURNAME>Kowal</SURNAME><NAME>Jan</NAME>xxxxxxx" << QStringList{"NAME"} << QStringList{"+Jan"} << 41;
    QTest::newRow("tag names are case-sensitive") << "<a>1</a>xxxxxxx" << QStringList{"A"} << QStringList{"-"} << 15;
    QTest::newRow("line breaks inside a value")
        << "<COMMENT>a\r\nb\nc</COMMENT>xxxxxxx" << QStringList{"COMMENT"} << QStringList{"+a\r\nb\nc"} << 26;
}

void TestParser::readValue()
{
    QFETCH(QString, text);
    QFETCH(QStringList, reads);
    QFETCH(QStringList, results);
    QFETCH(int, finalPos);
    TSimpleXMLParser p;
    p.SetText(text);
    QCOMPARE(p.Pos(), 1);
    QCOMPARE(p.End(), text.size());
    for (int i = 0; i < reads.size(); ++i) {
        // Starts with a leftover value, so the comparison below shows that a failed read clears
        // the caller's string.
        QString value = "junk";
        const bool ok = p.ReadValue(reads[i], value);
        QCOMPARE(ok, results[i].startsWith('+'));
        QCOMPARE(value, ok ? results[i].mid(1) : QString());
    }
    QCOMPARE(p.Pos(), finalPos);
}

void TestParser::readNodeList()
{
    TSimpleXMLParser p;
    p.SetText("<X>0</X><L><DAY>20250101</DAY><DAY>20250102</DAY></L><E></E><Z>1</Z>");
    TSimpleXMLParser *raw = nullptr;
    QVERIFY(p.ReadNode("L", raw));
    // The caller owns the parser that ReadNode returns. Handing it to a unique_ptr at once leaves
    // raw free for the next node.
    std::unique_ptr<TSimpleXMLParser> sub(raw);
    QStringList days;
    QString d;
    // The inner parser holds only the content of L, so this loop ends after two days and cannot
    // run on into E or Z.
    while (sub->ReadValue("DAY", d))
        days << d;
    QCOMPARE(days, (QStringList{"20250101", "20250102"}));

    // An empty container reads; its parser finds nothing.
    QVERIFY(p.ReadNode("E", raw));
    std::unique_ptr<TSimpleXMLParser> empty(raw);
    QVERIFY(empty->AtEnd());
    QVERIFY(!empty->ReadValue("DAY", d));

    // A failed node read gives no parser.
    raw = reinterpret_cast<TSimpleXMLParser *>(1);
    // raw was set to a non-null dummy just before, so the null check below shows that the failed
    // call itself resets the pointer. The dummy must not be dereferenced.
    QVERIFY(!p.ReadNode("Q", raw));
    QVERIFY(raw == nullptr);

    TSimpleXMLParser c;
    c.SetText("abc");
    c.ClearText();
    QCOMPARE(c.GetText(), QString());
    // A cleared parser stands at position 0, whereas SetText starts at 1 even for an empty text.
    QCOMPARE(c.Pos(), 0);
    QCOMPARE(c.End(), 0);
    c.OpenTag("A");
    c.CloseTag("A");
    QCOMPARE(c.GetText(), QString("<A></A>"));
    QCOMPARE(c.End(), 7);
}

// Its values reach several cases of the writer at once: Polish letters, a negative day count, and
// 20250103 in both day lists, where it has to be written twice.
static TEmployeeCommonData sampleEmployee()
{
    TEmployeeCommonData e;
    e.IdEmployee = "007";
    e.Name = QString::fromUtf8("Łukasz");
    e.Surname = QString::fromUtf8("Żółćwiśniewski");
    e.Password = "pbkdf2_sha256$1000$c2FsdA==$abc";
    e.LastYearDays = -2;
    e.ThisYearDays = 26;
    e.SelectedDays = {"20250102", "20250103"};
    e.UnchangeableDays = {"20250103"};
    return e;
}

void TestParser::buildTextOrder()
{
    // Empty fields and lists are still written as empty elements. Since the parser cannot go back,
    // leaving one out or changing the order would make later reads fail.
    TEmployeeCommonData e;
    const QString t = planfile::BuildPlanText(2009, e, 0, {}, QString(), false);
    QCOMPARE(t, QString("<VELMORA><IDYEAR>2009</IDYEAR><SETTINGS><EMPLOYEE><IDEMPLOYEE></IDEMPLOYEE>"
                        "<NAME></NAME><SURNAME></SURNAME><PWD></PWD><LASTYEARDAYS>0</LASTYEARDAYS>"
                        "<THISYEARDAYS>0</THISYEARDAYS></EMPLOYEE><CHECKSUM>0</CHECKSUM><FREEDAYS></FREEDAYS>"
                        "<COMMENT></COMMENT><CHECKRANGE>0</CHECKRANGE></SETTINGS><SELECTEDDAYS></SELECTEDDAYS>"
                        "<UNCHANGEABLEDAYS></UNCHANGEABLEDAYS></VELMORA>"));
}

void TestParser::buildTextBytesPolishAndMultiLine()
{
    const TEmployeeCommonData e = sampleEmployee();
    const QString comment = QString::fromUtf8("Proszę o wybór urlopu.\r\nTermin: 31 stycznia <pilne>\r\nDział księgowości");
    const QString text = planfile::BuildPlanText(2025, e, 5, {"20250101", "20250106"}, comment, true);
    // Each Polish letter takes one byte in cp1250, such as A3 for the capital in the first name.
    // The comment's first < is doubled while its line breaks stay as they are. The split literal
    // before "ci" is needed because c is a hex digit and would otherwise become part of the \x9C
    // escape.
    const QByteArray expected =
        "<VELMORA><IDYEAR>2025</IDYEAR><SETTINGS><EMPLOYEE><IDEMPLOYEE>007</IDEMPLOYEE>"
        "<NAME>\xA3ukasz</NAME><SURNAME>\xAF\xF3\xB3\xE6wi\x9Cniewski</SURNAME>"
        "<PWD>pbkdf2_sha256$1000$c2FsdA==$abc</PWD><LASTYEARDAYS>-2</LASTYEARDAYS>"
        "<THISYEARDAYS>26</THISYEARDAYS></EMPLOYEE><CHECKSUM>5</CHECKSUM>"
        "<FREEDAYS><DAY>20250101</DAY><DAY>20250106</DAY></FREEDAYS>"
        "<COMMENT>Prosz\xEA o wyb\xF3r urlopu.\r\nTermin: 31 stycznia <<pilne>\r\nDzia\xB3 ksi\xEAgowo\x9C" "ci</COMMENT>"
        "<CHECKRANGE>1</CHECKRANGE></SETTINGS>"
        "<SELECTEDDAYS><DAY>20250102</DAY><DAY>20250103</DAY></SELECTEDDAYS>"
        "<UNCHANGEABLEDAYS><DAY>20250103</DAY></UNCHANGEABLEDAYS></VELMORA>";
    QCOMPARE(cp1250::encode(text), expected);

    const QByteArray file = planfile::ScramblePlanText(text);
    QCOMPARE(file.size(), expected.size());   // no header, no terminator
    // Encryption works on the cp1250 bytes, not on the QString, so encoding has to come first and
    // decoding last.
    QCOMPARE(file, EncryptString(expected, velmora::config::streamKey));
    QVERIFY(file != expected);
    QCOMPARE(planfile::UnscramblePlanText(file), text);
    QVERIFY(text.count('\n') == 2);
}

void TestParser::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("negative") << "-5" << true << -5;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("date") << "20250105" << true << 20250105;
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    // 2147483648 does not fit in an int, so the literal is written as long long and converted
    // after the minus sign is applied.
    QTest::newRow("int min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("above int max") << "2147483648" << false << 0;
    QTest::newRow("below int min") << "-2147483649" << false << 0;
    // Overflow is a failure at any length; the number is neither wrapped nor cut to the nearest
    // limit.
    QTest::newRow("huge") << QString(5000, '9') << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("leading blank") << " 5" << false << 0;
    QTest::newRow("trailing blank") << "5 " << false << 0;
    QTest::newRow("word") << "pięć" << false << 0;
    QTest::newRow("exponent") << "1e3" << false << 0;
    // Unicode counts this character as a digit, so a check with QChar::isDigit would let it
    // through. Only 0 to 9 are accepted.
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0663") << false << 0;
}

void TestParser::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    int n = 12345;
    QCOMPARE(planfile::ParseWholeNumber(text, n), ok);
    // On failure the output keeps its earlier value, so a default set before the call survives.
    QCOMPARE(n, ok ? value : 12345);
}

void TestParser::hostileListStaysLinear()
{
    // Many closing tags before the only opening one: each read moves one
    // closing tag on; searching the whole rest every time would be quadratic.
    const int n = 200000;
    QString text;
    // Each "</DAY>" takes 6 characters and the final element 12, so 20 spare characters are enough
    // to avoid reallocation.
    text.reserve(n * 6 + 20);
    for (int i = 0; i < n; ++i)
        text += "</DAY>";
    text += "<DAY>1</DAY>";
    TSimpleXMLParser p;
    p.SetText(text);
    QElapsedTimer t;
    t.start();
    int reads = 0;
    QString v, last;
    while (p.ReadValue("DAY", v)) {
        ++reads;
        last = v;
    }
    // Each stray closing tag gives one successful empty read, and the final element gives the last
    // one with value 1.
    QCOMPARE(reads, n + 1);
    QCOMPARE(last, QString("1"));
    // The text is about 1.2 million characters long. Looking for the opening tag afresh on each
    // read would cost around 120 billion character steps, far beyond this limit.
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
}

void TestParser::hugeValueAndUnclosedTags()
{
    QString text = "<A>" + QString(4'000'000, 'x') + "</A>";
    for (int i = 0; i < 100000; ++i)
        text += "<DAY>";
    TSimpleXMLParser p;
    p.SetText(text);
    QString v;
    QVERIFY(p.ReadValue("A", v));
    QCOMPARE(v.size(), 4'000'000);
    // There are 100000 opening tags but no closing one, so the read fails and moves to the end. A
    // is then out of reach, although it was read before.
    QVERIFY(!p.ReadValue("DAY", v));
    QVERIFY(p.AtEnd());
    QVERIFY(!p.ReadValue("A", v));
}

// Nothing here uses widgets, so the tests run without a GUI application or a display.
QTEST_GUILESS_MAIN(TestParser)
#include "tst_parser.moc"
