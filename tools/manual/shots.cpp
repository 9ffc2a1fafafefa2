// velmora_manual_shots OUT_DIR NAME...: pictures of the real windows for the
// user manual, NAME... those the build expects. The three programs' windows
// are made offscreen on a laptop-sized screen, over a fresh embedded
// database made by the project's creation script and filled with a small
// company, opened the way a user opens them and grabbed into
// OUT_DIR/NAME.png. Nothing of the user's own folders is touched: the
// user-data folder is a temporary one.

#include "tests/planner/shell/look/LookScreen.h"
#include "tests/support/DbFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/WindowBoxes.h"

#include "dates/uDefinicje.h"
#include "editor/uEditSingleCalendar.h"
#include "editor/uQuenbyMain.h"
#include "archiver/uArchiwizacja.h"
#include "archiver/uSelectSoft.h"
#include "foundation/KXApplication.h"
#include "foundation/KXDialogs.h"
#include "foundation/KXPasswordHash.h"
#include "foundation/KXTranslations.h"
#include "foundation/UKXUtilities.h"
#include "foundation/uKXTools.h"
#include "planfile/uPlanFileCommon.h"
#include "planner/data/uDBLocation.h"
#include "planner/data/uSettings.h"
#include "planner/planning/uCalendar.h"
#include "planner/planning/uEmployeesPlans.h"
#include "planner/planning/uPlansModel.h"
#include "planner/registers/uRegisterPage.h"
#include "planner/shell/uMain.h"
#include "planner/shell/uPlansPage.h"
#include "planner/shell/uProgramBlock.h"
#include "planner/shell/uReportsPage.h"
#include "planner/shell/uVelmoraApp.h"
#include "velmora_config.h"
#include "planner/ui/uErrorBox.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <memory>

namespace {

using TestSupport::ModalDriver;

// The year most pictures show. The leave dates in fillCompany are chosen for it: in 2027 each of
// them is a Monday, while in kYear - 1 the same dates are Sundays.
constexpr int kYear = 2027;

// Set once in main, before the first window is made; save() builds its paths from it.
QString g_out;
// Everything that went wrong on the way. main prints these as warnings, and they do not change the
// exit code.
QStringList g_failures;

void fail(const QString &what)
{
    g_failures << what;
}

// Grabs the widget itself, so windows lying over it are not in the picture. A failed save is only
// noted here; the file then stays absent and main counts it if the build asked for that name.
void save(QWidget *w, const QString &name)
{
    QCoreApplication::processEvents();
    QTest::qWait(80);   // layouts and the first paint settled
    if (!w->grab().save(g_out + u'/' + name + QStringLiteral(".png")))
        fail(QStringLiteral("cannot save ") + name);
}

// Finds the button by its object name among all descendants of w. click() runs the slots before it
// returns, so a button that opens a modal window keeps the caller here until that window closes:
// queue the driver's step first.
void press(QWidget *w, const char *name)
{
    if (auto *b = w->findChild<QToolButton *>(QLatin1String(name)))
        b->click();
    else
        fail(QStringLiteral("no button ") + QLatin1String(name));
}

// Waits until the driver has played every queued step.
void settle(ModalDriver &pilot, const QString &what)
{
    // At most 200 rounds of 50 ms, about ten seconds, with events handled during each wait.
    for (int i = 0; i < 200 && pilot.pending() > 0; ++i)
        QTest::qWait(50);
    if (pilot.pending() > 0) {
        fail(what + QStringLiteral(": the window did not come"));
        // The steps left over belong to this scene; dropped, they cannot be taken for those of the
        // next one.
        pilot.clear();
    }
}

// A company of nine in three teams; the plan of kYear read back from the
// files with the summer's leave chosen, last year's plan approved.
void fillCompany(const QString &path)
{
    TestSupport::Sql s(path);
    const QStringList teams = {QStringLiteral("Kadry"), QStringLiteral("Księgowość"), QStringLiteral("Magazyn")};
    // The teams get the ids 100, 101 and 102, which the people below refer to by number.
    for (int i = 0; i < teams.size(); ++i)
        s.exec(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2) "
                              "VALUES (?, 'ZESPO', ?, '', '')"),
               {100 + i, teams.at(i)});
    // Id 110 is the class that the SCHEDULER row at the end of this function points to.
    s.exec(QStringLiteral("INSERT INTO DICTIONARY (IDDICTIONARY, IDTYPE, DESCRIPTION, ADDITIONAL1, ADDITIONAL2) "
                          "VALUES (110, 'TERMT', ?, '', '')"),
           {QStringLiteral("Badania okresowe")});
    // The id and the file name are read as Latin-1 and must stay plain ASCII; the surname and the
    // name are read as UTF-8 and may hold Polish letters.
    struct Person
    {
        const char *id, *surname, *name;
        int team;
        const char *file;
        int month, day, days;   // the summer leave
    };
    // The month and day are where the leave starts to be counted, and days is the number of
    // working days to take, not the length in the calendar.
    const Person people[] = {
        {"001", "Adamczyk", "Barbara", 100, "barbara_adamczyk", 7, 5, 10},
        {"002", "Wąsowicz", "Grzegorz", 100, "grzegorz_wasowicz", 8, 2, 10},
        {"003", "Żak", "Łucja", 101, "lucja_zak", 6, 21, 5},
        {"004", "Kowalczyk", "Jan", 101, "jan_kowalczyk", 7, 19, 10},
        {"005", "Nowak", "Anna", 101, "anna_nowak", 8, 16, 5},
        {"006", "Ścibor", "Paweł", 102, "pawel_scibor", 7, 12, 10},
        {"007", "Lewandowska", "Ewa", 102, "ewa_lewandowska", 6, 28, 5},
        {"008", "Zieliński", "Piotr", 102, "piotr_zielinski", 8, 23, 10},
        {"009", "Dąbrowska", "Magdalena", 100, "magdalena_dabrowska", 7, 26, 5},
    };
    // Computed once and written to all nine rows, so every employee has the same password.
    const QString hash = pwdhash::MakeWithSalt(QStringLiteral("haslo"), QByteArrayLiteral("manualsalt"), 1000);
    // The mail name is the file name with its underscore turned into a dot.
    for (const Person &p : people)
        s.exec(QStringLiteral("INSERT INTO EMPLOYEES (IDEMPLOYEE, SURNAME, NAME, IDDICUNIT, EMAIL, FILENAME, PWD, ACT) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, 'T')"),
               {QString::fromLatin1(p.id), QString::fromUtf8(p.surname), QString::fromUtf8(p.name), p.team,
                QString::fromLatin1(p.file).replace(u'_', u'.') + QStringLiteral("@firma.pl"),
                QString::fromLatin1(p.file), hash});

    // Weekends and the statutory holidays of both years are days off.
    for (int year : {kYear - 1, kYear}) {
        // Days off of this one year, as encoded dates. The leave below is checked against this
        // list, so it must be complete before the people are gone through.
        QList<int> free;
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
            if (d.dayOfWeek() >= 6)
                free << EncodeIntDate(d.day(), d.month(), year);
        // A holiday that falls on a weekend is already in the list; without the check its day
        // would be inserted into CALENDAR twice.
        for (int d : StatutoryHolidays(year))
            if (!free.contains(d))
                free << d;
        for (int d : free)
            s.exec(QStringLiteral("INSERT INTO CALENDAR (IDYEAR, FREEDAY) VALUES (?, ?)"), {year, d});

        // The folder is only text for the windows to show; nothing here creates it.
        s.exec(QStringLiteral("INSERT INTO HOLIDAYPLANS (IDYEAR, STATUS, PLANDIR) VALUES (?, ?, ?)"),
               {year, year == kYear ? 4 : 5, QStringLiteral("/home/kadry/Plany urlopowe/")
                                                  + QString::number(year)});
        for (const Person &p : people) {
            const QString id = QString::fromLatin1(p.id);
            // Three days are carried over into kYear and none into the year before. Team 102 has
            // 20 days a year and the others 26; team 101 also gets 2 nursing days. So 003 has 3,
            // 26 and 2 in kYear.
            s.exec(QStringLiteral("INSERT INTO EMPLOYEESSETTINGS (IDYEAR, IDEMPLOYEE, LASTYEARDAYS, THISYEARDAYS, "
                                  "NURSINGDAYS, MATERNITYDAYS, UNPAIDDAYS, SICKDAYS, OTHERDAYS, OTHERDESCR, CHECKSUM) "
                                  "VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, '', 1)"),
                   {year, id, year == kYear ? 3 : 0, p.team == 102 ? 20 : 26, p.team == 101 ? 2 : 0});
            // The summer leave on working days, its first day not to be moved;
            // a few days at Christmas for some.
            QDate d(year, p.month, p.day);
            bool first = true;
            // Only working days raise the count; a day off moves the date on without it. For 001
            // in 2027 the ten days run from Monday 5 July to Friday 16 July; in 2026 the 5th is a
            // Sunday, so they start on the 6th. A leave must end within the year, since the list
            // of days off covers no other.
            for (int taken = 0; taken < p.days; d = d.addDays(1)) {
                const int day = EncodeIntDate(d.day(), d.month(), year);
                if (free.contains(day))
                    continue;
                s.exec(QStringLiteral("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) VALUES (?, ?, ?)"),
                       {year, id, day});
                // The first day taken, not the date in the table, is the fixed one: it has to be
                // among the selected days.
                if (first)
                    s.exec(QStringLiteral("INSERT INTO EMPLOYEECONSTDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) "
                                          "VALUES (?, ?, ?)"),
                           {year, id, day});
                first = false;
                ++taken;
            }
            // Only those with a short summer leave get these days. In 2027 the 27th and 28th are a
            // Monday and a Tuesday and both are written; in 2026 the 27th is a Sunday and only the
            // 28th remains.
            if (p.days == 5)
                for (int day : {EncodeIntDate(27, 12, year), EncodeIntDate(28, 12, year)})
                    if (!free.contains(day))
                        s.exec(QStringLiteral("INSERT INTO EMPLOYEEHOLIDAYS (IDYEAR, IDEMPLOYEE, SELECTEDDAY) "
                                              "VALUES (?, ?, ?)"),
                               {year, id, day});
        }
    }
    // One dated entry for employee 004, on 15 March of kYear, in the class with id 110.
    s.exec(QStringLiteral("INSERT INTO SCHEDULER (IDTERM, IDDICCLASS, DATESINCE, IDEMPLOYEE, DESCRIPTION, OTHER, ACT) "
                          "VALUES (1, 110, ?, '004', ?, '', 'T')"),
           {EncodeIntDate(15, 3, kYear), QStringLiteral("Badanie okresowe")});
}

// Brings the plans page to the front and puts the grid on the row of the year. The plan buttons
// are pressed right after it, so a missing row is noted here, although the run goes on.
void selectPlan(int year)
{
    fMain->SBPlany->click();
    TPlansModel::ShowYear(fMain->Plans->planGrid, year);
    if (!fMain->Plans->planGrid->currentIndex().isValid())
        fail(QStringLiteral("no plan row"));
}

// A grab of the window the driver meets, then it is closed.
ModalDriver::Action shoot(const QString &name)
{
    // The name is captured by value because the driver runs this after shoot() has returned. The
    // picture comes first, then the window is closed, so that a modal call waiting on it can
    // return.
    return [name](QWidget *w) {
        save(w, name);
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    };
}

// Makes all the planner's pictures in one session: database, login, main window, then one scene
// after another. In each scene the step for the awaited window is queued, the button is pressed,
// and settle() waits for the step to be played.
void plannerWindows(const QString &root)
{
    TestSupport::usePrivateFirebird();
    SetDateSeparator(u'-');
    TKXUtilities::SetDateSeparator(u'-');
    TestSupport::ShellFixture::resetGlobals();
    SetProgramFolder(TestSupport::binDir());   // the report templates

    QString err;
    const QString path = TestSupport::ShellFixture::newDatabaseInSettings(
        root, QStringLiteral("db083015_FB_VELMORA_DEMO.FDB"), &err);
    // Without a database none of the planner's pictures can be made. main still goes on to the
    // other two programs.
    if (path.isEmpty()) {
        fail(QStringLiteral("database: ") + err);
        return;
    }
    // The rows must be there before the login and the main window read them.
    fillCompany(path);

    TestSupport::ShellFixture::createWindows();
    {
        // This driver serves the start-up alone; the scenes after it have one of their own.
        ModalDriver pilot;
        // Queued before FormShow(), which brings up the login window. The step opens the database
        // window from within the login, waits for it to be done with, and only then fills in the
        // login.
        pilot.expect(QStringLiteral("fLogin"), [&pilot](QWidget *w) {
            // "Konfiguruj bazę" first: the database window over the login.
            pilot.expectNext(QStringLiteral("fManageDB"), [](QWidget *d) {
                // The location as a user's own folder shows it, not the build's temporary one.
                if (auto *source = d->findChild<QLabel *>(QStringLiteral("dbSource")))
                    source->setText(source->text().replace(QFileInfo(source->text()).path(),
                                                           QStringLiteral("/home/kadry/.local/share/Tarnwick/Velmora/database")));
                // shoot() only makes the action, and the second pair of brackets runs it at once
                // on this dialog. The label has been changed by then: its folder part is replaced
                // and the file name kept.
                shoot(QStringLiteral("konfiguracja-bazy"))(d);
            });
            press(w, "SpeedButton1");
            settle(pilot, QStringLiteral("fManageDB"));
            w->findChild<QLineEdit *>(QStringLiteral("user"))->setText(QString::fromUtf8(velmora::config::adminLogin));
            w->findChild<QLineEdit *>(QStringLiteral("pwd"))->setText(QString::fromUtf8(velmora::config::adminPassword));
            // Taken with both fields filled and before the button that leaves the window.
            save(w, QStringLiteral("logowanie"));
            press(w, "SpeedButton2");
        });
        // On failure the driver's own lines go into the message, to show how far the start-up
        // came.
        if (!fMain->FormShow()) {
            fail(QStringLiteral("the start-up failed: ") + pilot.lines().join(u' '));
            return;
        }
    }
    // Switched off before the main window is shown, so that no window without a queued step can
    // come up over the pictures.
    configPP.pokazujPoradeDnia = false;
    configPP.sprawdzajNotatki = false;
    configPP.sprawdzajTerminy = false;

    ModalDriver pilot;
    fMain->resize(1000, 640);
    fMain->show();
    if (!QTest::qWaitForWindowExposed(fMain))
        fail(QStringLiteral("the main window did not show"));
    QTest::qWait(200);
    selectPlan(kYear);
    save(fMain, QStringLiteral("okno-glowne"));

    // The plan is chosen anew for each window, so that every button acts on the row of kYear. The
    // step is queued before the press, because the press may not return until the window is
    // closed.
    auto planWindow = [&](const char *button, const QString &window, const QString &name) {
        selectPlan(kYear);
        pilot.expect(window, shoot(name));
        press(fMain->Plans, button);
        settle(pilot, window);
    };
    planWindow("SBEdytujKalendarz", QStringLiteral("fCalendar"), QStringLiteral("dni-wolne"));
    planWindow("SBKonfiguruj", QStringLiteral("fPlanConfig"), QStringLiteral("konfiguracja-planu"));
    planWindow("SBEksportuj", QStringLiteral("fExportPlan"), QStringLiteral("wygeneruj-plan"));

    // The preview, and from it the leave editor of its first employee.
    selectPlan(kYear);
    pilot.expect(QStringLiteral("fEmployeesPlans"), [&pilot](QWidget *w) {
        auto *p = static_cast<TfEmployeesPlans *>(w);
        // The summer, where the leave is.
        QAbstractItemModel *m = p->DrawGrid->model();
        // simplified() turns line breaks in the header into single spaces, so the day and the
        // month can be matched in one text. In 2027 the leave of 004 begins on 19 July and that of
        // 006 runs from the 12th to the 23rd, so both are near the middle. With no such column the
        // view stays where it is.
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString title = m->headerData(c, Qt::Horizontal).toString().simplified();
            if (title.startsWith(QStringLiteral("19 ")) && title.contains(QStringLiteral("Lip"))) {
                static_cast<QTableView *>(p->DrawGrid)->scrollTo(m->index(0, c), QAbstractItemView::PositionAtCenter);
                break;
            }
        }
        save(w, QStringLiteral("podglad-planu"));
        QTableView *frozen = p->DrawGrid->Frozen();
        // visualRect() answers in the coordinates of the viewport, which is why the click below
        // goes to the viewport and not to the table itself. Row 0 is the first employee.
        const QRect cell = frozen->visualRect(frozen->model()->index(0, 3));
        // The editor opens over the preview while this step is still running, so its own step is
        // queued from here, before the click.
        pilot.expectNext(QStringLiteral("fEditCalendar"), shoot(QStringLiteral("edycja-planu")));
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, cell.center());
        settle(pilot, QStringLiteral("fEditCalendar"));
        // The preview is closed here by hand, since this step does not go through shoot(), and
        // only after the editor has gone.
        static_cast<QDialog *>(w)->reject();
    });
    press(fMain->Plans, "SBOtworz");
    settle(pilot, QStringLiteral("fEmployeesPlans"));

    // The employee register's dialog for its first employee.
    fMain->SBOsobowa->click();
    QTest::qWait(50);
    // With an empty register no row is chosen, and the press below goes ahead all the same.
    if (QTableView *g = fMain->Register->osobowaGrid; g->model() && g->model()->rowCount() > 0)
        g->setCurrentIndex(g->model()->index(0, 1));
    pilot.expect(QStringLiteral("fOsobowa"), shoot(QStringLiteral("kartoteka-osobowa")));
    press(fMain->Register->bottomEditPanel, "SBEdytuj");
    settle(pilot, QStringLiteral("fOsobowa"));

    // Two steps in the order the windows come: shoot() closes the import window, and closing it
    // raises the question.
    pilot.expect(QStringLiteral("fImportPracownik"), shoot(QStringLiteral("import-pracownikow")));
    // "Czy zapamiętać konfigurację importu?" on closing: no.
    pilot.expect(QStringLiteral("questionForm"), [](QWidget *q) { press(q, "SpeedButton2"); });
    fMain->Importujpracownikow->trigger();
    settle(pilot, QStringLiteral("fImportPracownik"));

    // The yearly schedule of the plan in the report preview.
    fMain->SBRaporty->click();
    QTest::qWait(50);
    QComboBox *plans = fMain->Reports->filtrPlanUrlopowy;
    // There is no break, so the last entry that names the year wins; with none the box keeps its
    // choice.
    for (int i = 0; i < plans->count(); ++i)
        if (plans->itemText(i).contains(QString::number(kYear)))
            plans->setCurrentIndex(i);
    pilot.expect(QStringLiteral("ReportPreview"), shoot(QStringLiteral("podglad-wydruku")));
    press(fMain->Reports, "SpeedButton3");
    settle(pilot, QStringLiteral("ReportPreview"));

    // Windows that came without a step of their own are reported once for all the scenes above.
    if (!pilot.unexpected.isEmpty())
        fail(QStringLiteral("unexpected windows: ") + pilot.unexpected.join(u' '));
    fMain->hide();
    FreeProgramWindows();
    SetProgramFolder(QString());
}

// Quenby's leave calendar over a plan file as the planner writes it.
void quenbyWindow(const QString &root)
{
    // The same employee as row 003 of fillCompany, put together by hand, because this scene reads
    // a plan file and no database. The leave carried over and that of the year match the row.
    TEmployeeCommonData e;
    e.IdEmployee = QStringLiteral("003");
    e.Name = QStringLiteral("Łucja");
    e.Surname = QStringLiteral("Żak");
    e.Password = pwdhash::MakeWithSalt(QStringLiteral("haslo"), QByteArrayLiteral("manualsalt"), 1000);
    e.LastYearDays = 3;
    e.ThisYearDays = 26;
    e.CheckSum = 1;
    QStringList free;
    for (QDate d(kYear, 1, 1); d.year() == kYear; d = d.addDays(1))
        if (d.dayOfWeek() >= 6)
            free << QString::number(EncodeIntDate(d.day(), d.month(), kYear));
    // Monday to Friday, the five days that 003 has in the database too. The list is therefore not
    // empty when its first day is taken as the fixed one.
    for (QDate d(kYear, 6, 21); d <= QDate(kYear, 6, 25); d = d.addDays(1))
        e.SelectedDays << QString::number(EncodeIntDate(d.day(), d.month(), kYear));
    e.UnchangeableDays << e.SelectedDays.constFirst();
    const QString path = root + QStringLiteral("/lucja_zak.kxvm");
    // The text holds the planner's remark to the employee, which is the comment pictured further
    // down. It is scrambled before it is saved.
    const QString text = planfile::BuildPlanText(kYear, e, e.CheckSum, free,
                                                 QStringLiteral("Proszę oddać plan do 15 stycznia."), true);
    if (!TKXTools::SaveStringToFile(planfile::ScramblePlanText(text), path)) {
        fail(QStringLiteral("cannot write the plan file"));
        return;
    }
    CreateMessageDialogs();
    InstallErrorBox();
    // The global calendar window is made before the main window and deleted after the inner block,
    // so it outlives both the main window and the driver.
    fEditSingleCalendar = new TfEditSingleCalendar;
    {
        auto main = std::make_unique<TfQuenbyMain>();
        ModalDriver pilot;
        // The password typed here must be the one hashed into the plan file above. Both steps are
        // queued before FormShow(), which may bring the prompt up.
        pilot.expect(QStringLiteral("promptForm"), [](QWidget *w) {
            auto *edit = w->findChild<QLineEdit *>(QStringLiteral("wynik"));
            edit->setText(QStringLiteral("haslo"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        pilot.expect(QStringLiteral("fEditSingleCalendar"), [](QWidget *w) {
            save(w, QStringLiteral("quenby"));
            press(w, "SBAnuluj");
        });
        // The arguments have the form of a command line: the program's name, then the plan file.
        main->FormShow({QStringLiteral("Quenby"), path});
        if (main->isVisible()) {   // the comment first
            save(main.get(), QStringLiteral("quenby-komentarz"));
            press(main.get(), "SpeedButton2");
        }
        settle(pilot, QStringLiteral("fEditSingleCalendar"));
    }
    delete fEditSingleCalendar;
    fEditSingleCalendar = nullptr;
    FreeMessageDialogs();
}

void archiverWindow()
{
    kxapp::ResetForTests();
    TestSupport::WindowBoxes boxes;
    fSelectSoft = new TfSelectSoft;
    {
        auto w = std::make_unique<TfArchiwizacja>();
        // Must be set before show(), which starts the work the signal below reports.
        w->Arguments = {QStringLiteral("VM")};
        // The spy is set up before show(), so that a signal sent during it is not missed. The
        // count is looked at first because wait() answers only to a further signal and would
        // otherwise sit out its five seconds.
        QSignalSpy done(w.get(), &TfArchiwizacja::FirstShowDone);
        w->show();
        if (done.count() == 0 && !done.wait(5000))
            fail(QStringLiteral("the archiver did not start"));
        save(w.get(), QStringLiteral("archiwizacja"));
    }
    delete fSelectSoft;
    fSelectSoft = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    // At least one picture name is required. The exit codes are 2 for wrong usage, 1 for no
    // temporary folder or a missing picture, and 0 otherwise.
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmora_manual_shots OUT_DIR NAME...\n");
        return 2;
    }
    // Lives until main returns, and so longer than the application and all the windows; the folder
    // is removed with it.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    // Nothing of the user's: settings, logs and databases go to the temporary folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path()));
    // A file that does not exist in the fresh folder, so no settings are found there.
    qputenv("VELMORA_REGISTRY", QFile::encodeName(root.path() + QStringLiteral("/none.ini")));
    return look::RunOnLaptopScreen(argc, argv, [&root](int &count, char **args) {
        // Must come first: the widgets and QCoreApplication::arguments() below need a living
        // application.
        TVelmoraApplication app(count, args);
        kx::InstallPolishTranslations(app);
        g_out = QCoreApplication::arguments().at(1);
        // The pictures the manual shows, as the build names them.
        const QStringList pictures = QCoreApplication::arguments().mid(2);
        QDir().mkpath(g_out);
        // A picture left from an earlier run would pass the check at the end, so the old ones go
        // first.
        for (const QString &name : pictures)
            QFile::remove(g_out + u'/' + name + QStringLiteral(".png"));
        plannerWindows(root.path());
        quenbyWindow(root.path());
        archiverWindow();
        // Anything odd is said; only a missing picture fails the build.
        for (const QString &f : g_failures)
            std::fprintf(stderr, "velmora_manual_shots: warning: %s\n", qPrintable(f));
        int missing = 0;
        // Only the names given by the build are looked for; pictures saved under other names are
        // not reported.
        for (const QString &name : pictures)
            if (!QFileInfo(g_out + u'/' + name + QStringLiteral(".png")).isFile()) {
                std::fprintf(stderr, "velmora_manual_shots: no picture %s\n", qPrintable(name));
                ++missing;
            }
        return missing == 0 ? 0 : 1;
    });
}
