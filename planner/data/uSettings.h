#pragma once

// Days before and after a deadline that reminders may reach: the range of
// dataWsteczna and dataWstecznaMin (far values would overflow date sums).
inline constexpr int kMaxReminderDays = 3650;

#include <QString>
#include <array>

// Per-machine settings of the planner: [TOOLS], [VERSION] and [OPTIONS] of the
// user-data velmora.ini, and the employee-import settings ([IMPORTS1] of the
// velmora.ini in the program folder).

struct TconfigPP
{
    QString newsFileName;
    QString newsURL;
    QString URLMain;
    QString Email;
    QString Version;               // [VERSION] main
    bool pokazujPoradeDnia = false;
    bool pytajPrzedZamknieciem = false;
    bool pytajPrzedKasowaniem = false;
    bool sprawdzajNotatki = false;
    bool sprawdzajTerminy = false;
    bool sprawdzZakresUrlopu = false;
    int dataWsteczna = 0;       // 0 .. kMaxReminderDays
    int dataWstecznaMin = 0;    // 0 .. kMaxReminderDays
    bool sprawdzHaslo = false;
    int mainWinWidth = 0;
    int mainWinHeight = 0;
    int EmplPlanWinWidth = 0;
    int EmplPlanWinHeight = 0;
    int PlanConfWinWidth = 0;
    int PlanConfWinHeight = 0;
    int CalendarWinWidth = 0;
    int CalendarWinHeight = 0;
    int EditCalWinWidth = 0;
    int EditCalWinHeight = 0;
    bool cbFirstLog = false;
    bool DisallowEditApproved = false;  // login state, never in the file
};

struct Ttool
{
    QString name;   // menu caption
    QString path;   // command line: program, optionally arguments
    QString ver;
    QString rez;
};

constexpr int ToolSlotCount = 16;
constexpr int ArchiverSlot = 15;

extern TconfigPP configPP;
extern std::array<Ttool, ToolSlotCount> ToolSlots;

// Set by the main window when it is being destroyed; from then on
// SaveSettings writes nothing.
extern bool AppClosing;

// Version text of this program (always written to [VERSION] main).
QString SettingsVersion();

QString SettingsFileName();          // <user-data>/velmora.ini
QString ProgramFolder();             // folder of the running program
void SetProgramFolder(const QString &folder);   // tests; empty: the real one
QString ImportSettingsFileName();    // <program folder>/velmora.ini

// Fills ToolSlots and configPP from the settings file (defaults for anything
// missing or not a number) and writes [VERSION] main when it differs.
void LoadSettings();
bool SettingsLoaded();
// Writes the options (unless onlyWindowSizes) and the ten window sizes.
// False, writing nothing, before LoadSettings ran or once AppClosing is set;
// false, after a log line, when the file could not be written.
bool SaveSettings(bool onlyWindowSizes);
// Clears configPP, ToolSlots and the loaded state (tests).
void ResetSettingsForTests();

// The employee-import settings of set setNo in the program-folder file: the
// sheet column of each of the eight fields (keys "cb1".."cb8"), whether the
// first line is skipped ("pominPierwszy") and the mark of a dismissed
// employee ("symbolZW"). Only set 1 keeps the columns and the mark.
struct TImportSettings
{
    std::array<int, 8> Columns{};
    bool SkipFirst = false;
    QString ZwSymbol = QStringLiteral("T");
};
// The stored settings; defaults for anything missing.
TImportSettings ReadImportSettings(int setNo);
// False, after a log line, when the file could not be written.
bool WriteImportSettings(int setNo, const TImportSettings &settings);
