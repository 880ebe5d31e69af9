// The two messages of the codec benchmark; compare_iso8583.sh sends the same through the peer.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tago::bench {

using Fields = std::vector<std::pair<int, std::string>>;

// An inquiry request as the engine builds it: 20 elements, signature and fingerprint included.
inline Fields InquiryRequest() {
    return {{2, "00"},
            {3, "380000"},
            {7, "0517103000"},
            {11, "171030"},
            {12, "103000"},
            {13, "0517"},
            {14, "2405"},
            {15, "0517"},
            {18, "5111"},
            {32, "QAL"},
            {35, "kasir1"},
            {37, "123456789012"},
            {41, "T0000001"},
            {42, "QAL0001        "},
            {48, "1003010123456789012"},
            {55, std::string(104, 'a')},
            {56, std::string(232, 'F')},
            {61, "TOKEN1234567890"},
            {120, "0"},
            {127, "002"}};
}

// A payment reply carrying a long receipt: element 62 at its 999-character limit and the rest of
// the receipt (another 999) in 63.
inline Fields PaymentReply() {
    std::string receipt;
    while (receipt.size() < 999)
        receipt += "PEMBAYARAN LISTRIK PASCABAYAR  ";
    receipt.resize(999);
    return {{2, "00"},
            {3, "180000"},
            {4, "000000125000"},
            {7, "0517103000"},
            {11, "171030"},
            {12, "103000"},
            {13, "0517"},
            {15, "0517"},
            {18, "5111"},
            {32, "QAL"},
            {37, "123456789012"},
            {39, "00"},
            {41, "T0000001"},
            {42, "QAL0001        "},
            {48, "1003010123456789012" + std::string(200, 'D')},
            {62, receipt},
            {63, receipt}};
}

}  // namespace tago::bench
