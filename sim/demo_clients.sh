#!/usr/bin/env bash
# Runs the demo client in the demo's working folder and returns only when no client runs there
# any more. The client restarts itself (a changed password, a registration, leaving the
# settings console): the first process ends while its successor, started detached, goes on. The
# demo's servers must outlive them all, so the launcher waits here instead of for its own child.
# Usage: demo_clients.sh RUN_FOLDER CLIENT [client arguments...]
set -uo pipefail
RUN="$(cd "$1" && pwd -P)"
CLIENT="$(readlink -f "$2")"
shift 2

# True while a process of this client executable has the demo's working folder as its own.
# Only this user's processes are looked at; nothing is signalled.
clients_running() {
    local pid
    for pid in $(pgrep -U "$(id -u)" -f -- "$CLIENT"); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$CLIENT" ] || continue
        [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$RUN" ] && return 0
    done
    return 1
}

cd "$RUN"
status=0
"$CLIENT" "$@" || status=$?
# A successor may still be on its way to its single-instance lock: look a few times before
# calling the demo over.
quiet=0
while [ "$quiet" -lt 6 ]; do
    if clients_running; then
        quiet=0
    else
        quiet=$((quiet + 1))
    fi
    sleep 0.5
done
exit "$status"
