// Receipt texts come from the host: any bytes must compose without a crash, on every paper and
// printer family.
#include <cstddef>
#include <cstdint>
#include <string>

#include "print/receipt_composer.h"

// The first byte picks the settings and the rest is the receipt text. For example, 0x53 = 83 gives
// 83 & 1 = 1 (true), 41 % 7 = 6 (paper "-1"), 5 % 3 = 2 (PRINTER_TINTA) and 83 >> 6 = 1 (product
// "000000").
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* const kPapers[] = {"0", "1", "2", "3", "4", "5", "-1"};
    static const char* const kModels[] = {"LX-300", "LX-300+II", "PRINTER_TINTA"};
    static const char* const kProducts[] = {"100302", "000000", "999999"};
    const std::uint8_t pick = data[0];
    const tago::ReceiptSettings settings{(pick & 1) != 0, kPapers[(pick >> 1) % 7],
                                         kModels[(pick >> 4) % 3]};
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const tago::ReceiptInput input{text, "", "000123", "RRN456789012", kProducts[(pick >> 6) % 3]};
    const tago::ReceiptStamp stamp{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "1.2.3.4",
                                   "KASIR01", "TG", "STRK"};
    const tago::ComposedReceipt receipt = tago::ComposeReceipt(input, settings, stamp);
    // Any input must compose to at least one line; an empty receipt traps so the fuzzer reports
    // it.
    if (receipt.lines.empty()) __builtin_trap();
    return 0;
}
