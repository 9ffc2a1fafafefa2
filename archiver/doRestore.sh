#!/bin/sh
# Restores an archive file into a new Firebird database.
# Arguments: user name, password (or an empty placeholder, see below), archive path, new database path.
# The password reaches gbak through ISC_PASSWORD, never on its command line.
# gbak -c creates the database and never replaces an existing one.

if [ "$#" -ne 4 ]; then
    echo "doRestore.sh: expected four arguments: user password archive database" >&2
    exit 2
fi

# The program folder's own Firebird root lets several processes share an
# embedded database.
# gbak reads file names through the locale; paths are UTF-8 here.
case "$(locale charmap 2>/dev/null)" in
    UTF-8) ;;
    *) LC_ALL=C.UTF-8; export LC_ALL ;;
esac

here=$(CDPATH= cd -- "$(dirname -- "$0")" && pwd) || exit 1
# Firebird finds its character sets through the root: it must be a clean
# absolute path (a ".." in it leaves WIN1250 "not installed").
if [ -z "${FIREBIRD:-}" ]; then
    if root=$(CDPATH= cd -- "$here/../firebird" 2>/dev/null && pwd); then
        FIREBIRD=$root
        export FIREBIRD
    fi
fi

# The password comes in VELMORA_DB_PASSWORD (an argument list is readable by
# every local user); the second argument is then an empty placeholder.
ISC_USER=$1
if [ -n "${VELMORA_DB_PASSWORD+set}" ]; then
    ISC_PASSWORD=$VELMORA_DB_PASSWORD
else
    ISC_PASSWORD=$2
fi
unset VELMORA_DB_PASSWORD
export ISC_USER ISC_PASSWORD

archive=$3
db=$4
# A name starting with "-" would be read as a switch.
case $archive in -*) archive="./$archive" ;; esac
case $db in -*) db="./$db" ;; esac

if [ -e "$db" ] || [ -L "$db" ]; then
    echo "doRestore.sh: the database exists already: $db" >&2
    exit 3
fi

exec gbak -c "$archive" "$db"
