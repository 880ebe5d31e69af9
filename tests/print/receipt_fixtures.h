// The receipts the print tests share: texts, a fixed stamp, and the golden files.
#pragma once

#include <string>

#include "print/receipt_composer.h"
#include "support/fixtures.h"

namespace tago::test {

// Every prefix, an "RG" line ending in ".", a plain line with blanks and a tab around it, an
// empty line, and text after the last "|" that is not printed.
inline const std::string kReceiptText =
    "CNSTRUK PEMBAYARAN|LFIDPEL    : 5123456789|RGTOTAL : RP 25.000.|LBLUNAS|CBTERIMA KASIH|"
    "  xyPlain stays as is\t||IGNORED";
// The same with a prepaid electricity token line after "LUNAS".
inline const std::string kTokenText =
    "CNSTRUK PEMBAYARAN|LFIDPEL    : 5123456789|RGTOTAL : RP 25.000.|LBLUNAS|"
    "LBSTROOM/TOKEN : 1234 5678 9012 3456 7890|CBTERIMA KASIH|  xyPlain stays as is\t||IGNORED";
// A two-part receipt: 10 main lines, 10 stub lines.
inline const std::string kTwoPartText =
    "CNSTRUK PEMBAYARAN|LFIDPEL    : 5123456789|RGTOTAL : RP 25.000.|LBLUNAS|CBTERIMA KASIH|"
    "  xyPlain stays as is\t||LFBARIS 8|LFBARIS 9|LFBARIS 10|"
    "[*-*]"
    "CNARSIP|LFIDPEL: 5123456789|RGRP 25.000.|LBLUNAS|CBOK|plain stub|||LFS9|LFS10|";

// A two-part receipt whose stub has fewer "|" than the main part and no final "|".
inline const std::string kOpenStubText =
    "CNSTRUK BAYAR|LFNAMA : ANI|LBLUNAS|[*-*]CNARSIP|LFNAMA : ANI";

inline ReceiptStamp FixedStamp() {
    return {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "1.2.3.4", "KASIR01", "TG", "STRK"};
}

inline ReceiptInput Receipt(std::string text, std::string productCode = "999999") {
    return {std::move(text), "", "000123", "RRN456789012", std::move(productCode)};
}

inline std::string Golden(const std::string& name) {
    return ReadFile(SourcePath("tests/print/golden/" + name));
}

// Lines as the ink golden files hold them: each followed by LF.
inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

}  // namespace tago::test
