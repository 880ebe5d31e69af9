/*
 * Serves the demo host's train product. It loads a timetable, a wagon layout and scripted
 * behaviours keyed by booker phone, then answers train inquiries, ticket payments, insurance
 * purchases and follow-ups, passing anything else to the handlers it displaced in Register.
 * OnInquiry dispatches on the two-character operation in element 48 to Search, Fare, Book,
 * SeatMapOf, ChangeSeats, Cancel and PaymentInquiry, each of which reads fixed columns of element
 * 120. Bookings live in bookings_ and are never removed; cancelling only changes their status, and
 * SeatsLeft and SeatFree skip cancelled bookings, so their seats become free again. A booking must
 * go through a payment inquiry (operation 06) before PayTicket accepts it, and the paid reference
 * is kept so OnFollowUp can answer the return leg's sheet.
 */
#include "sim/train.h"

#include <algorithm>

#include "sim/data_table.h"

namespace tago::sim {
namespace {

// Behaviour names for the second column of train_bookers.txt; a booking whose booker phone is
// listed gets that behaviour.
constexpr struct {
    const char* name;
    TrainBehaviour behaviour;
} kBehaviours[] = {
    {"ok", TrainBehaviour::Ordinary},
    {"booking-refused", TrainBehaviour::BookingRefused},
    {"booking-refused-closing", TrainBehaviour::BookingRefusedClosing},
    {"seat-change-refused", TrainBehaviour::SeatChangeRefused},
    {"payment-refused", TrainBehaviour::PaymentRefused},
    {"payment-silence", TrainBehaviour::PaymentSilence},
    {"payment-close", TrainBehaviour::PaymentClose},
    {"payment-wrong-processing-code", TrainBehaviour::PaymentWrongProcessingCode},
    {"insurance-refused", TrainBehaviour::InsuranceRefused},
};

// Only elements 39 and 62 are written; no other element of the reply is touched.
void Refuse(DemoReply& out, const char* code, const std::string& text) {
    out.message.SetBit(39, code);
    out.message.SetBit(62, text);
}

std::string Fill(std::string_view text, int width) {
    return SpaceRightPad(text, width);
}

std::string Zeros(Money amount, int width) {
    return ZeroLeftPad(std::to_string(amount), width);
}

std::string Seat(const TrainSeat& s) {
    return std::to_string(s.row) + s.letter;
}

std::string DateOf(const QDate& date, const char* format) {
    return FromQString(date.toString(format));
}

// Any letter other than E or B reads as economy; Load lets only E, B and K through.
std::string ClassCode(const std::string& letter) {
    return letter == "E" ? "EKS" : letter == "B" ? "BIS" : "EKO";
}

std::string ClassName(const std::string& letter) {
    return letter == "E" ? "EKSEKUTIF" : letter == "B" ? "BISNIS" : "EKONOMI";
}

}  // namespace

bool DemoTrain::Load(const std::string& folder, std::string* error) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // The three files are read in order and the first failure stops loading, so a bad timetable
    // leaves wagons and behaviours unread.
    const bool timetable = ReadTable(
        base + "train_timetable.txt", 12, error, [this](const TExplodeArray& f, std::string* why) {
            TrainService s{f[0], f[1], f[2], f[3], f[4], f[5], 0, 0, 0, f[9], f[10], 0};
            s.seats = ToIntOrZero(f[6]);
            s.daysLater = ToIntOrZero(f[11]);
            // Each check writes the reason and returns false through a comma expression, so only
            // the first failing rule is reported.
            if (s.origin.empty() || s.origin.size() > 4 || s.destination.empty() ||
                s.destination.size() > 4)
                return *why = "station codes of 1 to 4 characters", false;
            if (s.name.empty() || s.name.size() > 30) return *why = "train name", false;
            if (s.number.size() != 4 || !IsAllDigits(s.number))
                return *why = "train number of four digits", false;
            if (s.classLetter != "E" && s.classLetter != "B" && s.classLetter != "K")
                return *why = "class E, B or K", false;
            if (s.subclass.size() != 1) return *why = "subclass of one letter", false;
            // seats is the whole service's capacity per day; SeatsLeft subtracts booked adults
            // from it.
            if (!IsAllDigits(f[6]) || s.seats > 999) return *why = "seats 0 to 999", false;
            if (!ReadMoney(f[7], false, &s.adultFare) || !ReadMoney(f[8], false, &s.infantFare))
                return *why = "fares in whole rupiah", false;
            if (s.departure.size() != 4 || !IsAllDigits(s.departure) || s.arrival.size() != 4 ||
                !IsAllDigits(s.arrival))
                return *why = "times as HHMM", false;
            services_.push_back(std::move(s));
            return true;
        });
    if (!timetable) return false;
    const bool wagons = ReadTable(
        base + "train_wagons.txt", 4, error, [this](const TExplodeArray& f, std::string* why) {
            TrainWagon w;
            w.code = f[0];
            w.rows = ToIntOrZero(f[1]);
            // Letters come as "A=1,B=2": a one-character letter and a position from 1 to 5, which
            // SeatMapOf sends as the seat's column.
            for (const std::string& l : Explode(",", f[2])) {
                const TExplodeArray lp = Explode("=", Trim(l));
                const int position = lp.size() == 2 ? ToIntOrZero(lp[1]) : 0;
                if (lp.size() != 2 || lp[0].size() != 1 || position < 1 || position > 5)
                    return *why = "letters as LETTER=POSITION", false;
                w.letters.emplace_back(lp[0], position);
            }
            // Seats listed here, for example "3A", are blocked on every service and date, because
            // SeatFree checks them before looking at bookings.
            for (const std::string& t : Explode(",", f[3]))
                if (!Trim(t).empty()) w.taken.push_back(Trim(t));
            // Seats name wagons by their 1-based position in this file, not by code.
            if (w.code.empty() || w.code.size() > 15 || w.rows < 1 || w.rows > 24)
                return *why = "wagon code of 1 to 15 characters and 1 to 24 rows", false;
            wagons_.push_back(std::move(w));
            return true;
        });
    if (!wagons) return false;
    return ReadTable(base + "train_bookers.txt", 2, error,
                     [this](const TExplodeArray& f, std::string* why) {
                         for (const auto& b : kBehaviours)
                             if (f[1] == b.name) {
                                 // When a phone appears twice, the last behaviour read is kept.
                                 behaviours_[f[0]] = b.behaviour;
                                 return true;
                             }
                         *why = "unknown behaviour \"" + f[1] + "\"";
                         return false;
                     });
}

void DemoTrain::Register(Dispatcher& dispatcher) {
    // TakeProductRoutes installs the three handlers and returns the ones they replace; PassOn uses
    // those for requests that are not for trains.
    before_ = TakeProductRoutes(
        dispatcher, {[this](const DemoRequest& in, DemoReply& out) { OnInquiry(in, out); },
                     [this](const DemoRequest& in, DemoReply& out) { OnPayment(in, out); },
                     [this](const DemoRequest& in, DemoReply& out) { OnFollowUp(in, out); }});
}

// Counts every cancellation request by code, refused ones included.
int DemoTrain::CancellationsOf(const std::string& bookingCode) const {
    const auto it = cancellations_.find(bookingCode);
    return it == cancellations_.end() ? 0 : it->second;
}

int DemoTrain::Cancellations() const {
    int total = 0;
    for (const auto& [code, count] : cancellations_)
        total += count;
    return total;
}

// Booking codes are unique because each is made from the count of stored bookings, and bookings
// are never removed.
const TrainBookingRecord* DemoTrain::Booking(const std::string& code) const {
    for (const TrainBookingRecord& b : bookings_)
        if (b.code == code) return &b;
    return nullptr;
}

TrainBookingRecord* DemoTrain::FindBooking(const std::string& code) {
    for (TrainBookingRecord& b : bookings_)
        if (b.code == code) return &b;
    return nullptr;
}

// Builds "yyyyMMdd-origin-destination-number-class-subclass", the id that Search offers and that
// Fare and Book receive back; ServiceOf parses the same form.
std::string DemoTrain::TrainId(const TrainService& s, const QDate& date) {
    return DateOf(date, "yyyyMMdd") + "-" + s.origin + "-" + s.destination + "-" + s.number +
           "-" + s.classLetter + "-" + s.subclass;
}

const TrainService* DemoTrain::ServiceOf(const std::string& trainId, QDate* date,
                                         std::size_t* index) const {
    // The id must split into exactly six dash-separated parts with a valid date. Any valid date is
    // accepted, since the timetable has no running days.
    const TExplodeArray parts = Explode("-", Trim(trainId));
    if (parts.size() != 6) return nullptr;
    const QDate day = QDate::fromString(ToQString(parts[0]), "yyyyMMdd");
    if (!day.isValid()) return nullptr;
    for (std::size_t i = 0; i < services_.size(); ++i) {
        const TrainService& s = services_[i];
        if (s.origin == parts[1] && s.destination == parts[2] && s.number == parts[3] &&
            s.classLetter == parts[4] && s.subclass == parts[5]) {
            *date = day;
            // The first service matching all five codes wins, and *index is written only when
            // asked for.
            if (index != nullptr) *index = i;
            return &s;
        }
    }
    return nullptr;
}

// Only adults hold seats. With 50 seats and open or paid bookings of 2 and 3 adults on that
// service and date, 45 are left. Cancelled bookings hold nothing, and the result never drops below
// zero.
int DemoTrain::SeatsLeft(std::size_t service, const QDate& date) const {
    int held = 0;
    for (const TrainBookingRecord& b : bookings_) {
        if (b.status == TrainBookingRecord::Cancelled) continue;
        for (const TrainBookingRecord::Leg& leg : b.legs)
            if (leg.service == service && leg.date == date)
                held += static_cast<int>(leg.seats.size());
    }
    return std::max(0, services_[service].seats - held);
}

bool DemoTrain::SeatFree(std::size_t service, const QDate& date, const TrainSeat& seat,
                         const std::string& exceptBooking) const {
    // wagon is a 1-based index into wagons_, which every service shares.
    if (seat.wagon < 1 || seat.wagon > static_cast<int>(wagons_.size())) return false;
    const TrainWagon& w = wagons_[static_cast<std::size_t>(seat.wagon - 1)];
    const bool exists =
        seat.row >= 1 && seat.row <= w.rows &&
        std::any_of(w.letters.begin(), w.letters.end(),
                    [&](const auto& l) { return l.first == seat.letter; });
    if (!exists || std::find(w.taken.begin(), w.taken.end(), Seat(seat)) != w.taken.end())
        return false;
    // exceptBooking lets ChangeSeats offer a booking the seats it already holds; Book and
    // SeatMapOf pass an empty code, which matches no booking code.
    for (const TrainBookingRecord& b : bookings_) {
        if (b.status == TrainBookingRecord::Cancelled || b.code == exceptBooking) continue;
        for (const TrainBookingRecord::Leg& leg : b.legs) {
            if (leg.service != service || leg.date != date) continue;
            for (const TrainSeat& s : leg.seats)
                if (s.wagon == seat.wagon && s.row == seat.row && s.letter == seat.letter)
                    return false;
        }
    }
    return true;
}

// Records the product code, the 20 characters after it (the booking code in payments), the
// operation at 28-29, and the amount when element 4 is all digits, else 0.
void DemoTrain::Note(const DemoRequest& in) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string e4 = Trim(in.message.GetBit(4));
    seen_.push_back(TrainSeen{in.entry, Trim(in.message.GetBit(3)), Copy(e48, 1, 6),
                              Trim(Copy(e48, 8, 20)), Copy(e48, 28, 2), in.message.GetBit(120),
                              e48, Trim(in.message.GetBit(37)),
                              IsAllDigits(e4) && !e4.empty() ? ParseRupiah(e4) : 0});
}

void DemoTrain::OnInquiry(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string op = Copy(e48, 28, 2);
    // A train inquiry is 29 characters: product, "0", 20 characters and the operation. Operation
    // 07 and any other length or product go to the earlier handler without being recorded.
    if (Copy(e48, 1, 6) != kTrainCode || op == "07" || e48.size() != 29) {
        PassOn(before_.inquiry, in, out);
        return;
    }
    Note(in);
    if (op == "00") return Search(in, out);
    if (op == "01") return Fare(in, out);
    if (op == "02") return Book(in, out);
    if (op == "03") return SeatMapOf(in, out);
    if (op == "04") return ChangeSeats(in, out);
    if (op == "05") return Cancel(in, out);
    if (op == "06") return PaymentInquiry(in, out);
    // Operations other than 00 to 06 are recorded but refused with 12.
    Refuse(out, "12", "OPERASI TIDAK DIKENAL");
}

void DemoTrain::Search(const DemoRequest& in, DemoReply& out) {
    const std::string e120 = in.message.GetBit(120);
    // Element 120 is 28 characters: departure date 1-8, return date 9-16, origin 17-20,
    // destination 21-24, "2" at 25 for a return journey, and class at 28 (1 E, 2 B, 3 K, anything
    // else all classes). The return date must be valid even for a single journey.
    const QDate departure = QDate::fromString(ToQString(Copy(e120, 1, 8)), "yyyyMMdd");
    const QDate back = QDate::fromString(ToQString(Copy(e120, 9, 8)), "yyyyMMdd");
    const std::string origin = Trim(Copy(e120, 17, 4));
    const std::string destination = Trim(Copy(e120, 21, 4));
    const bool both = Copy(e120, 25, 1) == "2";
    const int classChoice = ToIntOrZero(Copy(e120, 28, 1));
    if (e120.size() != 28 || !departure.isValid() || !back.isValid()) {
        Refuse(out, "30", "FORMAT PENCARIAN JADWAL SALAH");
        return;
    }
    static const char* const kClassOf[] = {"", "E", "B", "K"};
    // Groups the timetable by train number in file order. The first row of a number opens its
    // block and collects that number's class rows from there on, so a number listed several times
    // on a route appears once.
    const auto list = [&](const std::string& from, const std::string& to, const QDate& day) {
        std::string text;
        std::vector<std::string> done;
        for (std::size_t i = 0; i < services_.size(); ++i) {
            const TrainService& s = services_[i];
            if (s.origin != from || s.destination != to) continue;
            if (std::find(done.begin(), done.end(), s.number) != done.end()) continue;
            done.push_back(s.number);
            std::string offers;
            for (std::size_t k = i; k < services_.size(); ++k) {
                const TrainService& c = services_[k];
                if (c.origin != from || c.destination != to || c.number != s.number) continue;
                if (classChoice >= 1 && classChoice <= 3 && c.classLetter != kClassOf[classChoice])
                    continue;
                // Each offer is class and subclass, 3 digits of seats left, 6 of adult fare, 6 of
                // infant fare, departure and arrival HHMM, the arrival date (day plus daysLater)
                // and the 30-character train id.
                offers += c.classLetter + c.subclass + Zeros(SeatsLeft(k, day), 3) +
                          Zeros(c.adultFare, 6) + Zeros(c.infantFare, 6) + c.departure +
                          c.arrival + DateOf(day.addDays(c.daysLater), "yyyyMMdd") +
                          Fill(TrainId(c, day), 30) + "|";
            }
            // A train whose rows are all filtered out by class is left out. Its number loses its
            // first digit, so "0123" is sent as "123".
            if (!offers.empty()) text += Fill(s.name, 30) + s.number.substr(1) + "$" + offers + "#";
        }
        return text;
    };
    const std::string outbound = list(origin, destination, departure);
    const std::string inbound = both ? list(destination, origin, back) : std::string();
    // A return search fails when either direction has no train.
    if (outbound.empty() || (both && inbound.empty())) {
        Refuse(out, "05",
               "JADWAL KERETA TIDAK DITEMUKAN|SILAHKAN PILIH TANGGAL ATAU TUJUAN LAIN");
        return;
    }
    // The counter reads the lists out of the whole reply: nothing before the first "#" is a
    // train.
    out.message.SetBit(39, "00");
    out.message.SetBit(62, "JADWAL KERETA API#" + outbound + (both ? "<*>" + inbound : ""));
}

void DemoTrain::Fare(const DemoRequest& in, DemoReply& out) {
    const std::string e120 = in.message.GetBit(120);
    // Element 120: train id 1-30, return id 31-60, "2" at 61 for a return journey, adults at 62,
    // infants at 63.
    const bool both = Copy(e120, 61, 1) == "2";
    const int adults = ToIntOrZero(Copy(e120, 62, 1));
    const int infants = ToIntOrZero(Copy(e120, 63, 1));
    std::vector<std::string> ids{Trim(Copy(e120, 1, 30))};
    if (both) ids.push_back(Trim(Copy(e120, 31, 30)));
    Money total = 0;
    std::string pieces;
    for (const std::string& id : ids) {
        QDate day;
        std::size_t index = 0;
        const TrainService* s = ServiceOf(id, &day, &index);
        // Every leg must be known and must have room for all adults; infants take no seat.
        if (s == nullptr || adults < 1) {
            Refuse(out, "30", "KERETA TIDAK DIKENAL|" + id);
            return;
        }
        if (SeatsLeft(index, day) < adults) {
            Refuse(out, "05", "KURSI " + s->name + " SUDAH PENUH");
            return;
        }
        // With 2 adults at 100000 and 1 infant at 20000, a leg costs 220000; a return journey adds
        // the second leg's cost the same way.
        const Money adultSub = s->adultFare * adults;
        const Money infantSub = s->infantFare * infants;
        total += adultSub + infantSub;
        // Each leg's piece is 30 characters (6+6+2+2+7+7), and pieces are joined by "|".
        pieces += (pieces.empty() ? "" : "|") + Zeros(s->adultFare, 6) + Zeros(s->infantFare, 6) +
                  Zeros(adults, 2) + Zeros(infants, 2) + Zeros(adultSub, 7) + Zeros(infantSub, 7);
    }
    out.message.SetBit(39, "00");
    out.message.SetBit(4, std::to_string(total));
    out.message.SetBit(62, pieces);
}

void DemoTrain::Book(const DemoRequest& in, DemoReply& out) {
    const std::string e120 = in.message.GetBit(120);
    // Element 120: type at 1, adults at 2, infants at 3, train ids at 4-33 and 34-63, "#" at 64,
    // then the 107-character booker, the adult lines and the infant lines, separated by "#".
    const bool both = Copy(e120, 1, 1) == "2";
    const int adults = ToIntOrZero(Copy(e120, 2, 1));
    const int infants = ToIntOrZero(Copy(e120, 3, 1));
    const TExplodeArray pieces = Explode("#", Copy(e120, 65, static_cast<int>(e120.size())));
    if (Copy(e120, 64, 1) != "#" || pieces.size() != 3 || adults < 1 || infants < 0) {
        Refuse(out, "30", "FORMAT BOOKING SALAH");
        return;
    }
    TrainBookingRecord b;
    const std::string& booker = pieces[0];
    // The booker's phone at 85-99 selects the scripted behaviour below.
    b.bookerName = Trim(Copy(booker, 5, 50));
    b.bookerPhone = Trim(Copy(booker, 85, 15));
    b.returnJourney = both;
    for (const std::string& a : Explode("|", pieces[1]))
        if (!a.empty())
            b.adults.push_back({Trim(Copy(a, 1, 4)), Trim(Copy(a, 5, 50)), Copy(a, 55, 8),
                                Trim(Copy(a, 63, 20)), Trim(Copy(a, 83, 15))});
    for (const std::string& i : Explode("|", pieces[2]))
        if (!i.empty())
            b.infants.push_back({Trim(Copy(i, 1, 4)), Trim(Copy(i, 5, 50)), Copy(i, 55, 8), "", ""});
    // The number of passenger lines must equal the counts given at 2 and 3.
    if (booker.size() != 107 || static_cast<int>(b.adults.size()) != adults ||
        static_cast<int>(b.infants.size()) != infants) {
        Refuse(out, "30", "FORMAT BOOKING SALAH");
        return;
    }
    const auto behaviour = behaviours_.find(b.bookerPhone);
    if (behaviour != behaviours_.end()) b.behaviour = behaviour->second;
    // Scripted refusals come before any seat is looked at.
    if (b.behaviour == TrainBehaviour::BookingRefused) {
        Refuse(out, "05", "KURSI TIDAK MENCUKUPI|SILAHKAN PILIH KERETA LAIN");
        return;
    }
    if (b.behaviour == TrainBehaviour::BookingRefusedClosing) {
        Refuse(out, "05", "WAKTU PEMESANAN HABIS.. SILAHKAN CARI JADWAL KEMBALI");
        return;
    }
    // A booking is stored only at the end, so any refusal below leaves bookings_ unchanged and the
    // next attempt gets the same number. Number 7 gives code "731100000007".
    const int number = static_cast<int>(bookings_.size()) + 1;
    b.code = "7311" + Zeros(number, 8);
    std::vector<std::string> ids{Trim(Copy(e120, 4, 30))};
    if (both) ids.push_back(Trim(Copy(e120, 34, 30)));
    std::string reply = Fill(b.code, 15) + "BOOKING BERHASIL#";
    for (std::size_t l = 0; l < ids.size(); ++l) {
        TrainBookingRecord::Leg leg;
        const TrainService* s = ServiceOf(ids[l], &leg.date, &leg.service);
        if (s == nullptr || SeatsLeft(leg.service, leg.date) < adults) {
            Refuse(out, "05", "KURSI TIDAK MENCUKUPI|SILAHKAN PILIH KERETA LAIN");
            return;
        }
        b.fares += s->adultFare * adults + s->infantFare * infants;
        // Legs are "PG" (outbound) or "PL" (return) plus four digits; ChangeSeats finds a leg by
        // this code.
        leg.code = (l == 0 ? "PG" : "PL") + Zeros(number, 4);
        leg.number = "KAI" + DateOf(leg.date, "yyMMdd") + Zeros(number, 5) + std::to_string(l + 1);
        // Every adult in the first wagon with room for them all, row by row.
        for (int w = 1; w <= static_cast<int>(wagons_.size()) && leg.seats.empty(); ++w) {
            const TrainWagon& wagon = wagons_[static_cast<std::size_t>(w - 1)];
            std::vector<TrainSeat> seats;
            // Rows are scanned in order, and letters in file order within each row. A wagon with
            // too few free seats is dropped as a whole and the next wagon is tried.
            for (int r = 1; r <= wagon.rows && static_cast<int>(seats.size()) < adults; ++r)
                for (const auto& [letter, position] : wagon.letters)
                    if (static_cast<int>(seats.size()) < adults &&
                        SeatFree(leg.service, leg.date, TrainSeat{w, r, letter}, ""))
                        seats.push_back(TrainSeat{w, r, letter});
            if (static_cast<int>(seats.size()) == adults) leg.seats = seats;
        }
        // If no single wagon can seat every adult, the booking is refused even when SeatsLeft
        // showed room spread across wagons.
        if (leg.seats.empty()) {
            Refuse(out, "05", "KURSI TIDAK MENCUKUPI|SILAHKAN PILIH KERETA LAIN");
            return;
        }
        reply += leg.code + Fill(leg.number, 15);
        for (int a = 0; a < adults; ++a) {
            const TrainSeat& seat = leg.seats[static_cast<std::size_t>(a)];
            // Each adult gets identity 20, name 50, class code 3, wagon 3 digits, row 2 digits,
            // the letter and wagon code 15. Wagon 2, row 7, letter C gives "002", "07", "C".
            reply += Fill(b.adults[static_cast<std::size_t>(a)].identity, 20) +
                     Fill(b.adults[static_cast<std::size_t>(a)].name, 50) +
                     ClassCode(s->classLetter) + Zeros(seat.wagon, 3) + Zeros(seat.row, 2) +
                     seat.letter + Fill(wagons_[static_cast<std::size_t>(seat.wagon - 1)].code, 15) +
                     "|";
        }
        reply += "#";
        b.legs.push_back(std::move(leg));
    }
    bookings_.push_back(std::move(b));
    out.message.SetBit(39, "00");
    out.message.SetBit(62, reply);
}

void DemoTrain::SeatMapOf(const DemoRequest& in, DemoReply& out) {
    const std::string e120 = in.message.GetBit(120);
    // Element 120: date 1-8, origin 9-12, destination 13-16, number 17-20, subclass at 21. The
    // class letter is not compared, and the last matching service wins.
    const QDate day = QDate::fromString(ToQString(Copy(e120, 1, 8)), "yyyyMMdd");
    const std::string from = Trim(Copy(e120, 9, 4));
    const std::string to = Trim(Copy(e120, 13, 4));
    const std::string number = Trim(Copy(e120, 17, 4));
    const std::string subclass = Copy(e120, 21, 1);
    std::size_t index = services_.size();
    for (std::size_t i = 0; i < services_.size(); ++i)
        if (services_[i].origin == from && services_[i].destination == to &&
            services_[i].number == number && services_[i].subclass == subclass)
            index = i;
    if (!day.isValid() || index == services_.size()) {
        Refuse(out, "14", "KERETA TIDAK DITEMUKAN|" + e120);
        return;
    }
    // Lists every wagon, and each of its seats as row|position|row|letter|state followed by "*",
    // where state is 0 for free and 2 for taken on this service and date.
    std::string text = std::to_string(wagons_.size()) + "<#>1";
    for (std::size_t w = 0; w < wagons_.size(); ++w) {
        const TrainWagon& wagon = wagons_[w];
        text += "<#>" + Fill(wagon.code, 30);
        for (int r = 1; r <= wagon.rows; ++r)
            for (const auto& [letter, position] : wagon.letters) {
                const bool free =
                    SeatFree(index, day, TrainSeat{static_cast<int>(w) + 1, r, letter}, "");
                text += std::to_string(r) + "|" + std::to_string(position) + "|" +
                        std::to_string(r) + "|" + letter + "|" + (free ? "0" : "2") + "*";
            }
    }
    out.message.SetBit(39, "00");
    out.message.SetBit(62, text);
}

void DemoTrain::ChangeSeats(const DemoRequest& in, DemoReply& out) {
    const std::string e120 = in.message.GetBit(120);
    // Only open bookings may change seats; paid and cancelled ones read as not found.
    TrainBookingRecord* b = FindBooking(Trim(Copy(in.message.GetBit(48), 8, 20)));
    if (b == nullptr || b->status != TrainBookingRecord::Open) {
        Refuse(out, "14", "KODE BOOKING TIDAK DITEMUKAN");
        return;
    }
    const std::string legCode = Copy(e120, 2, 6);
    auto leg = std::find_if(b->legs.begin(), b->legs.end(),
                            [&](const TrainBookingRecord::Leg& l) { return l.code == legCode; });
    // The request names a leg by its 6-character code at 2-7 and must repeat that leg's number at
    // 8-22. 159 characters hold four seat texts (3 each from 28) and four wagon codes (30 each
    // from 40).
    if (e120.size() != 159 || leg == b->legs.end() || Trim(Copy(e120, 8, 15)) != leg->number) {
        Refuse(out, "30", "FORMAT PERUBAHAN KURSI SALAH");
        return;
    }
    if (b->behaviour == TrainBehaviour::SeatChangeRefused) {
        Refuse(out, "05", "PERUBAHAN KURSI GAGAL|SILAHKAN COBA KEMBALI");
        return;
    }
    std::vector<TrainSeat> seats;
    for (std::size_t a = 0; a < b->adults.size(); ++a) {
        const std::string text = Trim(Copy(e120, 28 + 3 * static_cast<int>(a), 3));
        const std::string code = Trim(Copy(e120, 40 + 30 * static_cast<int>(a), 30));
        TrainSeat seat;
        for (std::size_t w = 0; w < wagons_.size(); ++w)
            if (wagons_[w].code == code) seat.wagon = static_cast<int>(w) + 1;
        // The seat text splits at the first non-digit, so "12A" gives row 12 and letter "A".
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ++digits;
        seat.row = ToIntOrZero(text.substr(0, digits));
        seat.letter = text.substr(digits);
        const bool twice = std::any_of(seats.begin(), seats.end(), [&](const TrainSeat& s) {
            return s.wagon == seat.wagon && s.row == seat.row && s.letter == seat.letter;
        });
        // The booking's own code is excepted, so an adult may keep a seat this booking holds.
        // Naming the same seat twice in one request is refused.
        if (twice || !SeatFree(leg->service, leg->date, seat, b->code)) {
            Refuse(out, "05", "KURSI " + text + " " + code + " SUDAH TERISI|PILIH KURSI LAIN");
            return;
        }
        seats.push_back(seat);
    }
    // Seats are replaced only after every adult's seat has passed, so a refusal leaves the old
    // seats in place.
    leg->seats = seats;
    std::string list;
    for (const TrainSeat& s : seats)
        list += "|" + wagons_[static_cast<std::size_t>(s.wagon - 1)].code + " " + Seat(s);
    out.message.SetBit(39, "00");
    out.message.SetBit(62, "PERUBAHAN KURSI BERHASIL" + list);
}

void DemoTrain::Cancel(const DemoRequest& in, DemoReply& out) {
    // Counted before the lookup, so refused cancellations also show in CancellationsOf.
    const std::string code = Trim(Copy(in.message.GetBit(48), 8, 20));
    ++cancellations_[code];
    TrainBookingRecord* b = FindBooking(code);
    if (b == nullptr || b->status == TrainBookingRecord::Cancelled) {
        Refuse(out, "14", "KODE BOOKING TIDAK DITEMUKAN");
        return;
    }
    if (b->status == TrainBookingRecord::Paid) {
        Refuse(out, "88", "TIKET SUDAH DIBAYAR, TIDAK DAPAT DIBATALKAN");
        return;
    }
    // The booking stays in bookings_, and its seats free up because SeatsLeft and SeatFree skip
    // cancelled bookings.
    b->status = TrainBookingRecord::Cancelled;
    out.message.SetBit(39, "00");
    out.message.SetBit(62, "BOOKING " + code + " DIBATALKAN");
}

void DemoTrain::PaymentInquiry(const DemoRequest& in, DemoReply& out) {
    const std::string code = Trim(Copy(in.message.GetBit(48), 8, 20));
    const std::string e120 = in.message.GetBit(120);
    TrainBookingRecord* b = FindBooking(code);
    if (b == nullptr || b->status == TrainBookingRecord::Cancelled) {
        Refuse(out, "14", "KODE BOOKING TIDAK DITEMUKAN ATAU SUDAH DIBATALKAN");
        return;
    }
    if (b->status == TrainBookingRecord::Paid) {
        Refuse(out, "88", "KODE BOOKING " + code + " SUDAH DIBAYAR");
        return;
    }
    // Element 120 must be 42 characters, with a 12-digit insurance premium at 31-42.
    const std::string premium = Copy(e120, 31, 12);
    if (e120.size() != 42 || !IsAllDigits(premium)) {
        Refuse(out, "30", "FORMAT INQUIRY PEMBAYARAN SALAH");
        return;
    }
    // Each inquiry overwrites the premium and unlocks PayTicket, which refuses any booking never
    // inquired.
    b->premium = ParseRupiah(premium);
    b->inquired = true;
    const Money total = b->fares + kTrainAdminFee + b->premium;
    const TrainService& s = services_[b->legs[0].service];
    std::string info = "KODE BOOKING   : " + code + "|PEMESAN        : " + b->bookerName +
                       "|KERETA         : " + s.name + " (" + s.number + ") " +
                       ClassName(s.classLetter) + "|BERANGKAT      : " +
                       DateOf(b->legs[0].date, "dd-MM-yyyy") + " " + s.departure.substr(0, 2) +
                       ":" + s.departure.substr(2) + " " + s.origin + " - " + s.destination;
    if (b->legs.size() > 1) {
        const TrainService& r = services_[b->legs[1].service];
        info += "|PULANG         : " + r.name + " (" + r.number + ") " +
                DateOf(b->legs[1].date, "dd-MM-yyyy") + " " + r.departure.substr(0, 2) + ":" +
                r.departure.substr(2);
    }
    info += "|PENUMPANG      : " + std::to_string(b->adults.size()) + " DEWASA, " +
            std::to_string(b->infants.size()) + " BAYI" + "|HARGA TIKET    : Rp " +
            FormatRupiah(b->fares) + "|ASURANSI       : Rp " + FormatRupiah(b->premium) +
            "|BIAYA ADMIN    : Rp " + FormatRupiah(kTrainAdminFee) + "|TOTAL BAYAR    : Rp " +
            FormatRupiah(total);
    // The bill is fares plus premium and the fee is the admin fee, so bill plus fee equals element
    // 4. The first leg's number goes in the slot where single bills put the phone.
    const DemoBill bill{kTrainCode, code, "", b->bookerName, total - kTrainAdminFee,
                        kTrainAdminFee, b->legs[0].number, ""};
    out.message.SetBit(39, "00");
    out.message.SetBit(4, std::to_string(total));
    out.message.SetBit(48, BillRecord(bill, clock_.Now(), ++records_));
    out.message.SetBit(62, info);
}

// l must index an existing leg. The total printed is the whole booking's, on each sheet.
std::string DemoTrain::TicketReceipt(const TrainBookingRecord& b, std::size_t l,
                                     const std::string& reference) const {
    const TrainBookingRecord::Leg& leg = b.legs[l];
    const TrainService& s = services_[leg.service];
    std::string text = "CBBUKTI PEMBAYARAN TIKET KERETA API|||LFKODE BOOKING : " + b.code +
                       "|LFNO PEMESANAN : " + leg.number + "|LFKERETA       : " + s.name + " (" +
                       s.number + ") " + ClassName(s.classLetter) + "|LFBERANGKAT    : " +
                       DateOf(leg.date, "dd-MM-yyyy") + " " + s.departure.substr(0, 2) + ":" +
                       s.departure.substr(2) + " " + s.origin + "|LFTIBA         : " +
                       DateOf(leg.date.addDays(s.daysLater), "dd-MM-yyyy") + " " +
                       s.arrival.substr(0, 2) + ":" + s.arrival.substr(2) + " " + s.destination +
                       "|";
    for (std::size_t a = 0; a < b.adults.size(); ++a) {
        const TrainSeat& seat = leg.seats[a];
        text += "LF" + b.adults[a].name + " GERBONG " +
                wagons_[static_cast<std::size_t>(seat.wagon - 1)].code + " KURSI " + Seat(seat) +
                "|";
    }
    for (const TrainPassengerRecord& i : b.infants)
        text += "LF" + i.name + " (BAYI)|";
    text += "LFNO REF       : " + reference + "|LBTOTAL BAYAR  : Rp " +
            FormatRupiah(b.fares + kTrainAdminFee + b.premium) +
            "|||CNTukarkan bukti ini dengan tiket di stasiun.|CNTerima Kasih|";
    return text;
}

void DemoTrain::OnPayment(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    // Train records are 171 characters, or name a booking of this host.
    const bool ours = e48.size() == 171 || Booking(Trim(Copy(e48, 8, 20))) != nullptr;
    if (Copy(e48, 1, 7) == "3073110" && ours) {
        Note(in);
        PayTicket(in, out);
    } else if (Copy(e48, 1, 7) == "9000110" && ours) {
        Note(in);
        BuyInsurance(in, out);
    } else {
        PassOn(before_.payment, in, out);
    }
}

void DemoTrain::PayTicket(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string code = Trim(Copy(e48, 8, 20));
    const std::string reference = Trim(in.message.GetBit(37));
    // Counted on the ledger before any check, so every attempt, repeated or refused, is seen.
    products_.Ledger().Count(kTrainCode, code, reference);
    TrainBookingRecord* b = FindBooking(code);
    if (b == nullptr || b->status == TrainBookingRecord::Cancelled) {
        Refuse(out, "14", "KODE BOOKING TIDAK DITEMUKAN ATAU SUDAH DIBATALKAN");
        return;
    }
    if (b->status == TrainBookingRecord::Paid) {
        // Any second payment of a paid booking is a duplicate, whatever its reference.
        Refuse(out, "94", "TRANSAKSI GANDA: KODE BOOKING " + code + " SUDAH DIBAYAR");
        return;
    }
    const Money total = b->fares + kTrainAdminFee + b->premium;
    const std::string e4 = Trim(in.message.GetBit(4));
    // The amount must equal fares plus admin fee plus the inquired premium, with element 48 at 171
    // characters and element 120 at 312.
    if (!b->inquired || e48.size() != 171 || in.message.GetBit(120).size() != 312 ||
        !IsAllDigits(e4) || e4.empty() || ParseRupiah(e4) != total) {
        Refuse(out, "13", "NOMINAL ATAU DATA PEMBAYARAN TIDAK SESUAI");
        return;
    }
    if (b->behaviour == TrainBehaviour::PaymentRefused) {
        Refuse(out, "05", "PEMBAYARAN TIKET DITOLAK|SILAHKAN HUBUNGI CALL CENTER");
        return;
    }
    // The premium is paid with each insurance purchase.
    if (!products_.Debit(in, total - b->premium, out)) return;
    // The booking is marked paid before any scripted fault, so a retry after a lost reply is
    // answered 94.
    b->status = TrainBookingRecord::Paid;
    b->paidReference = reference;
    // Lets OnFollowUp find this booking by reference for the return leg's sheet.
    paidReferences_[reference] = code;
    out.message.SetBit(39, "00");
    out.message.SetBit(11, Zeros(++stan_, 6));
    out.message.SetBit(62, TicketReceipt(*b, 0, reference));
    // The number of legs tells the counter whether a second sheet follows.
    out.message.SetBit(120, std::to_string(b->legs.size()));
    switch (b->behaviour) {
        case TrainBehaviour::PaymentSilence:
            out.fault = Fault::Silence;
            break;
        case TrainBehaviour::PaymentClose:
            out.fault = Fault::CloseWithoutReply;
            break;
        case TrainBehaviour::PaymentWrongProcessingCode:
            out.fault = Fault::WrongProcessingCode;
            break;
        default:
            out.fault = products_.Ledger().AfterDebit(code);
            break;
    }
}

void DemoTrain::OnFollowUp(const DemoRequest& in, DemoReply& out) {
    const std::string reference = Trim(in.message.GetBit(37));
    const auto paid = paidReferences_.find(reference);
    if (paid == paidReferences_.end()) {
        PassOn(before_.followUp, in, out);
        return;
    }
    Note(in);
    const TrainBookingRecord* b = Booking(paid->second);
    // A single-leg booking has no second sheet, so the reply is 25.
    if (b == nullptr || b->legs.size() < 2) {
        Refuse(out, "25", "LEMBAR TIKET TIDAK ADA");
        return;
    }
    // A sheet is answered with the payment's processing code.
    out.message.SetBit(3, "180000");
    out.message.SetBit(39, "00");
    out.message.SetBit(11, Zeros(++stan_, 6));
    // Always the second leg's sheet; repeated follow-ups with the same reference get the same
    // sheet.
    out.message.SetBit(62, TicketReceipt(*b, 1, reference));
}

void DemoTrain::BuyInsurance(const DemoRequest& in, DemoReply& out) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string code = Trim(Copy(e48, 8, 20));
    // Element 120 must hold seven fields split by " # ": the name first, the identity second and
    // the destination sixth.
    const TExplodeArray fields = Explode(" # ", in.message.GetBit(120));
    const std::string identity = fields.size() > 1 ? Trim(fields[1]) : std::string();
    // Counted per booking and identity, and before the entry check, so each passenger's policy is
    // its own ledger entry.
    products_.Ledger().Count(kTrainInsuranceCode, code + "/" + identity,
                             Trim(in.message.GetBit(37)));
    // Insurance is accepted only through the insurance entry.
    if (in.entry != kTrainInsuranceEntry) {
        Refuse(out, "12", "ASURANSI HANYA MELALUI JALUR ASURANSI");
        return;
    }
    const TrainBookingRecord* b = Booking(code);
    if (b == nullptr || b->status != TrainBookingRecord::Paid) {
        Refuse(out, "14", "TIKET " + code + " BELUM DIBAYAR");
        return;
    }
    const std::string premiumText = Copy(e48, 74, 12);
    const std::string e4 = Trim(in.message.GetBit(4));
    // The premium at 74-85 of element 48 must be digits, must equal element 4 and must be above
    // zero.
    if (e48.size() != 171 || fields.size() != 7 || !IsAllDigits(premiumText) ||
        !IsAllDigits(e4) || e4.empty() || ParseRupiah(e4) != ParseRupiah(premiumText) ||
        ParseRupiah(e4) <= 0) {
        Refuse(out, "30", "FORMAT PEMBELIAN ASURANSI SALAH");
        return;
    }
    if (b->behaviour == TrainBehaviour::InsuranceRefused) {
        Refuse(out, "05", "PEMBELIAN ASURANSI " + Trim(fields[0]) + " DITOLAK");
        return;
    }
    const Money premium = ParseRupiah(e4);
    // Only the premium is debited here, since PayTicket left it out of the ticket debit.
    if (!products_.Debit(in, premium, out)) return;
    out.message.SetBit(39, "00");
    out.message.SetBit(11, Zeros(++stan_, 6));
    out.message.SetBit(62, "CBPOLIS ASURANSI PERJALANAN KERETA API|||LFKODE BOOKING : " + code +
                               "|LFNAMA         : " + Trim(fields[0]) +
                               "|LFNO IDENTITAS : " + identity + "|LFTUJUAN       : " +
                               Trim(fields[5]) + "|LBPREMI        : Rp " +
                               FormatRupiah(premium) + "|||CNTerima Kasih|");
}

}  // namespace tago::sim
