#!/usr/bin/env bash
# Runs the codec benchmark and the same two messages through the npm package iso_8583, then
# prints microseconds per pack + unpack and how many times faster the client's codec is.
# The package goes into a scratch folder (never into the repository).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="${TAGO_BUILD_DIR:-$ROOT/build}"
SCRATCH="${ISO_PEER_DIR:-/tmp/tago-iso8583-peer}"

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "installing Node.js and npm for the peer comparison"
    if [ "$(id -u)" = 0 ]; then apt-get install -y -qq nodejs npm; else sudo apt-get install -y -qq nodejs npm; fi
fi
if [ ! -d "$SCRATCH/node_modules/iso_8583" ]; then
    mkdir -p "$SCRATCH"
    (cd "$SCRATCH" && npm install --no-save --no-audit --no-fund --silent iso_8583 >/dev/null)
fi
cmake --build "$BUILD" --target bench_codec >/dev/null

ours=$("$BUILD/bench/host/bench_codec" --benchmark_format=json --benchmark_min_time=2 2>/dev/null)
peer=$(NODE_PATH="$SCRATCH/node_modules" node "$ROOT/bench/host/peer_iso8583.js")

python3 - "$ours" "$peer" <<'PY'
import json, sys
ours = {b["name"]: b["real_time"] for b in json.loads(sys.argv[1])["benchmarks"]}
peer = json.loads(sys.argv[2])
rows = [("inquiry request (20 elements)", ours["BM_InquiryPackUnpack"], peer["inquiry_us"]),
        ("payment reply (long receipt)", ours["BM_PaymentReplyPackUnpack"], peer["payment_us"])]
print(f'{"message":32} {"tago us":>10} {"iso_8583 us":>12} {"ratio":>8}')
for name, mine, theirs in rows:
    print(f"{name:32} {mine:10.3f} {theirs:12.2f} {theirs / mine:7.1f}x")
PY
