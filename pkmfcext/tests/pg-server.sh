#!/usr/bin/env bash
# A private PostgreSQL server for the ODBC tests: a data directory in a temporary
# directory, reachable only through a Unix socket in that directory (no TCP port).
# PostgreSQL refuses to run as root, so under root the server runs as PG_TEST_USER
# (default "nobody"); as a normal user it runs as that user.
#
#   pg-server.sh start DIR      start a server in DIR (made if missing); prints the
#                               PGHOST/PGPORT/PGUSER/PGDATABASE settings for clients
#   pg-server.sh stop DIR       stop it and remove DIR
#   pg-server.sh run CMD ARGS   start a server in a fresh temporary directory, run CMD
#                               with those settings exported, stop the server and end
#                               with CMD's exit code (1 when the server cannot start)
set -euo pipefail

PG_USER_NAME=veltro
PG_PORT=5432

bindir() {
    if [ -n "${PG_BINDIR:-}" ]; then echo "$PG_BINDIR"; return; fi
    ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

# Runs a server program as the user that owns the data directory.
as_owner() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u "${PG_TEST_USER:-nobody}" -- "$@"
    else
        "$@"
    fi
}

start() {
    local dir=$1 bin
    bin=$(bindir)
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
        echo "pg-server.sh: no PostgreSQL server programs found (set PG_BINDIR)" >&2
        return 1
    fi
    mkdir -p "$dir"
    if [ "$(id -u)" = 0 ]; then chown "${PG_TEST_USER:-nobody}" "$dir"; fi
    chmod 700 "$dir"
    cd "$dir"
    if ! as_owner "$bin/initdb" -D "$dir/data" -U "$PG_USER_NAME" --auth=trust --encoding=UTF8 --locale=C \
        --no-sync >"$dir/initdb.log" 2>&1; then
        echo "pg-server.sh: initdb failed:" >&2
        cat "$dir/initdb.log" >&2
        return 1
    fi
    if ! as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses= -c unix_socket_directories=$dir -c port=$PG_PORT -c fsync=off" \
        start >/dev/null 2>&1; then
        echo "pg-server.sh: the server did not start:" >&2
        cat "$dir/server.log" >&2 || true
        return 1
    fi
    # Clients of other users (the tests under root) must reach the socket directory.
    chmod 755 "$dir"
    echo "PGHOST=$dir"
    echo "PGPORT=$PG_PORT"
    echo "PGUSER=$PG_USER_NAME"
    echo "PGDATABASE=postgres"
}

stop() {
    local dir=$1 bin
    bin=$(bindir)
    if [ -f "$dir/data/postmaster.pid" ]; then
        (cd "$dir" && as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1) || true
    fi
    rm -rf "$dir"
}

run() {
    local dir settings status=0
    dir=$(mktemp -d "${TMPDIR:-/tmp}/veltro-pg.XXXXXX")
    trap 'stop "$dir"' EXIT
    if ! settings=$(start "$dir"); then
        echo "pg-server.sh: FAILED: the PostgreSQL server for the tests could not be started" >&2
        exit 1
    fi
    while IFS= read -r line; do export "${line?}"; done <<<"$settings"
    "$@" || status=$?
    exit "$status"
}

case "${1:-}" in
start) start "${2:?directory missing}" ;;
stop) stop "${2:?directory missing}" ;;
run) shift; run "$@" ;;
*)
    echo "usage: pg-server.sh start DIR | stop DIR | run CMD [ARGS...]" >&2
    exit 2
    ;;
esac
