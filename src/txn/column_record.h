// TColAJN: the fixed-width column record most product replies carry in element 48 (product code,
// language, n customer identifiers, flags, the host's date and time, name, amount, admin fee, two
// references, record id). It reuses the message's element collection as its list of columns;
// nothing in it is ever packed or sent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/iso8583.h"

namespace tago {

// A growable array of texts.
using TInputParamAJN = std::vector<std::string>;

class TColAJN : public TIso8583 {
  public:
    // Layouts carry 1 to 9 identifiers (the sixth character of the record is one digit).
    static constexpr int MaxUniqueCount = 9;

    explicit TColAJN(int count = 1);

    // count identifier columns (clamped to 1..9) followed by the twelve fixed ones, all empty.
    void DefineColumns(int count);
    // Cuts the text into the columns of the layout it announces; never trims, never fails.
    void ParseColumns(std::string_view text);

    int FixedColumnCount = 12;
    int UniqueCount = 1;
    int ColumnCount = 13;

    std::string ProductCode;
    std::string Language;
    TInputParamAJN UniqueNumbers;
    std::string BuyFlag;
    std::string JenisPay;
    std::string TxDate;
    std::string TxTime;
    std::string CustomerName;
    std::string Amount;
    std::string AdminFee;
    std::string Reference1;
    std::string Reference2;
    std::string RecId;
};

}  // namespace tago
