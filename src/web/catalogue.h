// The catalogue lists that screens put into their drop-downs: product catalogues (kept for the
// run), stations, regional lists, the two local lists, and the collector list.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tago {

class OperatorUi;
class WebClient;

using TextLines = std::vector<std::string>;

// An exchange with the transaction host as the lists need it: whether a reply came, and its
// response code (element 39) and text (element 62).
struct ExchangeReply {
    bool replied = false;
    std::string e39;
    std::string e62;
};

// The two host exchanges the lists use; the transaction engine provides them.
class CatalogueExchanges {
  public:
    virtual ~CatalogueExchanges() = default;
    virtual ExchangeReply Inquiry(const std::string& customerData,
                                  const std::string& productCode) = 0;
    virtual ExchangeReply AdminRequest(const std::string& data, const std::string& code) = 0;
};

enum class ProductList {
    Pdam,
    Multifinance,
    Remittance,
    Emoney,
    Streaming,
    Televisi,
    Telekomunikasi,
    Games,
    Pbb,
    Donasi,
    BankTransfer,
};
inline constexpr int kProductListCount = 11;

struct ProductListInfo {
    const char* path;
    const char* incompleteMessage;
    const char* emptyMessage;
};
const ProductListInfo& InfoOf(ProductList list);

// A product-list reply taken apart. complete is false when the "CHK" marker is missing.
struct ParsedProductList {
    bool complete = false;
    TextLines lines;
    TextLines details;  // donations only: the whole reply without its marker, as one line
};
ParsedProductList ParseProductList(ProductList list, std::string_view reply);
// The entries of a product-list reply: line breaks dropped, split at "#", the final "CHK"
// marker left off; nothing when the marker is missing.
std::optional<TextLines> CatalogueEntries(std::string_view reply);

enum class RegionLevel { Regencies, Districts, Villages };

// The lines of a successful regional reply (already without its leading "00"): the header
// line, then "NAME" + 120 blanks + "-" + "CODE" for each "CODE-NAME" piece but the last.
TextLines ParseRegionalList(RegionLevel level, std::string_view listText);
const char* RegionHeader(RegionLevel level);

// Header "PILIH PROVINSI" and the 34 provinces in display form.
TextLines ListProvinces();
// Credit application products allowed by the permission string (piece 8 of InfoParams).
TextLines ListCreditApplications(std::string_view permission);

class CatalogueService {
  public:
    // exchanges may be null until the transaction engine exists; stations and the collector
    // list in report mode 2 then come back empty.
    CatalogueService(WebClient& web, OperatorUi& ui, CatalogueExchanges* exchanges = nullptr);

    TextLines List(ProductList list);
    TextLines ListPdam() { return List(ProductList::Pdam); }
    TextLines ListMultifinance() { return List(ProductList::Multifinance); }
    TextLines ListRemittance() { return List(ProductList::Remittance); }
    TextLines ListEmoney() { return List(ProductList::Emoney); }
    TextLines ListStreaming() { return List(ProductList::Streaming); }
    TextLines ListTelevisi() { return List(ProductList::Televisi); }
    TextLines ListTelekomunikasi() { return List(ProductList::Telekomunikasi); }
    TextLines ListGames() { return List(ProductList::Games); }
    TextLines ListPbb() { return List(ProductList::Pbb); }
    TextLines ListDonasi() { return List(ProductList::Donasi); }
    TextLines ListBankTransfer() { return List(ProductList::BankTransfer); }
    // The donation screen's details: one line, kept with ListDonasi.
    TextLines DonationDetails() const { return donationDetails_.value_or(TextLines{}); }

    // Train stations ("307311") or bus terminals ("307341"), fetched anew on every call.
    TextLines ListStations(const std::string& productCode);

    TextLines ListRegencies(std::string_view provinceCode);
    TextLines ListDistricts(std::string_view regencyCode);
    TextLines ListVillages(std::string_view districtCode);

    // A list whose screen judges the reply itself: the reply of path with the standard body and
    // the extra keys, as it came (empty after a failure). Nothing is shown.
    std::string Fetch(const std::string& path,
                      const std::vector<std::pair<std::string, std::string>>& extra = {});
    // Such replies kept for the rest of the run under a key of the screen's choosing; nothing
    // when none is kept under it.
    const std::string* Kept(const std::string& key) const;
    void Keep(const std::string& key, std::string reply) { keptReplies_[key] = std::move(reply); }

    // Collectors of the collective payments, kept for the run. configModeReport "0": from the
    // catalogue; otherwise the host names a report file that holds them.
    TextLines ListCollectors(std::string_view configModeReport);

  private:
    TextLines Regional(RegionLevel level, std::string_view code);
    std::string StandardBody(const std::vector<std::pair<std::string, std::string>>& extra = {});
    void Tell(std::string_view text);

    WebClient& web_;
    OperatorUi& ui_;
    CatalogueExchanges* exchanges_;
    std::array<std::optional<TextLines>, kProductListCount> kept_;
    std::optional<TextLines> donationDetails_;
    std::optional<TextLines> collectors_;
    std::map<std::string, std::string> keptReplies_;
};

}  // namespace tago
