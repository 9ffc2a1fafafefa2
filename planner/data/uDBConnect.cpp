#include "planner/data/uDBLocation.h"

#include "planner/data/uDataBase.h"

// Kept apart from the stores so that programs and tests that only read or
// write the settings need no database module.
int ConnectFromSettings()
{
    const int read = LoadDatabaseSettings();
    if (read != DBSettingsConnected)
        return read;
    if (!myDataBase)
        return DBSettingsNotConnected;
    return myDataBase->ConnectDatabase(DBLocation, DBUser, DBPassword) ? DBSettingsConnected
                                                                       : DBSettingsNotConnected;
}
