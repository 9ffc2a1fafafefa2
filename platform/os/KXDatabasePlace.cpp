/*
 * Records a program's database location and user in an ini file in its user-data folder, and reads
 * them back. Record and Read both get the path from FileName and share the section and key names,
 * so they meet in the same file when given the same folder.
 */
#include "platform/os/KXDatabasePlace.h"

#include "foundation/KXIniFile.h"
#include "foundation/UKXUtilities.h"

namespace kxdbplace {

namespace {
const QString kSection = QStringLiteral("DATABASE");
const QString kLocation = QStringLiteral("lokalizacja");
const QString kUser = QStringLiteral("uzytkownik");
} // namespace

QString UserDataFolder(const QString &productFolder)
{
    TKXUtilities u;
    u.SetAppSubfolder(QStringLiteral("/Tarnwick/") + productFolder);
    return u.GetAppDataPath();
}

QString FileName(const QString &userDataFolder)
{
    return userDataFolder + QStringLiteral("/archiwizacja.ini");
}

bool Record(const QString &userDataFolder, const QString &location, const QString &user, QString *error)
{
    TKXIniFile ini(FileName(userDataFolder));
    // Has to be set before UpdateFile, which may create the file.
    ini.SetNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.WriteString(kSection, kLocation, location);
    ini.WriteString(kSection, kUser, user);
    if (ini.UpdateFile())
        return true;
    // The message tells a file that could not be read from one that could not be written.
    if (error)
        *error = ini.FileName() + QStringLiteral(": ")
                 + (ini.Loaded() ? ini.ErrorString() : QStringLiteral("nie udało się odczytać pliku"));
    return false;
}

bool Read(const QString &userDataFolder, QString &location, QString &user)
{
    const TKXIniFile ini(FileName(userDataFolder));
    location = ini.ReadString(kSection, kLocation, QString());
    user = ini.ReadString(kSection, kUser, QString());
    // Only the location decides: a missing user comes back empty and is no failure.
    return !location.isEmpty();
}

} // namespace kxdbplace
