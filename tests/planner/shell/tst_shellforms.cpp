// The shell's small windows: tips, scratch pad, about box and notes editor.
#include "tests/support/ModalDriver.h"

#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "foundation/KXDialogLook.h"
#include "foundation/KXDialogs.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDataBase.h"
#include "dates/uDefinicje.h"
#include "planner/shell/uFiszka.h"
#include "planner/shell/uNotatki.h"
#include "planner/shell/uPoradaDnia.h"
#include "planner/data/uSettings.h"
#include "planner/shell/uabout.h"
#include "planner/ui/uErrorBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// Finds the tool button by object name and clicks it with the mouse, so the click passes through
// the button's real signal wiring. A missing button fails the running test, but QVERIFY2 returns
// from this helper alone: the calling slot or dialog action goes on.
void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QToolButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}
} // namespace

class TestShellForms : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Each call overwrites the same porady.dat, so load one set of tips before writing the next.
    // The file is closed by the QFile destructor on return, which flushes the bytes before
    // LoadTips opens the name.
    QString writeTips(const QByteArray &bytes)
    {
        const QString name = m_dir.filePath(QStringLiteral("porady.dat"));
        QFile f(name);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return name;
    }

    // The slots are global and outlive a test. The notes cases empty all 30, numbered from 1, or
    // text left by one case would show up in the next.
    void clearNotes()
    {
        for (int n = 1; n <= 30; ++n) {
            NoteSlot(n).Text.clear();
            NoteSlot(n).Date.clear();
            NoteSlot(n).Reserved.clear();
        }
    }

private slots:
    void initTestCase()
    {
        TKXUtilities::SetDateSeparator(u'-');
        SetDateSeparator(u'-');
        BuildDateTexts(u'-');
        Utilities = new TKXUtilities;
        CreateMessageDialogs();
        InstallErrorBox();
    }

    void cleanupTestCase()
    {
        FreeMessageDialogs();
        delete Utilities;
        Utilities = nullptr;
    }

    void tipsAreWindows1250Lines()
    {
        TfPoradaDnia tips;
        // In cp1250 letters such as ż, ó and ą are single bytes that are not valid UTF-8, so
        // reading the file as UTF-8 would break the comparisons. The CR LF at the end must not
        // count as a third, empty tip.
        tips.LoadTips(writeTips(cp1250::encode(QStringLiteral("Pierwsza porada: urlop żółw\r\nDruga ąę\r\n"))));
        QCOMPARE(tips.TipCount, 2);
        QCOMPARE(tips.Tips.value(0), QStringLiteral("Pierwsza porada: urlop żółw"));
        QCOMPARE(tips.Tips.value(1), QStringLiteral("Druga ąę"));
        // Two tips alternate: never the same one twice in a row.
        QString last;
        // With two tips a plain random pick would repeat about half the time and survive 19
        // comparisons roughly once in half a million runs. The first draw is compared with a null
        // string.
        for (int i = 0; i < 20; ++i) {
            tips.ShowRandomTip();
            QVERIFY(tips.porada->text() != last);
            last = tips.porada->text();
        }
    }

    void tipsTableHoldsAtMost300()
    {
        QByteArray bytes;
        // 305 lines against a table of 300: the first 300 are kept and the rest dropped, so the
        // last entry is "tip 300" and not "tip 305".
        for (int i = 1; i <= 305; ++i)
            bytes += "tip " + QByteArray::number(i) + "\r\n";
        TfPoradaDnia tips;
        tips.LoadTips(writeTips(bytes));
        QCOMPARE(tips.TipCount, 300);
        QCOMPARE(tips.Tips.last(), QStringLiteral("tip 300"));
    }

    void tipsFewerThanTwoLeaveTheLabel_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("one line") << QByteArray("only one\r\n");
        QTest::newRow("empty") << QByteArray();
    }

    void tipsFewerThanTwoLeaveTheLabel()
    {
        QFETCH(QByteArray, content);
        TfPoradaDnia tips;
        const QString before = tips.porada->text();
        tips.LoadTips(writeTips(content));
        tips.ShowRandomTip();
        QCOMPARE(tips.porada->text(), before);
        // The same object has loaded a file before, so a missing file has to bring the count to 0,
        // not leave the earlier one standing.
        tips.LoadTips(m_dir.filePath(QStringLiteral("missing.dat")));
        QCOMPARE(tips.TipCount, 0);
    }

    void scratchPadKeepsItsText()
    {
        TfFiszka pad;
        pad.ShowIntroduction();
        QCOMPARE(pad.MemoFiszka->toPlainText(),
                 QStringLiteral("To jest notatnik, w którym możesz zapisywać informacje tymczasowe.\n"
                                "Zawartość tego notatnika czyszczona jest po zakończeniu pracy."));
        pad.show();
        pad.MemoFiszka->setPlainText(QStringLiteral("moje"));
        // The button hides the window and does not destroy it, which is why the memo still holds
        // its text at the next show.
        click(&pad, "SpeedButton3");
        QVERIFY(!pad.isVisible());
        pad.show();
        QCOMPARE(pad.MemoFiszka->toPlainText(), QStringLiteral("moje"));
        // Qt hides a widget whose window flags change, so the window must be shown again after the
        // hint is switched. The isVisible check guards that.
        pad.cbTop->click();
        QVERIFY(pad.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(pad.isVisible());
        pad.cbTop->click();
        QVERIFY(!(pad.windowFlags() & Qt::WindowStaysOnTopHint));
    }

    void aboutLinks()
    {
        TfAbout about;
        QList<QUrl> opened;
        // Replaces the opening of links, so that no browser or mail program starts; the addresses
        // are collected and true reports success.
        about.OpenUrl = [&](const QUrl &u) { opened << u; return true; };
        about.Email = QStringLiteral("pomoc@example.com");
        about.show();
        QTest::mouseClick(about.email, Qt::LeftButton);
        QTest::mouseClick(about.urlMainLabel, Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.value(0).toString(), QStringLiteral("mailto:pomoc@example.com"));
        QCOMPARE(opened.value(1).toString(), QString::fromLatin1(TfAbout::kMakerUrl));
    }

    // Moving wraps around, every move and the closing store the shown slot.
    void notesEditorWrapsAndStores()
    {
        clearNotes();
        configPP.pytajPrzedKasowaniem = false;
        NoteSlot(30).Text = QStringLiteral("trzydziesta");
        NoteSlot(30).Date = QStringLiteral("05-03-2025");
        TfNotatki notes;
        TestSupport::ModalDriver pilot;
        // The action is registered before RunModal because it runs while the modal window is open.
        // RunModal returns only after the window has closed.
        pilot.expect(QStringLiteral("fNotatki"), [&](QWidget *) {
            QCOMPARE(notes.ilosc_n->text(), QStringLiteral("1"));
            notes.notatka->setPlainText(QStringLiteral("bez daty"));
            click(&notes, "prev");
            QCOMPARE(notes.ilosc_n->text(), QStringLiteral("30"));
            QCOMPARE(notes.notatka->toPlainText(), QStringLiteral("trzydziesta"));
            QCOMPARE(notes.termin->displayText(), QStringLiteral("05-03-2025"));
            QCOMPARE(notes.DateTimePicker1->date(), QDate(2025, 3, 5));
            // Text of blanks alone counts as no note: leaving slot 30 empties both its text and
            // its date, as checked after the window closes.
            notes.notatka->setPlainText(QStringLiteral("   "));
            click(&notes, "next");
            QCOMPARE(notes.ilosc_n->text(), QStringLiteral("1"));
            QCOMPARE(notes.notatka->toPlainText(), QStringLiteral("bez daty"));
            click(&notes, "next");
            QCOMPARE(notes.ilosc_n->text(), QStringLiteral("2"));
            notes.notatka->setPlainText(QStringLiteral("luty"));
            // No calendar has this day, yet the text is stored as typed and TextToIntDate reads it
            // as 2025*10000 + 2*100 + 31 = 20250231. Day 45 of month 13 in slot 3 is not kept: the
            // stored date becomes the blank mask.
            notes.termin->setText(QStringLiteral("31-02-2025"));
            click(&notes, "next");
            notes.notatka->setPlainText(QStringLiteral("zła data"));
            notes.termin->setText(QStringLiteral("45-13-2025"));
            // The picker replaces the invalid text with its own date. The bad text is then entered
            // again so that closing has to deal with it.
            notes.DateTimePicker1->setDate(QDate(2026, 1, 2));
            QCOMPARE(notes.termin->displayText(), QStringLiteral("02-01-2026"));
            notes.termin->setText(QStringLiteral("45-13-2025"));
            QTest::keyClick(notes.termin, Qt::Key_Escape);   // closes, storing slot 3
        });
        kxlook::RunModal(&notes);
        QCOMPARE(pilot.unexpected, QStringList());
        QCOMPARE(NoteSlot(1).Text, QStringLiteral("bez daty"));
        QCOMPARE(NoteSlot(1).Date, QStringLiteral("  -  -    "));
        QVERIFY(NoteSlot(30).Text.isEmpty());
        QVERIFY(NoteSlot(30).Date.isEmpty());
        QCOMPARE(NoteSlot(2).Date, QStringLiteral("31-02-2025"));
        QCOMPARE(TextToIntDate(NoteSlot(2).Date, true), 20250231);
        QCOMPARE(NoteSlot(3).Text, QStringLiteral("zła data"));
        QCOMPARE(NoteSlot(3).Date, QStringLiteral("  -  -    "));
    }

    void notesEditorClearsAndLimitsText()
    {
        clearNotes();
        NoteSlot(1).Text = QStringLiteral("do skasowania");
        NoteSlot(1).Date = QStringLiteral("01-01-2025");
        configPP.pytajPrzedKasowaniem = true;
        TfNotatki notes;
        TestSupport::ModalDriver pilot;
        pilot.expect(QStringLiteral("fNotatki"), [&](QWidget *) {
            // Registered before the click, since the question opens inside it and click returns
            // only once it is answered. SpeedButton2 is No and keeps the note, SpeedButton1 is Yes
            // and clears it.
            pilot.expect(QStringLiteral("questionForm"), [](QWidget *q) { click(q, "SpeedButton2"); });
            click(&notes, "usun");
            QCOMPARE(notes.notatka->toPlainText(), QStringLiteral("do skasowania"));
            pilot.expect(QStringLiteral("questionForm"), [](QWidget *q) { click(q, "SpeedButton1"); });
            click(&notes, "usun");
            QVERIFY(notes.notatka->toPlainText().isEmpty());
            QVERIFY(NoteSlot(1).Text.isEmpty());
            click(&notes, "next");
            // The limit of 250 characters also holds for text set by code, not just for typing.
            notes.notatka->setPlainText(QString(300, u'a'));
            QCOMPARE(notes.notatka->toPlainText().size(), 250);
            click(&notes, "SpeedButton1");
        });
        kxlook::RunModal(&notes);
        QCOMPARE(pilot.unexpected, QStringList());
        QVERIFY(NoteSlot(1).Date.isEmpty());
        QCOMPARE(NoteSlot(2).Text.size(), 250);
        // Every opening starts at slot 1.
        pilot.expect(QStringLiteral("fNotatki"), [&](QWidget *w) {
            QCOMPARE(notes.ilosc_n->text(), QStringLiteral("1"));
            qobject_cast<QDialog *>(w)->reject();
        });
        kxlook::RunModal(&notes);
        // Shows that the second opening really ran its action; otherwise the checks inside it
        // could be skipped unnoticed.
        QCOMPARE(pilot.pending(), 0);
    }
};

QTEST_MAIN(TestShellForms)
#include "tst_shellforms.moc"
