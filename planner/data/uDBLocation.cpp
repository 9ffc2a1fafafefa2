/*
 * Keeps the database location, user and password in three globals and moves them between memory
 * and two files: the settings file for location and user, and a fixed-size record for the
 * password. Loading tries the settings file first and turns to the legacy key store only when no
 * location is found there; a complete migration is saved at once through the normal save.
 * MakePasswordRecord and ReadPasswordRecord are a pair and must agree on key, text encoding and
 * layout. PeekDatabaseSettings reads the same two files into the caller's strings and leaves the
 * globals untouched.
 */
#include "planner/data/uDBLocation.h"

#include "foundation/EncryptIt.h"
#include "foundation/KXCodec.h"
#include "foundation/KXIniFile.h"
#include "platform/os/KXKeyStore.h"
#include "planner/data/uErrors.h"
#include "foundation/uKXCrypt.h"
#include "planner/data/uSettings.h"
#include "velmora_config.h"

#include <QFile>
#include "foundation/uKXTools.h"
#include <optional>

QString DBLocation;
QString DBUser;
QString DBPassword;

namespace {

const QString kDatabase = QStringLiteral("DATABASE");
const QString kLocation = QStringLiteral("lokalizacja");
const QString kUser = QStringLiteral("uzytkownik");

constexpr int kReadPlace = 101749;
constexpr int kWritePlace = 101756;

QByteArray pwdKey()
{
    return QByteArray(velmora::config::pwdFileKey);
}

// One scrambled value pair of the legacy key: the byte length, then the bytes.
std::optional<QString> readLegacyValue(const TKXKeyStore &store, const QString &name, QString &error)
{
    // The length is stored under the value's name with an s added: param1 has its length in
    // param1s.
    const QString sizeName = name + u's';
    const auto size = store.ReadDword(sizeName);
    if (!size) {
        error = QStringLiteral("Invalid data type for '%1'").arg(sizeName);
        return std::nullopt;
    }
    const auto data = store.ReadBinary(name);
    // Bytes that do not match the recorded length are refused before they are decrypted.
    if (!data || quint32(data->size()) != *size) {
        error = QStringLiteral("Invalid data type for '%1'").arg(name);
        return std::nullopt;
    }
    return cp1250::decode(DecryptString(*data, velmora::config::streamKey));
}

// Moves location, user and password of an older installation into the
// settings file and config.dat. Stops at the first value it cannot read,
// keeping what it read and saving nothing.
void migrateLegacyKey(TKXKeyStore &store)
{
    QString error;
    if (!store.OpenKeyReadOnly(QString::fromLatin1(LegacyDatabaseKey))) {
        error = QStringLiteral("Failed to open key %1").arg(QString::fromLatin1(LegacyDatabaseKey));
    } else if (auto loc = readLegacyValue(store, QStringLiteral("param1"), error)) {
        DBLocation = *loc;
        if (auto user = readLegacyValue(store, QStringLiteral("param2"), error)) {
            DBUser = *user;
            if (auto pwd = readLegacyValue(store, QStringLiteral("param3"), error)) {
                DBPassword = *pwd;
                // Once a location is in the settings file, LoadDatabaseSettings no longer comes
                // here. The legacy key is opened for reading only and stays as it was.
                SaveDatabaseSettings();
                return;
            }
        }
    }
    // Reached only when opening the key or reading a value failed; error then holds the reason of
    // the first failure.
    WriteErrorLog(QStringLiteral("[0020180314]  ") + error);
}

} // namespace

QString PasswordFileName()
{
    return UserDataPath() + QStringLiteral("/config.dat");
}

QByteArray MakePasswordRecord(const QString &password)
{
    // The limit counts Windows-1250 bytes, because the length has to fit in one byte of the
    // record.
    const QByteArray plain = cp1250::encode(password);
    if (plain.size() > PasswordMaxBytes)
        return QByteArray();
    TKXCrypt crypt;
    crypt.Key = pwdKey();
    crypt.Cryptogram = plain;
    crypt.Encrypt();
    const QByteArray &s = crypt.Cryptogram;
    // The record has 257 bytes whatever the password. A cryptogram of 8 bytes puts 8 in byte 0,
    // its bytes in 1 to 8, zeros in 9 to 255, and 8 again in byte 256. An empty password therefore
    // still gives a full record, and an empty result means only that the password was too long.
    QByteArray rec(PasswordRecordSize, '\0');
    rec[0] = char(quint8(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i)
        rec[1 + i] = s[i];
    rec[PasswordRecordSize - 1] = char(quint8(s.size()));
    return rec;
}

bool ReadPasswordRecord(const QByteArray &record, QString &password)
{
    if (record.size() < PasswordRecordSize)
        return false;
    // The cast to quint8 matters where char is signed: a length of 200 would otherwise read as
    // -56.
    const int l = quint8(record[0]);
    const int n = quint8(record[PasswordRecordSize - 1]);
    TKXCrypt crypt;
    crypt.Key = pwdKey();
    // When the two lengths differ the smaller one counts: 8 and 5 take five bytes. At most 255
    // bytes are taken, so the closing length byte is not read as part of the password.
    crypt.Cryptogram = record.mid(1, qMin(l, n));
    crypt.Decrypt();
    password = cp1250::decode(crypt.Cryptogram);
    return true;
}

int LoadDatabaseSettings()
{
    // Emptied first, so that a load that stops early leaves no values of an earlier one behind.
    DBLocation.clear();
    DBUser.clear();
    DBPassword.clear();

    const TKXIniFile ini(SettingsFileName());
    DBLocation = ini.ReadString(kDatabase, kLocation, QString());
    DBUser = ini.ReadString(kDatabase, kUser, QString());

    // A stored location decides the source: from here on the legacy key is not consulted, even
    // when the password file cannot be read.
    if (!DBLocation.isEmpty()) {
        const QString name = PasswordFileName();
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly)) {
            Reported(TDbResult::Failed(name + QStringLiteral(": ") + f.errorString(), kReadPlace));
            return DBSettingsUnreadable;
        }
        const QByteArray rec = f.read(PasswordRecordSize);
        QString pwd;
        // Checked before the record's length, so that a read error is reported with its own text
        // and not as a file that is too short.
        if (f.error() != QFileDevice::NoError) {
            Reported(TDbResult::Failed(name + QStringLiteral(": ") + f.errorString(), kReadPlace));
            return DBSettingsUnreadable;
        }
        if (!ReadPasswordRecord(rec, pwd)) {
            Reported(TDbResult::Failed(name + QStringLiteral(": Read beyond end of file"), kReadPlace));
            return DBSettingsUnreadable;
        }
        DBPassword = pwd;
        return DBSettingsConnected;
    }

    TKXKeyStore store;
    if (!store.KeyExists(QString::fromLatin1(LegacyDatabaseKey)))
        return DBSettingsNone;
    migrateLegacyKey(store);
    return DBSettingsConnected;
}

bool PeekDatabaseSettings(QString &location, QString &user, QString &password)
{
    const TKXIniFile ini(SettingsFileName());
    location = ini.ReadString(kDatabase, kLocation, QString());
    user = ini.ReadString(kDatabase, kUser, QString());
    QFile f(PasswordFileName());
    // The tests run in order: without a location the password file is not opened. Location and
    // user may be filled even when the result is false; the password is set only when it is true.
    return !location.isEmpty() && f.open(QIODevice::ReadOnly)
        && ReadPasswordRecord(f.read(PasswordRecordSize), password);
}

TDbResult SaveDatabaseSettings()
{
    // Made before anything is written, so a password that does not fit leaves both files as they
    // were.
    const QByteArray rec = MakePasswordRecord(DBPassword);
    if (rec.isEmpty()) {
        // Cutting it would store a password that no longer connects.
        return Reported(TDbResult::Failed(
            QStringLiteral("Hasło bazy danych jest dłuższe niż %1 znaków i nie zostało zapisane.").arg(PasswordMaxBytes),
            kWritePlace, false));
    }

    TDbResult result;
    TKXIniFile ini(SettingsFileName());
    ini.SetNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ini.WriteString(kDatabase, kLocation, DBLocation);
    ini.WriteString(kDatabase, kUser, DBUser);
    if (!ini.UpdateFile()) {
        result = Reported(TDbResult::Failed(ini.FileName() + QStringLiteral(": ") + ini.ErrorString(), kWritePlace));
    }

    // The password is written even when the settings file failed. Each failure is reported as it
    // happens, and the result returned is that of the last one.
    const QString name = PasswordFileName();
    QString error;
    if (!TKXTools::WriteFileAtomically(rec, name, QFileDevice::ReadOwner | QFileDevice::WriteOwner, &error)) {
        result = Reported(TDbResult::Failed(name + QStringLiteral(": ") + error, kWritePlace));
    }
    return result;
}
