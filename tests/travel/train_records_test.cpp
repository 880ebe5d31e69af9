// The train host's records, built and read on their own against texts worked out by hand from
// the documented layouts.
#include <gtest/gtest.h>

#include "travel/train_records.h"

namespace tago {
namespace {

// Fixed-width fields in the expected texts are written as value plus these spaces, so the sum
// shows each width: a 12-letter name plus 38 blanks fills a 50-wide name field.
std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// One shared instant for Reset, the payment records and the insurance checks. The payment records
// show it as "17052024103045", day-month-year then hour-minute-second.
const QDateTime kNow(QDate(2024, 5, 17), QTime(10, 30, 45));

// One way Gambir to Bandung on 20 May 2024: two adults and one infant, booked.
TrainBooking TwoAdultsOneInfant() {
    TrainBooking b;
    // Reset comes first, so every field not set below keeps its reset value. ResetAndWidths shows
    // that these include the adults count of 0 and birth dates equal to kNow's date.
    b.Reset(kNow);
    b.origin = "GMR-GAMBIR";
    b.destination = "BD-BANDUNG";
    b.departureDate = QDate(2024, 5, 20);
    // A one-way booking still carries a return date, set here to the departure date.
    b.returnDate = QDate(2024, 5, 20);
    b.adults = 2;
    b.infants = 1;
    TrainLeg& out = b.legs[kOutbound];
    out.trainId = "20240520-GMR-BD-0020-E-A";
    out.trainName = "ARGO PARAHYANGAN";
    out.className = "EKSEKUTIF";
    out.subclass = "A";
    out.trainNumber = "0020";
    out.departure = "08:50";
    out.arrival = "10:10";
    // SetBooker cuts the name to 50 characters and the phone to 15 (see ResetAndWidths); these
    // values already fit.
    b.SetBooker("MR", "BUDI SANTOSO", QDate(2013, 5, 17), "081234567890", "pemesan@loket.id");
    TrainPassenger p;
    p.title = "MR";
    p.name = "BUDI SANTOSO";
    p.birthDate = QDate(1999, 5, 17);
    p.identity = "3273010101990001";
    p.phone = "081234567890";
    // Slots 0 and 1 hold the adults. The infant goes to slot 2, after them.
    b.SetPassenger(0, p);
    p.title = "MRS";
    p.name = "SITI AMINAH";
    p.birthDate = QDate(1998, 5, 17);
    p.identity = "3273010101980002";
    p.phone = "081298765432";
    b.SetPassenger(1, p);
    TrainPassenger infant;
    // Marking the passenger as an infant moves them into BookingRequest's last '#' section, which
    // has only title, name and birth date. ApplyBookingReply also leaves them without a seat.
    infant.kind = TrainPassenger::Infant;
    infant.title = "MISS";
    infant.name = "ANI";
    infant.birthDate = QDate(2024, 1, 1);
    b.SetPassenger(2, infant);
    return b;
}

TEST(TrainRecords, CustomerDataAndStations) {
    // The identifier is padded to 20 characters and followed by a two-character code. "QAL0001" is
    // 7 characters, so 13 blanks follow, then the "00" from kOpSearch.
    EXPECT_EQ(TrainCustomerData("QAL0001", kOpSearch), "QAL0001             00");
    EXPECT_EQ(TrainCustomerData("list-station", "07"), "list-station        07");
    // The code is the text before the first dash. A name with no dash comes back whole.
    EXPECT_EQ(StationCode("GMR-GAMBIR"), "GMR");
    EXPECT_EQ(StationCode("SGU-SURABAYA-GUBENG"), "SGU");
    EXPECT_EQ(StationCode("TANPAKODE"), "TANPAKODE");
}

// Each entry breaks its own check and several later ones. For example, the first case also has a
// return date before the departure and 2 infants for 1 adult. Each expected refusal therefore
// proves that the checks run in this order and the first failure wins. The last case passes, so 4
// adults and as many infants are allowed.
TEST(TrainRecords, SearchChecksInTheirOrder) {
    const std::vector<std::string> stations{"GMR-GAMBIR", "BD-BANDUNG"};
    const QDate d(2024, 5, 20);
    const struct {
        SearchEntry entry;
        const char* refusal;
    } cases[] = {
        {{"", "", d, d.addDays(-1), 1, 2}, "STASIUN AWAL BELUM DIPILIH"},
        {{"GMR-GAMBIR", "", d, d.addDays(-1), 1, 2}, "STASIUN AKHIR BELUM DIPILIH"},
        {{"GMR-GAMBIR", "GMR-GAMBIR", d, d.addDays(-1), 1, 2},
         "STASIUN AWAL DAN AKHIR TIDAK BOLEH SAMA"},
        {{"GMR-GAMBIR", "BD-BANDUNG", d, d.addDays(-1), 1, 2},
         "TANGGAL PERGI TIDAK BOLEH KURANG DARI TANGGAL PULANG"},
        {{"GMR-GAMBIR", "BD-BANDUNG", d, d, 1, 2},
         "JUMLAH PENUMPANG BAYI TIDAK BOLEH MELEBIHI PENUMPANG DEWASA"},
        {{"GMR-GAMBIR", "BD-BANDUNG", d, d, 5, 0}, "JUMLAH PENUMPANG DEWASA MAKSIMAL 4 PENUMPANG"},
        {{"XX-LAIN", "BD-BANDUNG", d, d, 4, 4},
         "STASIUN AWAL YANG DIINPUT TIDAK ADA DALAM DAFTAR"},
        {{"GMR-GAMBIR", "BD-BAND", d, d, 1, 0},
         "STASIUN AKHIR YANG DIINPUT TIDAK ADA DALAM DAFTAR"},
        {{"GMR-GAMBIR", "BD-BANDUNG", d, d, 4, 4}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchRefusal(c.entry, stations), c.refusal) << c.refusal;
}

TEST(TrainRecords, SearchRequest) {
    TrainBooking b = TwoAdultsOneInfant();
    // The text reads as departure date, return date, the two station codes each padded to 4 ("GMR
    // ", "BD  "), then four digits. The second case changes the leading digit to 2 with
    // returnJourney, the adult digit to 4, the infant digit to 0, and the last digit to the 3
    // passed in.
    EXPECT_EQ(SearchRequest(b, 0), "2024052020240520GMR BD  1210");
    b.returnJourney = true;
    b.returnDate = QDate(2024, 5, 22);
    b.adults = 4;
    b.infants = 0;
    EXPECT_EQ(SearchRequest(b, 3), "2024052020240522GMR BD  2403");
}

TEST(TrainRecords, TimetableFromTheWholeReplyText) {
    // A train is its name padded to 30 (16 + 14), a 3-digit number and '$', then offers, each
    // ending in '|'. The offer "EA045150000000000085010102024052020240520-..." splits as E, A,
    // seats 045, adult fare 150000, infant fare 000000, 0850, 1010, arrival date 20240520, then
    // the train id.
    const std::string train1 = "ARGO PARAHYANGAN" + Blanks(14) + "020" + "$" +
                               "EA045150000000000085010102024052020240520-GMR-BD-0020-E-A|" +
                               "KC000080000000000085010102024052020240520-GMR-BD-0020-K-C|";
    // This offer splits as K, B, seats 012, 065000, infant fare 010000, 2230, 0115, then arrival
    // date 20240521. That date is the day after the 20 May in its train id, which is the overnight
    // case checked below.
    const std::string train2 = "SERAYU MALAM" + Blanks(18) + "322" + "$" +
                               "KB012065000010000223001152024052120240520-GMR-BD-0322-K-B|";
    // Placeholders, MTI and the elements before 62 carry no train; nor does a broken offer.
    const std::string text = "XX0210F23A0000000000000000001600000053110000JADWAL#" + train1 +
                             "#" + train2 + "#RUSAK$XYZ|#<*>" + "ARGO PARAHYANGAN" + Blanks(14) +
                             "021$EA045150000000000170018302024052220240522-BD-GMR-0021-E-A|#" +
                             "0000";
    // Each offer becomes its own TrainOffer. The two offers of the first train and the one of the
    // second give three outbound entries. The offers after "<*>" form the return list.
    const Timetable t = ParseTimetable(text);
    ASSERT_EQ(t.outbound.size(), 3u);
    const TrainOffer& a = t.outbound[0];
    EXPECT_EQ(a.trainName, "ARGO PARAHYANGAN");
    EXPECT_EQ(a.trainNumber, "020");
    EXPECT_EQ(a.classLetter, "E");
    EXPECT_EQ(a.subclass, "A");
    EXPECT_EQ(a.seats, 45);
    EXPECT_EQ(a.adultFare, 150000);
    EXPECT_EQ(a.infantFare, 0);
    EXPECT_EQ(a.departure, "0850");
    EXPECT_EQ(a.arrival, "1010");
    EXPECT_EQ(a.arrivalDate, QDate(2024, 5, 20));
    EXPECT_EQ(a.trainId, "20240520-GMR-BD-0020-E-A");
    // These three come from the dash-separated pieces of the train id, not from the fields before
    // it.
    EXPECT_EQ(a.idTrainNumber, "0020");
    EXPECT_EQ(a.idClassLetter, "E");
    EXPECT_EQ(a.idSubclass, "A");
    // The second offer's seat field is "000", and a count of zero shows as "PENUH".
    EXPECT_EQ(t.outbound[1].seats, 0);
    EXPECT_EQ(SeatsText(t.outbound[1].seats), "PENUH");
    const TrainOffer& night = t.outbound[2];
    EXPECT_EQ(night.trainName, "SERAYU MALAM");
    EXPECT_EQ(night.trainNumber, "322");
    EXPECT_EQ(night.infantFare, 10000);
    EXPECT_EQ(night.arrivalDate, QDate(2024, 5, 21));
    ASSERT_EQ(t.inbound.size(), 1u);
    EXPECT_EQ(t.inbound[0].trainId, "20240522-BD-GMR-0021-E-A");
    EXPECT_EQ(t.inbound[0].departure, "1700");

    // Only a text without the mark has no return list.
    EXPECT_TRUE(ParseTimetable("XX0210#" + train1 + "#").inbound.empty());
    // Without the mark, every train in the text goes to the outbound list.
    EXPECT_EQ(ParseTimetable("XX0210#" + train1 + "#").outbound.size(), 2u);
}

TEST(TrainRecords, DurationsSeatsAndTimes) {
    const QDate d(2024, 5, 20);
    // The duration comes from the minutes between departure and arrival: 08:50 to 10:10 is 80
    // minutes, shown as "1 J 20 M". The arrival date counts, so 22:30 to 01:15 the next day is 165
    // minutes, "2 J 45 M". A whole number of hours drops the minutes part.
    EXPECT_EQ(DurationText(d, "0850", d, "1010"), "1 J 20 M");
    EXPECT_EQ(DurationText(d, "2230", d.addDays(1), "0115"), "2 J 45 M");
    EXPECT_EQ(DurationText(d, "0700", d, "1000"), "3 J");
    // Thousands are grouped with dots.
    EXPECT_EQ(SeatsText(1200), "SISA 1.200 KURSI");
    EXPECT_EQ(SeatsText(5), "SISA 5 KURSI");
    EXPECT_EQ(ClockText("0850"), "08:50");
    EXPECT_EQ(ClassNameOf("B"), "BISNIS");
    EXPECT_EQ(ClassNameOf("K"), "EKONOMI");
    // A letter the code does not know gives an empty name.
    EXPECT_EQ(ClassNameOf("X"), "");
}

TEST(TrainRecords, FareRequestAndReply) {
    const TrainBooking b = TwoAdultsOneInfant();
    // The train id is padded to 30 (24 + 6). An empty 30-wide second train field follows for this
    // one-way booking, then the same three digits that open this booking's search counts.
    EXPECT_EQ(FareRequest(b), "20240520-GMR-BD-0020-E-A" + Blanks(6) + Blanks(30) + "121");
    // The total is 12 digits. Each leg has adult fare and infant fare (6 digits each), two 2-digit
    // fields, then adult and infant subtotals (7 digits each), and legs are split by '|'. Here
    // that gives 150000, 000000, 02, 01, 0300000, 0000000.
    const auto fare = ParseFare("000000300000", "150000000000" "0201" "0300000" "0000000|");
    ASSERT_TRUE(fare.has_value());
    EXPECT_EQ(fare->total, 300000);
    ASSERT_EQ(fare->legs.size(), 1u);
    EXPECT_EQ(fare->legs[0].adultFare, 150000);
    EXPECT_EQ(fare->legs[0].infantFare, 0);
    EXPECT_EQ(fare->legs[0].adultSubtotal, 300000);
    EXPECT_EQ(fare->legs[0].infantSubtotal, 0);
    const auto two = ParseFare("385000", "150000010000020103000000010000|085000000000020101700000000000");
    ASSERT_TRUE(two.has_value());
    ASSERT_EQ(two->legs.size(), 2u);
    EXPECT_EQ(two->legs[0].infantSubtotal, 10000);
    EXPECT_EQ(two->legs[1].adultSubtotal, 170000);
    // A total that is not a number, a non-digit inside a leg, or no legs at all each yield no
    // fare.
    EXPECT_FALSE(ParseFare("ABC", "150000000000020103000000000000").has_value());
    EXPECT_FALSE(ParseFare("300000", "15000X000000020103000000000000").has_value());
    EXPECT_FALSE(ParseFare("300000", "").has_value());
}

TEST(TrainRecords, BookingRequestCarriesEveryPassengerEachEndingInABar) {
    const TrainBooking b = TwoAdultsOneInfant();
    // The request has three '#'-separated parts. The booker part has title 4, name 50, email 30,
    // phone 15 and birth date. In the adult part, each adult has title, name, birth date, identity
    // 20 and phone 15, closed by '|'. The infant part gives each infant only title, name and birth
    // date.
    const std::string expected =
        "121" "20240520-GMR-BD-0020-E-A" + Blanks(6) + Blanks(30) + "#" +
        "MR  " + "BUDI SANTOSO" + Blanks(38) + "pemesan@loket.id" + Blanks(14) + "081234567890" +
        Blanks(3) + "20130517" + "#" +
        "MR  " + "BUDI SANTOSO" + Blanks(38) + "19990517" + "3273010101990001" + Blanks(4) +
        "081234567890" + Blanks(3) + "|" +
        "MRS " + "SITI AMINAH" + Blanks(39) + "19980517" + "3273010101980002" + Blanks(4) +
        "081298765432" + Blanks(3) + "|" + "#" +
        "MISS" + "ANI" + Blanks(47) + "20240101" + "|";
    EXPECT_EQ(BookingRequest(b), expected);
}

// Builds one passenger of a booking reply: identity padded to 20, name padded to 50, then the seat
// text.
std::string PassengerText(const std::string& id, const std::string& name,
                          const std::string& seat) {
    return id + Blanks(20 - static_cast<int>(id.size())) + name +
           Blanks(50 - static_cast<int>(name.size())) + seat;
}

TEST(TrainRecords, BookingReplyPlacesThePassengersOnTheirSeats) {
    // A leg is a 6-character booking code and a 15-character booking number, then passengers
    // closed by '|'. The seat "EKS001" "05" "B" "EKS-1" reads as class code, wagon 1, row 5,
    // letter B and wagon code.
    const std::string leg = "ABC123" "KAI240520000001" +
                            PassengerText("3273010101980002", "SITI AMINAH",
                                          "EKS001" "05" "B" "EKS-1" + Blanks(10)) +
                            "|" +
                            PassengerText("3273010101990001", "BUDI SANTOSO",
                                          "EKS001" "05" "A" "EKS-1" + Blanks(10)) +
                            "|";
    // The first 12 characters are the booking code. The text up to the first '#' is the header,
    // and the pieces after it are the legs.
    const BookingReply reply =
        ParseBookingReply("731100000001   BOOKING BERHASIL#" + leg + "#");
    EXPECT_EQ(reply.bookingCode, "731100000001");
    ASSERT_EQ(reply.legs.size(), 2u);  // the return piece is empty
    ASSERT_EQ(reply.legs[0].passengers.size(), 2u);
    EXPECT_EQ(reply.legs[0].bookingCode, "ABC123");
    EXPECT_EQ(reply.legs[0].bookingNumber, "KAI240520000001");
    const BookedPassenger& siti = reply.legs[0].passengers[0];
    EXPECT_EQ(siti.identity, "3273010101980002");
    EXPECT_EQ(siti.name, "SITI AMINAH");
    EXPECT_EQ(siti.classCode, "EKS");
    EXPECT_EQ(siti.wagon, 1);
    EXPECT_EQ(siti.row, "5");
    EXPECT_EQ(siti.letter, "B");
    EXPECT_EQ(siti.wagonCode, "EKS-1");
    EXPECT_EQ(ClassNameOfCode(siti.classCode), "EKSEKUTIF");

    TrainBooking b = TwoAdultsOneInfant();
    // Seats are matched to passengers by identity, not by order. Siti is first in the reply, yet
    // her seat lands on passengers[1], written as row, space, letter.
    ApplyBookingReply(b, reply);
    EXPECT_EQ(b.bookingCode, "731100000001");
    EXPECT_EQ(b.legs[kOutbound].bookingCode, "ABC123");
    EXPECT_EQ(b.legs[kOutbound].bookingNumber, "KAI240520000001");
    EXPECT_EQ(b.passengers[0].seats[kOutbound].seat, "5 A");
    EXPECT_EQ(b.passengers[1].seats[kOutbound].seat, "5 B");
    EXPECT_EQ(b.passengers[1].seats[kOutbound].wagon, 1);
    EXPECT_EQ(b.passengers[1].seats[kOutbound].wagonCode, "EKS-1");
    EXPECT_FALSE(b.passengers[2].seats[kOutbound].Held());  // the infant has none
}

TEST(TrainRecords, Cancellation) {
    TrainBooking b = TwoAdultsOneInfant();
    b.bookingCode = "731100000001";
    b.legs[kOutbound].bookingNumber = "KAI240520000001";
    // The booking code is padded to 20, then the code "05" follows.
    EXPECT_EQ(CancellationData(b), "731100000001        05");
    // The request is the number of legs, then each leg's booking number padded to 15. The
    // 13-character return number gets two blanks.
    EXPECT_EQ(CancellationRequest(b), "1KAI240520000001");
    b.returnJourney = true;
    b.legs[kReturn].bookingNumber = "KAI2405220002";
    EXPECT_EQ(CancellationRequest(b), "2KAI240520000001KAI2405220002  ");
}

TEST(TrainRecords, SeatMapAndSeatChangeRequests) {
    TrainBooking b = TwoAdultsOneInfant();
    // The request is date, station codes padded to 4, train number padded to 4, and subclass. For
    // the return leg, the stations swap and the return date is used, so "21" becomes "21  ".
    EXPECT_EQ(SeatMapRequest(b, kOutbound), "20240520GMR BD  0020A");
    b.returnJourney = true;
    b.returnDate = QDate(2024, 5, 22);
    b.legs[kReturn].trainNumber = "21";
    b.legs[kReturn].subclass = "B";
    EXPECT_EQ(SeatMapRequest(b, kReturn), "20240522BD  GMR 21  B");

    b.returnJourney = false;
    b.legs[kOutbound].bookingCode = "ABC123";
    b.legs[kOutbound].bookingNumber = "KAI240520000001";
    b.passengers[0].seats[kOutbound] = LegSeat{2, "12 A", "12", "A", "EKS-2"};
    b.passengers[1].seats[kOutbound] = LegSeat{2, "12 B", "12", "B", "EKS-2"};
    // The one-way request is "1", booking code, booking number, class, then the wagon padded to 2.
    // Four 3-character seat slots (row and letter) follow, then four 30-wide wagon codes. The
    // infant and the unused fourth slot stay blank.
    const std::string oneWay = "1" "ABC123" "KAI240520000001" "EKS" "2 " "12A" "12B" "   " "   " +
                               ("EKS-2" + Blanks(25)) + ("EKS-2" + Blanks(25)) + Blanks(30) +
                               Blanks(30);
    EXPECT_EQ(SeatChangeRequest(b, kOutbound), oneWay);
    // The outbound leg of a return journey leads with "2", its return leg with "1".
    b.returnJourney = true;
    EXPECT_EQ(SeatChangeRequest(b, kOutbound).substr(0, 1), "2");
    EXPECT_EQ(SeatChangeRequest(b, kReturn).substr(0, 1), "1");
}

TEST(TrainRecords, SeatMapTextAndTheSlotRule) {
    // The header is the wagon count, then the first wagon, split by "<#>". Each wagon is a 30-wide
    // code followed by '*'-separated seats, and a seat counts only if it has exactly five '|'
    // parts.
    const std::string text = "3<#>2<#>\r\n" + ("EKS-1" + Blanks(25)) +
                             "1|1|1|A|0*1|2|1|B|2*1|4|1|C|0*2|5|2|D|1*1|2|3|X*1|2|3|X|0|9*" +
                             "<#>" + ("EKS-2" + Blanks(25)) + "1|1|1|A|0*" + "<#>" +
                             ("EKO-3" + Blanks(25)) + "1|1|1|A|0*1|5|1|E|0*\r\n3|3|3|C|2";
    const SeatMap map = ParseSeatMap(text);
    EXPECT_EQ(map.wagonCount, 3);
    EXPECT_EQ(map.firstWagon, 2);
    ASSERT_EQ(map.wagons.size(), 3u);
    const Wagon& first = map.wagons[0];
    EXPECT_EQ(first.code, "EKS-1");
    EXPECT_FALSE(first.hasE);
    ASSERT_EQ(first.seats.size(), 4u);  // four and six parts are no seat
    // The seat text joins the third part and the letter: "1|2|1|B|2" gives "1 B", and its last
    // part is the status.
    EXPECT_EQ(first.seats[1].Seat(), "1 B");
    EXPECT_EQ(first.seats[1].status, "2");
    std::vector<int> buttons;
    for (const MapSeat& s : first.seats)
        buttons.push_back(SeatButton(s, first.hasE));
    // The button number is (first number - 1) * 5 + second number. For "2|5", that is 5 + 5 = 10;
    // for {24, 5}, it is 23 * 5 + 5 = 120.
    EXPECT_EQ(buttons, (std::vector<int>{1, 2, 4, 10}));
    // A wagon with the letter "E" puts position 5 on position 4; the last piece is no seat.
    const Wagon& third = map.wagons[2];
    EXPECT_TRUE(third.hasE);
    ASSERT_EQ(third.seats.size(), 2u);
    EXPECT_EQ(SeatButton(third.seats[1], third.hasE), 4);
    EXPECT_EQ(SeatButton(MapSeat{24, 5, "24", "D", "0"}, false), 120);
    // Row 25 and position 0 both give button 0, so valid buttons run from 1 to 120.
    EXPECT_EQ(SeatButton(MapSeat{25, 1, "25", "A", "0"}, false), 0);
    EXPECT_EQ(SeatButton(MapSeat{3, 0, "3", "A", "0"}, false), 0);
    // A count above the pieces that came reads the wagons there are.
    EXPECT_EQ(ParseSeatMap("9<#>1<#>" + ("EKS-1" + Blanks(25)) + "1|1|1|A|0*").wagonCount, 1);
    EXPECT_EQ(ParseSeatMap("").wagonCount, 0);
}

TEST(TrainRecords, PaymentRecords) {
    // The name is padded to 30 and the amount written as 12 zero-padded digits.
    EXPECT_EQ(PaymentInquiryRequest("BUDI SANTOSO", 0),
              "BUDI SANTOSO" + Blanks(18) + "000000000000");
    EXPECT_EQ(PaymentInquiryRequest("BUDI SANTOSO", 2 * 15000),
              "BUDI SANTOSO" + Blanks(18) + "000000030000");

    TicketPayment pay{"731100000001", "BUDI SANTOSO", 150000, 7500, "ARGO PARAHYANGAN", ""};
    const std::string data = TicketPaymentData(pay, kNow);
    // The record has a fixed 7-character prefix, the booking code padded to 20, "00", and the
    // instant. The name field is 30 wide. The amount charged is 150000 - 7500 = 142500, followed
    // by the 7500 itself, then the train name padded to 32, 32 blanks and ten zeros. That makes 7
    // + 20 + 2 + 14 + 30 + 24 + 32 + 32 + 10 = 171 characters, and the amounts sit at 73.
    EXPECT_EQ(data, "3073110" "731100000001" + Blanks(8) + "00" "17052024103045" +
                        "BUDI SANTOSO" + Blanks(18) + "000000142500" "000000007500" +
                        "ARGO PARAHYANGAN" + Blanks(16) + Blanks(32) + "0000000000");
    ASSERT_EQ(data.size(), 171u);
    EXPECT_EQ(data.substr(73, 24), "000000142500000000007500");

    // Two adults, then two records the booking left empty: reset at the instant given.
    TrainBooking b = TwoAdultsOneInfant();
    b.infants = 0;
    b.passengers[2] = TrainPassenger{};
    b.passengers[2].birthDate = kNow.date();
    // Each record is name 50, birth date 8 and identity 20, so 78 characters. Four records make
    // 312. Slots 2 and 3 give blank names with kNow's date.
    const std::string block = PassengerBlock(b);
    EXPECT_EQ(block, "BUDI SANTOSO" + Blanks(38) + "19990517" "3273010101990001" + Blanks(4) +
                         "SITI AMINAH" + Blanks(39) + "19980517" "3273010101980002" + Blanks(4) +
                         Blanks(50) + "20240517" + Blanks(20) + Blanks(50) + "20240517" +
                         Blanks(20));
    EXPECT_EQ(block.size(), 312u);

    // This record has the same 171-character layout, with blanks for the name and the fixed train
    // name in the name's place.
    const std::string insurance = TrainInsuranceData("731100000001", 15000, kNow);
    EXPECT_EQ(insurance, "9000110" "731100000001" + Blanks(8) + "00" "17052024103045" +
                             Blanks(30) + "000000015000" "000000000000" + std::string(32, '0') +
                             "KERETA API II" + Blanks(19) + "0000000000");
    EXPECT_EQ(insurance.size(), 171u);
}

TEST(TrainRecords, TravelInsuranceLines) {
    TrainBooking b = TwoAdultsOneInfant();
    b.passengers[1].birthDate = QDate(1955, 5, 19);  // 69 on the day of travel
    const std::vector<std::string> lines = InsuranceLines(b);
    ASSERT_EQ(lines.size(), 1u);  // the infant is not a year old
    // A line is name, identity, birth date and departure date (both day-month-year), phone,
    // destination and the departure time without its colon, joined by " # " and closed by '|'.
    EXPECT_EQ(lines[0],
              "BUDI SANTOSO # 3273010101990001 # 17051999 # 20052024 # 081234567890 # "
              "BD-BANDUNG # 0850|");
    b.passengers[1].birthDate = QDate(1955, 5, 21);  // still 68
    b.passengers[2].birthDate = QDate(2023, 5, 19);  // a year and a day
    // Turning 69 on the travel day excludes a passenger and 68 does not. An infant is included
    // once a year old, so all three passengers count.
    EXPECT_EQ(InsuranceLines(b).size(), 3u);
    // The count is taken from a text of joined lines.
    EXPECT_EQ(InsuredCount(lines[0] + lines[0]), 2);
    const std::vector<std::string> fields = InsuranceFields(lines[0]);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[5], "BD-BANDUNG");
    EXPECT_EQ(fields[6], "0850");

    // The two codes differ only in their last character, and only "0111" offers insurance.
    EXPECT_TRUE(InsuranceOffered("0111", b, kNow));
    EXPECT_FALSE(InsuranceOffered("0110", b, kNow));
    b.departureDate = QDate(2024, 5, 18);  // 08:50 tomorrow: less than a day ahead
    // From 10:30 on the 17th, a departure at 08:50 on the 18th is 22 h 20 m away. That is too
    // soon, while the 20th is far enough.
    EXPECT_FALSE(InsuranceOffered("0111", b, kNow));
}

TEST(TrainRecords, AgeRules) {
    const QDate departure(2024, 5, 20);
    EXPECT_TRUE(AdultOldEnough(QDate(2021, 5, 20), departure));
    // An adult must turn 3 by departure, with one day of grace. An infant must not yet have turned
    // 3 on that day.
    EXPECT_TRUE(AdultOldEnough(QDate(2021, 5, 21), departure));  // one day of grace
    EXPECT_FALSE(AdultOldEnough(QDate(2021, 5, 22), departure));
    EXPECT_TRUE(InfantYoungEnough(QDate(2021, 5, 21), departure));
    EXPECT_FALSE(InfantYoungEnough(QDate(2021, 5, 20), departure));
    // The booker must have turned 10 by the given day.
    EXPECT_TRUE(BookerOldEnough(QDate(2014, 5, 17), QDate(2024, 5, 17)));
    EXPECT_FALSE(BookerOldEnough(QDate(2014, 5, 18), QDate(2024, 5, 17)));
}

TEST(TrainRecords, ResetAndWidths) {
    TrainBooking b = TwoAdultsOneInfant();
    b.bookingCode = "731100000001";
    // A 60-character name and a 19-character phone exceed the widths and are cut.
    b.SetBooker("MRS", std::string(60, 'A'), QDate(2000, 1, 1), "0812345678901234567", "x");
    EXPECT_EQ(b.bookerName.size(), 50u);
    EXPECT_EQ(b.bookerPhone.size(), 15u);
    // Reset clears the booking code, so Booked() turns false. It also sets every date, including
    // unused passenger slots like slot 7, to the given instant's date.
    b.Reset(kNow);
    EXPECT_FALSE(b.Booked());
    EXPECT_EQ(b.adults, 0);
    EXPECT_EQ(b.departureDate, kNow.date());
    EXPECT_EQ(b.passengers[7].birthDate, kNow.date());
    EXPECT_TRUE(b.passengers[0].name.empty());
}

}  // namespace
}  // namespace tago
