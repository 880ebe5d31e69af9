/*
 * Prices a bundled insurance purchase from a demo request and builds its policy receipt, both from
 * the same 171-character record in element 48.
 */
#include "sim/bill_steps.h"

namespace tago::sim {

// Accepts a purchase only when the record has exactly 171 characters, its 12 price digits at 74
// are all digits, and element 4 (1 to 15 digits) parses to the same amount, above 0. Anything else
// returns -1.
Money InsurancePurchasePrice(const DemoRequest& in) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string price = Copy(e48, 74, 12);
    const std::string e4 = Trim(in.message.GetBit(4));
    if (e48.size() != 171 || !IsAllDigits(price) || e4.empty() || e4.size() > 15 ||
        !IsAllDigits(e4) || ParseRupiah(e4) != ParseRupiah(price) || ParseRupiah(e4) <= 0)
        return -1;
    return ParseRupiah(e4);
}

std::string InsurancePolicy(const std::string& family, const DemoRequest& in, Money price) {
    const std::string& e48 = in.message.GetBit(48);
    // Receipt lines are separated by '|', and "||" makes an empty line. The customer is taken from
    // positions 8 to 27 of the record, the name from 44 to 73, and the policy number is element
    // 37.
    return "CBPOLIS ASURANSI BUNDLING " + family +
           "|"
           "||"
           "LFIDPEL          : " +
           Trim(Copy(e48, 8, 20)) + "|LFNAMA           : " + Trim(Copy(e48, 44, 30)) +
           "|LFNO POLIS       : " + Trim(in.message.GetBit(37)) +
           "|LBPREMI          : Rp " + FormatRupiah(price) +
           "|"
           "||"
           "CNTerima Kasih|";
}

}  // namespace tago::sim
