/*
 * Reads the default CUPS destination into a DefaultPrinterInfo and judges from it whether the
 * printer is an ESC/P dot-matrix model. ProbeDefaultPrinter fills the fields that
 * LooksLikeDotMatrix then tests, so a probe that finds nothing never counts as dot-matrix.
 */
#include "platform/printer_probe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include <cups/cups.h>

namespace tago {

DefaultPrinterInfo ProbeDefaultPrinter() {
    DefaultPrinterInfo info;
    // A null name asks CUPS for the default destination; when there is none, found stays false and
    // the texts stay empty.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest == nullptr) return info;
    info.found = true;
    info.name = dest->name != nullptr ? dest->name : "";
    const char* model = cupsGetOption("printer-make-and-model", dest->num_options, dest->options);
    info.makeAndModel = model != nullptr ? model : "";
    // CUPS names a queue made without a driver "Local Raw Printer".
    info.rawQueue = info.makeAndModel == "Local Raw Printer";
    // The destination is freed only after name and model are copied into std::string, because both
    // point into it.
    cupsFreeDests(1, dest);
    return info;
}

bool LooksLikeDotMatrix(const DefaultPrinterInfo& info) {
    if (!info.found) return false;
    if (info.rawQueue) return true;
    std::string model = info.makeAndModel;
    // Matching works on an upper-cased copy, so case does not matter: "Epson lx-310" becomes
    // "EPSON LX-310", which "EPSON LX" already matches.
    std::transform(model.begin(), model.end(), model.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static constexpr std::array<std::string_view, 9> kMarks = {
        "ESC/P",  "ESCP",     "DOT MATRIX", "DOT-MATRIX", "9-PIN",
        "24-PIN", "EPSON LX", "EPSON LQ",   "EPSON FX"};
    for (std::string_view mark : kMarks)
        if (model.find(mark) != std::string::npos) return true;
    static constexpr std::array<std::string_view, 5> kModels = {"LX-300", "LX-310", "LX-800", "LQ-",
                                                                "TM-U220"};
    for (std::string_view m : kModels)
        if (model.find(m) != std::string::npos) return true;
    return false;
}

}  // namespace tago
