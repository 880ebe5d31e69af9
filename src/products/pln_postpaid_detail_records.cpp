/*
 * Builds the widget-free bill of one postpaid electricity customer from three elements of an
 * inquiry reply. Element 48 is split into columns that give the identifier, name, admin fee and
 * reference 2. Element 4 gives the total, and element 62 is copied as it stands into the period
 * line.
 */
#include "products/pln_postpaid_detail_records.h"

#include "paykit/product_reply.h"
#include "txn/column_record.h"

namespace tago {

PostpaidBillDetail ReadBillDetail(std::string_view element4, std::string_view element48,
                                  std::string_view element62) {
    TColAJN columns;
    columns.ParseColumns(element48);
    PostpaidBillDetail bill;
    bill.number = Trim(columns.GetBit(2));
    // A blank first identifier falls back to the second, so a record that fills only column 3
    // still shows an IDPEL.
    if (bill.number.empty()) bill.number = Trim(columns.GetBit(3));
    bill.total = DigitsAmount(Trim(element4));
    bill.fee = DigitsAmount(columns.AdminFee);

    std::string sheets;
    bool jpa = false;
    // The sheets count and the JPA mark are read only when element 48 starts with "100301".
    // Otherwise `sheets` stays empty, the line reads "JML TAG    :  BULAN" and `jpa` stays false.
    if (Copy(element48, 1, 6) == "100301") {
        const TExplodeArray pieces = Explode("|", Trim(columns.Reference2));
        if (pieces.size() > 2) sheets = Trim(pieces[2]);
        // For example, reference "a|b|3|JPA" splits into four pieces: sheets "3" with the "TTL LBR
        // TAG: " label. "a|b|3|X" or "a|b|3" also give sheets "3", but keep the plain label.
        jpa = pieces.size() == 4 && Trim(pieces[3]) == "JPA";
    }
    // The PLN amount line is the total minus the admin fee, so a total of 152500 with a fee of
    // 2500 prints FormatRupiah(150000).
    bill.lines = {"INFORMASI TAGIHAN LISTRIK",
                  "",
                  "",
                  "IDPEL      : " + bill.number,
                  "NAMA       : " + columns.CustomerName,
                  (jpa ? "TTL LBR TAG: " : "JML TAG    : ") + sheets + " BULAN",
                  "BL/TH      : " + std::string(element62),
                  "RP TAG PLN : Rp." + FormatRupiah(bill.total - bill.fee)};
    return bill;
}

}  // namespace tago
