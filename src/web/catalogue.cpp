/*
 * Builds the drop-down lists of the screens from catalogue replies, host exchanges and two
 * built-in lists. Every catalogue request goes through StandardBody and WebClient::PostJson. A
 * failure is shown to the operator through Tell and yields an empty list, or a list holding only
 * the header. A reply counts as whole only when, after its line breaks are dropped or it is
 * trimmed, it ends with the "CHK" marker; its pieces are then cut at "#", "|" or "<#>". Product
 * lists, donation details and collectors are kept after their first successful fetch, while
 * stations and regional lists are fetched on every call.
 */
#include "web/catalogue.h"

#include "core/operator_messages.h"
#include "core/text.h"
#include "web/json_body.h"
#include "web/web_client.h"

namespace tago {
namespace {

constexpr std::string_view kMarker = "CHK";
constexpr const char* kInfoCode = "U03:I-TR";
constexpr int kOwnText = 100;

// Indexed by the ProductList value, so the rows must follow that enum's order. Each row holds the
// catalogue path, then the message for a reply without its marker, then the message for an empty
// reply.
const ProductListInfo kProductLists[kProductListCount] = {
    {"/list/product/pdam", "DAFTAR PDAM YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.",
     "GAGAL MENERIMA DAFTAR PDAM,\r\nCOBA ULANGI KEMBALI."},
    {"/list/product/multifinance",
     "DAFTAR PRODUK MULTIFINANCE YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.",
     "GAGAL MENGAMBIL DAFTAR PRODUK MULTIFINANCE,\r\nCOBA ULANGI KEMBALI."},
    {"/list/product/remittance",
     "DAFTAR PRODUK REMITTANCE YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.",
     "GAGAL MENGAMBIL DAFTAR PRODUK REMITTANCE,\r\nCOBA ULANGI KEMBALI."},
    {"/list/product/emoney",
     "DAFTAR PRODUK UANG ELETRONIK YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.",
     "GAGAL MENGAMBIL DAFTAR PRODUK UANG ELETRONIK,\r\nCOBA ULANGI KEMBALI."},
    {"/list/product/streaming",
     "DAFTAR PRODUK STREAMING YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.",
     "GAGAL MENGAMBIL DAFTAR PRODUK STREAMING,\r\nCOBA ULANGI KEMBALI."},
    {"/list/product/televisi",
     "DAFTAR PRODUK TELEVISI YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.",
     "GAGAL MENGAMBIL DAFTAR PRODUK TELEVISI,\r\nCOBA ULANGI KEMBALI."},
    {"/list/product/telekomunikasi",
     "DAFTAR PRODUK TELEKOMUNIKASI YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.",
     "GAGAL MENGAMBIL DAFTAR PRODUK TELEKOMUNIKASI,\r\nCOBA ULANGI KEMBALI."},
    {"/list/product/games",
     "DAFTAR HARGA VOUCHER GAME YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.",
     "GAGAL MENGAMBIL DAFTAR HARGA VOUCHER GAME,\r\nCOBA ULANGI KEMBALI."},
    {"/list/product/pbb",
     "DAFTAR WILAYAH PBB YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.",
     "GAGAL MENGAMBIL DAFTAR WILAYAH PBB,\r\nCOBA ULANGI KEMBALI."},
    {"/list/product/donasi",
     "DAFTAR PRODUK DONASI YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.",
     "GAGAL MENGAMBIL DAFTAR PRODUK DONASI,\r\nCOBA ULANGI KEMBALI."},
    {"/list/product/banktransfer",
     "DAFTAR BANK YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.",
     "GAGAL MENGAMBIL DAFTAR BANK,\r\nCOBA ULANGI KEMBALI."},
};

// One regional level: its catalogue path, the JSON key that carries the parent code, the exact
// digit count that parent code must have, the header line and the message for an empty reply.
struct RegionInfo {
    const char* path;
    const char* key;
    size_t codeLength;
    const char* header;
    const char* emptyMessage;
};

// Indexed by the RegionLevel value, so the rows must stay in the order Regencies, Districts,
// Villages; their parent codes need 2, 4 and 6 digits.
const RegionInfo& RegionOf(RegionLevel level) {
    static const RegionInfo kRegions[] = {
        {"/list/wilayah/kabupaten", "idProv", 2, "PILIH KOTA / KABUPATEN",
         "GAGAL MENAMPILKAN DAFTAR KOTA / KABUPATEN\r\nSILAHKAN COBA KEMBALI"},
        {"/list/wilayah/kecamatan", "idKab", 4, "PILIH KECAMATAN",
         "GAGAL MENAMPILKAN DAFTAR KECAMATAN\r\nSILAHKAN COBA KEMBALI"},
        {"/list/wilayah/desa", "idKec", 6, "PILIH DESA",
         "GAGAL MENAMPILKAN DAFTAR DESA / KELURAHAN\r\nSILAHKAN COBA KEMBALI"},
    };
    return kRegions[static_cast<int>(level)];
}

// Stored as "NAME-CODE" and turned by ListProvinces into the same display form as the regional
// lines; the blank some names carry before the dash stays in the displayed name.
const char* const kProvinces[] = {
    "ACEH-01",
    "SUMATERA UTARA-02",
    "SUMATERA BARAT-03",
    "RIAU-04",
    "KEPULAUAN RIAU-05",
    "JAMBI -06",
    "BENGKULU-07",
    "SUMATERA SELATAN-08",
    "KEPULAUAN BANGKA BELITUNG-09",
    "LAMPUNG-10",
    "BANTEN-11",
    "JAWA BARAT-12",
    "DKI JAKARTA-13",
    "JAWA TENGAH-14",
    "JAWA TIMUR-15",
    "DI YOGYAKARTA -16",
    "BALI-17",
    "NUSA TENGGARA BARAT-18",
    "NUSA TENGGARA TIMUR-19",
    "KALIMANTAN BARAT-20",
    "KALIMANTAN SELATAN-21",
    "KALIMANTAN TENGAH-22",
    "KALIMANTAN TIMUR-23",
    "KALIMANTAN UTARA-24",
    "GORONTALO-25",
    "SULAWESI SELATAN-26",
    "SULAWESI TENGGARA-27",
    "SULAWESI TENGAH-28",
    "SULAWESI UTARA-29",
    "SULAWESI BARAT-30",
    "MALUKU-31",
    "MALUKU UTARA-32",
    "PAPUA-33",
    "PAPUA BARAT-34",
};

// The blanks placed between a name and its "-CODE" in every regional and province line.
const std::string kRegionGap(120, ' ');

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// Callers check EndsWith first, so exactly the three marker characters come off the end.
std::string_view WithoutMarker(std::string_view text) {
    return text.substr(0, text.size() - kMarker.size());
}

// Every piece but the last.
TextLines AllButLast(TExplodeArray pieces) {
    pieces.pop_back();  // Explode always gives at least one piece
    return pieces;
}

}  // namespace

const ProductListInfo& InfoOf(ProductList list) {
    return kProductLists[static_cast<int>(list)];
}

const char* RegionHeader(RegionLevel level) {
    return RegionOf(level).header;
}

// Drops line breaks, then returns incomplete with no lines unless the text ends in "CHK". This
// check is what lets the default case dereference CatalogueEntries without a test.
ParsedProductList ParseProductList(ProductList list, std::string_view reply) {
    ParsedProductList parsed;
    const std::string text = WithoutLineBreaks(reply);
    if (!EndsWith(text, kMarker)) return parsed;
    parsed.complete = true;
    switch (list) {
        case ProductList::BankTransfer:
            // Every piece is a bank, the empty one after the last "#" included.
            parsed.lines = Explode("#", WithoutMarker(text));
            break;
        // For "X|1#Y|2#CHK" the details line is "X|1#Y|2#" and the lines are "X" and "Y": the
        // empty last piece is dropped, each piece is cut at its first "|", and a piece without "|"
        // stays whole.
        case ProductList::Donasi: {
            const std::string_view rest = WithoutMarker(text);
            parsed.details.emplace_back(rest);
            for (const std::string& piece : AllButLast(Explode("#", rest)))
                parsed.lines.push_back(piece.substr(0, piece.find('|')));
            break;
        }
        default:
            parsed.lines = *CatalogueEntries(text);
            break;
    }
    return parsed;
}

// For "A#B#CHK" the pieces are "A", "B" and "CHK", and the last one, which holds the marker, is
// left off; "ACHK" yields an empty list.
std::optional<TextLines> CatalogueEntries(std::string_view reply) {
    const std::string text = WithoutLineBreaks(reply);
    if (!EndsWith(text, kMarker)) return std::nullopt;
    return AllButLast(Explode("#", text));
}

// Each piece is cut at its first dash, so a dash inside the name stays with the name, and both
// halves are trimmed: "3201-Bogor|" gives the header and then "BOGOR" + 120 blanks + "-3201".
TextLines ParseRegionalList(RegionLevel level, std::string_view listText) {
    TextLines lines{RegionHeader(level)};
    for (const std::string& piece : AllButLast(Explode("|", UpperCase(listText)))) {
        const size_t dash = piece.find('-');
        if (dash == std::string::npos) continue;  // no code: nothing a screen could use
        lines.push_back(Trim(piece.substr(dash + 1)) + kRegionGap + "-" +
                        Trim(piece.substr(0, dash)));
    }
    return lines;
}

// Every dash of the stored text gets the gap in front of it: "ACEH-01" becomes "ACEH" + 120 blanks
// + "-01".
TextLines ListProvinces() {
    TextLines lines{"PILIH PROVINSI"};
    for (const char* stored : kProvinces)
        lines.push_back(ReplaceAll(stored, "-", kRegionGap + "-"));
    return lines;
}

// Entry i appears only when character i of permission is '1', and a shorter permission leaves the
// later entries out. With "01" only the second entry appears, its "|" replaced by 500 blanks
// before the product code.
TextLines ListCreditApplications(std::string_view permission) {
    static constexpr std::string_view kProducts =
        "PENGAJUAN KREDIT WOM|212141#PENGAJUAN KREDIT MEGA FINANCE|212151";
    TextLines lines;
    const TExplodeArray entries = Explode("#", kProducts);
    for (size_t i = 0; i < entries.size(); ++i)
        if (i < permission.size() && permission[i] == '1')
            lines.push_back(ReplaceAll(entries[i], "|", std::string(500, ' ')));
    return lines;
}

CatalogueService::CatalogueService(WebClient& web, OperatorUi& ui, CatalogueExchanges* exchanges)
    : web_(web), ui_(ui), exchanges_(exchanges) {}

// Every message the service shows goes through here, with the same fixed code and value passed to
// ShowOperatorMessage.
void CatalogueService::Tell(std::string_view text) {
    ShowOperatorMessage(ui_, kInfoCode, kOwnText, text);
}

// Each call asks NewReferenceNumber for a new reference, and the session supplies the merchant,
// account and counter identifiers.
std::string CatalogueService::StandardBody(
    const std::vector<std::pair<std::string, std::string>>& extra) {
    return CatalogueBody(NewReferenceNumber(12), web_.Session(), extra);
}

// Returns the kept copy when the list was fetched before. An empty reply and a reply without its
// marker each show their own message and return nothing. Neither is kept, so the next call asks
// again. Only a complete reply is kept, and for donations its details are kept with it.
TextLines CatalogueService::List(ProductList list) {
    std::optional<TextLines>& kept = kept_[static_cast<size_t>(list)];
    if (kept) return *kept;
    const ProductListInfo& info = InfoOf(list);
    const std::string reply = web_.PostJson(info.path, StandardBody());
    if (reply.empty()) {
        Tell(info.emptyMessage);
        return {};
    }
    ParsedProductList parsed = ParseProductList(list, reply);
    if (!parsed.complete) {
        Tell(info.incompleteMessage);
        return {};
    }
    if (list == ProductList::Donasi) donationDetails_ = std::move(parsed.details);
    kept = std::move(parsed.lines);
    return *kept;
}

std::string CatalogueService::Fetch(const std::string& path,
                                    const std::vector<std::pair<std::string, std::string>>& extra) {
    return web_.PostJson(path, StandardBody(extra));
}

// The pointer points into keptReplies_, so a later Keep under the same key changes the text it
// points to.
const std::string* CatalogueService::Kept(const std::string& key) const {
    const auto it = keptReplies_.find(key);
    return it == keptReplies_.end() ? nullptr : &it->second;
}

// First asks the host through an inquiry, then sends its e62, trimmed, as "param" to the
// catalogue. When no reply comes, nothing is returned and nothing is shown; when the code is not
// "00", e62 is shown instead. Only "307341" switches the messages to terminals.
TextLines CatalogueService::ListStations(const std::string& productCode) {
    const bool terminals = productCode == "307341";
    if (exchanges_ == nullptr) return {};
    const ExchangeReply reply =
        exchanges_->Inquiry(SpaceRightPad("list-station", 20) + "07", productCode);
    if (!reply.replied) return {};
    if (reply.e39 != "00") {
        Tell(reply.e62);
        return {};
    }
    const std::string text =
        web_.PostJson("/retrieve/other/data", StandardBody({{"param", Trim(reply.e62)}}));
    if (text.empty()) {
        Tell(terminals ? "GAGAL MENGAMBIL DAFTAR TERMINAL,\r\nCOBA ULANGI KEMBALI."
                       : "GAGAL MENGAMBIL DAFTAR STASIUN,\r\nCOBA ULANGI KEMBALI.");
        return {};
    }
    const std::string trimmed = Trim(text);
    if (!EndsWith(trimmed, kMarker)) {
        Tell(terminals ? "DAFTAR TERMINAL YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI."
                       : "DAFTAR STASIUN YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.");
        return {};
    }
    // Here the text is only trimmed, so line breaks inside it stay. "A#B#CHK" loses its marker
    // first and then splits into "A", "B" and an empty piece, and that empty piece is dropped.
    return AllButLast(Explode("#", WithoutMarker(trimmed)));
}

// A code that, once trimmed, is not exactly the level's digit count returns the header alone and
// sends no request: for districts "3201" passes, but "320" and "32a1" do not. Every failure also
// returns the header alone, after a message.
TextLines CatalogueService::Regional(RegionLevel level, std::string_view code) {
    const RegionInfo& info = RegionOf(level);
    const std::string trimmed = Trim(code);
    if (trimmed.size() != info.codeLength || !IsAllDigits(trimmed)) return {info.header};
    const std::string reply = web_.PostJson(info.path, StandardBody({{info.key, trimmed}}));
    if (reply.empty()) {
        Tell(info.emptyMessage);
        return {info.header};
    }
    if (reply.compare(0, 2, "00") != 0) {
        // The min keeps substr in range for a one-character reply; whatever follows the status is
        // shown as the message.
        Tell(reply.substr(std::min<size_t>(2, reply.size())));
        return {info.header};
    }
    // The "00" is the reply's status, not part of the first entry's code.
    return ParseRegionalList(level, std::string_view(reply).substr(2));
}

TextLines CatalogueService::ListRegencies(std::string_view provinceCode) {
    return Regional(RegionLevel::Regencies, provinceCode);
}

TextLines CatalogueService::ListDistricts(std::string_view regencyCode) {
    return Regional(RegionLevel::Districts, regencyCode);
}

TextLines CatalogueService::ListVillages(std::string_view districtCode) {
    return Regional(RegionLevel::Villages, districtCode);
}

// Returns the kept list after the first success. For any mode other than "0" the host's admin
// reply names a report file. Without exchanges, without a reply, or with a code other than "00",
// the text stays empty and the fetch-failure message is shown. Failures are not kept.
TextLines CatalogueService::ListCollectors(std::string_view configModeReport) {
    if (collectors_) return *collectors_;
    std::string text;
    if (configModeReport == "0") {
        text = web_.PostJson("/list/kolektif/kolektor", StandardBody());
    } else if (exchanges_ != nullptr) {
        const ExchangeReply reply = exchanges_->AdminRequest("ALL", "643");
        if (reply.replied && reply.e39 == "00") text = web_.FetchReportFile(Trim(reply.e62));
    }
    if (text.empty()) {
        Tell("GAGAL MENGAMBIL DAFTAR KOLEKTOR,\r\nCOBA ULANGI KEMBALI.");
        return {};
    }
    text = WithoutLineBreaks(text);
    if (!EndsWith(text, kMarker)) {
        Tell("DAFTAR KOLEKTOR YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.");
        return {};
    }
    // Unlike the other lists, the last piece is kept here: "A<#>B<#>CHK" gives "A", "B" and an
    // empty entry.
    collectors_ = Explode("<#>", WithoutMarker(text));
    return *collectors_;
}

}  // namespace tago
