/*
 * Builds and reads the fixed-width host texts of the train product: search, fare, booking,
 * cancellation, seat map, seat change, ticket payment and travel insurance. Outgoing fields are
 * right-padded with spaces or left-padded with zeros. Incoming texts are split on separator
 * strings and cut at 1-based positions with Copy, and entries whose fields fail validation are
 * dropped. Age rules and the " # "-separated insurance lines also live here; InsuranceLines,
 * InsuredCount and InsuranceFields agree on one "|" ending each line.
 */
#include "travel/train_records.h"

#include <algorithm>

namespace tago {
namespace {

std::string Fill(std::string_view text, int width) {
    return SpaceRightPad(text, width);
}

// A negative amount is written as zero. For example, 7500 at width 12 gives "000000007500".
std::string Zeros(Money amount, int width) {
    return ZeroLeftPad(std::to_string(amount < 0 ? 0 : amount), width);
}

// Digits of a fixed field as an amount; nothing when the field is not all digits.
std::optional<Money> FieldAmount(std::string_view text) {
    // Empty fields, fields longer than 15 characters or fields with any non-digit give nothing, so
    // callers can reject the whole entry.
    if (text.empty() || text.size() > 15 || !IsAllDigits(text)) return std::nullopt;
    return ParseRupiah(text);
}

// The field must have exactly the given length, and all of it must be digits.
bool AllDigits(std::string_view text, std::size_t size) {
    return text.size() == size && IsAllDigits(text);
}

// Trains are separated by "#" and classes by "|". The piece after the last separator is skipped in
// both. Each train is "name$classes": the name is its first 30 characters and the number its last
// 3. Each class entry holds, in order, the letter, the subclass, 3 seat digits, a 6-digit adult
// fare, a 6-digit infant fare, departure and arrival as HHmm, the arrival date as yyyyMMdd and a
// 30-character train id. Any failing field drops that offer only.
std::vector<TrainOffer> ParseTrainList(std::string_view list) {
    std::vector<TrainOffer> offers;
    const TExplodeArray trains = Explode("#", list);
    for (std::size_t t = 0; t + 1 < trains.size(); ++t) {
        const TExplodeArray parts = Explode("$", trains[t]);
        if (parts.size() < 2) continue;  // no class part: no offer
        const std::string& trainPart = parts[0];
        const std::string name = Trim(Copy(trainPart, 1, 30));
        const std::string number =
            trainPart.size() >= 3 ? trainPart.substr(trainPart.size() - 3) : trainPart;
        const TExplodeArray classes = Explode("|", parts[1]);
        for (std::size_t c = 0; c + 1 < classes.size(); ++c) {
            const std::string& o = classes[c];
            TrainOffer offer;
            offer.trainName = name;
            offer.trainNumber = number;
            offer.classLetter = Copy(o, 1, 1);
            offer.subclass = Copy(o, 2, 1);
            const std::string seats = Copy(o, 3, 3);
            const auto adult = FieldAmount(Copy(o, 6, 6));
            const auto infant = FieldAmount(Copy(o, 12, 6));
            offer.departure = Copy(o, 18, 4);
            offer.arrival = Copy(o, 22, 4);
            offer.arrivalDate = QDate::fromString(ToQString(Copy(o, 26, 8)), "yyyyMMdd");
            offer.trainId = Trim(Copy(o, 34, 30));
            if (!AllDigits(seats, 3) || !adult || !infant || !AllDigits(offer.departure, 4) ||
                !AllDigits(offer.arrival, 4) || !offer.arrivalDate.isValid() ||
                offer.trainId.empty() || ClassNameOf(offer.classLetter).empty())
                continue;
            offer.seats = ToIntOrZero(seats);
            offer.adultFare = *adult;
            offer.infantFare = *infant;
            // The train id's "-"-separated parts 3, 4 and 5 give the train number, class letter
            // and subclass when present.
            const TExplodeArray id = Explode("-", offer.trainId);
            if (id.size() > 3) offer.idTrainNumber = id[3];
            if (id.size() > 4) offer.idClassLetter = id[4];
            if (id.size() > 5) offer.idSubclass = id[5];
            offers.push_back(std::move(offer));
        }
    }
    return offers;
}

// "0730" gives 7*60+30 = 450.
int Minutes(std::string_view hhmm) {
    return ToIntOrZero(Copy(hhmm, 1, 2)) * 60 + ToIntOrZero(Copy(hhmm, 3, 2));
}

std::string DateText(const QDate& date, const char* format) {
    return FromQString(date.toString(format));
}

// Whole years from birth to a day.
int AgeOn(const QDate& birth, const QDate& day) {
    int years = day.year() - birth.year();
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
        --years;
    return years;
}

}  // namespace

// The key is padded to 20 characters, then the operation code follows.
std::string TrainCustomerData(std::string_view key, std::string_view operation) {
    return Fill(key, 20) + std::string(operation);
}

// Takes the text before the first '-', or the whole entry when there is none. For example, "X-Y"
// gives "X".
std::string StationCode(std::string_view entry) {
    return std::string(entry.substr(0, std::min(entry.find('-'), entry.size())));
}

// An unknown letter gives empty, which makes ParseTrainList drop the offer.
std::string ClassNameOf(std::string_view letter) {
    if (letter == "E") return "EKSEKUTIF";
    if (letter == "B") return "BISNIS";
    if (letter == "K") return "EKONOMI";
    return {};
}

std::string JourneyMark(const TrainBooking& booking) {
    return booking.returnJourney ? "2" : "1";
}

// Returns the message of the first rule broken, in this order, or empty when every rule holds.
std::string SearchRefusal(const SearchEntry& e, const std::vector<std::string>& stations) {
    if (e.origin.empty()) return "STASIUN AWAL BELUM DIPILIH";
    if (e.destination.empty()) return "STASIUN AKHIR BELUM DIPILIH";
    if (e.origin == e.destination) return "STASIUN AWAL DAN AKHIR TIDAK BOLEH SAMA";
    if (e.returnDate < e.departure) return "TANGGAL PERGI TIDAK BOLEH KURANG DARI TANGGAL PULANG";
    if (e.infants > e.adults) return "JUMLAH PENUMPANG BAYI TIDAK BOLEH MELEBIHI PENUMPANG DEWASA";
    if (e.adults > kMaxAdults) return "JUMLAH PENUMPANG DEWASA MAKSIMAL 4 PENUMPANG";
    if (e.adults + e.infants > kMaxPassengers)
        return "JUMLAH PENUMPANG MAKSIMAL 8,\r4 PENUMPANG DEWASA, 4 PENUMPANG BAYI";
    const auto listed = [&](const std::string& s) {
        return std::find(stations.begin(), stations.end(), s) != stations.end();
    };
    if (!listed(e.origin)) return "STASIUN AWAL YANG DIINPUT TIDAK ADA DALAM DAFTAR";
    if (!listed(e.destination)) return "STASIUN AKHIR YANG DIINPUT TIDAK ADA DALAM DAFTAR";
    return {};
}

// Both dates as yyyyMMdd, both station codes padded to 4, then the journey mark, the counts and
// the class. For example, one way with 2 adults, 1 infant and class 0 ends "1210".
std::string SearchRequest(const TrainBooking& b, int classChoice) {
    return DateText(b.departureDate, "yyyyMMdd") + DateText(b.returnDate, "yyyyMMdd") +
           Fill(StationCode(b.origin), 4) + Fill(StationCode(b.destination), 4) + JourneyMark(b) +
           std::to_string(b.adults) + std::to_string(b.infants) + std::to_string(classChoice);
}

// "<*>" separates the outbound list from the inbound list. A one-way reply has no inbound part.
Timetable ParseTimetable(std::string_view replyText) {
    const TExplodeArray parts = Explode("<*>", replyText);
    Timetable table;
    table.outbound = ParseTrainList(parts[0]);
    if (parts.size() > 1) table.inbound = ParseTrainList(parts[1]);
    return table;
}

std::string ClockText(std::string_view hhmm) {
    return Copy(hhmm, 1, 2) + ":" + Copy(hhmm, 3, 2);
}

// An arrival on another date adds exactly one day. For example, 2130 to 0545 gives 345-1290+1440 =
// 495 minutes, which is "8 J 15 M". Whole hours have no minutes part.
std::string DurationText(const QDate& departureDate, std::string_view departure,
                         const QDate& arrivalDate, std::string_view arrival) {
    int minutes = Minutes(arrival) - Minutes(departure);
    if (arrivalDate != departureDate) minutes += 24 * 60;
    std::string text = std::to_string(minutes / 60) + " J";
    if (minutes % 60 != 0) text += " " + std::to_string(minutes % 60) + " M";
    return text;
}

std::string SeatsText(int seats) {
    return seats <= 0 ? "PENUH" : "SISA " + FormatRupiah(seats) + " KURSI";
}

// Both train ids are padded to 30. The return id is blank padding on a one-way journey.
std::string FareRequest(const TrainBooking& b) {
    return Fill(b.legs[kOutbound].trainId, 30) + Fill(b.legs[kReturn].trainId, 30) +
           JourneyMark(b) + std::to_string(b.adults) + std::to_string(b.infants);
}

// The total comes from element 4. Each non-blank "|" piece of element 62 is one leg: adult fare at
// 1-6, infant fare at 7-12, adult subtotal at 17-23 and infant subtotal at 24-30. Positions 13-16
// are not read. One bad piece or no pieces at all rejects the whole fare.
std::optional<Fare> ParseFare(std::string_view element4, std::string_view element62) {
    const auto total = FieldAmount(Trim(element4));
    if (!total) return std::nullopt;
    Fare fare;
    fare.total = *total;
    for (const std::string& piece : Explode("|", element62)) {
        if (Trim(piece).empty()) continue;
        const auto adult = FieldAmount(Copy(piece, 1, 6));
        const auto infant = FieldAmount(Copy(piece, 7, 6));
        const auto adultSub = FieldAmount(Copy(piece, 17, 7));
        const auto infantSub = FieldAmount(Copy(piece, 24, 7));
        if (!adult || !infant || !adultSub || !infantSub) return std::nullopt;
        fare.legs.push_back(LegFare{*adult, *infant, *adultSub, *infantSub});
    }
    if (fare.legs.empty()) return std::nullopt;
    return fare;
}

// Four "#"-separated sections: trip, booker, adults and infants. Adults and infants are listed in
// separate sections whatever their order in the passenger list, and each entry ends in "|".
std::string BookingRequest(const TrainBooking& b) {
    std::string out = JourneyMark(b) + std::to_string(b.adults) + std::to_string(b.infants) +
                      Fill(b.legs[kOutbound].trainId, 30) + Fill(b.legs[kReturn].trainId, 30) +
                      "#";
    out += Fill(b.bookerTitle, 4) + Fill(b.bookerName, 50) + Fill(b.bookerEmail, 30) +
           Fill(b.bookerPhone, 15) + DateText(b.bookerBirthDate, "yyyyMMdd") + "#";
    const int count = std::min(b.Passengers(), kMaxPassengers);
    for (int i = 0; i < count; ++i) {
        const TrainPassenger& p = b.passengers[static_cast<std::size_t>(i)];
        if (p.kind != TrainPassenger::Adult) continue;
        out += Fill(p.title, 4) + Fill(p.name, 50) + DateText(p.birthDate, "yyyyMMdd") +
               Fill(p.identity, 20) + Fill(p.phone, 15) + "|";
    }
    out += "#";
    for (int i = 0; i < count; ++i) {
        const TrainPassenger& p = b.passengers[static_cast<std::size_t>(i)];
        if (p.kind != TrainPassenger::Infant) continue;
        out += Fill(p.title, 4) + Fill(p.name, 50) + DateText(p.birthDate, "yyyyMMdd") + "|";
    }
    return out;
}

// The first 15 characters of element 62 give the booking code. At most the two pieces after it,
// split on "#", are legs. Each leg has its code at 1-6, its number at 7-21, and its passengers
// from 22 on.
BookingReply ParseBookingReply(std::string_view element62) {
    BookingReply reply;
    reply.bookingCode = Trim(Copy(element62, 1, 15));
    const TExplodeArray pieces = Explode("#", element62);
    for (std::size_t i = 1; i < pieces.size() && i <= 2; ++i) {
        const std::string& text = pieces[i];
        BookedLeg leg;
        leg.bookingCode = Trim(Copy(text, 1, 6));
        leg.bookingNumber = Trim(Copy(text, 7, 15));
        for (const std::string& p : Explode("|", Copy(text, 22, static_cast<int>(text.size())))) {
            if (Trim(p).empty()) continue;
            BookedPassenger passenger;
            passenger.identity = Trim(Copy(p, 1, 20));
            passenger.name = Trim(Copy(p, 21, 50));
            passenger.classCode = Copy(p, 71, 3);
            passenger.wagon = ToIntOrZero(Copy(p, 74, 3));
            // The row loses its leading zeros, so "05" becomes "5", while a row of only zeros is
            // kept as "0" rather than emptied.
            const std::string row = Trim(Copy(p, 77, 2));
            passenger.row = StripLeadingZeros(row);
            if (passenger.row.empty() && !row.empty()) passenger.row = "0";
            passenger.letter = Copy(p, 79, 1);
            passenger.wagonCode = Trim(Copy(p, 80, 15));
            leg.passengers.push_back(std::move(passenger));
        }
        reply.legs.push_back(std::move(leg));
    }
    return reply;
}

// Seats are matched to passengers by trimmed identity. Passengers without an identity, such as
// infants, whose form has no identity field, get no seat from the reply.
void ApplyBookingReply(TrainBooking& booking, const BookingReply& reply) {
    booking.bookingCode = Cut(reply.bookingCode, 15);
    for (std::size_t l = 0; l < reply.legs.size() && l < 2; ++l) {
        const BookedLeg& leg = reply.legs[l];
        booking.legs[l].bookingCode = Cut(leg.bookingCode, 6);
        booking.legs[l].bookingNumber = Cut(leg.bookingNumber, 15);
        std::vector<bool> used(leg.passengers.size(), false);
        const int count = std::min(booking.Passengers(), kMaxPassengers);
        for (int i = 0; i < count; ++i) {
            TrainPassenger& p = booking.passengers[static_cast<std::size_t>(i)];
            const std::string identity = Trim(p.identity);
            if (identity.empty()) continue;
            // Each passenger text seats one passenger, even when two typed the same number.
            for (std::size_t k = 0; k < leg.passengers.size(); ++k) {
                const BookedPassenger& seated = leg.passengers[k];
                if (used[k] || seated.identity != identity) continue;
                used[k] = true;
                p.seats[l] = LegSeat{seated.wagon, seated.Seat(), seated.row, seated.letter,
                                     seated.wagonCode};
                break;
            }
        }
    }
}

// An unknown code is returned as it stands rather than emptied.
std::string ClassNameOfCode(std::string_view classCode) {
    if (classCode == "EKS") return "EKSEKUTIF";
    if (classCode == "BIS") return "BISNIS";
    if (classCode == "EKO") return "EKONOMI";
    return std::string(classCode);
}

// The booker must be born on or before the same day ten years back.
bool BookerOldEnough(const QDate& birth, const QDate& today) {
    return birth.isValid() && birth <= today.addYears(-10);
}

// With departure on 20 May 2024, a birth on 21 May 2021 passes, because the day before it (20 May
// 2021) is not after 20 May 2021. The same date also passes InfantYoungEnough.
bool AdultOldEnough(const QDate& birth, const QDate& departure) {
    return birth.isValid() && birth.addDays(-1) <= departure.addYears(-3);
}

bool InfantYoungEnough(const QDate& birth, const QDate& departure) {
    return birth.isValid() && birth > departure.addYears(-3);
}

std::string CancellationData(const TrainBooking& booking) {
    return TrainCustomerData(booking.bookingCode, kOpCancel);
}

// The return leg's booking number follows only on a return journey.
std::string CancellationRequest(const TrainBooking& b) {
    std::string out = JourneyMark(b) + Fill(b.legs[kOutbound].bookingNumber, 15);
    if (b.returnJourney) out += Fill(b.legs[kReturn].bookingNumber, 15);
    return out;
}

// Any leg other than kReturn is taken as outbound. The return leg uses the return date and swaps
// the two stations.
std::string SeatMapRequest(const TrainBooking& b, int leg) {
    const bool back = leg == kReturn;
    const TrainLeg& l = b.legs[back ? kReturn : kOutbound];
    return DateText(back ? b.returnDate : b.departureDate, "yyyyMMdd") +
           Fill(StationCode(back ? b.destination : b.origin), 4) +
           Fill(StationCode(back ? b.origin : b.destination), 4) + Fill(l.trainNumber, 4) +
           l.subclass;
}

// The lead is "2" only for the outbound leg of a return journey. The wagon comes from the first
// passenger's seat. Each listed passenger adds a seat with its spaces removed, padded to 3, and
// then a wagon code padded to 30.
std::string SeatChangeRequest(const TrainBooking& b, int leg) {
    const std::size_t l = leg == kReturn ? kReturn : kOutbound;
    const TrainLeg& data = b.legs[l];
    const std::string lead = b.returnJourney && l == kOutbound ? "2" : "1";
    std::string out = lead + Fill(data.bookingCode, 6) + Fill(data.bookingNumber, 15) +
                      Fill(data.className, 3) +
                      Fill(std::to_string(b.passengers[0].seats[l].wagon), 2);
    for (int i = 0; i < kListedPassengers; ++i)
        out += Fill(ReplaceAll(b.passengers[static_cast<std::size_t>(i)].seats[l].seat, " ", ""),
                    3);
    for (int i = 0; i < kListedPassengers; ++i)
        out += Fill(b.passengers[static_cast<std::size_t>(i)].seats[l].wagonCode, 30);
    return out;
}

// Line breaks are removed before splitting on "<#>": the wagon count, the first wagon, then one
// piece per wagon. A wagon has its code at 1-30 and then "*"-separated seats, the last piece
// skipped. A seat needs exactly five "|" fields.
SeatMap ParseSeatMap(std::string_view text) {
    const std::string flat = ReplaceAll(ReplaceAll(text, "\r", ""), "\n", "");
    const TExplodeArray pieces = Explode("<#>", flat);
    SeatMap map;
    map.wagonCount = ToIntOrZero(Trim(pieces[0]));
    if (pieces.size() > 1) map.firstWagon = ToIntOrZero(Trim(pieces[1]));
    for (int w = 0; w < map.wagonCount && static_cast<std::size_t>(w) + 2 < pieces.size(); ++w) {
        const std::string& piece = pieces[static_cast<std::size_t>(w) + 2];
        Wagon wagon;
        wagon.code = Trim(Copy(piece, 1, 30));
        const std::string list = Copy(piece, 31, static_cast<int>(piece.size()));
        wagon.hasE = list.find('E') != std::string::npos;
        const TExplodeArray seats = Explode("*", list);
        for (std::size_t s = 0; s + 1 < seats.size(); ++s) {
            const TExplodeArray parts = Explode("|", seats[s]);
            if (parts.size() != 5) continue;
            wagon.seats.push_back(MapSeat{ToIntOrZero(Trim(parts[0])), ToIntOrZero(Trim(parts[1])),
                                          Trim(parts[2]), Trim(parts[3]), Trim(parts[4])});
        }
        map.wagons.push_back(std::move(wagon));
    }
    // The count is set to the wagons actually read, which can be fewer than the host's number.
    map.wagonCount = static_cast<int>(map.wagons.size());
    return map;
}

// Positions after 4 move down one in a wagon whose list contains 'E'. Out-of-range seats give 0.
// Otherwise the result counts column by column, so column 1, position 1 gives 1.
int SeatButton(const MapSeat& seat, bool wagonHasE) {
    int position = seat.position;
    if (position > 4 && wagonHasE) --position;
    if (seat.column < 1 || seat.column > kSeatColumns || position < 1 ||
        position > kSeatPositions)
        return 0;
    return seat.column * kSeatPositions + position - kSeatPositions;
}

// The booker's name is padded to 30, then the premium total in 12 zero-padded digits.
std::string PaymentInquiryRequest(std::string_view bookerName, Money premiumTotal) {
    return Fill(bookerName, 30) + Zeros(premiumTotal, 12);
}

// The base fare is the total minus the fee. For example, 157500 with a fee of 7500 writes
// "000000150000" and then "000000007500".
std::string TicketPaymentData(const TicketPayment& p, const QDateTime& now) {
    return "3073110" + Fill(p.bookingCode, 20) + "00" +
           FromQString(now.toString("ddMMyyyyHHmmss")) + Fill(p.bookerName, 30) +
           Zeros(p.total - p.adminFee, 12) + Zeros(p.adminFee, 12) + Fill(p.outboundTrain, 32) +
           Fill(p.returnTrain, 32) + "0000000000";
}

// Always writes kListedPassengers entries of 50+8+20 = 78 characters each, whatever the number of
// passengers.
std::string PassengerBlock(const TrainBooking& b) {
    std::string out;
    for (int i = 0; i < kListedPassengers; ++i) {
        const TrainPassenger& p = b.passengers[static_cast<std::size_t>(i)];
        out += Fill(p.name, 50) + DateText(p.birthDate, "yyyyMMdd") + Fill(p.identity, 20);
    }
    return out;
}

std::string TravelInsuranceData(std::string_view ticketCode, Money premium,
                                std::string_view carrier, const QDateTime& now) {
    return "9000110" + Fill(ticketCode, 20) + "00" +
           FromQString(now.toString("ddMMyyyyHHmmss")) + RepeatChar(' ', 30) +
           Zeros(premium, 12) + RepeatChar('0', 12) + RepeatChar('0', 32) + Fill(carrier, 32) +
           "0000000000";
}

std::string TrainInsuranceData(std::string_view bookingCode, Money premium, const QDateTime& now) {
    return TravelInsuranceData(bookingCode, premium, kTrainInsuranceCarrier, now);
}

// Offered only when the fourth character of the piece is "1" and the outbound departure is more
// than 24 hours away. A departure time that does not parse as HH:mm counts as midnight.
bool InsuranceOffered(std::string_view piece5, const TrainBooking& b, const QDateTime& now) {
    if (Copy(piece5, 4, 1) != "1") return false;
    const QTime time = QTime::fromString(ToQString(b.legs[kOutbound].departure), "HH:mm");
    const QDateTime departure(b.departureDate, time.isValid() ? time : QTime(0, 0));
    return now.secsTo(departure) > 24 * 60 * 60;
}

std::vector<std::string> InsuranceLines(const TrainBooking& b) {
    std::vector<std::string> lines;
    const QDate departure = b.departureDate;
    const std::string time = ReplaceAll(b.legs[kOutbound].departure, ":", "");
    const int count = std::min(b.Passengers(), kMaxPassengers);
    for (int i = 0; i < count; ++i) {
        const TrainPassenger& p = b.passengers[static_cast<std::size_t>(i)];
        // Older than one year and younger than 69 on the day of travel.
        if (!p.birthDate.isValid() || p.birthDate.addYears(1) >= departure ||
            AgeOn(p.birthDate, departure) >= 69)
            continue;
        // The fields are joined by " # " and end in "|", the form that InsuredCount counts and
        // InsuranceFields splits. The time is written without its colon.
        lines.push_back(p.name + " # " + p.identity + " # " + DateText(p.birthDate, "ddMMyyyy") +
                        " # " + DateText(departure, "ddMMyyyy") + " # " + p.phone + " # " +
                        b.destination + " # " + time + "|");
    }
    return lines;
}

// Counts the "|" marks, one per insured line.
int InsuredCount(std::string_view list) {
    return static_cast<int>(std::count(list.begin(), list.end(), '|'));
}

// Reverses InsuranceLines for one line: drops the final "|" and splits on " # ".
std::vector<std::string> InsuranceFields(std::string_view line) {
    std::string text(line);
    if (!text.empty() && text.back() == '|') text.pop_back();
    return Explode(" # ", text);
}

}  // namespace tago
