#!/bin/sh
# Backs up a Firebird database into an archive file.
# Arguments: user name, password (or an empty placeholder, see below), database path, archive path.
# The password reaches gbak through ISC_PASSWORD, never on its command line.
# A stop or a failure leaves nothing under the chosen name.

me=doBackup.sh
if [ "$#" -ne 4 ]; then
    echo "$me: expected four arguments: user password database archive" >&2
    exit 2
fi
here=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd) || exit 1
. "$here/gbakCommon.sh"

db=$3
archive=$4
# A name starting with "-" would be read as a switch.
case $db in -*) db="./$db" ;; esac
case $archive in -*) archive="./$archive" ;; esac

if [ -e "$archive" ] || [ -L "$archive" ]; then
    echo "$me: the archive exists already: $archive" >&2
    exit 3
fi

# The archive holds employee data and password hashes: owner only.
umask 077

# gbak writes into a private folder beside the archive; the archive takes its
# name only when gbak succeeded.
make_tmp "$archive"
run_gbak -b "$db" "$tmp"
[ "$rc" -ne 0 ] || [ ! -f "$tmp" ] || chmod 600 -- "$tmp" || rc=1
finish archive "$archive"
exit $rc
