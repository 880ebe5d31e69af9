// Catalogue replies, regional replies and the update server's "cvs.ini": texts from the host.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/update/release_info.h"
#include "web/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int list = 0; list < tago::kProductListCount; ++list)
        tago::ParseProductList(static_cast<tago::ProductList>(list), text);
    tago::ParseRegionalList(tago::RegionLevel::Villages, text);
    const tago::ReleaseInfo release = tago::ParseCvsIni(text);
    tago::CompareVersions(release.version, "2.0.0.1");
    return 0;
}
