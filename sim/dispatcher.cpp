/*
 * Matches demo requests to handlers, and looks up faults by name or by element 48 against
 * kMagicNumbers. FindEntry scores each route by how many of its non-empty criteria match (MTI,
 * processing code, element 70 code, scope) and skips any route with a mismatch. The highest score
 * wins, and ties go to the later-added route. TakeProductRoutes relies on this to lay new product
 * handlers over earlier ones and hands back the earlier ones for PassOn.
 */
#include "sim/dispatcher.h"

#include "core/text.h"

namespace tago::sim {

std::optional<Fault> FaultByName(std::string_view name) {
    // "none" is checked first, then the table entries by name in order.
    if (name == "none") return Fault::None;
    for (const MagicNumber& m : kMagicNumbers)
        if (m.name == name) return m.fault;
    return std::nullopt;
}

// A number matches at the start or at offset 7, and the first table entry to match either way
// wins. The size guard avoids substr past the end.
Fault FaultOfElement48(std::string_view value) {
    for (const MagicNumber& m : kMagicNumbers) {
        if (value.substr(0, m.number.size()) == m.number) return m.fault;
        if (value.size() > 7 && value.substr(7, m.number.size()) == m.number) return m.fault;
    }
    return Fault::None;
}

void Dispatcher::Add(Route route, Handler handler) {
    routes_.emplace_back(std::move(route), std::move(handler));
}

const Handler* Dispatcher::Find(const TIsoAJN& request, bool administrative) const {
    const auto* entry = FindEntry(request, administrative);
    return entry == nullptr ? nullptr : &entry->second;
}

// The probe carries only the MTI and processing code and is looked up as non-administrative. An
// empty Handler means there is no route.
Handler Dispatcher::ProductHandler(std::string_view mti, std::string_view processingCode) const {
    TIsoAJN probe;
    probe.SetBit(0, mti);
    probe.SetBit(3, processingCode);
    const Handler* handler = Find(probe, false);
    return handler != nullptr ? *handler : Handler();
}

const std::pair<Route, Handler>* Dispatcher::FindEntry(const TIsoAJN& request,
                                                       bool administrative) const {
    // The MTI is compared untrimmed, while both codes are trimmed.
    const std::string mti = request.GetBit(0);
    const std::string code = Trim(request.GetBit(3));
    const std::string code70 = Trim(request.GetBit(70));
    const std::pair<Route, Handler>* best = nullptr;
    int bestScore = -1;
    for (const auto& entry : routes_) {
        const Route& route = entry.first;
        int score = 0;
        if (!route.mti.empty()) {
            if (route.mti != mti) continue;
            ++score;
        }
        if (!route.processingCode.empty()) {
            if (route.processingCode != code) continue;
            ++score;
        }
        if (!route.code70.empty()) {
            if (route.code70 != code70) continue;
            ++score;
        }
        if (route.scope != Scope::Any) {
            // Administrative routes match only administrative requests, and any other non-Any
            // scope matches only non-administrative ones.
            if ((route.scope == Scope::Administrative) != administrative) continue;
            ++score;
        }
        // Because the comparison is ">=", a later route with equal criteria replaces an earlier
        // one. A route with no criteria scores 0 and catches everything.
        if (score >= bestScore) {
            bestScore = score;
            best = &entry;
        }
    }
    return best;
}

ProductRoutes TakeProductRoutes(Dispatcher& dispatcher, ProductRoutes handlers) {
    ProductRoutes before;
    const std::pair<const char*, Handler ProductRoutes::*> routes[] = {
        {"380000", &ProductRoutes::inquiry},
        {"180000", &ProductRoutes::payment},
        {"170000", &ProductRoutes::followUp},
    };
    for (const auto& [code, handler] : routes) {
        TIsoAJN probe;
        probe.SetBit(0, "0200");
        probe.SetBit(3, code);
        // The earlier handler is copied before Add, because emplace_back may reallocate routes_
        // and invalidate the pointer. The earlier handler may be a less specific route.
        if (const Handler* earlier = dispatcher.Find(probe, false)) before.*handler = *earlier;
        dispatcher.Add({"0200", code, "", Scope::Product}, std::move(handlers.*handler));
    }
    return before;
}

void PassOn(const Handler& before, const DemoRequest& in, DemoReply& out) {
    if (before) {
        before(in, out);
        return;
    }
    // With no earlier handler, the reply is "14" meaning customer not registered.
    out.message.SetBit(39, "14");
    out.message.SetBit(62, "NOMOR PELANGGAN TIDAK TERDAFTAR");
}

}  // namespace tago::sim
