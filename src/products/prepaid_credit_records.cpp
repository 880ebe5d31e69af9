/*
 * Reads the price list of one kind from the catalogue reply and builds the fixed-width pieces the
 * prepaid screen sends: denomination lines, the inquiry's customer data and the status-check
 * record. ParsePriceList passes each provider entry to ReadProvider and drops every provider once
 * one entry fails, so a caller gets either the whole list or no providers at all.
 */
#include "products/prepaid_credit_records.h"

#include "core/text.h"
#include "paykit/product_steps.h"
#include "web/catalogue.h"

namespace tago {
namespace {

constexpr int kDenominationGap = 200;
constexpr std::size_t kCodeLength = 6;

const PrepaidKind kKinds[] = {
    {"001", " - PEMBELIAN PULSA PRABAYAR [HP] - ", " TRANSAKSI PULSA ", "HARGA PULSA Rp"},
    {"002", " - PEMBELIAN PAKET DATA [HP] - ", " TRANSAKSI PAKET DATA ", "HARGA PAKET DATA Rp"},
};

// One "name|captions|codes|details" entry; false when its lists do not line up.
bool ReadProvider(std::string_view entry, PrepaidProvider* provider) {
    const TExplodeArray fields = Explode("|", entry);
    if (fields.size() < 4) return false;
    const TExplodeArray captions = Explode("*", fields[1]);
    const TExplodeArray codes = Explode("*", fields[2]);
    const TExplodeArray details = Explode("*", fields[3]);
    // The three lists pair up by index, so a count mismatch would join a caption to another
    // denomination's code; such an entry is refused.
    if (codes.size() != captions.size() || details.size() != captions.size()) return false;
    provider->name = fields[0];
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // One code of any other length fails the provider and, through ParsePriceList, the whole
        // list; denominations already pushed go with the discarded provider.
        if (codes[i].size() != kCodeLength) return false;
        provider->denominations.push_back({captions[i], codes[i], details[i]});
    }
    return true;
}

}  // namespace

const PrepaidKind& PrepaidKindOf(std::string_view code) {
    return code == kDataPackageKind ? kKinds[1] : kKinds[0];
}

int PrepaidEndpointEntry(std::string_view provider) {
    return provider == kWifiIdProvider ? kWifiIdEndpointEntry : kPrepaidEndpointEntry;
}

PriceList ParsePriceList(std::string_view reply) {
    PriceList list;
    const std::optional<TextLines> entries = CatalogueEntries(reply);
    // With no entries from CatalogueEntries the list keeps its default status, Incomplete, and has
    // no providers.
    if (!entries) return list;
    for (const std::string& entry : *entries) {
        PrepaidProvider provider;
        if (!ReadProvider(entry, &provider)) {
            list.status = PriceListStatus::Malformed;
            list.providers.clear();
            return list;
        }
        list.providers.push_back(std::move(provider));
    }
    list.status = PriceListStatus::Complete;
    return list;
}

std::string DenominationLine(const PrepaidDenomination& denomination) {
    return ProductEntry(denomination.caption, denomination.code, kDenominationGap);
}

std::string PrepaidCustomerData(std::string_view phone) {
    // Example: "0812345" becomes "0812345" plus 13 blanks, then "0" (its first character), then
    // "0". An empty number gives 20 blanks and "0".
    return SpaceRightPad(phone, 20) + std::string(phone.substr(0, 1)) + "0";
}

std::string StatusCheckRecord(std::string_view phone) {
    return std::string(kStatusCheckPrefix) + SpaceRightPad(phone, 20) + "00";
}

bool LooksLikeMobileNumber(std::string_view phone) {
    return phone.substr(0, 2) == "08";
}

}  // namespace tago
