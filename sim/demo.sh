#!/usr/bin/env bash
# Starts the demo: the demo host on loopback, a working folder with the demo site profile and
# settings, then the client in it. The demo host stops when the last client ends: a client the
# program restarted itself keeps the demo's servers (sim/demo_clients.sh waits for it).
set -euo pipefail
ROOT="$1"
BUILD="$2"
# From a source tree by default; the installed launcher (tago-demo) names its own places.
RUN="${TAGO_DEMO_RUN:-$ROOT/demo-run}"
DATA="${TAGO_DEMO_DATA:-$ROOT/sim/data}"
FTP_SERVER="${TAGO_DEMO_FTP_SERVER:-$ROOT/sim/ftp/ftp_server.py}"
TOOL="${TAGO_DEMO_TOOL:-$BUILD/tools/tago-tool}"
HOST_PROGRAM="${TAGO_DEMO_HOST_PROGRAM:-$BUILD/sim/tago-demo-host}"
WEB_PROGRAM="${TAGO_DEMO_WEB_PROGRAM:-$BUILD/sim/web/tago-demo-web}"
CLIENT="${TAGO_DEMO_CLIENT:-$BUILD/src/app/tago-client}"
mkdir -p "$RUN"
cp "$DATA/site.ini" "$RUN/site.ini"
cd "$RUN"
# The client and the tool work in the demo folder with the demo profile, installed or not.
export TAGO_SITE="$RUN/site.ini"
if [ ! -f apps.cfg ]; then
    # The demo counter's settings: a payment point the demo host knows, connection 1 (the first
    # host of the list, 127.0.0.1), ink printer.
    "$TOOL" --workdir "$RUN" config set ID-PP=QAL0001 CONFIG-LINK=1 CONFIG-PAPER=0 \
        CONFIG-RECEIPT=0 CONFIG-PRINTER=2 CONFIG-TYPE-PRINTER=PRINTER_TINTA CONFIG-MODE-REPORT=0
fi

# The configuration server listens where the client looks for it: port 7070 of the host list.
"$HOST_PROGRAM" --site "$RUN/site.ini" --operators "$DATA/operators.txt" \
    --data "$DATA" --bind 127.0.0.1 --config-port 7070 \
    --announce 67="${TAGO_DEMO_WEB_PORT:-22680}" --announce 12=22621 --announce 14=22621 \
    >"$RUN/demo-host.out" 2>"$RUN/demo-host.log" &
HOST_PID=$!
SERVER_PIDS=""
stop_host() {
    kill "$HOST_PID" $SERVER_PIDS 2>/dev/null || true
    wait "$HOST_PID" 2>/dev/null || true
}
trap stop_host EXIT
trap 'exit 130' INT TERM
for _ in $(seq 1 50); do
    grep -q "configuration port" "$RUN/demo-host.out" 2>/dev/null && break
    if ! kill -0 "$HOST_PID" 2>/dev/null; then
        echo "[tago] the demo host did not start:" >&2
        cat "$RUN/demo-host.log" >&2
        exit 1
    fi
    sleep 0.1
done
echo "[tago] demo host: $(cat "$RUN/demo-host.out") (log: $RUN/demo-host.log)"
# The demo host's file server (report files, photo uploads, updates) on the [update] port of the
# profile, and its catalogue web service; both end with the client.
/usr/bin/python3 "$FTP_SERVER" --site "$RUN/site.ini" --root "$RUN/ftp" \
    --seed "$DATA/ftp" > "$RUN/ftp.log" 2>&1 &
SERVER_PIDS="$!"
if [ -x "$WEB_PROGRAM" ]; then
    "$WEB_PROGRAM" --data "$DATA/catalogue" \
        --port "${TAGO_DEMO_WEB_PORT:-22680}" > "$RUN/web.log" 2>&1 &
    SERVER_PIDS="$SERVER_PIDS $!"
fi
echo "[tago] demo working folder: $RUN"
if [ "$(id -u)" = 0 ]; then
    # The embedded browser's own sandbox refuses to start as root (these machines run as root).
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "[tago] no display found: running the client under a virtual display (xvfb-run)"
    # A shop PC's screen size. The virtual display lasts as long as the clients, restarts too.
    xvfb-run -a -s "-screen 0 1366x768x24" "$ROOT/sim/demo_clients.sh" "$RUN" "$CLIENT" --workdir "$RUN" "${@:3}"
else
    "$ROOT/sim/demo_clients.sh" "$RUN" "$CLIENT" --workdir "$RUN" "${@:3}"
fi
