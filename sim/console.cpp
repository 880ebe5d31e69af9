/*
 * Registers the demo host's administrative "0800" answers to the main console, one dispatcher
 * handler per code in element 70, each replying with code 39 and its text in element 62. The data
 * is moved into one shared copy that every handler holds, so it lives as long as the handlers do.
 * The clock is kept by address and must outlive them. The "510" handler wraps whichever "510"
 * handler was registered when this ran.
 */
#include "sim/console.h"

#include <memory>

#include <QByteArray>

#include "core/text.h"

namespace tago::sim {

std::string DemoWebBase() {
    // An empty or unset variable gives port 22680; any other value is used as it stands,
    // unchecked.
    const QByteArray port = qgetenv("TAGO_DEMO_WEB_PORT");
    return "http://127.0.0.1:" + (port.isEmpty() ? std::string("22680") : port.toStdString()) + "/";
}

namespace {

// Every console refusal uses response code 12 with its reason in element 62.
void Refuse(DemoReply& out, const std::string& text) {
    out.message.SetBit(39, "12");
    out.message.SetBit(62, text);
}

}  // namespace

void RegisterConsole(Dispatcher& dispatcher, const Clock& clock, DemoConsoleData data) {
    auto d = std::make_shared<DemoConsoleData>(std::move(data));
    if (d->webBase.empty()) d->webBase = DemoWebBase();
    const Clock* time = &clock;

    dispatcher.Add({"0800", "", "501", Scope::Administrative}, [d, time](const DemoRequest& in,
                                                                         DemoReply& out) {
        // The device key must be 32 characters after trimming; nothing else about it is checked.
        if (Trim(in.message.GetBit(48)).size() != 32) {
            Refuse(out, "KUNCI PERANGKAT TIDAK DIKENAL");
            return;
        }
        const QDateTime now = time->Now();
        // With deadlineDays 1 the deadline is the day after the host clock's date, written as
        // ddMMyy.
        const std::string deadline =
            now.date().addDays(d->deadlineDays).toString("ddMMyy").toStdString();
        out.message.SetBit(39, "00");
        // Fields in order, separated by "|": date, time, the parameters, the deadline and the menu
        // rights.
        out.message.SetBit(62, now.toString("yyyy-MM-dd").toStdString() + "|" +
                                   now.toString("hh:mm:ss").toStdString() + "|" + d->parameters +
                                   "|" + deadline + "|" + d->menuRights);
    });
    dispatcher.Add({"0800", "", "504", Scope::Administrative},
                   [d](const DemoRequest&, DemoReply& out) {
                       out.message.SetBit(39, "00");
                       out.message.SetBit(62, d->infoText);
                       out.message.SetBit(63, std::to_string(d->unreadMessages));
                   });
    dispatcher.Add({"0800", "", "500", Scope::Administrative},
                   [d](const DemoRequest& in, DemoReply& out) {
                       out.message.SetBit(39, "00");
                       // The trimmed payment point of element 42 goes between the shortfall and
                       // the deposit ID.
                       out.message.SetBit(62, "SETORAN|" + d->shortfall + "|" +
                                                  Trim(in.message.GetBit(42)) + "|" + d->depositId);
                   });
    dispatcher.Add({"0800", "", "642", Scope::Administrative},
                   [](const DemoRequest& in, DemoReply& out) {
                       // Server order | host label | device key.
                       if (Explode("|", in.message.GetBit(48)).size() != 3) {
                           Refuse(out, "DATA KONEKSI TIDAK LENGKAP");
                           return;
                       }
                       out.message.SetBit(39, "00");
                       out.message.SetBit(62, "KONEKSI DICATAT");
                   });

    // The collective store answers the other "510" sub-functions: keep its handler.
    TIsoAJN probe;
    probe.SetBit(0, "0800");
    probe.SetBit(70, "510");
    // The handler is looked up as an administrative request and copied before the Add below takes
    // over the route. Registering twice therefore chains to the previous console handler, which
    // passes on in turn.
    const Handler* before = dispatcher.Find(probe, true);
    Handler earlier = before != nullptr ? *before : Handler();
    dispatcher.Add({"0800", "", "510", Scope::Administrative},
                   [earlier](const DemoRequest& in, DemoReply& out) {
                       // The sub-function is the first three characters of element 48.
                       if (Copy(in.message.GetBit(48), 1, 3) == "009") {
                           out.message.SetBit(39, "00");
                           out.message.SetBit(62, "SINKRONISASI DICATAT");
                       } else if (earlier) {
                           earlier(in, out);
                       } else {
                           Refuse(out, "PERMINTAAN TIDAK DIKENAL");
                       }
                   });

    dispatcher.Add(
        {"0800", "", "630", Scope::Administrative}, [d](const DemoRequest& in, DemoReply& out) {
            const std::string kind = Trim(in.message.GetBit(48));
            // Only notice kinds "001" and "003" have a picture; every other kind is refused.
            if (kind != "001" && kind != "003") {
                Refuse(out, "PEMBERITAHUAN TIDAK ADA");
                return;
            }
            out.message.SetBit(39, "00");
            out.message.SetBit(62, d->webBase + (kind == "001" ? "banner/notice-pln.jpg"
                                                               : "banner/notice-multifinance.jpg"));
        });
    dispatcher.Add({"0800", "", "641", Scope::Administrative}, [d](const DemoRequest& in,
                                                                   DemoReply& out) {
        if (Trim(in.message.GetBit(48)) != "CEK") {
            Refuse(out, "PERMINTAAN TIDAK DIKENAL");
            return;
        }
        out.message.SetBit(39, "00");
        out.message.SetBit(62, d->webBase + "banner/larisnet/syarat_ketentuan_before_login.html");
    });
}

}  // namespace tago::sim
