// The configuration server's reply, as garbled as it comes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/service_list.h"

// The cleaned reply is applied both with and without the alternative endpoint. Each time, success
// must leave the error empty and failure must fill it, or the fuzzer traps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        tago::CleanServiceListReply(std::string_view(reinterpret_cast<const char*>(data), size));
    for (bool alternative : {false, true}) {
        std::string alternativeEndpoint;
        tago::ServiceEndpoints endpoints;
        std::string error;
        const bool ok =
            tago::ApplyServiceList(text, alternative, alternativeEndpoint, endpoints, &error);
        if (ok == !error.empty()) __builtin_trap();
    }
    return 0;
}
