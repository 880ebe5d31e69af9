/*
 * Registers the administrative "643" request, which answers "00" only when element 48 trims to
 * "ALL".
 */
#include "sim/report_files.h"

#include "core/text.h"

namespace tago::sim {

void RegisterReportFiles(Dispatcher& dispatcher) {
    dispatcher.Add({"0800", "", "643", Scope::Administrative},
                   [](const DemoRequest& in, DemoReply& out) {
                       if (Trim(in.message.GetBit(48)) != "ALL") {
                           out.message.SetBit(39, "12");
                           out.message.SetBit(62, "PERMINTAAN TIDAK DIKENAL");
                           return;
                       }
                       out.message.SetBit(39, "00");
                       // Any other request gets "12". The reply names the payment point's file,
                       // built from trimmed element 42.
                       out.message.SetBit(62, "KOLEKTOR_" + Trim(in.message.GetBit(42)) + ".txt");
                   });
}

}  // namespace tago::sim
