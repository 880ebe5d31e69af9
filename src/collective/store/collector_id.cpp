/*
 * Turns the host's last used collector sequence into the next collector ID, or tells the operator
 * the sequence is used up and returns empty text.
 */
#include "collective/store/collector_id.h"

#include "core/operator_messages.h"
#include "core/text.h"

namespace tago {

std::string CollectorIdAfter(std::string_view merchantId, std::string_view lastSequence,
                             OperatorUi& ui) {
    const int last = ToIntOrZero(Trim(lastSequence));
    // A negative or unreadable last value counts as 0. Example: last "41" gives 42, which follows
    // the merchant ID as "042".
    const int next = (last < 0 ? 0 : last) + 1;
    if (next > kLastCollectorSequence) {
        ShowOperatorMessage(ui, "U03:I-TR", 100,
                            "NOMOR URUT KOLEKTOR SUDAH HABIS (999).\r\n"
                            "ID KOLEKTOR BARU TIDAK DAPAT DIBUAT.");
        return {};
    }
    return std::string(merchantId) + ZeroLeftPad(std::to_string(next), 3);
}

}  // namespace tago
