#!/usr/bin/env bash
# Signs a build for the update server: writes BUILD.sig, the detached Ed25519 signature over
# the file's bytes, and prints the public key's 64 hex digits for [update] public_key.
# Usage: tools/sign_update.sh PRIVATE_KEY.pem BUILD
#        tools/sign_update.sh --new-key PRIVATE_KEY.pem   (makes a key pair; keep it private)
set -euo pipefail
if [ "${1:-}" = "--new-key" ] && [ $# -eq 2 ]; then
    (umask 077 && openssl genpkey -algorithm ed25519 -out "$2")
    openssl pkey -in "$2" -pubout -outform DER | tail -c 32 | od -An -tx1 | tr -d ' \n'
    echo
    exit 0
fi
if [ $# -ne 2 ]; then
    echo "usage: $0 PRIVATE_KEY.pem BUILD | --new-key PRIVATE_KEY.pem" >&2
    exit 2
fi
key="$1"
build="$2"
openssl pkeyutl -sign -rawin -inkey "$key" -in "$build" -out "$build.sig"
[ "$(stat -c %s "$build.sig")" -eq 64 ] || { echo "unexpected signature size" >&2; exit 1; }
openssl pkey -in "$key" -pubout -outform DER | tail -c 32 | od -An -tx1 | tr -d ' \n'
echo
