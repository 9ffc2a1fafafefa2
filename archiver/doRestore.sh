#!/bin/sh
# Restores an archive file into a new Firebird database.
# Arguments: user name, password (or an empty placeholder, see below), archive path, new database path.
# The password reaches gbak through ISC_PASSWORD, never on its command line.
# gbak -c creates the database and never replaces an existing one; a stop or
# a failure leaves nothing under the chosen name.

me=doRestore.sh
if [ "$#" -ne 4 ]; then
    echo "$me: expected four arguments: user password archive database" >&2
    exit 2
fi
here=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd) || exit 1
. "$here/gbakCommon.sh"

archive=$3
db=$4
# A name starting with "-" would be read as a switch.
case $archive in -*) archive="./$archive" ;; esac
case $db in -*) db="./$db" ;; esac

if [ -e "$db" ] || [ -L "$db" ]; then
    echo "$me: the database exists already: $db" >&2
    exit 3
fi

# A database on a server is made there under its name (gbak -c never replaces
# one); a local one is made in a private folder beside the chosen name and
# takes that name only when gbak succeeded.
case $db in
    /*|./*|../*) local=1 ;;
    *:*) local= ;;
    *) local=1 ;;
esac
if [ -z "$local" ]; then
    run_gbak -c "$archive" "$db"
    exit $rc
fi

make_tmp "$db"
# Nobody else can open the new database while it is made, so its gbak keeps
# its engine locks apart: a gbak that has to be killed cannot leave the lock
# table of the user's other programs held.
lockdir=$(mktemp -d -- "${TMPDIR:-/tmp}/velmora-restore.XXXXXX") || {
    echo "$me: cannot make a lock folder for the restore" >&2
    remove_tmp
    exit 1
}
run_gbak -c "$archive" "$tmp"
finish database "$db"
exit $rc
