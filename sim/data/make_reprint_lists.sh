#!/usr/bin/env bash
# Writes the collector day lists of the receipt reprint (two members of collector KOL000000001,
# paid on 17 May 2024 by kasir1) as the catalogue service and the report file server give them:
#   catalogue/list/kolektif/cetakulang/KOL000000001.txt  "00" + messages + "CHK"
#   ftp/reporting/CETAKULANG_KOL000000001.txt            messages + "CHK"
# Each message is packed by the project's own tool: ./make_reprint_lists.sh BUILD_DIR
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
TOOL="${1:-$HERE/../../build}/tools/tago-tool"

record() {  # product customer name amount admin recid: the 171-character column record
    printf '%-6s0%-20s00%s%s%-30s%012d%012d%-32s%-32s%010d' "$1" "$2" 17052024 100000 "$3" "$4" \
        "$5" "" "" "$6"
}

message() {  # n customer name amount admin receipt
    local total=$(($4 + $5))
    printf '%s\n' "3=180000" "4=$(printf '%012d' "$total")" "7=0517100${1}00" "11=171000" \
        "12=100${1}00" "13=0517" "18=5111" "32=QAL" "35=kasir1" "37=KL051700000${1}" "39=00" \
        "40=000" "41=T0000001" "42=QAL0001" "48=$(record 100301 "$2" "$3" "$4" "$5" "$1")" \
        "62=$6" | "$TOOL" --site "$HERE/site.ini" iso pack --mti 0210
}

A=$(message 1 531100000004 "RINA MARLINA" 75000 2500 \
    "CBSTRUK PEMBAYARAN TAGIHAN LISTRIK||LFIDPEL          : 531100000004|LFNAMA           : RINA MARLINA|RGTOTAL BAYAR : RP 77.500||CNTerima Kasih|")
B=$(message 2 531100000005 "HADI SUSANTO" 42000 2500 \
    "CBSTRUK PEMBAYARAN TAGIHAN LISTRIK||LFIDPEL          : 531100000005|LFNAMA           : HADI SUSANTO|RGTOTAL BAYAR : RP 44.500||CNTerima Kasih|")
LIST="$A>#*#<$B>#*#<CHK"
mkdir -p "$HERE/catalogue/list/kolektif/cetakulang"
printf '00%s' "$LIST" > "$HERE/catalogue/list/kolektif/cetakulang/KOL000000001.txt"
printf '%s' "$LIST" > "$HERE/ftp/reporting/CETAKULANG_KOL000000001.txt"
