# Shared by doBackup.sh and doRestore.sh, which source it (never run alone):
# the environment gbak needs, the password, and a gbak run that a stop (TERM,
# INT or HUP) ends without leaving anything under the chosen name.
# Needs: $here (the scripts' folder), $me (the script's name for messages),
# the user and password arguments as $1 and $2.

# gbak reads file names through the locale; paths are UTF-8 here.
case "$(locale charmap 2>/dev/null)" in
    UTF-8) ;;
    *) LC_ALL=C.UTF-8; export LC_ALL ;;
esac

# The program folder's own Firebird root lets several processes share an
# embedded database. Firebird finds its character sets through the root: it must be a clean
# absolute path (a ".." in it leaves WIN1250 "not installed").
if [ -z "${FIREBIRD:-}" ]; then
    if root=$(CDPATH= cd -- "$here/../firebird" 2>/dev/null && pwd); then
        FIREBIRD=$root
        export FIREBIRD
    fi
fi

# The engine's lock files: one owner-only folder per user instead of the
# machine-wide one, which only root and the firebird group may use. A folder
# set by the caller is kept (the user's other programs must share it).
if [ -z "${FIREBIRD_LOCK:-}" ]; then
    FIREBIRD_LOCK=/tmp/velmora-firebird-$(id -u)
    [ -e "$FIREBIRD_LOCK" ] || [ -L "$FIREBIRD_LOCK" ] || mkdir -m 700 -- "$FIREBIRD_LOCK" 2>/dev/null
    if [ -L "$FIREBIRD_LOCK" ] || [ ! -d "$FIREBIRD_LOCK" ] || [ ! -O "$FIREBIRD_LOCK" ]; then
        echo "$me: the Firebird lock folder is not a folder of this user: $FIREBIRD_LOCK" >&2
        exit 5
    fi
    case $(stat -c %A -- "$FIREBIRD_LOCK") in
        d???------) ;;
        *)
            echo "$me: the Firebird lock folder is open to other users: $FIREBIRD_LOCK" >&2
            exit 5
            ;;
    esac
    export FIREBIRD_LOCK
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

# gbak runs as a child so that a stop (TERM, INT or HUP) can end it and remove
# the temporary file; gbak blocked on its input may ignore TERM, so it gets a
# bounded time before KILL.
gbak_pid=
tmpdir=
lockdir=
remove_tmp() {
    [ -z "$tmpdir" ] || rm -rf -- "$tmpdir"
    [ -z "$lockdir" ] || rm -rf -- "$lockdir"
}
running() {
    [ -r "/proc/$1/stat" ] || return 1
    read -r state < "/proc/$1/stat" 2>/dev/null || return 1
    state=${state##*) }
    case $state in Z*|X*) return 1 ;; esac
    return 0
}
stop() {
    trap '' INT TERM HUP
    if [ -n "$gbak_pid" ]; then
        kill -TERM "$gbak_pid" 2>/dev/null
        n=0
        while [ "$n" -lt 20 ] && running "$gbak_pid"; do
            sleep 0.1
            n=$((n + 1))
        done
        kill -KILL "$gbak_pid" 2>/dev/null
        wait "$gbak_pid" 2>/dev/null
    fi
    remove_tmp
    echo "$me: stopped, nothing was made" >&2
    exit "$1"
}
trap 'stop 129' HUP
trap 'stop 130' INT
trap 'stop 143' TERM

# Moves the finished file to the chosen name, never over a file that appeared
# meanwhile: a hard link fails on an existing name; where the folder has no
# hard links, mv -n skips an existing name and leaves the file in place.
place() {
    if ln -- "$1" "$2" 2>/dev/null; then
        return 0
    fi
    if [ -e "$2" ] || [ -L "$2" ]; then
        return 3
    fi
    mv -n -- "$1" "$2" 2>/dev/null
    if [ -e "$1" ]; then
        [ -e "$2" ] || [ -L "$2" ] && return 3
        return 1
    fi
    return 0
}

# A private folder beside the chosen name, where gbak makes the file under
# the chosen name's base name; sets tmpdir and tmp.
make_tmp() {
    dir=$(dirname -- "$1")
    name=$(basename -- "$1")
    tmpdir=$(mktemp -d -- "$dir/.$name.$$.XXXXXX") || {
        echo "$me: cannot make a temporary folder in $dir" >&2
        exit 1
    }
    tmp=$tmpdir/$name
}

# Runs gbak with the arguments as a child a stop can end; its exit code in rc.
# With $lockdir set, gbak uses that lock folder instead of the user's. The
# last steps after it are short and are not cut by a stop.
run_gbak() {
    if [ -n "$lockdir" ]; then
        FIREBIRD_LOCK=$lockdir gbak "$@" &
    else
        gbak "$@" &
    fi
    gbak_pid=$!
    wait "$gbak_pid"
    rc=$?
    gbak_pid=
    trap '' INT TERM HUP
}

# After run_gbak: the file gbak made takes the chosen name $2 when gbak
# succeeded, and the temporary folders go; $1 names the file in messages.
finish() {
    if [ "$rc" -eq 0 ]; then
        if [ ! -f "$tmp" ]; then
            echo "$me: gbak made no $1" >&2
            rc=1
        else
            place "$tmp" "$2"
            rc=$?
            [ "$rc" -ne 3 ] || echo "$me: the $1 appeared meanwhile, left as it is: $2" >&2
        fi
    fi
    remove_tmp
}
