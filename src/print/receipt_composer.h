// The receipt composer: the host's receipt text and the printer settings in, the printed lines
// and the bytes for the printer out. No input or output happens here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QDateTime>

#include "print/raw_printer.h"

namespace tago {

class SiteProfile;

// The receipt as a payment screen hands it over.
struct ReceiptInput {
    std::string text;       // host markup: lines ended by "|", parts joined by "[*-*]"
    std::string copyLabel;  // empty: "ASLI"; reprints pass "COPY"
    std::string reference1;
    std::string reference2;
    std::string productCode;
};

// The printer settings of the counter.
struct ReceiptSettings {
    bool dotMatrixMode = false;
    std::string configPaper;        // "0" to "5"
    std::string configTypePrinter;  // printer model
};

// What makes a receipt this print and no other.
struct ReceiptStamp {
    QDateTime printTime;
    std::string version;
    std::string userId;       // the logged-in operator
    std::string checkPrefix;  // 2 upper-case letters of the site
    std::string checkSuffix;  // 4 upper-case letters of the site
};

enum class ReceiptLayout { OneColumn, TwoColumns, Narrow };
enum class ReceiptRoute {
    RawLines,   // dot-matrix: one raw job of lines with LF after the font set-up
    SpoolFile,  // dot-matrix roll paper: lines with CR LF through a file
    Ink,        // page printing
};

struct ComposedReceipt {
    std::vector<std::string> lines;
    // RawLines: the whole job; SpoolFile: the file's contents; Ink: empty.
    std::string bytes;
    ReceiptLayout layout = ReceiptLayout::OneColumn;
    ReceiptRoute route = ReceiptRoute::Ink;
    TRawFontPitch pitch = TRawFontPitch::rfpNormal;
    std::string paper;           // the paper layout used
    bool paperReplaced = false;  // the setting was outside "0" to "5"; "0" was used
    int inkFontSize = 10;
};

ComposedReceipt ComposeReceipt(const ReceiptInput& input, const ReceiptSettings& settings,
                               const ReceiptStamp& stamp);

// "LX-300" and "LX-800" get their own sequences; every other model the standard ones.
bool IsLxFamily(std::string_view printerModel);
bool IsPlnProduct(std::string_view productCode);
// The ink font size of a paper layout; -1 for an unknown paper.
int ReceiptFontSize(std::string_view configPaper, bool dotMatrixMode);

// "*** ASLI/yyyymmddhhnnss/version ***"; empty for product "000000".
std::string ReceiptHeader(const ReceiptInput& input, const ReceiptStamp& stamp);
// reference1/reference2/user and the 32-digit check code; both empty for product "000000".
std::string ReceiptReferenceText(const ReceiptInput& input, const ReceiptStamp& stamp);
std::string ReceiptCheckCode(const ReceiptInput& input, const ReceiptStamp& stamp);

// The site's check texts ([receipt] check_prefix and check_suffix, 2 and 4 upper-case letters)
// into the stamp; false with the reason in *error when either is missing or malformed.
bool ReadReceiptCheckTexts(const SiteProfile& site, ReceiptStamp& stamp, std::string* error);

}  // namespace tago
