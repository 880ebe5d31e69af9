// The flight records against texts worked out by hand: the search data and message, the
// search's states and its ending rules, the offer fields, the booking list and request, the
// passenger checks, and the itinerary's escaping.
#include <gtest/gtest.h>

#include <set>

#include "host/iso8583.h"
#include "travel/flight_records.h"

namespace tago {
namespace {

// Departure day shared by the search, booking and insurance cases. Passenger ages and the
// insurance line's travel date are measured against it.
const QDate kDeparture(2024, 5, 20);

// The airport list must hold 242 entries with distinct three-letter codes. An entry reads NAME -
// CODE, and a name may itself contain ' - ', as JAKARTA - CENGKARENG shows. AirportCodeOf gives
// the trailing code and AirportNameOf everything before ' - CODE'.
TEST(FlightRecords, AirportsAndAirlines) {
    const std::vector<Airport>& airports = Airports();
    ASSERT_EQ(airports.size(), 242u);
    EXPECT_EQ(AirportEntry(airports.front()), "AMBON - AMQ");
    std::set<std::string> codes;
    for (const Airport& a : airports) {
        EXPECT_EQ(a.code.size(), 3u) << a.name;
        codes.insert(a.code);
    }
    EXPECT_EQ(codes.size(), 242u);
    EXPECT_TRUE(IsAirportEntry("JAKARTA - CENGKARENG - CGK"));
    EXPECT_TRUE(IsAirportEntry("TOKYO - HANEDA - HND"));
    // A city with a code is refused when that is not the listed form: CGK is accepted only as
    // JAKARTA - CENGKARENG - CGK.
    EXPECT_FALSE(IsAirportEntry("JAKARTA - CGK"));
    EXPECT_EQ(AirportCodeOf("TOKYO - HANEDA - HND"), "HND");
    EXPECT_EQ(AirportNameOf("JAKARTA - CENGKARENG - CGK"), "JAKARTA - CENGKARENG");

    // Airline entries put two spaces on each side of the dash, and AirlineCodeOf reads the code
    // after it. The all-airlines entry maps to 00, which FirstSearchState turns into the all-zero
    // first state.
    ASSERT_EQ(Airlines().size(), 6u);
    EXPECT_EQ(AirlineEntry(Airlines()[0]), "Citilink  -  QG");
    EXPECT_EQ(AirlineEntry(Airlines()[5]), "Sriwijaya Air  -  SJ");
    EXPECT_EQ(AllAirlinesEntry(), std::string("\x97 SEMUA \x97"));
    EXPECT_EQ(AirlineCodeOf(AllAirlinesEntry()), "00");
    EXPECT_EQ(AirlineCodeOf("Garuda  -  GA"), "GA");
}

// Each case passes every earlier check and breaks the next one, so the order of the checks is part
// of what is pinned. The final case passes: departing today is allowed, and 2 adults + 1 child + 1
// infant make exactly the limit of 4, so infants count toward it.
TEST(FlightRecords, SearchChecksInOrder) {
    const QDate today(2024, 5, 17);
    // Arguments are origin, destination, departure, return (an empty QDate for none), then adult,
    // child and infant counts.
    const auto search = [&](const char* from, const char* to, QDate day, QDate back, int a, int c,
                            int i) { return FlightSearch{from, to, day, back, a, c, i}; };
    const char* cgk = "JAKARTA - CENGKARENG - CGK";
    const char* dps = "DENPASAR - DPS";
    const struct {
        FlightSearch search;
        const char* refusal;
    } cases[] = {
        {search("", dps, kDeparture, {}, 1, 0, 0), "TEMPAT ASAL BELUM DIPILIH"},
        {search(cgk, "", kDeparture, {}, 1, 0, 0), "TEMPAT TUJUAN BELUM DIPILIH"},
        {search(cgk, cgk, kDeparture, {}, 1, 0, 0),
         "TEMPAT TUJUAN DAN TEMPAT ASAL TIDAK BOLEH SAMA"},
        {search(cgk, dps, today.addDays(-1), {}, 1, 0, 0),
         "PEMESANAN TIDAK BOLEH UNTUK HARI SEBELUMNYA"},
        {search(cgk, dps, kDeparture, kDeparture.addDays(-1), 1, 0, 0),
         "TANGGAL PULANG TIDAK BOLEH SEBELUM TANGGAL PERGI"},
        {search("JAKARTA", dps, kDeparture, {}, 1, 0, 0),
         "LOKASI PEMBERANGKATAN YANG DIINPUT TIDAK ADA DALAM DAFTAR"},
        {search(cgk, "DENPASAR", kDeparture, {}, 1, 0, 0),
         "LOKASI TUJUAN YANG DIINPUT TIDAK ADA DALAM DAFTAR"},
        {search(cgk, dps, kDeparture, {}, 0, 0, 0), "SILAHKAN ISI JUMLAH TIKET YANG AKAN DIPESAN"},
        {search(cgk, dps, kDeparture, {}, 2, 2, 1),
         "JUMLAH TIKET YANG DIPESAN TIDAK BOLEH MELEBIHI 4"},
        {search(cgk, dps, today, kDeparture, 2, 1, 1), ""},
    };
    // An empty refusal means the search may be sent.
    for (const auto& c : cases)
        EXPECT_EQ(FlightSearchRefusal(c.search, today), c.refusal);
}

// FlightSearchData packs the origin and destination codes and then the three passenger counts as
// digits: 2 adults, 0 children and 1 infant give 201. The departure and return dates follow as
// ddMMyyyy, with eight zeros when there is no return.
TEST(FlightRecords, SearchDataAndMessage) {
    FlightSearch s{"JAKARTA - CENGKARENG - CGK", "DENPASAR - DPS", kDeparture, {}, 2, 0, 1};
    EXPECT_EQ(FlightSearchData(s),
              "CGKDPS201"
              "20052024"
              "00000000");
    s.returnDate = QDate(2024, 5, 23);
    EXPECT_EQ(FlightSearchData(s),
              "CGKDPS201"
              "20052024"
              "23052024");

    // The identity fields reappear in the message: 5111 in element 18, QAL in 32, kasir1 in 35,
    // T0000001 in 41, QAL0001 in 42 and TKN-1 in 61.
    const FlightIdentity id{"00", "5111", "QAL", "kasir1", "T0000001", "QAL0001", "TKN-1"};
    const std::string body = FlightSearchMessage(id, "CGKDPS2012005202400000000",
                                                 QDateTime(QDate(2024, 5, 17), QTime(10, 30, 45)));
    TIsoAJN m;
    m.Unpack(body);
    EXPECT_EQ(m.GetBit(0), "0200");
    EXPECT_EQ(m.GetBit(2), "00");
    // The clock 2024-05-17 10:30:45 gives element 7 as MMddhhmmss, 0517103045, and element 11 as
    // ddhhmm, 171030.
    EXPECT_EQ(m.GetBit(7), "0517103045");
    EXPECT_EQ(m.GetBit(11), "171030");
    EXPECT_EQ(m.GetBit(18), "5111");
    EXPECT_EQ(m.GetBit(32), "QAL");
    EXPECT_EQ(m.GetBit(35), "kasir1");
    EXPECT_EQ(m.GetBit(37), "000000000000");
    EXPECT_EQ(m.GetBit(41), "T0000001");
    EXPECT_EQ(m.GetBit(42), "QAL0001        ");  // a fixed element of 15
    // Element 48 is the prefix 3073210 followed by the 25-character search data as passed in.
    EXPECT_EQ(m.GetBit(48), "3073210CGKDPS2012005202400000000");
    EXPECT_EQ(m.GetBit(61), "TKN-1");
    EXPECT_EQ(m.GetBit(92), "00");
    EXPECT_EQ(m.GetBit(127), "002");

    // For a payment code, element 48 is the same prefix, then the code left-aligned in 20
    // characters (15 digits and 5 spaces), then 00.
    EXPECT_EQ(PaymentCodeElement48("321000000000001"),
              "3073210"
              "321000000000001     "
              "00");
}

// States have nine characters, and the pair at positions five and six counts polls. The first
// state puts the airline code there, or 00 for all airlines. A lost reply adds one to the pair, so
// 0000GA000 becomes 000001000. The last three digits are the end number, which is 0 for a state
// too short to hold them.
TEST(FlightRecords, SearchStates) {
    EXPECT_EQ(FirstSearchState("GA"), "0000GA000");
    EXPECT_EQ(FirstSearchState("00"), "000000000");
    EXPECT_EQ(StateAfterLostReply("0000GA000"), "000001000");
    EXPECT_EQ(StateAfterLostReply("000002000"), "000003000");
    EXPECT_EQ(StateAfterLostReply("00001"), "000011000");  // right-filled to 000010000 first
    EXPECT_EQ(StateEndNumber("000004001"), 1);
    EXPECT_EQ(StateEndNumber("000004002"), 2);
    EXPECT_EQ(StateEndNumber("000004000"), 0);
    EXPECT_EQ(StateEndNumber("0000GA"), 0);
}

// A reply the host answered, with its response code, offer text (element 62) and next state
// (element 120). The body and element 48 embed that state, so later checks can tell which reply
// the run kept.
PollReply Reply(const char* code, const char* e62, const char* e120) {
    PollReply r;
    r.replied = true;
    r.code = code;
    r.e62 = e62;
    r.e120 = e120;
    r.body = std::string("0210-") + e120;
    r.e48 = std::string("3073210-") + e120;
    return r;
}
// Stands for a poll whose reply never came.
PollReply Lost() {
    return PollReply{};
}

// The states each poll carries, the offers listed and the messages, for a run of replies.
struct RunCase {
    const char* name;
    const char* airline;
    std::vector<PollReply> replies;
    std::vector<std::string> states;  // what each poll sent
    // How many replies yielded a non-empty offer.
    int offers;
    std::vector<std::string> messages;
    // Whether the run had ended after its last reply.
    bool ended;
};

// Rules pinned here: for one airline a lost reply advances the state and the run goes on, while
// for all airlines it ends the run. A first poll refused with 05 ends the run and surfaces element
// 62 as the message. A first poll refused with 23 continues from the reply's state. A later
// refusal is skipped. A blank offer, three lost replies in a row, or end number 1 ends the run.
TEST(FlightRecords, SearchRunEndsByThePartsRules) {
    const RunCase cases[] = {
        {"one airline, a lost reply skipped, the final state ends it",
         "GA",
         {Reply("00", "A", "000001000"), Lost(), Reply("00", "B", "000003000"),
          Reply("00", "C", "000004001")},
         {"0000GA000", "000001000", "000002000", "000003000"},
         3,
         {},
         true},
        {"all airlines: a lost reply ends it",
         "00",
         {Reply("00", "A", "000001000"), Lost()},
         {"000000000", "000001000"},
         1,
         {},
         true},
        {"a refused first poll ends it with the host's text",
         "GA",
         {Reply("05", "RUTE TIDAK ADA", "0000GA000")},
         {"0000GA000"},
         0,
         {"RUTE TIDAK ADA"},
         true},
        {"a first poll refused with 23 goes on",
         "GA",
         {Reply("23", "SEDANG DIPROSES", "000000000"), Reply("00", "A", "000001001")},
         {"0000GA000", "000000000"},
         1,
         {},
         true},
        {"a blank offer ends it",
         "GA",
         {Reply("00", " ", "000001000")},
         {"0000GA000"},
         0,
         {},
         true},
        {"three lost replies in a row end it",
         "GA",
         {Lost(), Lost(), Lost()},
         {"0000GA000", "000001000", "000002000"},
         0,
         {},
         true},
        {"a later refusal is skipped",
         "GA",
         {Reply("00", "A", "000001000"), Reply("05", "X", "000002000")},
         {"0000GA000", "000001000"},
         1,
         {},
         false},
    };
    // Each case asserts the run is still open before every reply, so a case listing more replies
    // than the run accepts fails.
    for (const RunCase& c : cases) {
        FlightSearchRun run("0200-first", c.airline);
        std::vector<std::string> states;
        std::vector<std::string> messages;
        int offers = 0;
        for (const PollReply& r : c.replies) {
            ASSERT_FALSE(run.Ended()) << c.name;
            // State is read before Take, so it records what this poll sent, not the state Take
            // leaves.
            states.push_back(run.State());
            const auto out = run.Take(r);
            if (!out.offer.empty()) ++offers;
            if (!out.message.empty()) messages.push_back(out.message);
        }
        EXPECT_EQ(states, c.states) << c.name;
        EXPECT_EQ(offers, c.offers) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_EQ(run.Ended(), c.ended) << c.name;
    }
}

// Message starts as the first request and becomes each replied body. NewElement48 is empty until a
// reply arrives and then carries that reply's element 48.
TEST(FlightRecords, SearchRunCarriesTheLastGoodReplyAndStopsAt61Polls) {
    FlightSearchRun run("0200-first", "GA");
    EXPECT_EQ(run.Message(), "0200-first");
    EXPECT_EQ(run.NewElement48(), "");
    run.Take(Reply("00", "A", "000001000"));
    EXPECT_EQ(run.Message(), "0210-000001000");
    EXPECT_EQ(run.NewElement48(), "3073210-000001000");
    run.Take(Lost());
    EXPECT_EQ(run.Message(), "0210-000001000");  // the lost poll's message stays

    // A host answering 23 forever never gives an end state, yet the run still ends after 61 polls.
    FlightSearchRun endless("0200-first", "GA");
    int polls = 0;
    while (!endless.Ended()) {
        endless.Take(Reply("23", "X", "000001000"));
        ++polls;
    }
    EXPECT_EQ(polls, 61);
}

// Fields the checks read: persons third, key fifth, return flag sixth, flight number eighth,
// airline name tenth, departure and arrival eleventh and twelfth, transit kind and count
// fourteenth and fifteenth, then price and admin fee.
const char* const kOffer =
    "FL|GA|3|CGK-DPS|KGA|0|20052024|GA-406|B|Garuda|2024-05-20 21:30|2024-05-21 00:20|BISNIS|1|1|"
    "2615000|45000";

TEST(FlightRecords, OfferFieldsTravelTimeAndTransit) {
    const auto legs = ParseOffer(kOffer);
    ASSERT_TRUE(legs.has_value());
    ASSERT_EQ(legs->size(), 1u);
    const FlightLeg& leg = legs->front();
    EXPECT_EQ(leg.persons, "3");
    EXPECT_EQ(leg.key, "KGA");
    EXPECT_FALSE(leg.IsReturn());
    EXPECT_EQ(leg.flightNumber, "GA-406");
    EXPECT_EQ(leg.airline, "Garuda");
    EXPECT_EQ(leg.price, 2615000);
    EXPECT_EQ(leg.adminFee, 45000);
    // Every 17 fields make one leg, so two offers joined by '|' give two legs, and three fields
    // give no value at all.
    const auto two = ParseOffer(std::string(kOffer) + "|" + kOffer);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->size(), 2u);
    EXPECT_FALSE(ParseOffer("FL|GA|3").has_value());

    // Travel time is arrival minus departure, split into days, hours and minutes. 21:30 to 00:20
    // the next day is 0 days 2 hours 50 minutes, and 06:00 to 08:05 a day later is 1 day 2 hours 5
    // minutes. A departure without its time gives ERROR.
    EXPECT_EQ(TravelTimeText("2024-05-20 21:30", "2024-05-21 00:20"), "  0 hari, 2 jam, 50 mnt");
    EXPECT_EQ(TravelTimeText("2024-05-20 06:00", "2024-05-21 08:05"), "  1 hari, 2 jam, 5 mnt");
    EXPECT_EQ(TravelTimeText("2024-05-20", "2024-05-21 08:05"), "ERROR");

    // A zero kind or a zero count reads LANGSUNG. Kind 1 adds TRANSIT and kind 2 adds MULTIPLE to
    // the count, and any other kind shows the count alone.
    const struct {
        const char* kind;
        const char* count;
        const char* text;
    } transits[] = {{"0", "0", "LANGSUNG"},  {"1", "0", "LANGSUNG"},   {"0", "2", "LANGSUNG"},
                    {"1", "1", "1 TRANSIT"}, {"2", "2", "2 MULTIPLE"}, {"3", "1", "1"}};
    for (const auto& t : transits)
        EXPECT_EQ(TransitText(t.kind, t.count), t.text) << t.kind << t.count;

    // Direct keeps only the leg with kind and count 0, Transit only the other one, and All keeps
    // the transit leg too.
    FlightLeg direct;
    direct.transitKind = "0";
    direct.transits = "0";
    FlightLeg transit;
    transit.transitKind = "1";
    transit.transits = "1";
    EXPECT_FALSE(ListedFor(FlightType::Direct, transit));
    EXPECT_TRUE(ListedFor(FlightType::Direct, direct));
    EXPECT_FALSE(ListedFor(FlightType::Transit, direct));
    EXPECT_TRUE(ListedFor(FlightType::All, transit));
}

// Adults are made insured. An infant's identity slot holds its parent's number, and it has no
// phone of its own.
FlightPassenger Adult(const char* name, const char* identity, QDate birth, const char* phone) {
    return {PassengerKind::Adult, "MR", name, identity, birth, phone, true};
}
FlightPassenger Infant(const char* parent, QDate birth) {
    return {PassengerKind::Infant, "INF", "ANI", parent, birth, "", true};
}

// The list starts with the booker: title, name, e-mail, phone, birth as ddMMyyyy and the passenger
// count 3. Then comes one '#'-separated entry per passenger: D for an adult with identity and
// phone, B for the infant, whose phone is taken from the adult it names (parent 2 gives
// 081298765432). Double quotes are dropped from names.
TEST(FlightRecords, BookingListAndRequest) {
    const FlightBooker booker{"MR", "BUDI SANTOSO", "budi@contoh.id", "081234567890",
                              QDate(1994, 5, 17)};
    std::vector<FlightPassenger> list = {
        Adult("BUDI SANTOSO", "3273010101990001", QDate(1994, 5, 17), "081234567890"),
        Adult("SITI \"AMINAH\"", "3273014101920002", QDate(1969, 5, 20), "081298765432"),
        Infant("2", QDate(2023, 10, 20)),
    };
    list[1].title = "MRS";
    const std::string expected =
        "MR|BUDI SANTOSO|budi@contoh.id|081234567890|17051994|3#"
        "D|MR|BUDI SANTOSO|3273010101990001|17051994|081234567890#"
        "D|MRS|SITI AMINAH|3273014101920002|20051969|081298765432#"
        "B|INF|ANI|2|20102023|081298765432";
    EXPECT_EQ(BookingList(booker, list), expected);

    // BookingState right-fills the state to nine characters and sets its last three to 002: 0001
    // becomes 000100000 and then 000100002.
    EXPECT_EQ(BookingState("000004001"), "000004002");
    EXPECT_EQ(BookingState("0001"), "000100002");

    // FlightBookingMessage receives this packed reply without its first two characters. It keeps
    // element 48, turns the reply into a 0200 request, appends '#' and the list to element 62, and
    // advances element 120 with BookingState.
    TIsoAJN kept;
    kept.SetBit(3, "370000");
    kept.SetBit(39, "00");
    kept.SetBit(48, "3073210CGKDPS2012005202400000000");
    kept.SetBit(62, kOffer);
    kept.SetBit(120, "000001000");
    const std::string packed = kept.Pack(0, "0210");
    TIsoAJN request;
    request.Unpack(FlightBookingMessage(packed.substr(2), "LIST"));
    EXPECT_EQ(request.GetBit(0), "0200");
    EXPECT_EQ(request.GetBit(62), std::string(kOffer) + "#LIST");
    EXPECT_EQ(request.GetBit(92), "00");
    EXPECT_EQ(request.GetBit(120), "000001002");
    EXPECT_EQ(request.GetBit(48), "3073210CGKDPS2012005202400000000");

    // The payment code is what follows the 32 characters of prefix and search data.
    EXPECT_EQ(PaymentCodeOf("3073210CGKDPS2012005202400000000321000000000001"), "321000000000001");
}

// Ages are taken on the 2024-05-20 departure. An infant born 2024-03-20 is 2 months and is
// refused, one born 2024-02-20 is exactly 3 months and passes, and one born 2022-05-20 is exactly
// 24 months and is refused. A child born 2012-05-20 turns 12 that day and is refused, and an adult
// born 2012-05-21 is still 11 and is refused.
TEST(FlightRecords, PassengerChecks) {
    const FlightBooker booker{"MR", "BUDI", "b@c.id", "0812", QDate(1994, 5, 17)};
    const FlightPassenger budi = Adult("BUDI", "3273", QDate(1994, 5, 17), "0812");
    const FlightPassenger siti = Adult("SITI", "3274", QDate(1990, 1, 1), "0813");
    const auto child = [](QDate birth) {
        return FlightPassenger{PassengerKind::Child, "MSTR", "ADI", "123", birth, "", false};
    };
    // A booker name of one space counts as empty, and one letter fails the two-letter minimum. An
    // infant's parent number must name an adult listed before it, and a trailing dot as in 1. is
    // accepted.
    const struct {
        const char* name;
        FlightBooker booker;
        std::vector<FlightPassenger> passengers;
        std::string refusal;
    } cases[] = {
        {"booker without a name",
         {"MR", " ", "b@c.id", "0812", {}},
         {budi},
         "MAAF, NAMA BELUM DIISI!"},
        {"booker name of one letter",
         {"MR", "B", "b@c.id", "0812", {}},
         {budi},
         "MAAF, PANJANG NAMA DEPAN MINIMAL 2 KARAKTER!"},
        {"no e-mail", {"MR", "BUDI", "", "0812", {}}, {budi}, "MAAF, ALAMAT EMAIL BELUM DIISI!"},
        {"no phone", {"MR", "BUDI", "b@c.id", "", {}}, {budi}, "MAAF, NO. TELEPON BELUM DIISI!"},
        {"adult without identity",
         booker,
         {Adult("BUDI", "", QDate(1994, 5, 17), "0812")},
         "MAAF, NO KTP/SIM/PASPORT PENUMPANG BELUM DIISI!"},
        {"two adults, infant's parent 3",
         booker,
         {budi, siti, Infant("3", QDate(2023, 12, 1))},
         "SILAHKAN ISI NOMOR URUT ORANG TUA/WALI BAYI (1-2)"},
        {"one adult, infant's parent empty",
         booker,
         {budi, Infant("", QDate(2023, 12, 1))},
         "SILAHKAN ISI NOMOR URUT ORANG TUA/WALI BAYI (1)"},
        {"infant before any adult",
         booker,
         {Infant("1", QDate(2023, 12, 1)), budi},
         "1 BAYI HARUS MEMILIKI 1 PENDAMPING DEWASA"},
        {"infant of 2 months",
         booker,
         {budi, Infant("1", QDate(2024, 3, 20))},
         "MAAF, KATEGORI BAYI JIKA MASIH BERUMUR 3BLN - 23BLN SAAT KEBERANGKATAN"},
        {"infant of 5 months", booker, {budi, Infant("1.", QDate(2023, 12, 20))}, ""},
        {"infant of exactly 3 months", booker, {budi, Infant("1", QDate(2024, 2, 20))}, ""},
        {"infant of 24 months",
         booker,
         {budi, Infant("1", QDate(2022, 5, 20))},
         "MAAF, KATEGORI BAYI JIKA MASIH BERUMUR 3BLN - 23BLN SAAT KEBERANGKATAN"},
        {"child of 7 years", booker, {budi, child(QDate(2017, 5, 20))}, ""},
        {"child of 12 years",
         booker,
         {budi, child(QDate(2012, 5, 20))},
         "MAAF, KATEGORI ANAK UNTUK UMUR 2THN - 12THN SAAT KEBERANGKATAN"},
        {"adult a day short of 12",
         booker,
         {Adult("BUDI", "3273", QDate(2012, 5, 21), "0812")},
         "MAAF, KATEGORI DEWASA JIKA SUDAH 12THN LEBIH SAAT KEBERANGKATAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckBooking(c.booker, c.passengers, kDeparture).text, c.refusal) << c.name;
}

// The line joins name, identity, birth date, departure date as ddMMyyyy, phone, route and
// departure as yyyyMMddhhmm with ' # ', closed by '|'. No line is made for an uninsured adult, for
// an infant even when marked insured, or for the adult born 1955-05-20.
TEST(FlightRecords, InsuranceLineOfAnInsuredPassenger) {
    const QDateTime departure(kDeparture, QTime(6, 0));
    FlightPassenger budi = Adult("BUDI SANTOSO", "3273", QDate(1994, 5, 17), "0812");
    EXPECT_EQ(FlightInsuranceLine(budi, departure, "CGK", "DPS").value_or("none"),
              "BUDI SANTOSO # 3273 # 17051994 # 20052024 # 0812 # CGK - DPS # 202405200600|");
    budi.insured = false;
    EXPECT_FALSE(FlightInsuranceLine(budi, departure, "CGK", "DPS").has_value());
    EXPECT_FALSE(
        FlightInsuranceLine(Infant("1", QDate(2023, 10, 20)), departure, "CGK", "DPS").has_value());
    EXPECT_FALSE(
        FlightInsuranceLine(Adult("OPA", "1", QDate(1955, 5, 20), "1"), departure, "CGK", "DPS")
            .has_value());
}

// Airline text from the host is escaped, so tags reach the page only as entities. The price
// 2.615.000 includes the 45.000 admin fee, so the fare shows 2.570.000 for 3 persons. Insurance is
// 2 × 15.000 = 30.000, and the total is 2.570.000 + 30.000 + 45.000 = 2.645.000.
TEST(FlightRecords, ItineraryEscapesHostTexts) {
    Itinerary it;
    it.paymentCode = "321000000000001";
    FlightLeg leg = ParseOffer(kOffer)->front();
    leg.airline = "<script>alert(1)</script><a href=\"x\">Garuda</a>";
    it.legs = {leg};
    it.places = {"JAKARTA", "DENPASAR"};
    it.persons = 3;
    it.insured = 2;
    it.insuranceValue = 15000;
    const std::string html = ItineraryHtml(it);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<a "), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
    EXPECT_NE(html.find("NO. PEMBAYARAN: 321000000000001"), std::string::npos);
    EXPECT_NE(html.find("Transit: 1 TRANSIT, Waktu Tempuh:   0 hari, 2 jam, 50 mnt"),
              std::string::npos);
    EXPECT_NE(html.find("JUMLAH HARGA (3 ORANG) :</td><td align=\"right\">2.570.000"),
              std::string::npos);
    EXPECT_NE(html.find("ASURANSI (2 ORANG) :</td><td align=\"right\">30.000"), std::string::npos);
    EXPECT_NE(html.find("ADMIN (3 ORANG) :</td><td align=\"right\">45.000"), std::string::npos);
    EXPECT_NE(html.find("TOTAL BAYAR :</b></td><td align=\"right\">2.645.000"), std::string::npos);

    // The part before the first '#' is the offer, and each later part is one passenger. In
    // 3|2|INF|ANI|1 the kind is the second field and the identity the last.
    const PaymentDetails details =
        ParsePaymentDetails(std::string(kOffer) + "#1|0|MR|BUDI|3273#3|2|INF|ANI|1");
    EXPECT_EQ(details.offer, kOffer);
    ASSERT_EQ(details.passengers.size(), 2u);
    EXPECT_EQ(details.passengers[1].kind, "2");
    EXPECT_EQ(details.passengers[1].identity, "1");
}

}  // namespace
}  // namespace tago
