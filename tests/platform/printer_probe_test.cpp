/*
 * Checks which default-printer descriptions LooksLikeDotMatrix accepts: a raw queue and Epson LX,
 * LQ and TM-U models count, while a laser, an inkjet, a queue with no model text, or no printer at
 * all do not.
 */
#include <gtest/gtest.h>

#include "platform/printer_probe.h"

namespace tago {
namespace {

TEST(PrinterProbe, WhatCountsAsDotMatrix) {
    struct Case {
        DefaultPrinterInfo info;
        bool dotMatrix;
    };
    const Case cases[] = {
        {{false, "", "", false}, false},  // no print system or no default printer
        {{true, "kasir", "Local Raw Printer", true}, true},
        {{true, "lx", "Epson LX-300+ ESC/P", false}, true},
        {{true, "lq", "EPSON LQ-2190 Foomatic/epson", false}, true},
        {{true, "roll", "Epson TM-U220", false}, true},
        {{true, "laser", "HP LaserJet 1020 Foomatic/foo2zjs", false}, false},
        {{true, "ink", "Canon PIXMA iP2700", false}, false},
        {{true, "pdf", "", false}, false},
    };
    // Each failing expectation is labelled with its model text, because the rows carry no names of
    // their own.
    for (const Case& c : cases)
        EXPECT_EQ(LooksLikeDotMatrix(c.info), c.dotMatrix) << c.info.makeAndModel;
}

}  // namespace
}  // namespace tago
