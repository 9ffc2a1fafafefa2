#pragma once

// The database must have reached schema version N (SYSTEMPARAMS
// "DBUPDATEDTO"). When it is older the administrator is asked to run the
// upgrade script data/fb_update10<N>.dat; an employee login is refused. True
// when the database is (now) at version N or later; false after the user has
// been told why. The version is read again after the script: a script that
// did not bring it to N counts as a failed upgrade.
bool checkDBVersion(int N);
