/*
 * Holds the flight product's stateless helpers, with one object that keeps state. The helpers
 * cover airport and airline lists with their combo-box entry formats, search validation, the
 * search message, offer parsing, booking checks, the booking list and message, insurance lines,
 * payment-detail parsing, and the itinerary sums and HTML. Every message is built on TIsoAJN and
 * returned without the first two characters of its packed text. FlightSearchRun is the one
 * stateful piece: it is fed one poll reply at a time and carries the search state, the failure and
 * poll counts and the next message base between polls.
 */
#include "travel/flight_records.h"

#include <algorithm>

#include "host/iso8583.h"
#include "txn/exchanges.h"

namespace tago {
namespace {

// Name and code pairs filled from an included table and read only through Airports().
struct AirportRow {
    const char* name;
    const char* code;
};
constexpr AirportRow kAirportRows[] = {
#include "airports_table.inc"
};

// '|'-separated pieces, each a two-letter part and a name joined by '-'; Airlines() splits them.
constexpr std::string_view kAirlineList =
    "QG-Citilink|GA-Garuda|KD-Kalstar|JT-Lion Air|SY-Sky Aviation|SJ-Sriwijaya Air";

std::string DateText(const QDate& date, const char* format) {
    return FromQString(date.toString(QString::fromLatin1(format)));
}

// Only "yyyy-MM-dd HH:mm" parses. Any other text gives an invalid moment, which TravelTimeText
// reports as "ERROR".
QDateTime ReadMoment(std::string_view text) {
    return QDateTime::fromString(ToQString(Trim(text)), "yyyy-MM-dd HH:mm");
}

// Leg and place texts go through Qt HTML escaping before being placed into the itinerary markup.
std::string Escape(std::string_view text) {
    return FromQString(ToQString(text).toHtmlEscaped());
}

// Born after `from` + one day and not after `to`: within an age class on the departure date.
bool BornWithin(const QDate& birth, const QDate& from, const QDate& to) {
    return birth.isValid() && birth > from && birth <= to;
}

}  // namespace

// ---- Airports and airlines ----

const std::vector<Airport>& Airports() {
    // Built once, on the first call; C++ static-local initialisation makes that one-time build
    // happen only once.
    static const std::vector<Airport> list = [] {
        std::vector<Airport> rows;
        for (const AirportRow& r : kAirportRows)
            rows.push_back({r.name, r.code});
        return rows;
    }();
    return list;
}

std::string AirportEntry(const Airport& airport) {
    // An upper-cased "NAME - CODE" entry. For "Kota - abc" this gives "KOTA - ABC", from which
    // AirportCodeOf takes "ABC" and AirportNameOf takes "KOTA".
    return UpperCase(airport.name + " - " + airport.code);
}

std::string AirportCodeOf(std::string_view entry) {
    const std::string t = Trim(entry);
    // Text shorter than three characters is returned whole.
    return t.size() < 3 ? t : t.substr(t.size() - 3);
}

std::string AirportNameOf(std::string_view entry) {
    const std::string t = Trim(entry);
    // The last six characters, " - " and the three-letter code, are dropped. Text of six
    // characters or fewer is kept whole.
    return t.size() > 6 ? Trim(t.substr(0, t.size() - 6)) : t;
}

bool IsAirportEntry(std::string_view entry) {
    const std::string t = Trim(entry);
    // Only an exact match with an upper-cased entry counts, so typed lower-case text is not found.
    return std::any_of(Airports().begin(), Airports().end(),
                       [&](const Airport& a) { return AirportEntry(a) == t; });
}

const std::vector<Airline>& Airlines() {
    static const std::vector<Airline> list = [] {
        std::vector<Airline> rows;
        for (const std::string& piece : Explode("|", kAirlineList)) {
            const TExplodeArray parts = Explode("-", piece);
            // A piece without '-' gets an empty second part.
            rows.push_back({parts[0], parts.size() > 1 ? parts[1] : std::string()});
        }
        return rows;
    }();
    return list;
}

std::string AllAirlinesEntry() {
    // A fixed entry, separate from the list, that AirlineCodeOf maps to kAllAirlinesCode.
    return "\x97 SEMUA \x97";
}

std::string AirlineEntry(const Airline& airline) {
    return airline.name + "  -  " + airline.code;
}

std::string AirlineCodeOf(std::string_view entry) {
    // Text shorter than two characters also means all airlines. Otherwise the last two characters
    // are the code, matching the end of AirlineEntry.
    if (entry == AllAirlinesEntry() || entry.size() < 2) return std::string(kAllAirlinesCode);
    return std::string(entry.substr(entry.size() - 2));
}

// ---- Search ----

std::string FlightSearchRefusal(const FlightSearch& s, const QDate& today) {
    // Checks run in a fixed order and the first failure's text is returned; an empty string means
    // the search may run.
    if (Trim(s.origin).empty()) return "TEMPAT ASAL BELUM DIPILIH";
    if (Trim(s.destination).empty()) return "TEMPAT TUJUAN BELUM DIPILIH";
    if (Trim(s.origin) == Trim(s.destination))
        return "TEMPAT TUJUAN DAN TEMPAT ASAL TIDAK BOLEH SAMA";
    if (s.departure < today) return "PEMESANAN TIDAK BOLEH UNTUK HARI SEBELUMNYA";
    if (s.Return() && s.departure > s.returnDate)
        return "TANGGAL PULANG TIDAK BOLEH SEBELUM TANGGAL PERGI";
    if (!IsAirportEntry(s.origin))
        return "LOKASI PEMBERANGKATAN YANG DIINPUT TIDAK ADA DALAM DAFTAR";
    if (!IsAirportEntry(s.destination)) return "LOKASI TUJUAN YANG DIINPUT TIDAK ADA DALAM DAFTAR";
    const int persons = s.adults + s.children + s.infants;
    if (persons < 1) return "SILAHKAN ISI JUMLAH TIKET YANG AKAN DIPESAN";
    // The text names 4, while the check itself uses kMaxFlightPassengers.
    if (persons > kMaxFlightPassengers) return "JUMLAH TIKET YANG DIPESAN TIDAK BOLEH MELEBIHI 4";
    return {};
}

std::string FlightSearchData(const FlightSearch& s) {
    // Each count is reduced to its first digit, and negatives become 0. For origin "KOTA - ABC",
    // destination ending "XYZ", 2 adults, 1 child and no infant, the data starts "ABCXYZ210", then
    // the departure as ddMMyyyy, then the return as ddMMyyyy or "00000000" for one way.
    const auto first = [](int n) { return std::to_string(std::max(0, n)).substr(0, 1); };
    return AirportCodeOf(s.origin) + AirportCodeOf(s.destination) + first(s.adults) +
           first(s.children) + first(s.infants) + DateText(s.departure, "ddMMyyyy") +
           (s.Return() ? DateText(s.returnDate, "ddMMyyyy") : std::string("00000000"));
}

std::string FlightSearchMessage(const FlightIdentity& id, std::string_view data,
                                const QDateTime& now) {
    TIsoAJN m;
    m.SetBit(2, id.pan);
    SetTimeElements(m, now, {7, 11, 12, 13, 14, 15});
    m.SetBit(18, id.merchantType);
    m.SetBit(32, id.caId);
    m.SetBit(35, id.userId);
    // Element 37 is sent as twelve zeros; element 48 is the product, "0" and the search data.
    m.SetBit(37, "000000000000");
    m.SetBit(41, id.terminalId);
    m.SetBit(42, id.idPP);
    m.SetBit(48, std::string(kFlightProduct) + "0" + std::string(data));
    m.SetBit(61, id.sessionToken);
    m.SetBit(92, "00");
    m.SetBit(127, "002");
    const std::string packed = m.Pack(0, "0200");
    // Packed output of two characters or fewer yields an empty message.
    return packed.size() > 2 ? packed.substr(2) : std::string();
}

std::string PaymentCodeElement48(std::string_view paymentCode) {
    // For code "ABC12": the product, "0", "ABC12" followed by 15 spaces, then "00".
    return std::string(kFlightProduct) + "0" + SpaceRightPad(paymentCode, 20) + "00";
}

std::string FirstSearchState(std::string_view airlineCode) {
    // With a two-letter airline code such as "QG", this gives the 9-character "0000QG000".
    return "0000" + std::string(airlineCode) + "000";
}

std::string StateAfterLostReply(std::string_view state) {
    const std::string filled = RightPad('0', state, 9);
    // The state is padded with '0' to nine characters. The first three characters become "000",
    // the three-character field Copy takes from position 4 is raised by one and zero-padded back
    // to three, and the last three are kept.
    return "000" + ZeroLeftPad(std::to_string(ToIntOrZero(Copy(filled, 4, 3)) + 1), 3) +
           Copy(filled, 7, 3);
}

int StateEndNumber(std::string_view state) {
    const std::string end = Copy(state, 7, 3);
    // A non-numeric end field counts as 0, which does not end the search.
    return IsAllDigits(end) ? ToIntOrZero(end) : 0;
}

FlightSearchRun::FlightSearchRun(std::string message, std::string airlineCode)
    : message_(std::move(message)),
      state_(FirstSearchState(airlineCode)),
      allAirlines_(airlineCode == kAllAirlinesCode) {}

// After the run has ended, the outcome is empty. A message is set only on the first poll; later
// polls end quietly through the limits.
FlightSearchRun::Outcome FlightSearchRun::Take(const PollReply& reply) {
    Outcome out;
    if (ended_) return out;
    const bool first = polls_ == 0;
    ++polls_;
    if (reply.replied && !reply.readable) {
        // A reply that cannot be read counts as a failure like a lost one.
        ++failures_;
        if (first) out.message = "GAGAL MEMPROSES RESPON MESSAGE";
    } else if (reply.replied) {
        lastCode_ = reply.code;
        state_ = reply.e120;
        // "00" resets the failure count and makes the reply body the next poll's message. A blank
        // element 62 means no further offers.
        if (reply.code == "00") {
            failures_ = 0;
            message_ = reply.body;
            newE48_ = reply.e48;
            if (Trim(reply.e62).empty())
                ended_ = true;
            else
                out.offer = reply.e62;
        } else if (first && reply.code != "23" && reply.code != "29" && reply.code != "06") {
            out.message =
                Trim(reply.e62).empty() ? "GAGAL MEMPROSES RESPON MESSAGE" : Trim(reply.e62);
            ended_ = true;
        }
    } else {
        // After a lost reply, an all-airline search ends. A single-airline search moves its state
        // on and polls again.
        state_ = RightPad('0', state_, 9);
        if (allAirlines_)
            ended_ = true;
        else
            state_ = StateAfterLostReply(state_);
        ++failures_;
    }
    if (!ended_) {
        endNumber_ = StateEndNumber(state_);
        // A non-zero end field of the state ends the run.
        if (endNumber_ >= 1) ended_ = true;
    }
    // Either limit ends the run even while offers keep arriving.
    if (failures_ >= kMaxFlightFailures || polls_ >= kMaxFlightPolls) ended_ = true;
    return out;
}

// Fields are split on '|' in blocks of kOfferFields, at most two legs: outbound, then return.
// Leftover fields short of a full block are ignored. A leg with an empty or non-numeric price, or
// a non-numeric admin fee, rejects the whole offer.
std::optional<std::vector<FlightLeg>> ParseOffer(std::string_view offer) {
    const TExplodeArray f = Explode("|", offer);
    if (f.size() < static_cast<std::size_t>(kOfferFields)) return std::nullopt;
    std::vector<FlightLeg> legs;
    for (std::size_t start = 0; start + kOfferFields <= f.size() && legs.size() < 2;
         start += kOfferFields) {
        const auto at = [&](std::size_t i) { return Trim(f[start + i]); };
        FlightLeg leg;
        leg.persons = at(2);
        leg.key = at(4);
        leg.direction = at(5);
        leg.flightNumber = at(7);
        leg.airline = at(9);
        leg.departure = at(10);
        leg.arrival = at(11);
        leg.className = at(12);
        leg.transitKind = at(13);
        leg.transits = at(14);
        if (at(15).empty() || !IsAllDigits(at(15)) || !IsAllDigits(at(16))) return std::nullopt;
        leg.price = ParseRupiah(at(15));
        leg.adminFee = ParseRupiah(at(16));
        legs.push_back(std::move(leg));
    }
    return legs;
}

std::string TravelTimeText(std::string_view departure, std::string_view arrival) {
    const QDateTime from = ReadMoment(departure);
    const QDateTime to = ReadMoment(arrival);
    if (!from.isValid() || !to.isValid()) return "ERROR";
    // Departure 08:00 and arrival 10:35 on the same day give 155 minutes, shown as "  0 hari, 2
    // jam, 35 mnt".
    const qint64 minutes = from.secsTo(to) / 60;
    const qint64 days = minutes / (24 * 60);
    const qint64 hours = (minutes / 60) % 24;
    return "  " + std::to_string(days) + " hari, " + std::to_string(hours) + " jam, " +
           std::to_string(minutes % 60) + " mnt";
}

std::string TransitText(std::string_view kind, std::string_view count) {
    // Either "0" means a direct flight. An unknown kind shows the count alone.
    if (kind == "0" || count == "0") return "LANGSUNG";
    if (kind == "1") return std::string(count) + " TRANSIT";
    if (kind == "2") return std::string(count) + " MULTIPLE";
    return std::string(count);
}

bool ListedFor(FlightType type, const FlightLeg& leg) {
    const std::string transit = TransitText(leg.transitKind, leg.transits);
    // "MULTIPLE" legs contain neither word, so both filters keep them. Any other type keeps every
    // leg.
    if (type == FlightType::Direct && transit.find("TRANSIT") != std::string::npos) return false;
    if (type == FlightType::Transit && transit.find("LANGSUNG") != std::string::npos) return false;
    return true;
}

QDateTime DepartureOf(const FlightLeg& leg) {
    return ReadMoment(leg.departure);
}

// ---- Booking ----

std::string KindLetter(PassengerKind kind) {
    switch (kind) {
        case PassengerKind::Child:
            return "A";
        case PassengerKind::Infant:
            return "B";
        default:
            // Adult, and any other kind, is sent as "D".
            return "D";
    }
}

// Returns the first failure, with its field and the passenger index; an empty refusal means the
// booking may be sent.
BookingRefusal CheckBooking(const FlightBooker& booker,
                            const std::vector<FlightPassenger>& passengers,
                            const QDate& departure) {
    const std::string bookerName = Trim(booker.name);
    if (bookerName.empty()) return {"MAAF, NAMA BELUM DIISI!", BookingField::BookerName};
    if (bookerName.size() < 2)
        return {"MAAF, PANJANG NAMA DEPAN MINIMAL 2 KARAKTER!", BookingField::BookerName};
    if (Trim(booker.email).empty())
        return {"MAAF, ALAMAT EMAIL BELUM DIISI!", BookingField::BookerEmail};
    if (Trim(booker.phone).empty())
        return {"MAAF, NO. TELEPON BELUM DIISI!", BookingField::BookerPhone};
    int adults = 0;
    // Adults are counted in list order, so an infant's guardian must be an adult listed before the
    // infant. An infant placed first fails with the "1 BAYI" text.
    for (std::size_t i = 0; i < passengers.size(); ++i) {
        const FlightPassenger& p = passengers[i];
        const int n = static_cast<int>(i);
        const std::string name = Trim(p.name);
        if (name.empty()) return {"MAAF, NAMA PENUMPANG BELUM DIISI!", BookingField::Name, n};
        if (name.size() < 2)
            return {"MAAF, PANJANG NAMA DEPAN PENUMPANG MINIMAL 2 KARAKTER!", BookingField::Name,
                    n};
        if (p.kind == PassengerKind::Adult) {
            ++adults;
            if (Trim(p.identity).empty())
                return {"MAAF, NO KTP/SIM/PASPORT PENUMPANG BELUM DIISI!", BookingField::Identity,
                        n};
        }
        if (p.kind == PassengerKind::Infant) {
            // For infants the identity field holds the guardian's number. Dots are removed, and
            // empty becomes "0", which is out of range. "1." reads as 1, while more than three
            // digits reads as -1 and is refused.
            std::string parent = ReplaceAll(Trim(p.identity), ".", "");
            if (parent.empty()) parent = "0";
            const int number = IsAllDigits(parent) && parent.size() < 4 ? ToIntOrZero(parent) : -1;
            if (adults == 0)
                return {"1 BAYI HARUS MEMILIKI 1 PENDAMPING DEWASA", BookingField::Identity, n};
            if (number < 1 || number > adults)
                return {"SILAHKAN ISI NOMOR URUT ORANG TUA/WALI BAYI (1" +
                            (adults > 1 ? "-" + std::to_string(adults) : std::string()) + ")",
                        BookingField::Identity, n};
        }
        switch (p.kind) {
            case PassengerKind::Infant:
                // An infant must be born after the departure minus 24 months and no later than the
                // departure minus 3 months. A child's window is 144 to 24 months, and an adult
                // must be born on or before the departure minus 144 months.
                if (!BornWithin(p.birth, departure.addMonths(-24), departure.addMonths(-3)))
                    return {
                        "MAAF, KATEGORI BAYI JIKA MASIH BERUMUR 3BLN - 23BLN SAAT "
                        "KEBERANGKATAN",
                        BookingField::Birth, n};
                break;
            case PassengerKind::Child:
                if (!BornWithin(p.birth, departure.addMonths(-144), departure.addMonths(-24)))
                    return {"MAAF, KATEGORI ANAK UNTUK UMUR 2THN - 12THN SAAT KEBERANGKATAN",
                            BookingField::Birth, n};
                break;
            case PassengerKind::Adult:
                if (!p.birth.isValid() || p.birth > departure.addMonths(-144))
                    return {"MAAF, KATEGORI DEWASA JIKA SUDAH 12THN LEBIH SAAT KEBERANGKATAN",
                            BookingField::Birth, n};
                break;
        }
    }
    return {};
}

// The booker line comes first, then one line per passenger; lines are joined with '#' and double
// quotes are removed.
std::string BookingList(const FlightBooker& booker,
                        const std::vector<FlightPassenger>& passengers) {
    std::vector<std::string> lines;
    lines.push_back(booker.title + "|" + Trim(booker.name) + "|" + Trim(booker.email) + "|" +
                    Trim(booker.phone) + "|" + DateText(booker.birth, "ddMMyyyy") + "|" +
                    std::to_string(passengers.size()));
    std::string lastAdultPhone;
    for (const FlightPassenger& p : passengers) {
        // Children and infants take the phone of the latest adult before them, or an empty phone
        // when no adult precedes them.
        if (p.kind == PassengerKind::Adult) lastAdultPhone = Trim(p.phone);
        lines.push_back(KindLetter(p.kind) + "|" + p.title + "|" + Trim(p.name) + "|" +
                        Trim(p.identity) + "|" + DateText(p.birth, "ddMMyyyy") + "|" +
                        (p.kind == PassengerKind::Adult ? Trim(p.phone) : lastAdultPhone));
    }
    std::string list;
    for (std::size_t i = 0; i < lines.size(); ++i)
        list += (i == 0 ? "" : "#") + lines[i];
    return ReplaceAll(list, "\"", "");
}

std::string BookingState(std::string_view keptState) {
    // The last of nine characters is replaced by '2'; "0000QG000" becomes "0000QG002".
    return RightPad('0', keptState, 9).substr(0, 8) + "2";
}

std::string FlightBookingMessage(std::string_view keptReply, std::string_view list) {
    TIsoAJN m;
    m.Unpack(keptReply);
    // The kept search reply is reused as the booking message: '#' and the list are appended to its
    // element 62, and element 120 gets the booking state.
    m.SetBit(62, m.GetBit(62) + "#" + std::string(list));
    m.SetBit(92, "00");
    m.SetBit(120, BookingState(m.GetBit(120)));
    const std::string packed = m.Pack(0, "0200");
    return packed.size() > 2 ? packed.substr(2) : std::string();
}

std::string WithElement62(std::string_view message, std::string_view e62) {
    TIsoAJN m;
    m.Unpack(message);
    m.SetBit(62, e62);
    // The message type is read back from element 0, so the rebuilt message keeps the type it
    // arrived with.
    const std::string packed = m.Pack(0, m.GetBit(0));
    return packed.size() > 2 ? packed.substr(2) : std::string();
}

std::string PaymentCodeOf(std::string_view element48) {
    // The payment code is the last 15 characters of element 48, trimmed; shorter text is trimmed
    // whole.
    return Trim(element48.size() <= 15 ? element48 : element48.substr(element48.size() - 15));
}

std::optional<std::string> FlightInsuranceLine(const FlightPassenger& p, const QDateTime& departure,
                                               std::string_view originCode,
                                               std::string_view destinationCode) {
    const QDate day = departure.date();
    // A line is produced only for ticked passengers with a valid birth strictly between 69 years
    // and 1 year before the departure day. Fields are joined by " # " and the line ends with "|",
    // the form InsuredCount and the insurance purchase read.
    if (!p.insured || !p.birth.isValid() || p.birth <= day.addYears(-69) ||
        p.birth >= day.addYears(-1))
        return std::nullopt;
    return Trim(p.name) + " # " + Trim(p.identity) + " # " + DateText(p.birth, "ddMMyyyy") + " # " +
           DateText(day, "ddMMyyyy") + " # " + Trim(p.phone) + " # " + std::string(originCode) +
           " - " + std::string(destinationCode) + " # " +
           FromQString(departure.toString("yyyyMMddHHmm")) + "|";
}

// ---- Payment ----

PaymentDetails ParsePaymentDetails(std::string_view element62) {
    PaymentDetails details;
    // The first '#' piece is the offer. Each non-blank piece after it is read positionally as '|'
    // fields, with missing fields left empty.
    const TExplodeArray pieces = Explode("#", element62);
    details.offer = pieces[0];
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (Trim(pieces[i]).empty()) continue;
        const TExplodeArray f = Explode("|", pieces[i]);
        const auto at = [&](std::size_t k) { return k < f.size() ? Trim(f[k]) : std::string(); };
        details.passengers.push_back({at(0), at(1), at(2), at(3), at(4)});
    }
    return details;
}

Money ItineraryFares(const Itinerary& it) {
    Money sum = 0;
    for (const FlightLeg& leg : it.legs)
        sum += leg.price - leg.adminFee;
    return sum;
}

Money ItineraryAdmin(const Itinerary& it) {
    Money sum = 0;
    for (const FlightLeg& leg : it.legs)
        sum += leg.adminFee;
    return sum;
}

Money ItineraryTotal(const Itinerary& it) {
    Money sum = 0;
    for (const FlightLeg& leg : it.legs)
        sum += leg.price;
    return sum + static_cast<Money>(it.insured) * it.insuranceValue;
}

std::string ItineraryHtml(const Itinerary& it) {
    std::string html = "<html><body style=\"font-family: sans-serif; font-size: 10pt;\">";
    if (!it.paymentCode.empty())
        html += "<p><b>NO. PEMBAYARAN: " + Escape(it.paymentCode) + "</b></p>";
    for (std::size_t i = 0; i < it.legs.size(); ++i) {
        const FlightLeg& leg = it.legs[i];
        // Leg i takes places 2i and 2i+1 as its "from" and "to"; a missing place shows as empty.
        const std::string from = 2 * i < it.places.size() ? it.places[2 * i] : std::string();
        const std::string to = 2 * i + 1 < it.places.size() ? it.places[2 * i + 1] : std::string();
        html += "<p>";
        if (it.legs.size() > 1)
            html += "<b>" + std::string(i == 0 ? "-= PERGI =-" : "-= PULANG =-") + "</b><br>";
        html += "<b>" + Escape(leg.airline) + " [" + Escape(leg.flightNumber) + "]</b><br>";
        html += Escape(from) + " " + Escape(leg.departure) + "<br>";
        html += Escape(to) + " " + Escape(leg.arrival) + "<br>";
        html += "Transit: " + Escape(TransitText(leg.transitKind, leg.transits)) +
                ", Waktu Tempuh: " + Escape(TravelTimeText(leg.departure, leg.arrival)) + "</p>";
    }
    const std::string persons = std::to_string(it.persons);
    html += "<table>";
    // Captions go in unescaped, since they carry their own markup; amounts pass through
    // FormatRupiah.
    const auto row = [&](const std::string& caption, Money amount) {
        html += "<tr><td>" + caption + "</td><td align=\"right\">" + FormatRupiah(amount) +
                "</td></tr>";
    };
    row("JUMLAH HARGA (" + persons + " ORANG) :", ItineraryFares(it));
    if (it.insured > 0)
        row("ASURANSI (" + std::to_string(it.insured) + " ORANG) :",
            static_cast<Money>(it.insured) * it.insuranceValue);
    if (ItineraryAdmin(it) > 0) row("ADMIN (" + persons + " ORANG) :", ItineraryAdmin(it));
    row("<b>TOTAL BAYAR :</b>", ItineraryTotal(it));
    html += "</table></body></html>";
    return html;
}

bool PaymentRetryCode(std::string_view code) {
    // Response codes after which Pay treats the payment as not settled and asks the host again
    // before anything else.
    static constexpr std::string_view kRetry[] = {"07", "13", "19", "18", "26",
                                                  "58", "61", "73", "88"};
    return std::find(std::begin(kRetry), std::end(kRetry), code) != std::end(kRetry);
}

}  // namespace tago
