// The user manual and the tips of the day that come with the program: the
// build lays the manual into the program folder, its text names every window
// of the three programs, Pomoc -> Pomoc opens it; the tips are read by the tip
// window and laid into a user-data folder that has none.
#include "tests/support/ModalDriver.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TestSupport.h"

#include "archiver/uArchiwizacja.h"
#include "archiver/uSelectSoft.h"
#include "editor/uEditSingleCalendar.h"
#include "editor/uQuenbyMain.h"
#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "foundation/KXDialogs.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uSettings.h"
#include "planner/shell/uHelpCommands.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uPoradaDnia.h"
#include "planner/shell/uProgramBlock.h"
#include "planner/shell/uVelmoraApp.h"
#include "velmora_config.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::ModalDriver;
using TestSupport::ShellFixture;

QString manualPath()
{
    return TestSupport::binDir() + QStringLiteral("/dokumentacja/Instrukcja obslugi.pdf");
}

QString shippedTips()
{
    return TestSupport::binDir() + QStringLiteral("/porady.dat");
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every window of the three programs by the caption its code gives it: the
// windows and dialogs, then the file and folder dialogs and the copy progress.
struct Window
{
    const char *program;
    const char *caption;
};
const Window kWindows[] = {
    {"velmora_demo", "Velmora RQ+"},
    {"velmora_demo", "Opcje programu"},
    {"velmora_demo", "Stwórz nowy plan urlopowy"},
    {"velmora_demo", "Kalendarz dni wolnych od pracy"},
    {"velmora_demo", "Konfiguracja planu urlopowego"},
    {"velmora_demo", "Edytuj wymiar urlopu"},
    {"velmora_demo", "Wybierz lokalizację"},
    {"velmora_demo", "Podgląd planu urlopowego"},
    {"velmora_demo", "Edycja planu urlopowego"},
    {"velmora_demo", "Wygeneruj plan do edycji"},
    {"velmora_demo", "Wczytaj plany z plików"},
    {"velmora_demo", "Kartoteka osobowa"},
    {"velmora_demo", "Znajdź"},
    {"velmora_demo", "Edytuj termin"},
    {"velmora_demo", "Sprawdzenie terminów"},
    {"velmora_demo", "Biblioteka"},
    {"velmora_demo", "Nazwy zespołów"},
    {"velmora_demo", "Rodzaj terminów"},
    {"velmora_demo", "Import pracowników"},
    {"velmora_demo", "Velmora wydruk"},
    {"velmora_demo", "Notatki"},
    {"velmora_demo", "Notatka"},
    {"velmora_demo", "Fiszka - notatki tymczasowe"},
    {"velmora_demo", "Porada dnia"},
    {"velmora_demo", "Wskaż plik instalacyjny"},
    {"velmora_demo", "Wskaż lokalizację pliku bazy danych"},
    {"velmora_demo", "Wybierz plik kalendarza"},
    {"velmora_demo", "Eksportuj dane do arkusza .CSV"},
    {"velmora_demo", "Otwórz arkusz .CSV"},
    {"velmora_demo", "Zapisz wyniku importu do arkusza .CSV"},
    {"velmora_demo", "Zapisz wynik sprawdzania terminów do pliku tekstowego"},
    {"velmora_demo", "Zapisz jako PDF"},
    {"velmora_demo", "Kopiowanie plików"},
    {"Quenby", "Quenby RQ+"},
    {"Quenby", "Edycja planu urlopowego"},
    {"Quenby", "Wybierz plik planu urlopowego"},
    {"Quenby", "Hasło"},
    {"Holmfray", "Archiwizacja bazy danych Firebird RQ+"},
    {"Holmfray", "Wybierz program"},
    {"Holmfray", "Wskaż lokalizację pliku bazy danych"},
    {"Holmfray", "Wskaż lokalizację pliku archiwum"},
};

// The captions of the windows a set of top-level widgets holds, their own
// dialogs included; the message dialogs take their caption from each message.
QSet<QString> captionsOf(const QList<QWidget *> &tops)
{
    static const QSet<QString> messages = {QStringLiteral("infoForm"), QStringLiteral("questionForm"),
                                           QStringLiteral("promptForm")};
    QSet<QString> out;
    for (QWidget *top : tops) {
        QList<QWidget *> all = top->findChildren<QWidget *>();
        all.prepend(top);
        for (QWidget *w : all)
            if (w->isWindow() && !messages.contains(w->objectName()) && !w->windowTitle().isEmpty())
                out << w->windowTitle();
    }
    return out;
}

} // namespace

class TestManual : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_text;   // the manual's text, blanks and line ends as single blanks
    int m_homeNo = 0;

    // A user-data folder of its own for each case, not made yet.
    QString freshDataHome()
    {
        const QString home = m_root.filePath(QStringLiteral("home%1").arg(++m_homeNo));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home));
        // The main window's creation makes the utilities object anew for it.
        delete Utilities;
        Utilities = nullptr;
        return home + QStringLiteral("/Tarnwick/Velmora");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root.path()));
        qputenv("VELMORA_REGISTRY", QFile::encodeName(m_root.filePath(QStringLiteral("none.ini"))));
        QVERIFY2(QFileInfo(manualPath()).isFile(), qPrintable(manualPath()));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), manualPath(),
                                                 QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        QCOMPARE(text.exitCode(), 0);
        m_text = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    }

    void cleanup()
    {
        helpcmd::OpenUrl = [](const QUrl &) { return false; };
        SetProgramFolder(QString());
    }

    // The built document is a PDF whose Polish letters come out as the
    // source has them, with the chapters the clerk looks for.
    void manualIsAPolishPdf()
    {
        QVERIFY(bytesOf(manualPath()).startsWith("%PDF-"));
        for (const char *phrase : {"Instrukcja obsługi", "Spis treści", "Dzień pracy", "Gdy coś nie działa",
                                   "Serwer bazy danych w biurze", "Kopie zapasowe", "Wymiana planów z Quenby",
                                   "~/.local/share/Tarnwick/Velmora/debug", "firebird3.0-server"})
            QVERIFY2(m_text.contains(QString::fromUtf8(phrase)), phrase);
        // The first login as this installation has it.
        QVERIFY(m_text.contains(QStringLiteral("login %1 i hasło %2")
                                    .arg(QString::fromUtf8(velmora::config::adminLogin),
                                         QString::fromUtf8(velmora::config::adminPassword))));
        const QString source = QString::fromUtf8(
            bytesOf(QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/dokumentacja/instrukcja.md")));
        QSet<QChar> letters;
        for (QChar c : source)
            if (c.unicode() > 127 && c.isLetter())
                letters << c;
        for (QChar c : QStringLiteral("ąćęłńóśźż"))
            QVERIFY2(letters.contains(c), qPrintable(QString(c)));
        for (QChar c : std::as_const(letters))
            QVERIFY2(m_text.contains(c), qPrintable(QString(c)));
    }

    void manualNamesEveryWindow_data()
    {
        QTest::addColumn<QString>("caption");
        for (const Window &w : kWindows)
            QTest::newRow(QStringLiteral("%1: %2").arg(QLatin1String(w.program), QString::fromUtf8(w.caption))
                              .toUtf8()
                              .constData())
                << QString::fromUtf8(w.caption);
    }

    void manualNamesEveryWindow()
    {
        QFETCH(QString, caption);
        QVERIFY2(m_text.contains(caption), qPrintable(caption));
    }

    // The table above is the programs' own: every window the three programs
    // make at their start, with the dialogs each holds, is in it.
    void tableHoldsEveryWindowOfTheCode()
    {
        QSet<QString> table;
        for (const Window &w : kWindows)
            table << QString::fromUtf8(w.caption);

        freshDataHome();
        ShellFixture::resetGlobals();
        ShellFixture::createWindows({QStringLiteral("ENABLEMULTIRUN")});
        CreateWorkWindows();
        fMain->MakePages();
        QSet<QString> seen = captionsOf(QApplication::topLevelWidgets());
        ShellFixture::freeWindows();

        fEditSingleCalendar = new TfEditSingleCalendar;
        auto quenby = std::make_unique<TfQuenbyMain>();
        seen += captionsOf({quenby.get(), fEditSingleCalendar});
        quenby.reset();
        delete fEditSingleCalendar;
        fEditSingleCalendar = nullptr;

        kxapp::ResetForTests();
        fSelectSoft = new TfSelectSoft;
        auto archiver = std::make_unique<TfArchiwizacja>();
        archiver->EnsureFileDialogs();
        seen += captionsOf({archiver.get(), fSelectSoft});
        archiver.reset();
        delete fSelectSoft;
        fSelectSoft = nullptr;

        // Each program's own window captions, at least these, were found.
        for (const char *c : {"Konfiguracja planu urlopowego", "Porada dnia", "Quenby RQ+", "Wybierz program",
                              "Wskaż lokalizację pliku archiwum"})
            QVERIFY2(seen.contains(QString::fromUtf8(c)), c);
        QStringList missing;
        for (const QString &c : std::as_const(seen))
            if (!table.contains(c))
                missing << c;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(" | "))));
    }

    // Pomoc -> Pomoc (and F1) hands the built manual to the desktop's opener,
    // with no message in between.
    void helpMenuOpensTheManual()
    {
        freshDataHome();
        ShellFixture::resetGlobals();
        ShellFixture::createWindows({QStringLiteral("ENABLEMULTIRUN")});
        SetProgramFolder(TestSupport::binDir());
        QList<QUrl> opened;
        helpcmd::OpenUrl = [&opened](const QUrl &u) {
            opened << u;
            return true;
        };
        // The start-up is not under test: showing the window runs none.
        FirstShowPending = false;
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        fMain->activateWindow();
        QTRY_VERIFY(fMain->isActiveWindow());
        {
            ModalDriver pilot(ModalDriver::AnswerMessages);
            QMenu *help = fMain->findChild<QMenu *>(QStringLiteral("Pomoc1"));
            QVERIFY(help);
            QVERIFY(fMain->menuBar()->actions().contains(help->menuAction()));
            QAction *manual = nullptr;
            for (QAction *a : help->actions())
                if (a->objectName() == QLatin1String("Pomoc2"))
                    manual = a;
            QVERIFY(manual);
            QCOMPARE(manual->text(), QStringLiteral("Pomoc"));
            manual->trigger();
            QTest::keyClick(fMain, Qt::Key_F1);
            QCOMPARE(pilot.seen.size(), 0);
        }
        const QUrl expected = QUrl::fromLocalFile(manualPath());
        QCOMPARE(opened, (QList<QUrl>{expected, expected}));
        QVERIFY(bytesOf(opened.constFirst().toLocalFile()).startsWith("%PDF-"));
        fMain->hide();
        ShellFixture::freeWindows();
    }

    // The shipped tips: at least thirty, each one line of Windows-1250 that
    // the tip window reads whole and shows.
    void tipWindowReadsTheShippedTips()
    {
        const QByteArray bytes = bytesOf(shippedTips());
        QVERIFY(!bytes.isEmpty());
        const QString text = cp1250::decode(bytes);
        QCOMPARE(cp1250::encode(text), bytes);
        QVERIFY(text.contains(QStringLiteral("Wielkanoc")));   // "ą", "ó", "ś" ... as the code page has them
        QVERIFY(text.contains(QStringLiteral("Przywróc domyślne szerokości tabel")));

        TfPoradaDnia tips;
        tips.LoadTips(shippedTips());
        QVERIFY2(tips.TipCount >= 30, qPrintable(QString::number(tips.TipCount)));
        QCOMPARE(tips.TipCount, int(text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size()));
        for (const QString &t : std::as_const(tips.Tips)) {
            QVERIFY2(t.size() > 20 && t.size() <= 250, qPrintable(t));
            QVERIFY2(!t.contains(u'\r') && !t.contains(u'\n'), qPrintable(t));
        }
        QCOMPARE(QSet<QString>(tips.Tips.begin(), tips.Tips.end()).size(), tips.TipCount);
        QSet<QString> shown;
        for (int i = 0; i < 200; ++i) {
            tips.ShowRandomTip();
            QVERIFY(tips.Tips.contains(tips.porada->text()));
            shown << tips.porada->text();
        }
        QVERIFY(shown.size() > 10);
    }

    // A first start on a machine without the user-data folder lays the tips
    // there, and the tip window has them at once.
    void tipsAreLaidIntoAnEmptyUserDataFolder()
    {
        const QString userData = freshDataHome();
        QVERIFY(!QFileInfo::exists(userData));
        ShellFixture::resetGlobals();
        SetProgramFolder(TestSupport::binDir());
        ShellFixture::createWindows({QStringLiteral("ENABLEMULTIRUN")});
        QCOMPARE(bytesOf(userData + QStringLiteral("/porady.dat")), bytesOf(shippedTips()));
        QVERIFY(fPoradaDnia->TipCount >= 30);
        ShellFixture::freeWindows();
    }

    // The user's own tips (or a file put there by hand) are never replaced.
    void ownTipsAreKept()
    {
        const QString userData = freshDataHome();
        QVERIFY(QDir().mkpath(userData));
        const QByteArray own = cp1250::encode(QStringLiteral("Nasza porada: urlopy zgłaszamy do końca marca.\r\n"));
        {
            QFile f(userData + QStringLiteral("/porady.dat"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(own);
        }
        ShellFixture::resetGlobals();
        SetProgramFolder(TestSupport::binDir());
        ShellFixture::createWindows({QStringLiteral("ENABLEMULTIRUN")});
        QCOMPARE(bytesOf(userData + QStringLiteral("/porady.dat")), own);
        QCOMPARE(fPoradaDnia->TipCount, 1);
        ShellFixture::freeWindows();
        QVERIFY(!LayOutTips(TestSupport::binDir(), userData));
        QCOMPARE(bytesOf(userData + QStringLiteral("/porady.dat")), own);
    }
};

int main(int argc, char **argv)
{
    TVelmoraApplication app(argc, argv);
    TestManual t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_manual.moc"
