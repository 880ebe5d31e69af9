#!/usr/bin/env python3
"""Writes the golden printer files of this folder from lines worked out by hand.

Nothing here runs the client's code. Every line below is spelled out from the receipt rules:
blank counts of centred and padded lines are worked out by hand (see README.md) and written
as " " * n; control bytes are written as their byte values. The MD5 check code is the literal
digest of "TG000123/RRN456789012/KASIR01STRK" (computed with md5sum).

Run it from anywhere: python3 make_golden.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

ESC = "\x1b"
SI = "\x0f"
DC2 = "\x12"
FF = "\x0c"

H = "*** ASLI/20240305140709/1.2.3.4 ***"  # 35 characters
CODE = "0D8F2B4B4E71C771A2090CEAF167754C"
REFS = "000123/RRN456789012/KASIR01"  # 27 characters
V = REFS + "/" + CODE  # 60 characters

# Font set-up of the raw printer, state Courier / normal / no style at the start of a job.
COURIER = ESC + "x0"
PITCH_NORMAL = ESC + "W0" + DC2 + ESC + "M"  # doubled off, then DC2 ESC "M"
PITCH_CONDENSED = ESC + "W0" + SI  # doubled off, then SI
STYLES_OFF = ESC + "F" + ESC + "5" + ESC + "-0" + ESC + "H" + ESC + "T" + ESC + "T"

SETUP_NORMAL = (
    COURIER + PITCH_NORMAL  # Courier (re-sends the current pitch: normal)
    + PITCH_CONDENSED  # condensed
    + STYLES_OFF  # no style
    + COURIER + PITCH_CONDENSED  # previous font (re-sends the current pitch: condensed)
    + PITCH_NORMAL  # previous pitch
    + STYLES_OFF  # previous style
    + PITCH_NORMAL  # requested pitch
    + COURIER + PITCH_NORMAL  # Courier again
)
SETUP_CONDENSED = (
    COURIER + PITCH_NORMAL + PITCH_CONDENSED + STYLES_OFF
    + COURIER + PITCH_CONDENSED + PITCH_NORMAL + STYLES_OFF
    + PITCH_CONDENSED + COURIER + PITCH_CONDENSED
)
# The same set-up once the printer already stands at condensed (every later one in a report).
SETUP_CONDENSED_AGAIN = (
    COURIER + PITCH_CONDENSED + PITCH_CONDENSED + STYLES_OFF
    + COURIER + PITCH_CONDENSED + PITCH_CONDENSED + STYLES_OFF
    + PITCH_CONDENSED + COURIER + PITCH_CONDENSED
)

assert len(H) == 35 and len(V) == 60 and len(REFS) == 27
assert len(SETUP_NORMAL) == 67  # 9 + 4 + 13 + 7 + 6 + 13 + 6 + 9


def header82():
    return " " * 24 + H + " " * 23  # 82 div 2 - 35 div 2 = 24; 82 - 24 - 35 = 23


def verification85():
    return " " * 12 + V + " " * 13  # 85 div 2 - 60 div 2 = 12; 85 - 12 - 60 = 13


# Body lines of the common text, one column (width 85, "RG" width 82).
CN85 = " " * 34 + "STRUK PEMBAYARAN" + " " * 35  # 42 - 8 = 34; 85 - 34 - 16 = 35
LF85 = "IDPEL    : 5123456789" + " " * 64  # 21 characters + 64
RG82 = " " * 65 + "TOTAL : RP 25.000"  # final "." dropped; 82 - 17 = 65
CB85_STD = " " * 34 + ESC + "ETERIMA KASIH" + ESC + "F" + " " * 35  # 16 bytes: 42 - 8 = 34
CB85_LX = " " * 36 + "TERIMA KASIH" + " " * 37  # 12 characters: 42 - 6 = 36; 85 - 48 = 37
PLAIN = "xyPlain stays as is"
STROOM = (ESC + "E" + "STROOM/TOKEN :" + ESC + "w1" + ESC + "W1" + " 1234 5678 9012 3456 7890"
          + ESC + "W0" + ESC + "w0" + ESC + "F")
assert len(STROOM) == 55
STROOM85 = STROOM + " " * 30


def one_column(start, lb, cb, extra=(), fill_to=41, feed=""):
    lines = [start, ".", header82(), CN85, LF85, RG82, lb] + list(extra) + [cb, PLAIN, "",
                                                                           verification85()]
    lines += [""] * (fill_to - len(lines))
    return lines + [feed]


def raw_job(setup, lines):
    return setup + "".join(line + "\n" for line in lines)


def file_job(lines):
    return "".join(line + "\r\n" for line in lines)


def write(name, text):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(text.encode("latin-1"))


START0_STD = ESC + "@" + ESC + "3" + chr(27) + ESC + "g"
START0_LX = START0_STD + ESC + "U1" + ESC + "!" + chr(1)

# Paper "0", ink, "CNTerima Kasih|": no start line, no feed; 41 lines.
ink = [".", header82(), " " * 36 + "Terima Kasih" + " " * 37, verification85()]
ink += [""] * (41 - len(ink))
write("p0-ink-terima-kasih.txt", "".join(line + "\n" for line in ink))

# Paper "0", dot-matrix, standard model: 11 lines, filled to 41, feed ESC "J" 54.
lb0_std = ESC + "ELUNAS" + ESC + "F" + " " * 76  # 9 bytes + 76
write("p0-std.bin", raw_job(SETUP_NORMAL, one_column(START0_STD, lb0_std, CB85_STD,
                                                     feed=ESC + "J" + chr(54))))

# Paper "0", LX family.
write("p0-lx.bin", raw_job(SETUP_NORMAL, one_column(START0_LX, "LUNAS" + " " * 80, CB85_LX,
                                                    feed=ESC + "J" + chr(54))))

# Paper "0", product "000000": blank header (82 blanks), empty verification line.
zero = [START0_STD, ".", " " * 82, " " * 36 + "Terima Kasih" + " " * 37, ""]
zero += [""] * (41 - len(zero))
zero += [ESC + "J" + chr(54)]
write("p0-000000.bin", raw_job(SETUP_NORMAL, zero))

# Paper "1", standard model: filled to 27, feed ESC "J" 64.
lb12_std = ESC + "E" + ESC + "gLUNAS" + ESC + "M" + ESC + "F" + " " * 72  # 13 bytes + 72
start1 = ESC + "@" + SI + ESC + "3" + chr(26) + ESC + "M"
write("p1-std.bin", raw_job(SETUP_NORMAL, one_column(start1, lb12_std, CB85_STD, fill_to=27,
                                                     feed=ESC + "J" + chr(64))))

# Paper "2": condensed pitch; the text has a STROOM line after "LUNAS".
lb2_lx = ESC + "gLUNAS" + ESC + "M" + " " * 76  # 9 bytes + 76
cases2 = [
    # name, start, LB line, CB line, fill, feed
    ("p2-pln-std.bin", ESC + "@" + ESC + "jA" + ESC + "3" + chr(23) + ESC + "M",
     lb12_std, CB85_STD, 25, 61),
    ("p2-pln-lx.bin", ESC + "@" + ESC + "3" + chr(23) + ESC + "M" + ESC + "U1",
     lb2_lx, CB85_LX, 21, 89),
    ("p2-other-std.bin", ESC + "@" + ESC + "jA" + SI + ESC + "3" + chr(23) + ESC + "M",
     lb12_std, CB85_STD, 25, 60),
    ("p2-other-lx.bin", ESC + "@" + SI + ESC + "3" + chr(22) + ESC + "M" + ESC + "U1",
     lb2_lx, CB85_LX, 25, 22),
]
for name, start, lb, cb, fill, feed in cases2:
    write(name, raw_job(SETUP_CONDENSED, one_column(start, lb, cb, extra=[STROOM85], fill_to=fill,
                                                    feed=ESC + "J" + chr(feed))))

# Paper "3", one column, standard model: 11 lines fit half a form (24), feed ESC "J" 34.
start3_std = ESC + "@" + ESC + "jA" + ESC + "3" + chr(25) + ESC + "g"
lb3_std = ESC + "W1" + ESC + "ELUNAS" + ESC + "F" + ESC + "W0"  # 15 bytes
write("p3-one-std.bin", raw_job(SETUP_NORMAL, one_column(start3_std, lb3_std + " " * 70, CB85_STD,
                                                         fill_to=24, feed=ESC + "J" + chr(34))))


# Paper "3", two columns: stub (34) + " " + main (85), condensed pitch.
def two_columns(start, lb3, cb_stub, cb_main, fill_to, feed):
    lb_main = lb3 + " " * (85 - len(lb3))
    lb_stub = lb3 + " " * (34 - len(lb3))
    rows = [
        (" " * 15 + "ARSIP" + " " * 14, CN85),  # 34 div 2 - 5 div 2 = 15; 34 - 20 = 14
        ("IDPEL: 5123456789" + " " * 17, LF85),  # 17 + 17
        (" " * 22 + "RP 25.000", RG82),  # "RG" width 31: 31 - 9 = 22
        (lb_stub, lb_main),
        (cb_stub, cb_main),
        ("plain stub" + " " * 24, PLAIN),  # a plain stub line is padded to 34
        (" " * 34, ""),
        (" " * 34, "BARIS 8" + " " * 78),
        ("S9" + " " * 32, "BARIS 9" + " " * 78),
        ("S10" + " " * 31, "BARIS 10" + " " * 77),
    ]
    lines = [start, "." + " " * 33 + header82()]
    lines += [stub + " " + main for stub, main in rows]
    lines += [" " * 34 + verification85()]
    lines += [""] * (fill_to - len(lines))
    return lines + [ESC + "J" + chr(feed)]


cb_stub_std = " " * 14 + ESC + "EOK" + ESC + "F" + " " * 14  # 6 bytes: 17 - 3 = 14; 34 - 20 = 14
write("p3-two-std.bin", raw_job(SETUP_CONDENSED, two_columns(
    start3_std, lb3_std, cb_stub_std, CB85_STD, 24, 34)))
# LX family: 13 lines count as 12, so the fill goes to 25 lines.
start3_lx = ESC + "@" + SI + ESC + "3" + chr(22) + ESC + "M" + ESC + "U1"
lb3_lx = ESC + "W1LUNAS" + ESC + "W0"  # 11 bytes
write("p3-two-lx.bin", raw_job(SETUP_CONDENSED, two_columns(
    start3_lx, lb3_lx, " " * 16 + "OK" + " " * 16, CB85_LX, 25, 22)))


# Paper "3", two columns, standard model, a stub without a final "|" (kOpenStubText):
# main "CNSTRUK BAYAR|LFNAMA : ANI|LBLUNAS|" has three "|", the stub "CNARSIP|LFNAMA : ANI" one,
# so the stub gets two more and reads "ARSIP", "NAMA : ANI", "": the text after its last "|"
# prints beside the second main line.
open_stub = [
    start3_std,
    "." + " " * 33 + header82(),
    " " * 15 + "ARSIP" + " " * 14 + " " + " " * 37 + "STRUK BAYAR" + " " * 37,  # 17 - 2; 42 - 5
    "NAMA : ANI" + " " * 24 + " " + "NAMA : ANI" + " " * 75,  # 10 + 24; 10 + 75
    " " * 34 + " " + lb3_std + " " * 70,  # an empty stub piece is padded to 34
    " " * 34 + verification85(),
]
open_stub += [""] * (24 - len(open_stub))  # 6 lines fit half a form
write("p3-two-stub-open-std.bin",
      raw_job(SETUP_CONDENSED, open_stub + [ESC + "J" + chr(34)]))


# Narrow papers "4" and "5": width 40.
def narrow(start, lb, cb):
    return [start,
            "." + " " * 2 + H + " " * 2,  # 39 div 2 - 35 div 2 = 2; 39 - 37 = 2
            " " * 12 + "STRUK PEMBAYARAN" + " " * 12,  # 20 - 8 = 12
            "IDPEL    : 5123456789" + " " * 19,
            " " * 23 + "TOTAL : RP 25.000",  # 40 - 17 = 23
            lb, cb, PLAIN, "",
            " " * 7 + REFS + " " * 6,  # 20 - 13 = 7; 40 - 34 = 6
            " " * 4 + CODE + " " * 4]  # 20 - 16 = 4


nlb = "LUNAS" + " " * 35
ncb = " " * 14 + "TERIMA KASIH" + " " * 14  # 20 - 6 = 14
p4 = narrow(START0_STD, nlb, ncb)
p4 += [""] * (42 - len(p4))  # 41 lines not counting the start line
write("p4-std.bin", raw_job(SETUP_NORMAL, p4 + [ESC + "J" + chr(54)]))
p5 = narrow(START0_STD, nlb, ncb) + ["", "", ""] + [ESC + "J" + chr(54)]
write("p5-std.bin", file_job(p5))
p5lx = narrow(START0_LX, nlb, ncb) + ["", "", ""] + [ESC + "J" + chr(22)]
write("p5-lx.bin", file_job(p5lx))

# Paper "4" on an ink printer: no start line, "<b>" tags, 38 lines.
p4ink = narrow(None, "<b>" + nlb + "</b>", "<b>" + ncb + "</b>")[1:]
p4ink += [""] * (38 - len(p4ink))
write("p4-ink.txt", "".join(line + "\n" for line in p4ink))

# Report mode, 85 lines "LINE 001" to "LINE 085": LF CR after every line, a form feed after
# the 84th, the font set-up after every line end.
report = SETUP_CONDENSED
for i in range(1, 86):
    report += "LINE %03d" % i + "\n\r"
    if i == 84:
        report += FF
    report += SETUP_CONDENSED_AGAIN
write("report-85.bin", report)


# A report window's page on a dot-matrix printer: three lines "BARIS 1" to "BARIS 3" titled
# "[TAGO] -PP 01, 17/05/2024 10:30:45" (34 characters), one page of one.
# Footer: the title padded to 50 (16 blanks), "HALAMAN " right-aligned in 95 (87 blanks), "1/1".
# Lines sent: the set-up line, the three lines, empty lines up to L (81 ordinary, 78 on an
# EPSON LQ-300+), one empty line, the footer, the feed line (ESC "J" 0 or ESC "J" 130).
REPORT_TITLE = "[TAGO] -PP 01, 17/05/2024 10:30:45"
assert len(REPORT_TITLE) == 34
REPORT_FOOTER = REPORT_TITLE + " " * 16 + " " * 87 + "HALAMAN " + "1/1"


def report_page(setup_n, page_length, feed_n):
    setup_line = ESC + chr(64) + SI + ESC + "3" + chr(setup_n) + ESC + "M"
    lines = [setup_line, "BARIS 1", "BARIS 2", "BARIS 3"]
    lines += [""] * (page_length - 3)
    lines += ["", REPORT_FOOTER, ESC + "J" + chr(feed_n)]
    job = SETUP_CONDENSED
    for number, line in enumerate(lines, start=1):
        job += line + "\n\r"
        if number == 84:
            job += FF
        job += SETUP_CONDENSED_AGAIN
    return job


write("report-page-std.bin", report_page(26, 81, 0))  # 85 lines: a form feed after the 84th
write("report-page-lq.bin", report_page(22, 78, 130))  # 82 lines: no form feed
