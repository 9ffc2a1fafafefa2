/*
 * Moves the program's settings between an INI file in the user-data folder and the globals
 * configPP and ToolSlots. LoadSettings has to run first: SaveSettings refuses to write before it,
 * and also once AppClosing is set. The import settings go a separate way, read from and written to
 * a second INI file in the program folder on each call, without a global copy. A failed write is
 * logged and reported as false.
 */
#include "planner/data/uSettings.h"

#include "foundation/KXIniFile.h"
#include "planner/data/uErrors.h"
#include "velmora_config.h"

#include <QCoreApplication>

TconfigPP configPP;
std::array<Ttool, ToolSlotCount> ToolSlots;
// While this is true SaveSettings writes nothing and returns false.
bool AppClosing = false;

namespace {

// Set at the end of LoadSettings; SaveSettings depends on it.
bool g_loaded = false;
// A folder set by SetProgramFolder; while empty, the application's own folder is used.
QString g_programFolder;

const QString kTools = QStringLiteral("TOOLS");
const QString kVersion = QStringLiteral("VERSION");
const QString kOptions = QStringLiteral("OPTIONS");

void ownerOnly(TKXIniFile &ini)
{
    // Has to be set before UpdateFile, which may be the call that creates the file.
    ini.SetNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Writes the file; a failure is logged and given back, never thrown.
bool updateLogged(TKXIniFile &ini)
{
    if (ini.UpdateFile())
        return true;
    // Place code 0 is used here, so the line starts with "[0000000000]", followed by the file name
    // and the reason.
    WriteErrorLog(PlaceCodeText(0) + QStringLiteral("  Nie zapisano ustawień: ") + ini.FileName()
                  + QStringLiteral(": ") + ini.ErrorString());
    return false;
}

} // namespace

QString SettingsVersion()
{
    // This is the version built into the program, not the one the settings file holds.
    return QString::fromLatin1(velmora::config::programVersion);
}

QString SettingsFileName()
{
    return UserDataPath() + QStringLiteral("/velmora.ini");
}

QString ProgramFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    // applicationDirPath needs an application object; without one the folder is empty.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void SetProgramFolder(const QString &folder)
{
    // Callers append "/" and a name, so a trailing separator is cut off. An empty folder brings
    // back the application's own one.
    g_programFolder = TrimTrailingBackslash(folder);
}

QString ImportSettingsFileName()
{
    // The file name is the same as in SettingsFileName, but the folder differs, so these are two
    // separate files.
    return ProgramFolder() + QStringLiteral("/velmora.ini");
}

void LoadSettings()
{
    TKXIniFile ini(SettingsFileName());
    ownerOnly(ini);

    // Each slot has four keys ending in its number, such as dir0, name0, rez0 and ver0 for the
    // first. A missing key gives an empty text.
    for (int n = 0; n < ToolSlotCount; ++n) {
        const QString N = QString::number(n);
        Ttool &t = ToolSlots[n];
        t.path = ini.ReadString(kTools, QStringLiteral("dir") + N, QString());
        t.name = ini.ReadString(kTools, QStringLiteral("name") + N, QString());
        t.rez = ini.ReadString(kTools, QStringLiteral("rez") + N, QString());
        t.ver = ini.ReadString(kTools, QStringLiteral("ver") + N, QString());
    }
    // The last slot always starts the archiver for this product; the program
    // path is quoted so that a folder with blanks splits right.
    Ttool &arch = ToolSlots[ArchiverSlot];
    // These assignments replace what the loop has just read for this slot, so entries for it in
    // the file have no effect.
    arch.name = QStringLiteral("Archiwizacja bazy danych");
    // With the program folder /opt/vm the result is "/opt/vm/archiwizacja/Holmfray" in quotes,
    // then a blank and VM as the argument.
    arch.path = QStringLiteral("\"") + TrimTrailingBackslash(ProgramFolder())
                + QStringLiteral("/archiwizacja/Holmfray\" VM");
    arch.ver.clear();
    arch.rez.clear();

    const QString version = SettingsVersion();
    // A missing key is written too, so a first start leaves the version in the file.
    if (!ini.ValueExists(kVersion, QStringLiteral("main"))
        || ini.ReadString(kVersion, QStringLiteral("main"), version) != version) {
        // The file is written only when the version is missing or different, so a normal start
        // leaves it alone.
        ini.WriteString(kVersion, QStringLiteral("main"), version);
        updateLogged(ini);
    }
    configPP.Version = ini.ReadString(kVersion, QStringLiteral("main"), version);

    TconfigPP &c = configPP;
    // The last argument of each read is the value used when the key is missing, so these lines
    // also define the settings of a first start.
    c.newsFileName = ini.ReadString(kOptions, QStringLiteral("newsFileName"), QString());
    c.newsURL = ini.ReadString(kOptions, QStringLiteral("newsURL"), QStringLiteral("https://www.tarnwick.pl/pobierz"));
    c.URLMain = ini.ReadString(kOptions, QStringLiteral("URLMain"), QStringLiteral("https://www.tarnwick.pl"));
    c.Email = ini.ReadString(kOptions, QStringLiteral("Email"), QStringLiteral("pomoc@tarnwick.pl"));
    c.pokazujPoradeDnia = ini.ReadBool(kOptions, QStringLiteral("pokazujPoradeDnia"), true);
    c.pytajPrzedZamknieciem = ini.ReadBool(kOptions, QStringLiteral("pytajPrzedZamknieciem"), true);
    c.pytajPrzedKasowaniem = ini.ReadBool(kOptions, QStringLiteral("pytajPrzedKasowaniem"), true);
    // The limits apply on reading because the file can be edited by hand: -3 becomes 0, and a
    // number above kMaxReminderDays is lowered to it.
    c.dataWsteczna = qBound(0, ini.ReadInteger(kOptions, QStringLiteral("dataWsteczna"), 7), kMaxReminderDays);
    c.dataWstecznaMin = qBound(0, ini.ReadInteger(kOptions, QStringLiteral("dataWstecznaMin"), 0), kMaxReminderDays);
    c.sprawdzajNotatki = ini.ReadBool(kOptions, QStringLiteral("sprawdzajNotatki"), true);
    c.sprawdzajTerminy = ini.ReadBool(kOptions, QStringLiteral("sprawdzajTerminy"), true);
    c.sprawdzZakresUrlopu = ini.ReadBool(kOptions, QStringLiteral("sprawdzZakresUrlopu"), true);
    c.sprawdzHaslo = ini.ReadBool(kOptions, QStringLiteral("sprawdzHaslo"), true);
    // A window size is -1 when the file has no such key.
    c.EmplPlanWinWidth = ini.ReadInteger(kOptions, QStringLiteral("EmplPlanWinWidth"), -1);
    c.EmplPlanWinHeight = ini.ReadInteger(kOptions, QStringLiteral("EmplPlanWinHeight"), -1);
    c.PlanConfWinWidth = ini.ReadInteger(kOptions, QStringLiteral("PlanConfWinWidth"), -1);
    c.PlanConfWinHeight = ini.ReadInteger(kOptions, QStringLiteral("PlanConfWinHeight"), -1);
    c.CalendarWinWidth = ini.ReadInteger(kOptions, QStringLiteral("CalendarWinWidth"), -1);
    c.CalendarWinHeight = ini.ReadInteger(kOptions, QStringLiteral("CalendarWinHeight"), -1);
    c.EditCalWinWidth = ini.ReadInteger(kOptions, QStringLiteral("EditCalWinWidth"), -1);
    c.EditCalWinHeight = ini.ReadInteger(kOptions, QStringLiteral("EditCalWinHeight"), -1);
    c.cbFirstLog = ini.ReadBool(kOptions, QStringLiteral("cbFirstLog"), true);
    c.mainWinWidth = ini.ReadInteger(kOptions, QStringLiteral("mainWinWidth"), -1);
    c.mainWinHeight = ini.ReadInteger(kOptions, QStringLiteral("mainWinHeight"), -1);

    // Set last, so saving becomes possible only after all fields have been filled.
    g_loaded = true;
}

bool SettingsLoaded()
{
    return g_loaded;
}

bool SaveSettings(bool onlyWindowSizes)
{
    // Saving what was never loaded would overwrite the file with defaults.
    if (!g_loaded || AppClosing)
        return false;

    TKXIniFile ini(SettingsFileName());
    ownerOnly(ini);
    const TconfigPP &c = configPP;
    // With onlyWindowSizes the other options are left out, so changes to them in memory are not
    // stored by such a call. The tool slots, the news options, URLMain and Email are not written
    // in either case; changes to those last only for the run.
    if (!onlyWindowSizes) {
        ini.WriteBool(kOptions, QStringLiteral("PokazujPoradeDnia"), c.pokazujPoradeDnia);
        ini.WriteBool(kOptions, QStringLiteral("pytajPrzedZamknieciem"), c.pytajPrzedZamknieciem);
        ini.WriteBool(kOptions, QStringLiteral("pytajPrzedKasowaniem"), c.pytajPrzedKasowaniem);
        ini.WriteBool(kOptions, QStringLiteral("sprawdzajNotatki"), c.sprawdzajNotatki);
        ini.WriteBool(kOptions, QStringLiteral("sprawdzajTerminy"), c.sprawdzajTerminy);
        ini.WriteBool(kOptions, QStringLiteral("sprawdzZakresUrlopu"), c.sprawdzZakresUrlopu);
        ini.WriteBool(kOptions, QStringLiteral("sprawdzHaslo"), c.sprawdzHaslo);
        ini.WriteInteger(kOptions, QStringLiteral("dataWsteczna"), c.dataWsteczna);
        ini.WriteInteger(kOptions, QStringLiteral("dataWstecznaMin"), c.dataWstecznaMin);
        ini.WriteBool(kOptions, QStringLiteral("cbFirstLog"), c.cbFirstLog);
    }
    // Sizes are written on every save, including a -1 for a window whose size was never set.
    ini.WriteInteger(kOptions, QStringLiteral("mainWinWidth"), c.mainWinWidth);
    ini.WriteInteger(kOptions, QStringLiteral("mainWinHeight"), c.mainWinHeight);
    ini.WriteInteger(kOptions, QStringLiteral("EmplPlanWinWidth"), c.EmplPlanWinWidth);
    ini.WriteInteger(kOptions, QStringLiteral("EmplPlanWinHeight"), c.EmplPlanWinHeight);
    ini.WriteInteger(kOptions, QStringLiteral("PlanConfWinWidth"), c.PlanConfWinWidth);
    ini.WriteInteger(kOptions, QStringLiteral("PlanConfWinHeight"), c.PlanConfWinHeight);
    ini.WriteInteger(kOptions, QStringLiteral("CalendarWinWidth"), c.CalendarWinWidth);
    ini.WriteInteger(kOptions, QStringLiteral("CalendarWinHeight"), c.CalendarWinHeight);
    ini.WriteInteger(kOptions, QStringLiteral("EditCalWinWidth"), c.EditCalWinWidth);
    ini.WriteInteger(kOptions, QStringLiteral("EditCalWinHeight"), c.EditCalWinHeight);
    // The writes above are brought to disk by this one update, and its result is what the caller
    // gets.
    return updateLogged(ini);
}

void ResetSettingsForTests()
{
    // Brings back the state before LoadSettings. The folder given to SetProgramFolder is kept and
    // has to be cleared separately with an empty text.
    configPP = TconfigPP();
    ToolSlots = {};
    g_loaded = false;
    AppClosing = false;
}

namespace {
QString importSection(int setNo)
{
    // Set 1 is kept in section IMPORTS1, set 2 in IMPORTS2.
    return QStringLiteral("IMPORTS") + QString::number(setNo);
}
} // namespace

TImportSettings ReadImportSettings(int setNo)
{
    const TKXIniFile ini(ImportSettingsFileName());
    const QString s = importSection(setNo);
    TImportSettings out;
    // Only set 1 stores column numbers and the symbol. For another set those fields keep the
    // defaults of TImportSettings, and just the skip flag is read.
    if (setNo == 1) {
        // The keys count from 1 and the array from 0, so cb3 goes to Columns[2]. A missing key
        // gives 0.
        for (int k = 1; k <= 8; ++k)
            out.Columns[k - 1] = ini.ReadInteger(s, QStringLiteral("cb") + QString::number(k), 0);
        out.ZwSymbol = ini.ReadString(s, QStringLiteral("symbolZW"), QStringLiteral("T"));
    }
    out.SkipFirst = ini.ReadBool(s, QStringLiteral("pominPierwszy"), false);
    return out;
}

bool WriteImportSettings(int setNo, const TImportSettings &settings)
{
    TKXIniFile ini(ImportSettingsFileName());
    const QString s = importSection(setNo);
    // The same split as in ReadImportSettings: keys and conditions must match there, or a saved
    // value is not found again.
    if (setNo == 1) {
        for (int k = 1; k <= 8; ++k)
            ini.WriteInteger(s, QStringLiteral("cb") + QString::number(k), settings.Columns[k - 1]);
    }
    ini.WriteBool(s, QStringLiteral("pominPierwszy"), settings.SkipFirst);
    if (setNo == 1)
        ini.WriteString(s, QStringLiteral("symbolZW"), settings.ZwSymbol);
    // The program folder may not be writable for the user; the failure is then logged and the
    // caller gets false.
    return updateLogged(ini);
}
