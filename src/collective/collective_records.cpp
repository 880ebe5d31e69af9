/*
 * Holds the table of what the three collective kinds differ in, and the widget-free text pieces
 * the group and batch screens build on. `VariantOf` indexes the table by the kind's ordinal. The
 * other functions turn typed or received text into keys, collector IDs, names and month spans, and
 * build element 48 data for inquiries and removals. `BillListLines` turns a work table of
 * `BillListRow`s and a `BillListHead` into the printed bill list. `BatchSummaryLines` formats the
 * batch run's totals. No state is shared between calls.
 */
#include "collective/collective_records.h"

#include <algorithm>

namespace tago {
namespace {

// Rows must stay in the order of `CollectiveKind`'s enumerators, because `VariantOf` picks a row
// by the enum's integer value; reordering either one would give a kind another kind's codes and
// texts.
const CollectiveVariant kVariants[] = {
    {CollectiveKind::Electricity,
     "Tf_Kolektif",
     "Tf_PaymentKolektifPLN",
     " DAFTAR TAGIHAN PLN ",
     " Daftar Tagihan PLN ",
     kElectricityCode,
     1,
     false,
     {"00", "54", "55", "74", "16", "64", "77", "81", "88", "89"},
     {"33", "15", "14", "09"},
     "KOLEKTOR / ID PELANGGAN MASIH KOSONG.",
     ""},
    {CollectiveKind::MultiBiller,
     "Tf_KolektifPDAM",
     "Tf_PaymentKolektifMB",
     " DAFTAR TAGIHAN MULTIBILLER ",
     " DAFTAR TAGIHAN MULTIBILLER ",
     "XXXXXX",
     0,
     true,
     {"00", "54", "60", "61", "62", "70", "64", "87", "88"},
     {"65", "33"},
     "KOLEKTOR / ID PELANGGAN / JENIS PRODUK MASIH KOSONG.",
     "PRODUK"},
    {CollectiveKind::Bpjs,
     "Tf_KolektifBPJSKes",
     "Tf_PaymentKolektifBPJSKes",
     " DAFTAR TAGIHAN BPJS KESEHATAN ",
     " DAFTAR TAGIHAN BPJS KESEHATAN ",
     kBpjsCode,
     33,
     true,
     {"00", "54", "55", "74", "16", "17", "77", "81", "88", "89"},
     {"33", "15", "14", "09"},
     "KOLEKTOR / ID PELANGGAN / NO HANDPHONE MASIH KOSONG.",
     "NO HP"},
};

std::string Number4(int n) {
    return SpaceLeftPad(std::to_string(n), 4);
}

std::string Money15(Money amount) {
    return SpaceLeftPad(FormatRupiah(amount), 15);
}

}  // namespace

// Any kind outside the three enumerators would read past the end of the table.
const CollectiveVariant& VariantOf(CollectiveKind kind) {
    return kVariants[static_cast<int>(kind)];
}

std::string MemberKey(CollectiveKind kind, std::string_view typed) {
    const std::string trimmed = Trim(typed);
    // For BPJS, a trimmed number of 13 characters "0001234567890" keeps its last 11,
    // "01234567890". Numbers of 11 characters or fewer, and every other kind, keep the whole
    // trimmed text.
    if (kind != CollectiveKind::Bpjs || trimmed.size() <= kBpjsKeyLength) return trimmed;
    return trimmed.substr(trimmed.size() - kBpjsKeyLength);
}

int MultiBillerEntry(std::string_view productCode) {
    // Every product code starting with '4' maps to entry 5 before the table is searched. A code
    // that is neither '4'-led nor listed yields 0.
    if (!productCode.empty() && productCode.front() == '4') return 5;
    static const struct {
        std::string_view code;
        int entry;
    } kEntries[] = {{"206111", 10}, {"206121", 10}, {"520071", 10}, {"520081", 10}, {"520091", 10},
                    {"204111", 9},  {"540011", 23}, {"540021", 24}, {"212111", 8},  {"520011", 4},
                    {"520021", 16}, {"520031", 25}, {"212121", 22}, {"212131", 29}, {"201111", 29},
                    {"520041", 17}, {"520051", 17}, {"520061", 17}};
    for (const auto& e : kEntries)
        if (e.code == productCode) return e.entry;
    return 0;
}

std::string CollectiveCustomerData(std::string_view customer, std::string_view suffix) {
    // A customer of "12345" with suffix "01" becomes "12345" plus 15 spaces plus "01", 22
    // characters in all.
    return SpaceRightPad(customer, 20) + std::string(suffix);
}

std::string NameOfRecord(std::string_view element48, int n) {
    return Copy(element48, 44, n);
}

std::string MonthSpan(std::string_view text) {
    const TExplodeArray pieces = Explode(",", text);
    // A text with a single piece gives that piece twice, e.g. "JAN" gives "JAN-JAN".
    if (pieces.empty()) return "-";
    return pieces.front() + "-" + pieces.back();
}

std::string RemovalData(std::string_view pcode, std::string_view collectorId,
                        std::string_view customer) {
    return "005" + std::string(pcode) + SpaceRightPad(collectorId, 12) +
           SpaceRightPad(customer, 20);
}

std::string CollectorIdOfEntry(std::string_view entry) {
    // When there is no '-', find returns npos and the min keeps the whole entry; for "K01-Budi-X"
    // the ID is "K01".
    return std::string(entry.substr(0, std::min(entry.find('-'), entry.size())));
}

std::string CollectorNameOfEntry(std::string_view entry) {
    const std::size_t first = entry.find('-');
    // Without any '-' the name is empty. With only one '-', all the text after it is the name,
    // e.g. "K01-Budi" gives "Budi".
    if (first == std::string_view::npos) return {};
    const std::string_view rest = entry.substr(first + 1);
    return std::string(rest.substr(0, std::min(rest.find('-'), rest.size())));
}

std::vector<std::string> BillListLines(CollectiveKind kind, const BillListHead& head,
                                       const std::vector<BillListRow>& rows) {
    const bool mb = kind == CollectiveKind::MultiBiller;
    const bool bpjs = kind == CollectiveKind::Bpjs;
    const std::string dashes = RepeatChar('-', mb ? 89 : 81);
    // A month outside 1..12 is clamped, so 0 prints the first month's name and 13 the twelfth.
    const std::string month = MonthNames[std::clamp(head.month, 1, 12)];
    const char* title = mb     ? "DAFTAR PELANGGAN & TAGIHAN "
                        : bpjs ? "DAFTAR PELANGGAN & TAGIHAN BPJS KESEHATAN"
                               : "DAFTAR PELANGGAN & TAGIHAN REKENING LISTRIK PLN";
    std::vector<std::string> lines = {
        "TAGIHAN ONLINE GATEWAY (TAGO V " + Trim(head.version) + ")",
        "",
        CenterText(title, 115),
        "KOLEKTOR          : " + head.collectorEntry,
        "TEMPAT PEMBAYARAN : " + Trim(head.idPP + " / " + head.ppName),
        "BULAN TAGIHAN     : " + month + " / " + head.year,
        dashes,
        mb ? "  NO  |     ID PELANGGAN     |             N A M A       |     BLTH    |  TOTAL "
             "TAGIHAN  "
        : bpjs
            ? "  NO  | ID PELANGGAN |             N A M A       |   PERIODE   | TOTAL TAGIHAN   "
            : "  NO  | ID PELANGGAN |             N A M A       |     BLTH    | TOTAL TAGIHAN   ",
        dashes,
    };
    // Only rows with code "00" are counted and summed, and they are numbered by that count, so row
    // numbers stay consecutive across skipped rows.
    int paid = 0;
    int failed = 0;
    Money sum = 0;
    for (const BillListRow& r : rows) {
        if (r.code != "00") continue;
        ++paid;
        sum += r.total;
        if (mb) {
            lines.push_back(" " + Number4(paid) + " | " + SpaceRightPad(r.customer, 20) + " | " +
                            SpaceRightPad(r.name, 25) + " | " + CenterText(Trim(r.months), 11) +
                            " | " + Money15(r.total) + " ");
            lines.push_back(
                "      |                      |                           |           "
                "  |                 ");
        } else {
            // Outside multi-biller, the customer is printed unpadded. BPJS puts two spaces before
            // the bar and adds no spacer line under each row.
            lines.push_back(" " + Number4(paid) + " | " + r.customer + (bpjs ? "  | " : " | ") +
                            SpaceRightPad(r.name, 25) + " | " + r.months + " | " +
                            Money15(r.total) + " ");
            if (!bpjs)
                lines.push_back(
                    "      |              |                           |             | "
                    "                ");
        }
    }
    lines.push_back(dashes);
    if (mb)
        lines.push_back(
            "                                                              TOTAL    | " +
            Money15(sum) + " ");
    else
        lines.push_back("                                                      TOTAL    | " +
                        Money15(sum));
    lines.push_back(dashes);
    lines.push_back("*DAFTAR TIDAK DAPAT DIPROSES ( SUDAH LUNAS / TAGIHAN BELUM TERSEDIA / DLL )");
    // Rows whose code is neither "00" nor empty are numbered separately. Rows with an empty code
    // appear in neither section and in neither total.
    for (const BillListRow& r : rows) {
        if (r.code == "00" || r.code.empty()) continue;
        ++failed;
        lines.push_back(" " + Number4(failed) + " | " + r.customer + " | " +
                        SpaceRightPad(r.name, mb ? 150 : 100));
    }
    lines.push_back(dashes);
    lines.push_back(RepeatChar('=', mb ? 89 : 81));
    // Both summary lines divide by the same overall count, paid plus failed.
    const std::string all = SpaceLeftPad(FormatRupiah(paid + failed), 8);
    lines.push_back("TOTAL SUKSES : " + SpaceLeftPad(FormatRupiah(paid), 8) + " DARI " + all);
    lines.push_back("TOTAL GAGAL  : " + SpaceLeftPad(FormatRupiah(failed), 8) + " DARI " + all);
    // The place and date line is indented wider for multi-biller (54 spaces against 46), following
    // its wider 89-dash layout.
    lines.push_back(RepeatChar(' ', mb ? 54 : 46) + head.ppCity + "," + head.day + " " + month +
                    " " + head.year);
    if (mb) {
        lines.push_back(
            "       YANG MENERIMA                                          PETUGAS LOKET");
    } else {
        lines.push_back("     YANG MENERIMA                                         PETUGAS LOKET");
    }
    lines.push_back("");
    lines.push_back("");
    lines.push_back((mb ? "    (   .............  )                               ("
                        : "  (   .............  )                           (") +
                    CenterText(head.userId, 25) + ")");
    return lines;
}

std::vector<std::string> BatchSummaryLines(int paid, Money paidSum, int failed, Money failedSum) {
    // Counts are taken as `Money`, so the int arguments widen before `FormatRupiah`, and the total
    // line can pass paid plus failed directly.
    auto line = [](const char* caption, Money count, Money sum) {
        return std::string(caption) + SpaceLeftPad(FormatRupiah(count), 6) + " Lbr      Rp." +
               SpaceLeftPad(FormatRupiah(sum), 13) + ",-";
    };
    return {"===========================",
            "** STATUS CETAK KOLEKTIF **",
            "===========================",
            "",
            line("CETAK SUKSES : ", paid, paidSum),
            line("CETAK GAGAL  : ", failed, failedSum),
            "              ------------------------------------ +",
            line("TOTAL        : ", paid + failed, paidSum + failedSum)};
}

}  // namespace tago
