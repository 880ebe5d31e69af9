/*
 * Answers the demo host's flight requests on a route of its own ("0200" with "370000": search
 * polls, bookings and cancellations), and takes over the shared "0200" inquiry and payment routes.
 * On those shared routes it keeps only element 48 data with the flight prefix, or a flight
 * insurance purchase, and passes the rest to the handlers that held the routes before. Load reads
 * the schedule, the lost polls and the booker behaviours, which Search and Book then consult. A
 * booking made by Book is what OnInquiry, Cancel, PayTicket and BuyInsurance later find by its
 * payment code, moving it from Open to Paid or Cancelled. Every request handled here is recorded
 * in seen_ through Note first.
 */
#include "sim/flight.h"

#include <algorithm>

#include "sim/data_table.h"

namespace tago::sim {
namespace {

// Booker behaviour names as written in the second column of flight_bookers.txt; Load accepts only
// these four.
constexpr struct {
    const char* name;
    FlightBehaviour behaviour;
} kBehaviours[] = {
    {"ok", FlightBehaviour::Ordinary},
    {"booking-refused", FlightBehaviour::BookingRefused},
    {"payment-refused", FlightBehaviour::PaymentRefused},
    {"payment-lost", FlightBehaviour::PaymentLost},
};

// Charged per infant in a search offer in place of the schedule's per-person fare; infants still
// pay the admin fee.
constexpr Money kInfantFare = 100000;

// Refusal of this family: only elements 39 and 62 are set, every other element keeps what the
// reply started with.
void Refuse(DemoReply& out, const char* code, const std::string& text) {
    out.message.SetBit(39, code);
    out.message.SetBit(62, text);
}

// The amount in decimal, padded on the left to width digits, as the poll state in element 120 and
// element 11 need.
std::string Zeros(Money amount, int width) {
    return ZeroLeftPad(std::to_string(amount), width);
}

// HHMM with hours below 24 and minutes below 60: "2359" passes, "2400" and "9:30" do not.
bool IsTime(const std::string& t) {
    return t.size() == 4 && IsAllDigits(t) && ToIntOrZero(t.substr(0, 2)) < 24 &&
           ToIntOrZero(t.substr(2)) < 60;
}

// Expects a string that IsTime accepts; Load refuses schedule rows whose times fail it, so
// services_ only holds valid ones.
QDateTime Moment(const QDate& day, const std::string& hhmm) {
    return QDateTime(day, QTime(ToIntOrZero(hhmm.substr(0, 2)), ToIntOrZero(hhmm.substr(2))));
}

// The search of element 48: "3073210" + origin + destination + three counts + two dates.
struct SearchData {
    std::string origin;
    std::string destination;
    int adults = 0;
    int children = 0;
    int infants = 0;
    QDate departure;
    QDate returnDate;
    // Set only when the departure parses, the return is "00000000" or a real date, and at least
    // one traveller is counted.
    bool valid = false;
};

// Positions are 1-based as Copy takes them: 1–7 prefix, 8–10 origin, 11–13 destination, 14–16
// adults, children and infants as single digits, 17–24 departure and 25–32 return as ddMMyyyy.
// Counts "201" mean two adults, no child, one infant; a return of "00000000" means one way. Every
// early return leaves valid false.
SearchData ReadSearch(const std::string& e48) {
    SearchData s;
    if (e48.size() < 32 || Copy(e48, 1, 7) != "3073210") return s;
    s.origin = Copy(e48, 8, 3);
    s.destination = Copy(e48, 11, 3);
    const std::string counts = Copy(e48, 14, 3);
    if (!IsAllDigits(counts)) return s;
    s.adults = counts[0] - '0';
    s.children = counts[1] - '0';
    s.infants = counts[2] - '0';
    s.departure = QDate::fromString(ToQString(Copy(e48, 17, 8)), "ddMMyyyy");
    const std::string back = Copy(e48, 25, 8);
    if (back != "00000000") s.returnDate = QDate::fromString(ToQString(back), "ddMMyyyy");
    s.valid = s.departure.isValid() && (back == "00000000" || s.returnDate.isValid()) &&
              s.adults + s.children + s.infants > 0;
    return s;
}

}  // namespace

bool DemoFlight::Load(const std::string& folder, std::string* error) {
    // Appends a slash unless the folder is empty or already ends in one, so "data" and "data/"
    // read the same files.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // Schedule rows have 13 columns in FlightService order; price and adminFee start at 0 and are
    // read from the last two columns. Each comma expression stores the reason and returns false,
    // refusing the row.
    const bool schedule = ReadTable(
        base + "flight_schedule.txt", 13, error, [this](const TExplodeArray& f, std::string* why) {
            FlightService s{f[0], f[1], f[2],  f[3], f[4], f[5], f[6], ToIntOrZero(f[7]),
                            f[8], f[9], f[10], 0,    0};
            if (s.origin.size() != 3 || s.destination.size() != 3)
                return *why = "airport codes of three letters", false;
            if (s.airlineCode.size() != 2) return *why = "airline code of two letters", false;
            if (!IsTime(s.departure) || !IsTime(s.arrival)) return *why = "times as HHMM", false;
            if (s.transitKind != "0" && s.transitKind != "1" && s.transitKind != "2")
                return *why = "transit kind 0, 1 or 2", false;
            // The admin fee is included in the per-person price, so it must be strictly below it;
            // Search subtracts it to get the net fare.
            if (!ReadMoney(f[11], false, &s.price) || !ReadMoney(f[12], false, &s.adminFee) ||
                s.adminFee >= s.price)
                return *why = "price above the admin fee, in whole rupiah", false;
            services_.push_back(std::move(s));
            return true;
        });
    // The three tables are read in order and the first failure returns false without reading the
    // later ones.
    if (!schedule) return false;
    const bool lost = ReadTable(base + "flight_lost_polls.txt", 4, error,
                                [this](const TExplodeArray& f, std::string* why) {
                                    if (!IsAllDigits(f[3]) || f[3].empty())
                                        return *why = "poll number", false;
                                    // The poll number goes through ToIntOrZero, so "003" and "3"
                                    // give the same key, matching std::to_string(page) in Search.
                                    lostPolls_.insert(f[0] + "|" + f[1] + "|" + f[2] + "|" +
                                                      std::to_string(ToIntOrZero(f[3])));
                                    return true;
                                });
    if (!lost) return false;
    // A booker listed twice keeps the later behaviour; bookers not listed book as Ordinary.
    return ReadTable(base + "flight_bookers.txt", 2, error,
                     [this](const TExplodeArray& f, std::string* why) {
                         for (const auto& b : kBehaviours)
                             if (f[1] == b.name) {
                                 behaviours_[f[0]] = b.behaviour;
                                 return true;
                             }
                         *why = "unknown behaviour \"" + f[1] + "\"";
                         return false;
                     });
}

void DemoFlight::Register(Dispatcher& dispatcher) {
    // The lambdas read before_ only when called, so assigning it once TakeProductRoutes returns is
    // enough. Follow-ups are never this family's own and go straight to the earlier handler.
    before_ = TakeProductRoutes(
        dispatcher,
        {[this](const DemoRequest& in, DemoReply& out) { OnInquiry(in, out); },
         [this](const DemoRequest& in, DemoReply& out) { OnPayment(in, out); },
         [this](const DemoRequest& in, DemoReply& out) { PassOn(before_.followUp, in, out); }});
    // Search, booking and cancellation share processing code "370000"; OnRequest tells them apart
    // by elements 120 and 62.
    dispatcher.Add({"0200", "370000", "", Scope::Product},
                   [this](const DemoRequest& in, DemoReply& out) { OnRequest(in, out); });
}

// Zero for a payment code never sent for cancellation.
int DemoFlight::CancellationsOf(const std::string& paymentCode) const {
    const auto it = cancellations_.find(paymentCode);
    return it == cancellations_.end() ? 0 : it->second;
}

// Linear scan; codes are unique because Book numbers them from the booking count.
const FlightBookingRecord* DemoFlight::Booking(const std::string& code) const {
    for (const FlightBookingRecord& b : bookings_)
        if (b.code == code) return &b;
    return nullptr;
}

// The pointer stays valid only until Book appends the next booking to bookings_.
FlightBookingRecord* DemoFlight::Find(const std::string& code) {
    for (FlightBookingRecord& b : bookings_)
        if (b.code == code) return &b;
    return nullptr;
}

// Kept in FlightSeen order: processing code, elements 48, 62, 120, 46, 37 and the amount of
// element 4.
void DemoFlight::Note(const DemoRequest& in) {
    const TIsoAJN& m = in.message;
    seen_.push_back({m.GetBit(3), m.GetBit(48), m.GetBit(62), m.GetBit(120), m.GetBit(46),
                     m.GetBit(37), ParseRupiah(m.GetBit(4))});
}

// Seventeen '|'-separated fields; field 15 (counting from 0) is the price and 16 the admin fee,
// which Book reads back by position, and PayTicket shows fields 7, 9 and 10. Arrival falls
// daysLater days after the departure day.
std::string DemoFlight::OfferText(const FlightService& s, const QDate& day, int persons,
                                  bool returnLeg) {
    const QDateTime from = Moment(day, s.departure);
    const QDateTime to = Moment(day.addDays(s.daysLater), s.arrival);
    const std::string fields[] = {
        "FL",
        s.airlineCode,
        std::to_string(persons),
        s.origin + "-" + s.destination,
        "K" + s.airlineCode,
        returnLeg ? "1" : "0",
        FromQString(day.toString("ddMMyyyy")),
        s.flightNumber,
        Copy(s.className, 1, 1),
        s.airline,
        FromQString(from.toString("yyyy-MM-dd HH:mm")),
        FromQString(to.toString("yyyy-MM-dd HH:mm")),
        s.className,
        s.transitKind,
        s.transits,
        std::to_string(s.price),
        std::to_string(s.adminFee),
    };
    std::string text;
    for (const std::string& f : fields)
        text += (text.empty() ? "" : "|") + f;
    return text;
}

// Element 120 "000999999" asks for a cancellation; a nine-character state ending in '2' with a '#'
// in element 62 carries a booking; anything else is a search poll.
void DemoFlight::OnRequest(const DemoRequest& in, DemoReply& out) {
    Note(in);
    const std::string& e120 = in.message.GetBit(120);
    if (e120 == "000999999")
        Cancel(in, out);
    else if (e120.size() == 9 && e120[8] == '2' &&
             in.message.GetBit(62).find('#') != std::string::npos)
        Book(in, out);
    else
        Search(in, out);
}

void DemoFlight::Search(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const SearchData s = ReadSearch(e48);
    if (!s.valid) {
        Refuse(out, "30", "FORMAT PENCARIAN SALAH");
        return;
    }
    // The state is element 120 padded to nine characters, so an empty one becomes "000000000", a
    // fresh search over all airlines at page 0. "0000XY000" picks airline XY from characters 5–6
    // at page 0; "000003000" keeps the stored airline and asks for page 3 from characters 4–6.
    const std::string state = RightPad('0', in.message.GetBit(120), 9);
    // The airline choice is kept per terminal (element 41) and search (characters 8–32 of element
    // 48); with no stored choice, "00" means all airlines.
    const std::string session = in.message.GetBit(41) + "|" + Copy(e48, 8, 25);
    int page = 0;
    if (Copy(state, 1, 4) == "0000" && !IsAllDigits(Copy(state, 5, 2))) {
        searchAirline_[session] = Copy(state, 5, 2);
    } else if (Copy(state, 1, 4) == "0000" && Copy(state, 5, 2) == "00" &&
               Copy(state, 7, 3) == "000") {
        searchAirline_[session] = "00";
    } else {
        page = ToIntOrZero(Copy(state, 4, 3));
    }
    const std::string airline =
        searchAirline_.count(session) != 0 ? searchAirline_[session] : std::string("00");
    struct Leg {
        const FlightService* service;
        QDate day;
        bool back;
    };
    // Outbound legs come first, then return legs, one offer per poll; the pointers refer to
    // services_, which only Load fills.
    std::vector<Leg> offers;
    const auto add = [&](const std::string& from, const std::string& to, const QDate& day,
                         bool back) {
        for (const FlightService& f : services_)
            if (f.origin == from && f.destination == to &&
                (airline == "00" || f.airlineCode == airline))
                offers.push_back({&f, day, back});
    };
    add(s.origin, s.destination, s.departure, false);
    if (s.returnDate.isValid()) add(s.destination, s.origin, s.returnDate, true);
    if (offers.empty()) {
        Refuse(out, "28",
               "JADWAL PENERBANGAN " + s.origin + " - " + s.destination + " TIDAK TERSEDIA");
        return;
    }
    // A listed origin, destination, airline filter ("00" for all) and page has its reply dropped
    // by closing the connection, each time that poll is asked for.
    if (lostPolls_.count(s.origin + "|" + s.destination + "|" + airline + "|" +
                         std::to_string(page)) != 0) {
        out.fault = Fault::CloseWithoutReply;
        return;
    }
    out.message.SetBit(39, "00");
    out.message.SetBit(48, e48);
    // The reply's element 120 is the next request's state: "000", the next page in three digits,
    // then "001" on the last offer or "000" otherwise. With three offers and page 2 it is
    // "000003001".
    const int next = page + 1;
    out.message.SetBit(
        120, "000" + Zeros(next, 3) + (next >= static_cast<int>(offers.size()) ? "001" : "000"));
    // A poll past the last offer still answers "00", with an empty element 62.
    if (page >= static_cast<int>(offers.size())) {
        out.message.SetBit(62, "");
        return;
    }
    const Leg& leg = offers[static_cast<std::size_t>(page)];
    // Example: price 1000000 and fee 50000 with two adults, one child and one infant give seats 3,
    // fare 950000 × 3 + 100000 = 2950000, fee 50000 × 4 = 200000, and a price of 3150000 for 4
    // persons.
    const int seats = s.adults + s.children;
    FlightService priced = *leg.service;
    const Money fare = (priced.price - priced.adminFee) * seats + kInfantFare * s.infants;
    priced.adminFee = priced.adminFee * (seats + s.infants);
    priced.price = fare + priced.adminFee;
    out.message.SetBit(62, OfferText(priced, leg.day, seats + s.infants, leg.back));
}

void DemoFlight::Book(const DemoRequest& in, DemoReply& out) {
    // Element 62 holds the offer (one leg of 17 fields or two of 34), then the booker of six
    // fields whose last is the passenger count, then exactly that many passengers, all separated
    // by '#'.
    const TExplodeArray pieces = Explode("#", in.message.GetBit(62));
    const TExplodeArray offer = Explode("|", pieces[0]);
    if (offer.size() != 17 && offer.size() != 34) {
        Refuse(out, "30", "DATA PENERBANGAN TIDAK SAH");
        return;
    }
    const TExplodeArray booker = pieces.size() > 1 ? Explode("|", pieces[1]) : TExplodeArray{};
    const int persons = booker.size() == 6 ? ToIntOrZero(booker[5]) : 0;
    if (persons < 1 || static_cast<int>(pieces.size()) != 2 + persons) {
        Refuse(out, "30", "DATA PEMESAN TIDAK LENGKAP");
        return;
    }
    int adults = 0;
    std::vector<std::string> passengers;
    for (int i = 0; i < persons; ++i) {
        const TExplodeArray p = Explode("|", pieces[static_cast<std::size_t>(2 + i)]);
        // Each passenger needs six fields, a kind D, A or B, and a non-empty name in its third
        // field; kind, title, name and fourth field are kept.
        if (p.size() != 6 || (p[0] != "D" && p[0] != "A" && p[0] != "B") || Trim(p[2]).empty()) {
            Refuse(out, "30", "DATA PENUMPANG " + std::to_string(i + 1) + " TIDAK LENGKAP");
            return;
        }
        if (p[0] == "D") ++adults;
        // An infant's fourth field must name one of the adults listed before it: for passengers D
        // then B, the B may give only 1.
        if (p[0] == "B" && (ToIntOrZero(p[3]) < 1 || ToIntOrZero(p[3]) > adults)) {
            Refuse(out, "30", "BAYI HARUS MEMILIKI PENDAMPING DEWASA");
            return;
        }
        const std::string kind = p[0] == "A" ? "1" : p[0] == "B" ? "2" : "0";
        passengers.push_back(std::to_string(i + 1) + "|" + kind + "|" + p[1] + "|" + p[2] + "|" +
                             p[3]);
    }
    // The booker's fourth field selects the behaviour; a refused booking stores nothing.
    const auto found = behaviours_.find(Trim(booker[3]));
    const FlightBehaviour behaviour =
        found == behaviours_.end() ? FlightBehaviour::Ordinary : found->second;
    if (behaviour == FlightBehaviour::BookingRefused) {
        Refuse(out, "05", "KURSI PENERBANGAN SUDAH HABIS, SILAHKAN PILIH PENERBANGAN LAIN");
        return;
    }
    FlightBookingRecord b;
    // Payment codes are "321" plus the booking count plus one in 12 digits, 15 characters in all:
    // the first is "321000000000001".
    b.code = "321" + Zeros(static_cast<Money>(bookings_.size()) + 1, 12);
    b.behaviour = behaviour;
    b.offer = pieces[0];
    // The total sums field 15 of each 17-field leg as the client sent the offer back, so a return
    // trip adds both priced legs.
    for (std::size_t start = 0; start + 17 <= offer.size(); start += 17)
        b.total += ParseRupiah(offer[start + 15]);
    b.passengers = passengers;
    bookings_.push_back(b);
    out.message.SetBit(39, "00");
    // Echoes the first 32 characters of the search data and appends the payment code.
    out.message.SetBit(48, Copy(in.message.GetBit(48), 1, 32) + b.code);
    out.message.SetBit(62, "BOOKING BERHASIL");
}

void DemoFlight::Cancel(const DemoRequest& in, DemoReply& out) {
    // The payment code sits in characters 8–27 of element 48.
    const std::string code = Trim(Copy(in.message.GetBit(48), 8, 20));
    // Counted before the lookup, so unknown codes and refused cancellations count too.
    ++cancellations_[code];
    FlightBookingRecord* b = Find(code);
    if (b == nullptr) {
        Refuse(out, "14", "KODE PEMBAYARAN " + code + " TIDAK DITEMUKAN");
        return;
    }
    if (b->status == FlightBookingRecord::Paid) {
        Refuse(out, "63", "KODE PEMBAYARAN " + code + " SUDAH LUNAS, TIDAK DAPAT DIBATALKAN");
        return;
    }
    // An already cancelled booking is cancelled again and answered "00".
    b->status = FlightBookingRecord::Cancelled;
    out.message.SetBit(39, "00");
    out.message.SetBit(62, "BOOKING " + code + " DIBATALKAN");
}

void DemoFlight::OnInquiry(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    // Other products' inquiries go to the earlier handler without being noted.
    if (Copy(e48, 1, 7) != "3073210") {
        PassOn(before_.inquiry, in, out);
        return;
    }
    Note(in);
    const std::string code = Trim(Copy(e48, 8, 20));
    const FlightBookingRecord* b = Find(code);
    if (b == nullptr || b->status == FlightBookingRecord::Cancelled) {
        Refuse(out, "14", "KODE PEMBAYARAN TIDAK DITEMUKAN ATAU SUDAH DIBATALKAN");
        return;
    }
    if (b->status == FlightBookingRecord::Paid) {
        Refuse(out, "34", "KODE PEMBAYARAN " + code + " SUDAH LUNAS");
        return;
    }
    // The reply lists the booked offer followed by each stored passenger, '#'-separated, with the
    // total in element 4.
    std::string list = b->offer;
    for (const std::string& p : b->passengers)
        list += "#" + p;
    out.message.SetBit(39, "00");
    out.message.SetBit(4, std::to_string(b->total));
    out.message.SetBit(62, list);
}

void DemoFlight::OnPayment(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    // Flight insurance is recognised by its prefix, a 171-character element 48 and "PESAWAT
    // TERBANG" in characters 130–161.
    if (Copy(e48, 1, 7) == "3073210") {
        Note(in);
        PayTicket(in, out);
    } else if (Copy(e48, 1, 7) == "9000110" && e48.size() == 171 &&
               Trim(Copy(e48, 130, 32)) == "PESAWAT TERBANG") {
        Note(in);
        BuyInsurance(in, out);
    } else {
        PassOn(before_.payment, in, out);
    }
}

void DemoFlight::PayTicket(const DemoRequest& in, DemoReply& out) {
    const std::string code = Trim(Copy(in.message.GetBit(48), 8, 20));
    // Counted in the ledger before any check, so refused and duplicate attempts count too.
    products_.Ledger().Count(kFlightCode, code, Trim(in.message.GetBit(37)));
    FlightBookingRecord* b = Find(code);
    if (b == nullptr || b->status == FlightBookingRecord::Cancelled) {
        Refuse(out, "14", "KODE PEMBAYARAN TIDAK DITEMUKAN ATAU SUDAH DIBATALKAN");
        return;
    }
    if (b->status == FlightBookingRecord::Paid) {
        Refuse(out, "94", "TRANSAKSI GANDA: KODE PEMBAYARAN " + code + " SUDAH DIBAYAR");
        return;
    }
    // Element 4 must equal the booking total plus element 46: a total of 3150000 with 46 "2500"
    // needs 3152500.
    const std::string e4 = Trim(in.message.GetBit(4));
    const std::string e46 = Trim(in.message.GetBit(46));
    if (!IsAllDigits(e4) || e4.empty() || !IsAllDigits(e46) || e46.empty() ||
        ParseRupiah(e4) != b->total + ParseRupiah(e46)) {
        Refuse(out, "13", "NOMINAL PEMBAYARAN TIDAK SESUAI");
        return;
    }
    if (b->behaviour == FlightBehaviour::PaymentRefused) {
        Refuse(out, "05", "PEMBAYARAN TIKET DITOLAK|SILAHKAN HUBUNGI CALL CENTER");
        return;
    }
    // The premium is paid with each insurance purchase.
    if (!products_.Debit(in, b->total, out)) return;
    // The booking is Paid once the debit succeeds, whatever fault follows; with PaymentLost the
    // reply is dropped, and a retry finds it Paid and gets "94".
    b->status = FlightBookingRecord::Paid;
    const TExplodeArray offer = Explode("|", b->offer);
    out.message.SetBit(39, "00");
    // Element 11 takes this family's own counter, shared with insurance purchases, in six digits.
    out.message.SetBit(11, Zeros(++stan_, 6));
    // The receipt shows airline, flight number and departure from the first leg's fields 9, 7 and
    // 10; a shorter offer leaves them empty.
    out.message.SetBit(62, "CBE-TIKET PESAWAT|||LFKODE PEMBAYARAN : " + code +
                               "|LFMASKAPAI       : " + (offer.size() > 9 ? offer[9] : "") +
                               "|LFNO.PENERBANGAN : " + (offer.size() > 7 ? offer[7] : "") +
                               "|LFBERANGKAT      : " + (offer.size() > 10 ? offer[10] : "") +
                               "|LBTOTAL          : Rp " + FormatRupiah(ParseRupiah(e4)) + "|");
    out.message.SetBit(121, "||CNTerima Kasih|");
    if (b->behaviour == FlightBehaviour::PaymentLost)
        out.fault = Fault::CloseWithoutReply;
    else
        out.fault = products_.Ledger().AfterDebit(code);
}

void DemoFlight::BuyInsurance(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string code = Trim(Copy(e48, 8, 20));
    // Element 120 holds " # "-separated fields, seven in all, the name first and the identity
    // second.
    const TExplodeArray fields = Explode(" # ", in.message.GetBit(120));
    const std::string identity = fields.size() > 1 ? Trim(fields[1]) : std::string();
    // Counted under payment code and identity before any check.
    products_.Ledger().Count(kFlightInsuranceCode, code + "/" + identity,
                             Trim(in.message.GetBit(37)));
    // Purchases are taken only from the insurance listener's service-list entry.
    if (in.entry != kFlightInsuranceEntry) {
        Refuse(out, "12", "ASURANSI HANYA MELALUI JALUR ASURANSI");
        return;
    }
    const FlightBookingRecord* b = Find(code);
    if (b == nullptr || b->status != FlightBookingRecord::Paid) {
        Refuse(out, "14", "TIKET " + code + " BELUM DIBAYAR");
        return;
    }
    const std::string e4 = Trim(in.message.GetBit(4));
    // The amount must equal the premium in characters 74–85 of element 48 and be above zero.
    if (fields.size() != 7 || !IsAllDigits(e4) || e4.empty() ||
        ParseRupiah(e4) != ParseRupiah(Copy(e48, 74, 12)) || ParseRupiah(e4) <= 0) {
        Refuse(out, "30", "FORMAT PEMBELIAN ASURANSI SALAH");
        return;
    }
    const Money premium = ParseRupiah(e4);
    if (!products_.Debit(in, premium, out)) return;
    out.message.SetBit(39, "00");
    out.message.SetBit(11, Zeros(++stan_, 6));
    out.message.SetBit(62, "CBPOLIS ASURANSI PERJALANAN PESAWAT|||LFKODE PEMBAYARAN : " + code +
                               "|LFNAMA            : " + Trim(fields[0]) +
                               "|LFNO IDENTITAS    : " + identity + "|LBPREMI           : Rp " +
                               FormatRupiah(premium) + "|||CNTerima Kasih|");
}

}  // namespace tago::sim
