// What the system says about its default printer.
#pragma once

#include <string>

namespace tago {

struct DefaultPrinterInfo {
    bool found = false;        // a print system answered and names a default printer
    std::string name;          // queue name
    std::string makeAndModel;  // as the print system reports it
    bool rawQueue = false;     // the queue passes jobs through untouched
};

// Asks CUPS (honouring CUPS_SERVER) for the default destination.
DefaultPrinterInfo ProbeDefaultPrinter();

// A raw queue, or a make and model that names an ESC/P dot-matrix printer, counts as dot-matrix.
bool LooksLikeDotMatrix(const DefaultPrinterInfo& info);

}  // namespace tago
