// Unpack must take any text without reading outside it; what it reads must pack again or be
// refused cleanly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/iso8583.h"
#include "host/iso_describe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tago::TIsoAJN message;
    message.Unpack(text);
    for (int k = 2; k <= tago::TIso8583::MaxBit; ++k)
        if (message.GetBit(k).size() > size) __builtin_trap();
    const std::string packed = message.Pack(1, message.GetBit(0));
    if (packed.empty() && message.PackError().empty()) __builtin_trap();
    (void)tago::DescribeMessage(message, true);
    return 0;
}
