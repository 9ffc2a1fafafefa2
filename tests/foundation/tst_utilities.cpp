/*
 * Checks the small helpers the programs share: the data folder path, date texts, splitting and
 * trimming, loading and saving of byte strings, wheel scrolling in a table, and choosing a combo
 * box item by key. The date separator, the clock and XDG_DATA_HOME belong to the whole process, so
 * tests that change them rely on cleanup() to undo it. The wheel tests send made-up events through
 * the Grid fixture to a real QTableView and then read its current index. Most others are tables of
 * input and expected result.
 */
#include "foundation/KXWidgets.h"
#include "foundation/UKXUtilities.h"
#include "foundation/uKXTools.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

class TestUtilities : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void appDataPathIsKept();
    void appDataPathDefaultsToLocalShare();
    void dateTextsFollowSeparator_data();
    void dateTextsFollowSeparator();
    void isValidDate_data();
    void isValidDate();
    void strToDateDef_data();
    void strToDateDef();
    void split_data();
    void split();
    void spaces();
    void trimmedLength_data();
    void trimmedLength();

    void shownValue_data();
    void shownValue();
    void removeTrailingBackslash_data();
    void removeTrailingBackslash();
    void saveAndLoad2048BytesWithZeros();
    void saveEmptyData();
    void loadMissingFileLeavesData();
    void saveToMissingFolderFails();

    void wheelMovesCurrentRow_data();
    void wheelMovesCurrentRow();
    void halfNotchesAreNotCarriedOver();
    void otherEventsPassThrough();

    void selectKeyChoosesTheKeyedItem_data();
    void selectKeyChoosesTheKeyedItem();
};

// Qt Test calls this after every test function and data row, also after a failed one, so an
// override cannot leak into the next test.
void TestUtilities::cleanup()
{
    TKXUtilities::SetDateSeparator(QChar());
    TKXUtilities::SetNowFunction(nullptr);
    qunsetenv("XDG_DATA_HOME");
}

void TestUtilities::appDataPathIsKept()
{
    qputenv("XDG_DATA_HOME", "/srv/dane/");
    TKXUtilities u;
    u.SetAppSubfolder("/Tarnwick/Velmora");
    // The base ends with a slash and the sub-folder begins with one, yet the path has a single
    // slash between them. This first call also fixes the path for this object.
    QCOMPARE(u.GetAppDataPath(), QStringLiteral("/srv/dane/Tarnwick/Velmora"));
    u.SetAppSubfolder("/Inny");
    qputenv("XDG_DATA_HOME", "/elsewhere");
    // Neither the new sub-folder nor the new environment value is taken up, because the path was
    // settled by the first call. A fresh object, as below, reads the environment anew.
    QCOMPARE(u.GetAppDataPath(), QStringLiteral("/srv/dane/Tarnwick/Velmora"));
    // A backslash sub-folder is taken as a path too.
    TKXUtilities w;
    w.SetAppSubfolder("\\Tarnwick\\Velmora");
    QCOMPARE(w.GetAppDataPath(), QStringLiteral("/elsewhere/Tarnwick/Velmora"));
}

void TestUtilities::appDataPathDefaultsToLocalShare()
{
    qunsetenv("XDG_DATA_HOME");
    TKXUtilities u;
    u.SetAppSubfolder("/Tarnwick/Velmora");
    QCOMPARE(u.GetAppDataPath(), QDir::homePath() + "/.local/share/Tarnwick/Velmora");
    qputenv("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
    TKXUtilities r;
    // No sub-folder was set, so the result is the bare base folder, without a trailing slash.
    QCOMPARE(r.GetAppDataPath(), QDir::homePath() + "/.local/share");
}

void TestUtilities::dateTextsFollowSeparator_data()
{
    QTest::addColumn<QChar>("sep");
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QString>("format");
    QTest::newRow("dash") << QChar(u'-') << "  -  -    " << "dd-MM-yyyy";
    QTest::newRow("dot") << QChar(u'.') << "  .  .    " << "dd.MM.yyyy";
    QTest::newRow("slash") << QChar(u'/') << "  /  /    " << "dd/MM/yyyy";
}

void TestUtilities::dateTextsFollowSeparator()
{
    QFETCH(QChar, sep);
    QFETCH(QString, blank);
    QFETCH(QString, format);
    TKXUtilities::SetDateSeparator(sep);
    TKXUtilities u;
    QCOMPARE(u.BlankDate, blank);
    // Ten characters match dd-MM-yyyy: 2 + 1 + 2 + 1 + 4. IsValidDate accepts that length alone.
    QCOMPARE(u.BlankDate.size(), 10);
    QCOMPARE(u.DateFormat, format);
    QCOMPARE(QDate(2021, 3, 5).toString(u.DateFormat), QStringLiteral("05") + sep + "03" + sep + "2021");
    // Built once: a later change of separator does not touch this object.
    TKXUtilities::SetDateSeparator(u'#');
    QCOMPARE(u.BlankDate, blank);
}

// IsValidDate looks at length, digits and ranges, not at the calendar: ten characters, day 1 to
// 31, month 1 to 12, year from 1000. So 31-02-2021 passes here, while StrToDateDef below turns it
// down. Callers that need a real date cannot rely on this check alone.
void TestUtilities::isValidDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ordinary") << "05-03-2021" << true;
    QTest::newRow("31 Feb not held against month") << "31-02-2021" << true;
    QTest::newRow("separators not looked at") << "01x01y2021" << true;
    QTest::newRow("year 1000") << "01-01-1000" << true;
    QTest::newRow("9 characters") << "1-01-2021" << false;
    QTest::newRow("11 characters") << "01-01-20211" << false;
    QTest::newRow("month 13") << "01-13-2021" << false;
    QTest::newRow("month 0") << "01-00-2021" << false;
    QTest::newRow("day 0") << "00-01-2021" << false;
    QTest::newRow("day 32") << "32-01-2021" << false;
    QTest::newRow("year 999") << "01-01-0999" << false;
    QTest::newRow("letters") << "ab-01-2021" << false;
    QTest::newRow("blank date") << "  -  -    " << false;
    QTest::newRow("sign in year") << "01-01-+202" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUtilities::isValidDate()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(TKXUtilities::IsValidDate(text), valid);
}

void TestUtilities::strToDateDef_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    // Must stay equal to the moment returned by the clock set in strToDateDef(), as the rows that
    // cannot be converted expect exactly this value. A valid text gives midnight of its day
    // instead.
    const QDateTime now(QDate(2030, 7, 14), QTime(13, 45, 10));
    QTest::newRow("valid") << "05-03-2021" << QDateTime(QDate(2021, 3, 5), QTime(0, 0));
    QTest::newRow("31 Feb") << "31-02-2021" << now;
    QTest::newRow("31 Apr") << "31-04-2021" << now;
    QTest::newRow("29 Feb common year") << "29-02-2021" << now;
    QTest::newRow("29 Feb leap year") << "29-02-2024" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    QTest::newRow("empty") << "" << now;
    QTest::newRow("garbage") << "ab-01-2021" << now;
}

void TestUtilities::strToDateDef()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    // A fixed clock makes the fallback predictable; the real time would differ on each run.
    TKXUtilities::SetNowFunction([] { return QDateTime(QDate(2030, 7, 14), QTime(13, 45, 10)); });
    QCOMPARE(TKXUtilities::StrToDateDef(text), expected);
}

// The separator works as an end mark for a part. "a," gives one part and ",," gives two empty
// ones, so a last part appears only if text follows the final separator. Unlike QString::split, an
// empty text gives an empty list.
void TestUtilities::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("two") << "10,20" << QStringList{"10", "20"};
    QTest::newRow("two commas") << ",," << QStringList{"", ""};
    QTest::newRow("empty middle") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("leading comma") << ",a" << QStringList{"", "a"};
    QTest::newRow("trailing comma") << "a," << QStringList{"a"};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("no separator") << "abc" << QStringList{"abc"};
    QTest::newRow("grid value") << "30,101," << QStringList{"30", "101"};
}

void TestUtilities::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    QCOMPARE(TKXUtilities::Split(u',', text), parts);
}

void TestUtilities::spaces()
{
    QCOMPARE(TKXUtilities::Spaces(3), QStringLiteral("   "));
    QCOMPARE(TKXUtilities::Spaces(0), QString());
    // A negative count is treated as zero, so callers may pass a computed width without checking
    // it.
    QCOMPARE(TKXUtilities::Spaces(-4), QString());
}

void TestUtilities::trimmedLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::newRow("blanks and tabs") << " \t \t " << 0;
    // The literal is split because a hex escape takes in as many hex digits as follow, and 'a' and
    // 'b' are such digits. The ends lose codes 0x01, 0x1f, CR and LF, the inner space counts, and
    // "ab c" makes 4.
    QTest::newRow("control codes") << QString("\x01\x1f" "ab c\r\n") << 4;
    QTest::newRow("zero char") << QString(QChar(0)) + "x" + QString(QChar(0)) << 1;
    // Codes up to 32, the space, are trimmed at both ends; 33 is the first one kept. A no-break
    // space, 0xA0, therefore counts as text.
    QTest::newRow("code 33 kept") << "!a!" << 3;
    QTest::newRow("nbsp is not trimmed") << QString(QChar(0xA0)) + "a" << 2;
    QTest::newRow("empty") << "" << 0;
}

void TestUtilities::trimmedLength()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QCOMPARE(TKXUtilities::TrimmedLength(text), length);
}

void TestUtilities::shownValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short, as it is") << "2025" << 20 << "2025";
    // The limit counts the characters kept, and the ellipsis comes on top, so 21 characters are
    // shown.
    QTest::newRow("cut at the limit") << QString(300000, u'9') << 20 << QString(20, u'9') + QStringLiteral("…");
    // Just the control characters go: ESC, BEL, CR and LF. The harmless rest of the sequence,
    // "]0;x", stays as plain text, so the value can no longer steer a terminal or break a line.
    QTest::newRow("escape sequence") << QStringLiteral("\x1b]0;x\x07" "ab\r\nc") << 20 << "]0;xabc";
    // U+0085 is a control code above 127, and U+202E and U+200F change the direction of text. They
    // are dropped so that the shown order matches the stored one.
    QTest::newRow("C1 control and direction change")
        << QStringLiteral("a\u0085b\u202Ec\u200Fd") << 20 << "abcd";
    QTest::newRow("blanks around") << QStringLiteral("  \t x y \n") << 20 << "x y";
    QTest::newRow("a longer limit") << QString(300, u'a') << 200 << QString(200, u'a') + QStringLiteral("…");
    // The emoji takes two UTF-16 units, at positions 20 and 21. A cut at 20 would leave half a
    // pair, so the text stops at 19 characters.
    QTest::newRow("no pair cut in half")
        << QString(19, u'a') + QString::fromUtf8("\U0001F600") << 20 << QString(19, u'a') + QStringLiteral("…");
}

void TestUtilities::shownValue()
{
    QFETCH(QString, value);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    QCOMPARE(TKXTools::ShownValue(value, limit), shown);
}

void TestUtilities::removeTrailingBackslash_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("slash") << "/a/b/" << "/a/b";
    QTest::newRow("backslash") << "C:\\a\\" << "C:\\a";
    // Callers that need a path free of trailing separators cannot count on one call, as a second
    // slash stays.
    QTest::newRow("only one removed") << "/a//" << "/a/";
    QTest::newRow("none") << "/a/b" << "/a/b";
    QTest::newRow("empty") << "" << "";
}

void TestUtilities::removeTrailingBackslash()
{
    QFETCH(QString, path);
    QFETCH(QString, result);
    QCOMPARE(TKXTools::RemoveTrailingBackslash(path), result);
}

void TestUtilities::saveAndLoad2048BytesWithZeros()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.kxvm");
    QByteArray data(2048, '\0');
    // As 7 is odd, i * 7 modulo 256 runs through all byte values in every 256 steps. Zero comes up
    // at 0, 256, 512 and so on, so a save that stopped at a zero byte would be noticed.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    QVERIFY(TKXTools::SaveStringToFile(data, path));
    QCOMPARE(QFileInfo(path).size(), qint64(2048));
    QByteArray back = "old";
    QVERIFY(TKXTools::LoadStringFromFile(back, path));
    QCOMPARE(back, data);
    // Replacing with a shorter text leaves nothing of the old one.
    QVERIFY(TKXTools::SaveStringToFile(QByteArray("\0x", 2), path));
    QVERIFY(TKXTools::LoadStringFromFile(back, path));
    QCOMPARE(back, QByteArray("\0x", 2));
}

void TestUtilities::saveEmptyData()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empty");
    QVERIFY(TKXTools::SaveStringToFile(QByteArray(), path));
    QVERIFY(QFile::exists(path));
    // Filled beforehand, so the load has to clear it and not just report success.
    QByteArray back = "x";
    QVERIFY(TKXTools::LoadStringFromFile(back, path));
    QVERIFY(back.isEmpty());
}

void TestUtilities::loadMissingFileLeavesData()
{
    QTemporaryDir dir;
    QByteArray data = "untouched";
    QVERIFY(!TKXTools::LoadStringFromFile(data, dir.filePath("missing")));
    QCOMPARE(data, QByteArray("untouched"));
    // A folder can exist and still not be loaded; the buffer must stay as it was in this case too.
    QVERIFY(!TKXTools::LoadStringFromFile(data, dir.path()));  // a folder
    QCOMPARE(data, QByteArray("untouched"));
}

void TestUtilities::saveToMissingFolderFails()
{
    QTemporaryDir dir;
    // Saving does not create missing folders; the caller has to make them first.
    QVERIFY(!TKXTools::SaveStringToFile("x", dir.filePath("no/such/file")));
}

namespace {

// A table of 10 rows and 3 columns with the wheel handler attached. The model is declared before
// the view, so the view is destroyed first and does not outlive the model it shows.
struct Grid
{
    QStandardItemModel model{10, 3};
    QTableView view;
    Grid()
    {
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
        TKXUtilities::GridMouseWheel(&view);
    }
    void wheel(int delta, bool inside)
    {
        QWidget *vp = view.viewport();
        // The event goes to the viewport in either case; just its position differs. The handler
        // therefore has to compare the position with the grid and cannot take delivery as proof
        // that the mouse is over it.
        const QPoint local = inside ? QPoint(20, 20) : QPoint(-400, -400);
        const QPoint global = vp->mapToGlobal(local);
        // The vertical angle delta carries the movement, 120 for one notch of a usual wheel. The
        // pixel delta is left empty.
        QWheelEvent e(local, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(vp, &e);
    }
};

} // namespace

// The row moves by delta / 120, cut toward zero, and against the sign: 240 moves up 2, from 5 to
// 3, while -180 moves down 1. Results are held within the table, so -360 at row 9 stays at 9.
void TestUtilities::wheelMovesCurrentRow_data()
{
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<int>("row");
    QTest::newRow("one notch away: up") << 5 << 120 << true << 4;
    QTest::newRow("one notch toward: down") << 5 << -120 << true << 6;
    QTest::newRow("two notches") << 5 << 240 << true << 3;
    QTest::newRow("notch and a half") << 5 << -180 << true << 6;
    QTest::newRow("half notch") << 5 << 60 << true << 5;
    QTest::newRow("just under a notch") << 5 << -119 << true << 5;
    QTest::newRow("outside the grid") << 5 << 120 << false << 5;
    QTest::newRow("top stays") << 0 << 120 << true << 0;
    QTest::newRow("bottom stays") << 9 << -360 << true << 9;
}

void TestUtilities::wheelMovesCurrentRow()
{
    QFETCH(int, startRow);
    QFETCH(int, delta);
    QFETCH(bool, inside);
    QFETCH(int, row);
    Grid g;
    // Starts in column 1, not 0, so the last check shows that a wheel move keeps the column.
    g.view.setCurrentIndex(g.model.index(startRow, 1));
    g.wheel(delta, inside);
    QCOMPARE(g.view.currentIndex().row(), row);
    QCOMPARE(g.view.currentIndex().column(), 1);
}

void TestUtilities::halfNotchesAreNotCarriedOver()
{
    Grid g;
    g.view.setCurrentIndex(g.model.index(5, 0));
    g.wheel(60, true);
    g.wheel(60, true);
    g.wheel(100, true);
    // The three deltas add up to 220, more than a notch, but each is judged alone and gives no
    // step.
    QCOMPARE(g.view.currentIndex().row(), 5);
}

void TestUtilities::otherEventsPassThrough()
{
    Grid g;
    g.view.setCurrentIndex(g.model.index(2, 0));
    g.view.setFocus();
    // The wheel handler must let other events go on to the view, whose own key handling moves from
    // row 2 to 3.
    QTest::keyClick(&g.view, Qt::Key_Down);
    QCOMPARE(g.view.currentIndex().row(), 3);
}

// A look-up list whose items carry keys of both kinds a list has: numbers
// (teams, plans) and texts (register numbers).
void TestUtilities::selectKeyChoosesTheKeyedItem_data()
{
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<int>("index");
    QTest::newRow("number") << QVariant(5) << 1;
    // A number stored in the list is also found by its text form, so a key may arrive as either
    // type. Text keys must match in case.
    QTest::newRow("number as text") << QVariant(QStringLiteral("5")) << 1;
    QTest::newRow("text") << QVariant(QStringLiteral("P002")) << 3;
    QTest::newRow("text of other case") << QVariant(QStringLiteral("p002")) << -1;
    QTest::newRow("absent number") << QVariant(42) << -1;
    QTest::newRow("empty text") << QVariant(QString()) << -1;
    QTest::newRow("no key") << QVariant() << -1;
}

void TestUtilities::selectKeyChoosesTheKeyedItem()
{
    QFETCH(QVariant, key);
    QFETCH(int, index);
    QComboBox combo;
    combo.addItem(QStringLiteral("Biuro"), 6);
    combo.addItem(QStringLiteral("Kadry"), 5);
    combo.addItem(QStringLiteral("Jan Kowalski"), QStringLiteral("P001"));
    combo.addItem(QStringLiteral("Anna Nowak"), QStringLiteral("P002"));
    // Item 0 is chosen first, so an index of -1 shows that an unknown key clears the choice.
    // Leaving the old item selected would present a wrong value as if it had been found.
    combo.setCurrentIndex(0);
    kxw::SelectKey(&combo, key);
    QCOMPARE(combo.currentIndex(), index);
    kxw::SelectKey(nullptr, key);   // no list: nothing happens
}

QTEST_MAIN(TestUtilities)
#include "tst_utilities.moc"
