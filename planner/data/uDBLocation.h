#pragma once

#include "planner/data/uDbResult.h"

#include <QByteArray>
#include <QString>

// Where the planner's database is and with which account: location and user
// in [DATABASE] of the user-data velmora.ini, the password scrambled in
// config.dat beside it, and the one-time migration from the legacy key store.

extern QString DBLocation;   // path or host:path, as the Firebird client takes it
extern QString DBUser;
extern QString DBPassword;   // plain text, in memory only

// Results of LoadDatabaseSettings and ConnectFromSettings.
enum : int {
    DBSettingsConnected = 0,    // ConnectFromSettings: connected; Load: settings read
    DBSettingsNone = 1,         // no location in the settings file and no legacy key
    DBSettingsNotConnected = 2, // settings read but the connection failed
    DBSettingsUnreadable = 3    // config.dat missing or damaged (reported, code 101749)
};

// Fills DBLocation, DBUser and DBPassword from the stores (migrating the
// legacy key once); 0 when there is something to connect with, else 1 or 3.
int LoadDatabaseSettings();
// The stored location, user and password, read without any message or
// migration; false when any of them cannot be read.
bool PeekDatabaseSettings(QString &location, QString &user, QString &password);
// LoadDatabaseSettings, then myDataBase->ConnectDatabase: 0, 1, 2 or 3.
int ConnectFromSettings();
// Writes DBLocation and DBUser to [DATABASE] and DBPassword to config.dat
// (owner-only, replaced atomically). A failure (code 101756) when anything
// could not be written or the password does not fit; each is reported.
TDbResult SaveDatabaseSettings();

// config.dat: one record of 257 bytes.
constexpr int PasswordRecordSize = 257;
constexpr int PasswordMaxBytes = 255;
QString PasswordFileName();
// The record for a password; empty when its Windows-1250 form is over 255 bytes.
QByteArray MakePasswordRecord(const QString &password);
// The password of a record; false when the record is shorter than 257 bytes.
bool ReadPasswordRecord(const QByteArray &record, QString &password);

// The legacy key of older installations.
inline constexpr char LegacyDatabaseKey[] = "SOFTWARE\\Tarnwick\\Velmora\\DataBaseDemo";
