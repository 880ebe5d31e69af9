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
echo "[tago] demo working folder: $RUN"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "[tago] no display found: running the client under a virtual display (xvfb-run)"
    exec xvfb-run -a "$BUILD/src/app/tago-client"
fi
exec "$BUILD/src/app/tago-client"
