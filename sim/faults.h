// Misbehaviour the demo host can be asked for, to exercise the client's failure paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tago::sim {

enum class Fault {
    None,
    RefuseWithText,     // 39 "05" and a text in 62
    RefuseWithoutText,  // 39 "05", no 62
    Silence,            // read the request, never answer, keep the connection open
    CloseWithoutReply,  // close as soon as the request is read
    GarbledLength,      // a length header that cannot be (it announces one byte)
    WrongMti,           // 0210 and 0810 swapped
    WrongProcessingCode,
    SplitReply,  // the reply written in three pieces, a moment apart
};

// Customer numbers (element 48 after the product code and its "0", or the start of the
// request data) that select a fault for that one exchange.
struct MagicNumber {
    std::string_view number;
    Fault fault;
    std::string_view name;
};
inline constexpr MagicNumber kMagicNumbers[] = {
    {"990000000001", Fault::RefuseWithText, "refuse"},
    {"990000000002", Fault::RefuseWithoutText, "refuse-silently"},
    {"990000000003", Fault::Silence, "silence"},
    {"990000000004", Fault::CloseWithoutReply, "close"},
    {"990000000005", Fault::GarbledLength, "garbled-length"},
    {"990000000006", Fault::WrongMti, "wrong-mti"},
    {"990000000007", Fault::WrongProcessingCode, "wrong-processing-code"},
    {"990000000008", Fault::SplitReply, "split"},
};

std::optional<Fault> FaultByName(std::string_view name);
// The fault a request's element 48 selects, Fault::None when it names none.
Fault FaultOfElement48(std::string_view value);

}  // namespace tago::sim
