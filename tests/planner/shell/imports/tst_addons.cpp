// The add-ons menu's installer and the help commands, reached from the main
// window's menus and shortcuts. Programs outside the planner (xdg-open,
// xdg-email, an add-on and its setup step) are stand-ins that record the
// arguments they receive.
#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ShellFixture.h"

#include "foundation/KXApplication.h"
#include "foundation/KXCodec.h"
#include "foundation/KXIniFile.h"
#include "foundation/UKXUtilities.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uErrors.h"
#include "planner/data/uSettings.h"
#include "planner/shell/uHelpCommands.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uProgramBlock.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using TestSupport::ModalDriver;

namespace {

// A stand-in program: writes its arguments, each ended by a zero byte, to
// <itself>.args; ends with 1 when <itself>.fail exists.
void makeStub(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but the caller
    // goes on with its next line.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The arguments are written under a temporary name and then renamed, so recorded() finds
    // either no file or a complete one, even while it polls. A zero byte ends each argument
    // because it is the one byte an argument cannot hold. The .fail check comes last, so a failing
    // run leaves its arguments too.
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.args.tmp\"\n"
            "mv \"$0.args.tmp\" \"$0.args\"\n[ -e \"$0.fail\" ] && exit 1\nexit 0\n");
    f.close();
    // A file newly made by QFile has no execute bit and could not be started. The test of a
    // successful installation also checks this bit on the installed copy.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Gives the marker "<not run>" when there is no record, so a program that never started differs
// from one started without arguments, which gives an empty list.
QStringList recorded(const QString &stub)
{
    QFile f(stub + QStringLiteral(".args"));
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<not run>")};
    // Empty parts have to be kept, because an argument may be empty, as the mail body is. "a
    // b\0ą;ę\0" splits into "a b", "ą;ę" and an empty rest. An empty record splits into one empty
    // string, so removeLast() has something to remove there too.
    QStringList args = QString::fromUtf8(f.readAll()).split(QChar(u'\0'));
    args.removeLast();   // after the last terminator
    return args;
}

// Writes in code page 1250, the encoding readText() expects back. Existing content is replaced,
// and the destructor of f closes the file and writes out what is buffered.
void writeText(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(cp1250::encode(text));
}

// The marker keeps a missing file apart from an empty one and shows up readably in a failed
// comparison.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? cp1250::decode(f.readAll()) : QStringLiteral("<missing>");
}

// Gives the handler that install() hands to the ModalDriver. It types the path into the dialog's
// name field and confirms with Return, as a user would. The path is captured by value because the
// handler runs after this function has returned.
std::function<void(QFileDialog *)> choose(const QString &path)
{
    return [path](QFileDialog *fd) {
        // "fileNameEdit" is the object name that Qt's own, non-native file dialog gives to its
        // name field.
        auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    };
}

// Lists the names of one level only, so callers add the list of "dane" themselves. QDir's default
// order is by name, which makes lists from before and after an installation comparable. A folder
// that does not exist gives an empty list, just like an empty one.
QStringList folderContents(const QString &path)
{
    QStringList out;
    QDir d(path);
    // QDir::System brings in pipes and links without a target, which would otherwise be left out
    // unnoticed.
    for (const QFileInfo &fi : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        out << fi.fileName();
    return out;
}

} // namespace

class TestAddOns : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Outlives the single tests, so init() has to clear the traces left here.
    QString m_bin;
    QString m_home;
    QString m_userData;
    QString m_program;
    // Plays the medium an add-on is installed from: the descriptor, its files and the setup step.
    QString m_source;
    // Lies beside the program folder's parent, where the climbing paths of the refused descriptors
    // lead. It has to stay empty.
    QString m_outside;
    int m_no = 0;

    // A descriptor in the source folder, with the add-on's files beside it.
    QString descriptor(const QString &version, const QString &dir = QStringLiteral("dodatki/kalk"),
                       const QString &file2 = QStringLiteral("dane/opis.txt"),
                       const QString &mainFile = QStringLiteral("kalk.sh \"a b\" \"ą;ę\""))
    {
        // Every call rewrites the whole source folder, so a second call with a higher version
        // turns the same folder into an update. The .args record of an earlier setup run is not
        // touched; a test that needs it gone removes it.
        makeStub(m_source + QStringLiteral("/kalk.sh"));
        makeStub(m_source + QStringLiteral("/setup.sh"));
        // The version is part of the text, so a test can tell which release an installed file came
        // from: "opis 1.0" or "opis 2.0".
        writeText(m_source + QStringLiteral("/dane/opis.txt"), QStringLiteral("opis ") + version);
        writeText(m_source + QStringLiteral("/dane/ustawienia.txt"), QStringLiteral("ustawienia ") + version);
        const QString ppi = m_source + QStringLiteral("/instaluj.ppi");
        // The files under [FILE] are copied by each installation, the one under [SPECFILE] only
        // when the add-on is new. With the default arguments, one path is written with a slash and
        // one with a backslash, so both separators are exercised. The value of mainfile holds the
        // program and its arguments in one line.
        writeText(ppi, QStringList{QStringLiteral("[CONFIG]"), QStringLiteral("menuid=259"),
                                   QStringLiteral("ver=") + version, QStringLiteral("name=Kalkulator"),
                                   QStringLiteral("dir=") + dir, QStringLiteral("rez=r1"),
                                   QStringLiteral("run=setup.sh --pierwszy"), QStringLiteral("mainfile=") + mainFile,
                                   QStringLiteral("comment=Dodatek gotowy"), QStringLiteral("[MAKEDIR]"),
                                   QStringLiteral("count=1"), QStringLiteral("dir1=dane"), QStringLiteral("[FILE]"),
                                   QStringLiteral("count=2"), QStringLiteral("file1=kalk.sh"),
                                   QStringLiteral("file2=") + file2, QStringLiteral("[SPECFILE]"),
                                   QStringLiteral("count=1"), QStringLiteral("file1=dane\\ustawienia.txt")}
                           .join(QStringLiteral("\r\n")));
        return ppi;
    }

    // "Zainstaluj dodatek" from the menu, answering the question and
    // choosing the descriptor; gives the messages shown.
    QStringList install(const QString &ppi)
    {
        // The driver has to be ready before the trigger, because the dialogs open and close while
        // trigger() runs. One yes is supplied for the one question expected.
        ModalDriver pilot(ModalDriver::AnswerMessages);
        pilot.answers = {true};
        pilot.file = choose(ppi);
        fMain->instalujDodatki1->trigger();
        // On failure QCOMPARE executes a plain return, which does not compile in a function that
        // returns a list. The lambda gives it a void function to leave. install() then carries on,
        // with the failure recorded.
        [&] { QCOMPARE(pilot.unexpected, QStringList()); }();
        QStringList out;
        // Keeps only the messages, each as "caption: text", and leaves out other dialogs that were
        // seen. An empty result means the installer said nothing.
        for (const ModalDriver::Seen &s : pilot.seen)
            if (s.kind == QLatin1String("info"))
                out << s.caption + QStringLiteral(": ") + s.text;
        return out;
    }

    void showMain()
    {
        // Needed before a key is sent: Qt matches shortcuts against the active window, so F1 or
        // F12 would have no effect on a hidden or inactive one. Tests that trigger an action
        // directly do without it.
        fMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(fMain));
        fMain->activateWindow();
        QTRY_VERIFY(fMain->isActiveWindow());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_root.path()));
        m_bin = m_root.path() + QStringLiteral("/bin");
        makeStub(m_bin + QStringLiteral("/xdg-open"));
        makeStub(m_bin + QStringLiteral("/xdg-email"));
        qputenv("PATH", QFile::encodeName(m_bin) + ":" + qgetenv("PATH"));
    }

    void init()
    {
        // Counts up for each data row as well, giving home1, home2 and so on.
        m_home = m_root.path() + QStringLiteral("/home%1").arg(++m_no);
        m_userData = TestSupport::makeUserData(m_home);
        // The object is global and would otherwise carry its state over from the previous test's
        // home folder.
        delete Utilities;
        Utilities = new TKXUtilities;
        Utilities->SetAppSubfolder(QStringLiteral("/Tarnwick/Velmora"));
        // A blank in the program folder's name, as installations have.
        m_program = m_home + QStringLiteral("/Program Files/Velmora");
        // The letter outside ASCII makes each installation also read from a path that needs
        // correct file name encoding.
        m_source = m_home + QStringLiteral("/nośnik");
        m_outside = m_home + QStringLiteral("/poza");
        for (const QString &d : {m_program, m_source, m_outside})
            QVERIFY(QDir().mkpath(d));
        SetProgramFolder(m_program);
        // A leftover .args would pass for a start in the next test, and a leftover .fail would
        // make its mail fail.
        for (const char *s : {"/xdg-open", "/xdg-email"}) {
            QFile::remove(m_bin + QLatin1String(s) + QStringLiteral(".args"));
            QFile::remove(m_bin + QLatin1String(s) + QStringLiteral(".fail"));
        }
        TestSupport::ShellFixture::resetGlobals();
        CreateProgramWindows({QStringLiteral("ENABLEMULTIRUN")});
        // The start-up is not under test: showing the window runs none.
        FirstShowPending = false;
        // The settings are loaded before the tools menu is filled, so the menu starts from this
        // test's own settings and shows no add-on of an earlier one.
        LoadSettings();
        fMain->FillToolsMenu();
    }

    void cleanup()
    {
        // Qt Test calls cleanup() after a failed test too, so the windows are freed before init()
        // creates the next ones.
        FreeProgramWindows();
        SetProgramFolder(QString());
    }

    // menuid 259 is slot 3 (only its low 8 bits count). The second run of
    // the same version says so; a newer one copies the files again but
    // leaves the special files alone.
    void installsTwiceAndUpdates()
    {
        const QString ppi = descriptor(QStringLiteral("1.0"));
        QCOMPARE(install(ppi), QStringList{QString::fromUtf8("Instalacja powiodła się: Dodatek gotowy")});
        const QString addOn = m_program + QStringLiteral("/dodatki/kalk");
        QCOMPARE(readText(addOn + QStringLiteral("/dane/opis.txt")), QStringLiteral("opis 1.0"));
        QCOMPARE(readText(addOn + QStringLiteral("/dane/ustawienia.txt")), QStringLiteral("ustawienia 1.0"));
        // The copy has to keep the execute bit, or the menu item could not start the program.
        QVERIFY(QFileInfo(addOn + QStringLiteral("/kalk.sh")).isExecutable());
        // The setup step ran from the descriptor's folder with its argument.
        QTRY_COMPARE(recorded(m_source + QStringLiteral("/setup.sh")), QStringList{QStringLiteral("--pierwszy")});

        // Read from the file, so this proves what was stored and not just what the program holds
        // in memory. The keys end in the slot number: name3, ver3, rez3.
        const TKXIniFile ini(SettingsFileName());
        QCOMPARE(ini.ReadString(QStringLiteral("TOOLS"), QStringLiteral("name3"), QString()),
                 QStringLiteral("Kalkulator"));
        QCOMPARE(ini.ReadString(QStringLiteral("TOOLS"), QStringLiteral("ver3"), QString()), QStringLiteral("1.0"));
        QCOMPARE(ini.ReadString(QStringLiteral("TOOLS"), QStringLiteral("rez3"), QString()), QStringLiteral("r1"));
        QVERIFY(fMain->tool[3]->isVisible());
        QCOMPARE(fMain->tool[3]->text(), QStringLiteral("Kalkulator"));

        // The new item starts the add-on with its arguments unchanged.
        fMain->tool[3]->trigger();
        // The quotes in mainfile only group: kalk.sh "a b" "ą;ę" arrives as the two arguments a b
        // and ą;ę. A shell in between would have to keep the blank and the semicolon from
        // splitting them.
        QTRY_COMPARE(recorded(addOn + QStringLiteral("/kalk.sh")),
                     (QStringList{QStringLiteral("a b"), QString::fromUtf8("ą;ę")}));

        QCOMPARE(install(ppi), QStringList{QString::fromUtf8("Błąd: Program Velmora RQ+ zawiera już instalowany dodatek")});

        // Stands for settings changed by the user. The 2.0 source brings "ustawienia 2.0", so an
        // update that copied special files would overwrite this text and be noticed below.
        writeText(addOn + QStringLiteral("/dane/ustawienia.txt"), QStringLiteral("moje ustawienia"));
        // The returned path is the same as before, so ppi now names the 2.0 descriptor.
        descriptor(QStringLiteral("2.0"));
        QCOMPARE(install(ppi), QStringList{QString::fromUtf8("Instalacja powiodła się: Dodatek gotowy")});
        QCOMPARE(readText(addOn + QStringLiteral("/dane/opis.txt")), QStringLiteral("opis 2.0"));
        QCOMPARE(readText(addOn + QStringLiteral("/dane/ustawienia.txt")), QStringLiteral("moje ustawienia"));
        // A new reader is built because ini above was opened before the update.
        QCOMPARE(TKXIniFile(SettingsFileName()).ReadString(QStringLiteral("TOOLS"), QStringLiteral("ver3"), QString()),
                 QStringLiteral("2.0"));
    }

    // A descriptor whose second file is missing installs nothing: no folder
    // or file of it remains (an update leaves the installed add-on as it
    // was), the settings and the menu stay, no setup step runs.
    void failedInstallLeavesNothing_data()
    {
        QTest::addColumn<bool>("update");
        QTest::newRow("first installation") << false;
        QTest::newRow("update") << true;
    }

    void failedInstallLeavesNothing()
    {
        QFETCH(bool, update);
        const QString addOn = m_program + QStringLiteral("/dodatki/kalk");
        QStringList before;
        if (update) {
            QCOMPARE(install(descriptor(QStringLiteral("1.0"))),
                     QStringList{QString::fromUtf8("Instalacja powiodła się: Dodatek gotowy")});
            // Taken while 1.0 is installed. The names of both levels are compared again after the
            // failed update.
            before = folderContents(addOn) + folderContents(addOn + QStringLiteral("/dane"));
            // The setup step runs on its own: let it record before its trace
            // is cleared, or it could write after and look like a second run.
            QTRY_COMPARE(recorded(m_source + QStringLiteral("/setup.sh")), QStringList{QStringLiteral("--pierwszy")});
            QFile::remove(m_source + QStringLiteral("/setup.sh.args"));
        }
        // Keeps the bytes as they are. A missing file reads as empty, so the later comparison also
        // holds when no settings file exists before or after.
        const QByteArray settings = [] {
            QFile f(SettingsFileName());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // descriptor() never creates dane/brak.txt, while file1, kalk.sh, is there. The list
        // therefore starts with a good file and breaks at the second.
        const QString ppi = descriptor(QStringLiteral("2.0"), QStringLiteral("dodatki/kalk"),
                                       QStringLiteral("dane/brak.txt"));
        QCOMPARE(install(ppi), QStringList{QString::fromUtf8(
                                   "Błąd: Podczas instalacji wystąpił błąd. Dodatek nie został zainstalowany. Spróbuj "
                                   "zamknąć wszystkie programy, zrestartować komputer i spróbować ponownie")});
        QFile f(SettingsFileName());
        QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), settings);
        QCOMPARE(recorded(m_source + QStringLiteral("/setup.sh")), QStringList{QStringLiteral("<not run>")});
        if (update) {
            // Nothing beside the add-on either: no staging folder is left.
            QCOMPARE(folderContents(m_program + QStringLiteral("/dodatki")), QStringList{QStringLiteral("kalk")});
            QCOMPARE(folderContents(addOn) + folderContents(addOn + QStringLiteral("/dane")), before);
            QCOMPARE(readText(addOn + QStringLiteral("/dane/opis.txt")), QStringLiteral("opis 1.0"));
            QCOMPARE(readText(addOn + QStringLiteral("/dane/ustawienia.txt")), QStringLiteral("ustawienia 1.0"));
            QVERIFY(fMain->tool[3]->isVisible());
            QCOMPARE(fMain->tool[3]->text(), QStringLiteral("Kalkulator"));
            // The slot in memory is checked besides the settings file, since the two could drift
            // apart if the installer changed one before failing.
            QCOMPARE(ToolSlots[3].ver, QStringLiteral("1.0"));
        } else {
            // The parent folder "dodatki" did not exist before either, so it must be gone along
            // with the add-on's own folder.
            QCOMPARE(folderContents(m_program), QStringList());
            QVERIFY(!fMain->tool[3]->isVisible());
            QCOMPARE(ToolSlots[3].ver, QString());
        }
    }

    // Settings that cannot be written leave the add-on out of the menu, so
    // its files do not stay either.
    void unwritableSettingsInstallNothing()
    {
        // A file of that name would keep mkpath() from creating the folder.
        QFile::remove(SettingsFileName());
        // A folder cannot be opened for writing by any user, whereas removed write permission
        // would not stop root.
        QVERIFY(QDir().mkpath(SettingsFileName()));   // a folder in the settings file's place
        QCOMPARE(install(descriptor(QStringLiteral("1.0"))),
                 QStringList{QString::fromUtf8("Błąd: Nie udało się zapisać ustawień w pliku ") + SettingsFileName()
                             + QString::fromUtf8(". Dodatek nie został zainstalowany.")});
        QCOMPARE(folderContents(m_program), QStringList());
        QVERIFY(!fMain->tool[3]->isVisible());
        QCOMPARE(recorded(m_source + QStringLiteral("/setup.sh")), QStringList{QStringLiteral("<not run>")});
    }

    void descriptorWithoutSlotDoesNothing()
    {
        const QString ppi = m_source + QStringLiteral("/instaluj.ppi");
        // Written by hand because descriptor() always uses menuid 259. 16 fits into the low 8 bits
        // and stays 16, for which there is no slot, so the command ends without success or error
        // message.
        writeText(ppi, QStringLiteral("[CONFIG]\r\nmenuid=16\r\nver=1\r\nname=X\r\ndir=x\r\n"));
        QCOMPARE(install(ppi), QStringList());
        QVERIFY(!QFileInfo::exists(m_program + QStringLiteral("/x")));
    }

    // A descriptor naming a place outside the add-on folder copies nothing
    // there, records no slot and says why.
    void hostileDescriptorIsRefused_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("mainFile");
        QTest::addColumn<QString>("link");   // "", "inner" (a link inside the add-on folder), "folder"
        // These three values are acceptable. Each row replaces one of them, with a link where
        // needed, so a refusal can be traced to that one change.
        const QString k = QStringLiteral("dodatki/kalk");
        const QString f = QStringLiteral("dane/opis.txt");
        const QString m = QStringLiteral("kalk.sh");
        // Taken from the program folder, ../../poza leaves Velmora and Program Files and ends in
        // m_outside.
        QTest::newRow("folder climbs out") << QStringLiteral("../../poza") << f << m << QString();
        // Nothing climbs here, but the add-on's files would land among the program's own.
        QTest::newRow("folder is the program folder") << QStringLiteral(".") << f << m << QString();
        // Qt Test calls the data function before init(), so the folders of the coming test are not
        // known yet. The test replaces the placeholder.
        QTest::newRow("absolute folder") << QStringLiteral("@outside@") << f << m << QString();
        // Four steps up from Program Files/Velmora/dodatki/kalk reach the home folder, and
        // poza/x.txt lies below it.
        QTest::newRow("file climbs out") << k << QStringLiteral("../../../../poza/x.txt") << m << QString();
        // The same target in Windows notation, which a check that looks only for slashes would let
        // through.
        QTest::newRow("file climbs with backslashes") << k << QStringLiteral("..\\..\\..\\..\\poza\\x.txt") << m
                                                      << QString();
        QTest::newRow("absolute file") << k << QStringLiteral("@outside@/x.txt") << m << QString();
        QTest::newRow("program climbs out") << k << f << QStringLiteral("../../../bin/sh") << QString();
        // The text of this path looks harmless. Only resolving the link "wyjscie" shows that it
        // leads out.
        QTest::newRow("link inside the add-on folder") << k << QStringLiteral("wyjscie/opis.txt") << m
                                                       << QStringLiteral("inner");
        QTest::newRow("add-on folder is a link") << QStringLiteral("dodatki/lacze") << f << m
                                                 << QStringLiteral("folder");
    }

    void hostileDescriptorIsRefused()
    {
        QFETCH(QString, dir);
        QFETCH(QString, file);
        QFETCH(QString, mainFile);
        QFETCH(QString, link);
        dir.replace(QStringLiteral("@outside@"), m_outside);
        file.replace(QStringLiteral("@outside@"), m_outside);
        if (link == QLatin1String("inner")) {
            QVERIFY(QDir().mkpath(m_program + QStringLiteral("/dodatki/kalk")));
            QVERIFY(QFile::link(m_outside, m_program + QStringLiteral("/dodatki/kalk/wyjscie")));
            // The source file exists, so its absence cannot be what stops the copy.
            writeText(m_source + QStringLiteral("/wyjscie/opis.txt"), QStringLiteral("zły"));
        } else if (link == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(m_program + QStringLiteral("/dodatki")));
            QVERIFY(QFile::link(m_outside, m_program + QStringLiteral("/dodatki/lacze")));
        }
        writeText(m_source + QStringLiteral("/x.txt"), QStringLiteral("zły"));
        const QString ppi = descriptor(QStringLiteral("1.0"), dir, file, mainFile);
        const QStringList said = install(ppi);
        // Guards the next check as well: on an empty list first() would be invalid, and a failed
        // QCOMPARE returns before reaching it.
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().startsWith(QString::fromUtf8("Błąd: Plik instalacyjny wskazuje miejsce poza folderem "
                                                           "dodatku: ")),
                 qPrintable(said.first()));
        // For the two link rows this looks at the links' target, where a copy through the link
        // would have arrived.
        QCOMPARE(folderContents(m_outside), QStringList());
        QVERIFY(!QFileInfo::exists(m_home + QStringLiteral("/Program Files/x.txt")));
        QVERIFY(!QFileInfo::exists(m_program + QStringLiteral("/kalk.sh")));
        QCOMPARE(TKXIniFile(SettingsFileName()).ReadString(QStringLiteral("TOOLS"), QStringLiteral("name3"), QString()),
                 QString());
        QVERIFY(!fMain->tool[3]->isVisible());
        QCOMPARE(recorded(m_source + QStringLiteral("/setup.sh")), QStringList{QStringLiteral("<not run>")});
    }

    // A pipe or a huge file as the descriptor, or among the add-on's files:
    // the install says so at once and records no slot.
    void unreadableAddOnFileIsSaid_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("said");
        // Qt Test stores plain literals as QString, read as UTF-8. @ppi@ stands for the
        // descriptor's path, which is known only once the test runs.
        QTest::newRow("descriptor is a pipe")
            << "ppi-fifo" << "Błąd: Nie można odczytać pliku instalacyjnego @ppi@ (to nie jest zwykły plik). Dodatek "
                             "nie został zainstalowany.";
        QTest::newRow("descriptor over the limit")
            << "ppi-large" << "Błąd: Nie można odczytać pliku instalacyjnego @ppi@ (plik jest większy niż 64 kB). "
                              "Dodatek nie został zainstalowany.";
        QTest::newRow("a file of the add-on is a pipe")
            << "file-fifo" << "Błąd: Podczas instalacji wystąpił błąd. Dodatek nie został zainstalowany. Spróbuj "
                              "zamknąć wszystkie programy, zrestartować komputer i spróbować ponownie";
    }

    void unreadableAddOnFileIsSaid()
    {
        QFETCH(QString, what);
        QFETCH(QString, said);
        const QString ppi = descriptor(QStringLiteral("1.0"));
        // In both pipe rows the pipe takes the place of a regular file that descriptor() has just
        // written.
        const QString target = what == QLatin1String("file-fifo") ? m_source + QStringLiteral("/dane/opis.txt") : ppi;
        if (what == QLatin1String("ppi-large")) {
            QFile f(ppi);
            // Growing the file keeps its valid beginning and adds zero bytes, so only the size is
            // wrong: 100 * 1024 = 102400 bytes against a limit of 64 kB, or 65536.
            QVERIFY(f.resize(100 * 1024));
        } else {
            // mkfifo() fails on a name that is taken, so the regular file goes first. Opening a
            // pipe for reading blocks until someone writes, and nobody does here: an installer
            // that opened it without checking the kind of file would hang the test.
            QVERIFY(QFile::remove(target));
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0666), 0);
        }
        said.replace(QStringLiteral("@ppi@"), ppi);
        QCOMPARE(install(ppi), QStringList{said});
        QCOMPARE(TKXIniFile(SettingsFileName()).ReadString(QStringLiteral("TOOLS"), QStringLiteral("name3"), QString()),
                 QString());
        QVERIFY(!fMain->tool[3]->isVisible());
    }

    // F1 hands the manual of the program folder to the desktop's opener.
    void manualOpensByF1()
    {
        // The name holds a blank, as does the folder above it. The whole path still has to arrive
        // as one argument.
        const QString manual = m_program + QStringLiteral("/dokumentacja/Instrukcja obslugi.pdf");
        writeText(manual, QStringLiteral("%PDF"));
        showMain();
        ModalDriver pilot;
        QTest::keyClick(fMain, Qt::Key_F1);
        // Polls, because the opener runs as a separate process and may write its record after the
        // key press has been handled.
        QTRY_COMPARE(recorded(m_bin + QStringLiteral("/xdg-open")), QStringList{manual});
        QCOMPARE(pilot.seen.size(), 0);
    }

    void missingManualIsSaid()
    {
        showMain();
        ModalDriver pilot(ModalDriver::AnswerMessages);
        QTest::keyClick(fMain, Qt::Key_F1);
        QCOMPARE(pilot.texts(QStringLiteral("info")),
                 QStringList{QString::fromUtf8("Nie znaleziono instrukcji obsługi programu: ") + m_program
                             + QStringLiteral("/dokumentacja/Instrukcja obslugi.pdf")});
        QCOMPARE(recorded(m_bin + QStringLiteral("/xdg-open")), QStringList{QStringLiteral("<not run>")});
    }

    // F12 adds the three location lines and opens the log.
    void errorLogViewerByF12()
    {
        DBLocation = QStringLiteral("serwer:/bazy/velmora.fdb");
        showMain();
        ModalDriver pilot;
        QTest::keyClick(fMain, Qt::Key_F12);
        const QString log = m_userData + QStringLiteral("/debug/error.log");
        QTRY_COMPARE(recorded(m_bin + QStringLiteral("/xdg-open")), QStringList{log});
        // The last line also ends in a line break, which would give an empty fourth part if empty
        // parts were kept.
        const QStringList lines = readText(log).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        // Compared from the end, because each entry has further text in front of this part.
        QVERIFY(lines.at(0).endsWith(QStringLiteral("  [9999999999]  db location=serwer:/bazy/velmora.fdb")));
        QVERIFY(lines.at(1).endsWith(QStringLiteral("  [9999999999]  user data location=") + m_userData));
        QVERIFY(lines.at(2).endsWith(QStringLiteral("  [9999999999]  install dir=") + m_program));
        QCOMPARE(pilot.seen.size(), 0);
    }

    void errorLogViewerWithoutLogSaysEmpty()
    {
        // Without the folder there can be no log. The menu command then has to say so, not write
        // the location lines and open a new file.
        QVERIFY(QDir(m_userData + QStringLiteral("/debug")).removeRecursively());
        ModalDriver pilot(ModalDriver::AnswerMessages);
        fMain->Otwrzlogbdwerrorlog1->trigger();
        QCOMPARE(pilot.lines(), QStringList{QString::fromUtf8("infoForm: Log błędów jest pusty.")});
        QCOMPARE(recorded(m_bin + QStringLiteral("/xdg-open")), QStringList{QStringLiteral("<not run>")});
    }

    // The support mail goes to xdg-email as an argument list, with the error
    // log attached only when it exists.
    void supportMail_data()
    {
        QTest::addColumn<bool>("withLog");
        QTest::newRow("with error.log") << true;
        QTest::newRow("without error.log") << false;
    }

    void supportMail()
    {
        QFETCH(bool, withLog);
        const QString log = m_userData + QStringLiteral("/debug/error.log");
        if (withLog)
            writeText(log, QStringLiteral("wpis\r\n"));
        configPP.Email = QStringLiteral("pomoc@velmora.example");
        ModalDriver pilot;
        fMain->Pomoctechniczna1->trigger();
        // The empty string after --body is a real argument and has to reach xdg-email, or the next
        // word would be taken for the body.
        QStringList expected{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                             QString::fromUtf8("Prośba o promoc techniczną"), QStringLiteral("--body"), QString()};
        // The attachment goes between the options and the address, which stays last.
        if (withLog)
            expected << QStringLiteral("--attach") << log;
        expected << QStringLiteral("pomoc@velmora.example");
        // Compared at once, without polling: the command waits for xdg-email to end, which it
        // needs to do anyway to report a failure.
        QCOMPARE(recorded(m_bin + QStringLiteral("/xdg-email")), expected);
        QCOMPARE(pilot.seen.size(), 0);
    }

    void failedMailHandOverIsSaid()
    {
        writeText(m_bin + QStringLiteral("/xdg-email.fail"), QString());
        configPP.Email = QStringLiteral("pomoc@velmora.example");
        ModalDriver pilot(ModalDriver::AnswerMessages);
        fMain->Pomoctechniczna1->trigger();
        QCOMPARE(pilot.texts(QStringLiteral("info")).size(), 1);
        QVERIFY(pilot.texts(QStringLiteral("info")).first().startsWith(
            QString::fromUtf8("Nie udało się przekazać wiadomości do programu pocztowego")));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestAddOns)
#include "tst_addons.moc"
