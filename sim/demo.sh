#!/usr/bin/env bash
# Starts the demo: a working folder with the demo site profile, then the client in it.
set -euo pipefail
ROOT="$1"
BUILD="$2"
RUN="$ROOT/demo-run"
mkdir -p "$RUN"
cp "$ROOT/sim/data/site.ini" "$RUN/site.ini"
cd "$RUN"
if [ ! -f apps.cfg ]; then
    # The demo counter's settings: its payment point, connection 1, ink printer.
    "$BUILD/tools/tago-tool" config set ID-PP=QAL0001 CONFIG-LINK=1 CONFIG-PAPER=0 \
        CONFIG-RECEIPT=0 CONFIG-PRINTER=2 CONFIG-TYPE-PRINTER=PRINTER_TINTA CONFIG-MODE-REPORT=0
fi
# The demo host's file server (report files, photo uploads, updates) on the [update] port of the
# profile, and its catalogue web service; both end with the client.
/usr/bin/python3 "$ROOT/sim/ftp/ftp_server.py" --site "$RUN/site.ini" --root "$RUN/ftp" \
    --seed "$ROOT/sim/data/ftp" > "$RUN/ftp.log" 2>&1 &
if [ -x "$BUILD/sim/web/tago-demo-web" ]; then
    "$BUILD/sim/web/tago-demo-web" --data "$ROOT/sim/data/catalogue" \
        --port "${TAGO_DEMO_WEB_PORT:-22680}" > "$RUN/web.log" 2>&1 &
fi
echo "[tago] demo working folder: $RUN"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "[tago] no display found: running the client under a virtual display (xvfb-run)"
    exec xvfb-run -a "$BUILD/src/app/tago-client"
fi
exec "$BUILD/src/app/tago-client"
