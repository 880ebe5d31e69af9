// The printing part of the site profile: where raw and ink jobs go, and the receipt check texts.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "print/raw_printer.h"

namespace tago {

class SiteProfile;

struct PrinterProfile {
    std::string rawFolder;    // [printer] raw_folder: a folder sink; empty: CUPS
    std::string rawQueue;     // [printer] raw_queue: the CUPS queue; empty: the default printer
    std::string inkFolder;    // [printer] ink_folder: ink receipts as PDF files; empty: printer
    std::string checkPrefix;  // [receipt] check_prefix: 2 upper-case letters
    std::string checkSuffix;  // [receipt] check_suffix: 4 upper-case letters
};

// Relative folders are taken from workingFolder. Nothing, with the reason in *error, when the
// check texts are missing or malformed.
std::optional<PrinterProfile> ReadPrinterProfile(const SiteProfile& site,
                                                 const std::string& workingFolder,
                                                 std::string* error);

// The raw sink the profile names.
std::unique_ptr<RawPrintSink> MakeRawPrintSink(const PrinterProfile& profile);

}  // namespace tago
