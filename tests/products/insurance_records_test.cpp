// The insurance products' records and rules without widgets: purchase records worked out by
// hand from their column layouts, the age rule at its edges, period entries, the host's data of
// a person, and the multi-finance payment kinds.
#include <gtest/gtest.h>

#include "products/insurance_records.h"
#include "products/multi_finance.h"
#include "txn/session_state.h"

namespace tago {
namespace {

// Every record test stamps with this instant, so each expected record carries it as
// ddMMyyyyhhmmss, i.e. "17052024103045".
QDateTime Instant() {
    return QDateTime(QDate(2024, 5, 17), QTime(10, 30, 45));
}

// A female dengue buyer with a six-month period at 45000, so the record's product part reads 902
// 06 and her sex shows as 0 in the holder line.
InsuredPerson Siti() {
    InsuredPerson p;
    p.name = "Siti Aminah";
    p.idNumber = "3273014503900001";
    p.birth = QDate(1990, 3, 15);
    p.address = "Jl Merdeka 1";
    p.male = false;
    p.phone = "081234567890";
    p.months = 6;
    p.price = 45000;
    return p;
}

TEST(InsuranceRecords, DenguePurchaseRecordByHand) {
    const AddOnInsurance purchase =
        InsurancePurchase(InsurancePanelOf(InsuranceKind::Dengue), Siti());
    // 902 06 1 0 | identity (20) | 0 1 | ddmmyyyyhhnnss | name (30) | price (12) | 12 zeros |
    // 74 blanks; upper-cased.
    const std::string expected = std::string("9020610") + "3273014503900001    " + "01" +
                                 "17052024103045" + "SITI AMINAH                   " +
                                 "000000045000" + "000000000000" + std::string(74, ' ');
    // The field widths add up as 7 + 20 + 2 + 14 + 30 + 12 + 12 + 74 = 171, so a width mistake in
    // the hand-built string fails here before the real comparison.
    ASSERT_EQ(expected.size(), 171u);
    EXPECT_EQ(InsuranceRecord(purchase, Instant()), expected);
    // The holder line joins name, address, identity, phone, birth as yyyyMMdd and sex with "<*>";
    // the name and address come out upper-cased although typed in mixed case.
    EXPECT_EQ(purchase.holder,
              "SITI AMINAH<*>JL MERDEKA 1<*>3273014503900001<*>081234567890<*>19900315<*>0");
    EXPECT_EQ(purchase.logLine, "Payment pc.demam id.Siti Aminah");
    EXPECT_EQ(purchase.price, 45000);
}

// The motor and fire records keep the dengue layout; only the product part and the tail after the
// zeros change.
TEST(InsuranceRecords, MotorAndFireRecordsByHand) {
    InsuredPerson andi;
    andi.name = "ANDI MOTOR";
    andi.idNumber = "3273011010850004";
    andi.birth = QDate(1985, 10, 10);
    andi.address = "JL SUDIRMAN 5";
    andi.phone = "081311112222";
    andi.chassis = "MH1JBK110KK123456";
    andi.plate = "D1234ABC";
    andi.year = "2022";
    andi.months = 3;
    andi.price = 25000;
    // Three months at 25000 gives product part 904 03, so the record opens with "9040310".
    const AddOnInsurance motor = InsurancePurchase(InsurancePanelOf(InsuranceKind::Motor), andi);
    EXPECT_EQ(InsuranceRecord(motor, Instant()),
              std::string("9040310") + "3273011010850004    " + "01" + "17052024103045" +
                  "ANDI MOTOR                    " + "000000025000" + "000000000000" +
                  std::string(74, ' '));
    EXPECT_EQ(motor.holder,
              "ANDI MOTOR<*>JL SUDIRMAN 5<*>3273011010850004<*>081311112222<*>19851010<*>1<*>"
              "MH1JBK110KK123456<*>D1234ABC<*>2022");
    // The data request starts with "002", puts the phone before the address and writes the birth
    // as yyyy-MM-dd; PRIA stands for the male sex that Andi keeps by default.
    EXPECT_EQ(DataRequestData(InsuranceKind::Motor, andi),
              "0023273011010850004<*>ANDI MOTOR<*>081311112222<*>JL SUDIRMAN 5<*>PRIA<*>"
              "MH1JBK110KK123456<*>D1234ABC<*>2022<*>1985-10-10");

    InsuredPerson rahmat;
    rahmat.customer = "53110000001";
    rahmat.name = "PAK RAHMAT";
    rahmat.address = "JL MAWAR 2";
    rahmat.idNumber = "3273010101700009";
    rahmat.phone = "081200001111";
    rahmat.months = 1;
    rahmat.price = 15000;
    // The fire buyer is keyed by customer number rather than identity card, so the customer number
    // fills the 20-wide identity field.
    const AddOnInsurance fire = InsurancePurchase(InsurancePanelOf(InsuranceKind::Fire), rahmat);
    // The tail is "PLN_PREPAID" (11 characters) plus 63 blanks, which still makes 74 and keeps the
    // record at 171.
    EXPECT_EQ(InsuranceRecord(fire, Instant()),
              std::string("9010110") + "53110000001         " + "01" + "17052024103045" +
                  "PAK RAHMAT                    " + "000000015000" + "000000000000" +
                  "PLN_PREPAID" + std::string(63, ' '));
    EXPECT_EQ(fire.holder,
              "PAK RAHMAT<*>JL MAWAR 2<*>3273010101700009<*>081200001111<*>53110000001");
    // Check requests start with "001" and pad the number: the 11-digit fire customer to 12, the
    // 16-digit identity card to 20.
    EXPECT_EQ(CheckRequestData(InsuranceKind::Fire, "53110000001"), "00153110000001 ");
    EXPECT_EQ(CheckRequestData(InsuranceKind::Dengue, "3273014503900001"),
              "0013273014503900001    ");
}

// Travel keeps the name's typed case in the record and the holder, unlike the other kinds.
TEST(InsuranceRecords, TravelIsSentAsTyped) {
    InsuredPerson p;
    p.name = "Budi Mudik";
    p.idNumber = "3273010101800001";
    p.address = "Jl Braga";
    p.phone = "0811";
    p.departure = QDate(2024, 5, 17);
    p.car = true;
    p.fromCity = "Bandung";
    p.toCity = "Solo";
    p.plate = "D1AB";
    p.price = 10000;
    const AddOnInsurance purchase = InsurancePurchase(InsurancePanelOf(InsuranceKind::Travel), p);
    EXPECT_EQ(InsuranceRecord(purchase, Instant()),
              std::string("9070110") + "3273010101800001    " + "01" + "17052024103045" +
                  "Budi Mudik                    " + "000000010000" + "000000000000" +
                  std::string(74, ' '));
    EXPECT_EQ(purchase.holder,
              "Budi Mudik<*>Jl Braga<*>3273010101800001<*>0811<*>20240517<*>1<*>Bandung<*>Solo<*>"
              "D1AB");
    // A travel purchase that the host answers with no text shows this fixed wording.
    EXPECT_EQ(purchase.emptyRefusalText, "TRANSAKSI SEDANG DI PROSES");
    // Travel has no data request, so the data is empty.
    EXPECT_TRUE(DataRequestData(InsuranceKind::Travel, p).empty());
}

// The instalment's insurance puts the contract number where the identity card goes, and a
// finance-and-product tag in the tail.
TEST(InsuranceRecords, InstalmentInsuranceRecordOf169ByHand) {
    InsuredPerson p;
    p.name = "ANDI MOTOR";
    p.idNumber = "3273011010850004";
    p.birth = QDate(1985, 10, 10);
    p.address = "ALAMAT-BUNDLING";
    p.chassis = "HONDA";
    p.year = "2024";
    p.months = 3;
    p.price = 25000;
    const AddOnInsurance purchase = InstalmentInsurancePurchase(p, "MUF0001", "212111");
    const std::string expected = std::string("9040310") + "MUF0001             " + "01" +
                                 "17052024103045" + "ANDI MOTOR                    " +
                                 "000000025000" + "000000000000" + "MULYIFINANCE_212111" +
                                 std::string(53, ' ');
    // The tag "MULYIFINANCE_212111" is 19 characters and 53 blanks follow it, so 7 + 20 + 2 + 14 +
    // 30 + 12 + 12 + 19 + 53 = 169.
    ASSERT_EQ(expected.size(), 169u);
    EXPECT_EQ(InsuranceRecord(purchase, Instant()), expected);
    // Phone and plate were never set, so the holder line gets fixed fill-in texts; the plate's
    // stays lower-case here.
    EXPECT_EQ(purchase.holder,
              "ANDI MOTOR<*>ALAMAT-BUNDLING<*>3273011010850004<*>NO-HP-BUNDLING<*>19851010<*>1<*>"
              "HONDA<*>no-plat-bundling<*>2024");
    // The data request upper-cases the plate's fill-in text, unlike the holder line above.
    EXPECT_EQ(InstalmentDataRequestData(p),
              "0023273011010850004<*>ANDI MOTOR<*>NO-HP-BUNDLING<*>ALAMAT-BUNDLING<*>PRIA<*>HONDA"
              "<*>NO-PLAT-BUNDLING<*>2024<*>1985-10-10");
}

TEST(InsuranceRecords, AgeLimitsAtTheirEdges) {
    const QDate today(2024, 5, 17);
    struct Case {
        QDate birth;
        int youngestMonths;
        bool within;
    } cases[] = {
        {today.addMonths(-5), 6, false},            // a dengue baby of five months
        {today.addMonths(-6), 6, true},             // six months to the day
        {today.addMonths(-7), 6, true},             //
        {today.addYears(-61).addDays(1), 6, true},  // sixty, a day short of 61
        {today.addYears(-61), 6, false},            //
        {today.addYears(-16), 17 * 12, false},      // motor: 16 years
        {today.addYears(-17), 17 * 12, true},       //
        {today.addYears(-18), 17 * 12, true},       //
        {QDate(), 6, false},                        // no date
    };
    // The oldest bound is 60 years for every case: a person is within up to the day before their
    // 61st birthday, and an invalid birth date is never within.
    for (const Case& c : cases)
        EXPECT_EQ(AgeWithin(c.birth, today, c.youngestMonths, 60), c.within)
            << c.birth.toString("yyyy-MM-dd").toStdString();
}

TEST(InsuranceRecords, PeriodEntriesFromThePriceTable) {
    SessionState session;
    // No 12-month dengue price is listed, so that entry falls back to RP.0 instead of being
    // dropped.
    session.ProductPrices = {{"902011", "10000"}, {"902061", "45000"}, {"902031", "25000"}};
    const std::vector<std::string> entries =
        PeriodEntries(InsurancePanelOf(InsuranceKind::Dengue), session);
    // Dengue always lists four periods (01, 03, 06, 12) whatever the table holds; prices get
    // thousands dots.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], "01 BULAN  RP.10.000");
    EXPECT_EQ(entries[2], "06 BULAN  RP.45.000");
    EXPECT_EQ(entries[3], "12 BULAN  RP.0");
    // The months and price are read back from the entry text itself, so the list's format must
    // stay parseable.
    EXPECT_EQ(PeriodMonths(entries[2]), 6);
    EXPECT_EQ(PeriodPrice(entries[2]), 45000);
    EXPECT_EQ(InsurancePanelOfTag("4").panelName, std::string("pnlMotlite"));
    // An empty or unknown tag falls back to the fire panel.
    EXPECT_EQ(InsurancePanelOfTag("").panelName, std::string("pnlAsbak"));
    EXPECT_EQ(InsurancePanelOfTag("9").panelName, std::string("pnlAsbak"));
}

TEST(InsuranceRecords, WhatTheHostKnowsOfAPerson) {
    // The host's motor answer is ordered name, birth dd/MM/yyyy, address, sex, phone, chassis,
    // plate, year; WANITA gives male false.
    const InsuredPerson motor =
        KnownPerson(InsuranceKind::Motor,
                    "ANDI<*>10/10/1985<*>JL SUDIRMAN<*>WANITA<*>0813<*>MH1<*>D1234ABC<*>2022");
    EXPECT_EQ(motor.name, "ANDI");
    EXPECT_EQ(motor.birth, QDate(1985, 10, 10));
    EXPECT_FALSE(motor.male);
    EXPECT_EQ(motor.plate, "D1234ABC");
    EXPECT_EQ(motor.year, "2022");
    // A zero birth date yields an invalid QDate, and missing trailing pieces leave their fields
    // empty instead of failing.
    const InsuredPerson unknownBirth =
        KnownPerson(InsuranceKind::Dengue, "SITI<*>00/00/0000<*>JL<*>PRIA");
    EXPECT_FALSE(unknownBirth.birth.isValid());
    EXPECT_TRUE(unknownBirth.male);
    EXPECT_TRUE(unknownBirth.phone.empty());  // pieces missing at the end
    // The fire answer has its own order: name, address, identity, phone.
    const InsuredPerson fire = KnownPerson(InsuranceKind::Fire, "PAK<*>JL<*>3273<*>0812");
    EXPECT_EQ(fire.idNumber, "3273");
    EXPECT_EQ(fire.phone, "0812");
}

TEST(InsuranceRecords, PaymentKindsOfElement63) {
    // Kinds are split on "#" and their amounts on "|"; RUSAK has "x" as an amount, so it is marked
    // unreadable.
    const std::vector<PaymentKind> kinds = ParsePaymentKinds(
        "ANGSURAN KE-5|905000|500000|905000#DENDA|45000|10000|45000#RUSAK|x|1|2#END");
    // The last piece is left out; the unreadable kind keeps its place and cannot be chosen.
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_FALSE(kinds[2].readable);
    EXPECT_TRUE(kinds[1].readable);
    EXPECT_EQ(kinds[1].name, "DENDA");
    EXPECT_EQ(kinds[1].second, 10000);
    // The entry is name and first amount, 150 blanks, then the second and third amounts, each as
    // Rp. with thousands dots.
    EXPECT_EQ(PaymentKindEntry(kinds[1]),
              "DENDA Rp.45.000" + std::string(150, ' ') + " Rp.10.000 Rp.45.000");
    EXPECT_TRUE(ParsePaymentKinds("").empty());
    EXPECT_TRUE(ParsePaymentKinds("DENDA|1|2|3").empty());  // the last piece is never a kind
    // Only 212121 is shown with its own endpoint (45); 212351 and an unlisted code both give 9.
    EXPECT_EQ(MultiFinanceEndpoint("212121"), 45);
    EXPECT_EQ(MultiFinanceEndpoint("212351"), 9);
    EXPECT_EQ(MultiFinanceEndpoint("999999"), 9);
}

}  // namespace
}  // namespace tago
