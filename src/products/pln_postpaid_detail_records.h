// The one-customer electricity bill as text lines ("INFO PEMBAYARAN"), read from an inquiry
// reply without widgets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace tago {

struct PostpaidBillDetail {
    std::string number;  // the first identifier (the second when the first is blank), trimmed
    Money total = 0;     // element 4
    Money fee = 0;       // the admin fee column
    std::vector<std::string> lines;
};

// The bill of an inquiry reply's elements 4, 48 and 62, line by line:
//   "INFORMASI TAGIHAN LISTRIK", "", "",
//   "IDPEL      : " number, "NAMA       : " name,
//   "JML TAG    : " sheets " BULAN" ("TTL LBR TAG: " when reference 2 is marked "JPA"),
//   "BL/TH      : " element 62, "RP TAG PLN : Rp." bill without the fee, grouped.
// The sheets and the mark are pieces 3 and 4 of reference 2 split at "|" (the mark counts only
// when there are exactly four pieces), for a record of "100301" only.
PostpaidBillDetail ReadBillDetail(std::string_view element4, std::string_view element48,
                                  std::string_view element62);

}  // namespace tago
