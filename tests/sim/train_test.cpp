// The demo host's trains: the timetable laid out by hand, a booking placed in one wagon, seat
// changes, cancellations counted per booking code, and data lines that are refused.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "sim/train.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago::sim {
namespace {

// The fixed clock's instant for every test here.
const QDateTime kNow(QDate(2024, 5, 17), QTime(10, 30, 45));

// Right-pads fixed-width fields: "QAL0001" in a 20-column key gets 20 - 7 = 13 blanks.
std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Requests go straight to the handler the dispatcher matches, with no socket in between.
class TrainAnswers : public ::testing::Test {
  protected:
    // The train is built on the products, so both are loaded before either registers.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(products.Load(test::SourcePath("sim/data"), &error)) << error;
        ASSERT_TRUE(train.Load(test::SourcePath("sim/data"), &error)) << error;
        products.Register(dispatcher);
        train.Register(dispatcher);
    }

    // Element 48 is "3073110", the key padded to 20 columns and the two-digit operation; element
    // 120 holds the operation's data. Without a matching handler the reply stays empty.
    DemoReply Step(const std::string& key, const char* op, const std::string& e120) {
        TIsoAJN request;
        request.SetBit(3, "380000");
        request.SetBit(42, "QAL0001");
        request.SetBit(48, "3073110" + key + Blanks(20 - static_cast<int>(key.size())) + op);
        request.SetBit(120, e120);
        // Packing as a 0200 and unpacking without the first two characters hands the handler a
        // parsed message, not one only set in memory.
        request.Unpack(request.Pack(0, "0200").substr(2));
        DemoReply reply;
        const Handler* handler = dispatcher.Find(request, false);
        EXPECT_NE(handler, nullptr);
        if (handler != nullptr) (*handler)(DemoRequest{request, 13, false, true}, reply);
        return reply;
    }
    // One adult on the Argo Parahyangan of 20 May 2024.
    DemoReply BookOne(const std::string& identity) {
        // Fixed-width fields: each name takes 50 columns (4 letters, 46 blanks), the e-mail 30,
        // each phone 15, the identity 20; "#" separates the blocks.
        return Step("QAL0001", "02",
                    "110" "20240520-GMR-BD-0020-E-A" + Blanks(36) + "#" + "MR  " + "BUDI" +
                        Blanks(46) + "pemesan@loket.id" + Blanks(14) + "081234567890" +
                        Blanks(3) + "20130517" + "#" + "MR  " + "BUDI" + Blanks(46) +
                        "19990517" + identity + Blanks(20 - static_cast<int>(identity.size())) +
                        "081234567890" + Blanks(3) + "|" + "#");
    }

    // Declared before the members whose initializers take it, since members start in declaration
    // order.
    test::FixedClock clock{kNow};
    DemoProducts products{clock};
    DemoTrain train{clock, products};
    Dispatcher dispatcher;
};

TEST_F(TrainAnswers, TimetableAsTheCounterReadsIt) {
    // Element 120 holds the departure and return dates, then origin and destination each padded to
    // 4 columns, then four digits. In the reply each train's name is padded to 30 columns, each
    // class entry ends in "|" and each train in "#".
    const DemoReply r = Step("QAL0001", "00", "2024052020240520GMR BD  1100");
    EXPECT_EQ(r.message.GetBit(39), "00");
    EXPECT_EQ(r.message.GetBit(62),
              "JADWAL KERETA API#" "ARGO PARAHYANGAN" + Blanks(14) + "020$" +
                  "EA045150000000000085010102024052020240520-GMR-BD-0020-E-A" + Blanks(6) + "|" +
                  "KC000080000000000085010102024052020240520-GMR-BD-0020-K-C" + Blanks(6) + "|#" +
                  "SERAYU MALAM" + Blanks(18) + "322$" +
                  "KB012065000010000223001152024052120240520-GMR-BD-0322-K-B" + Blanks(6) + "|#");
    // The class choice filters; a return journey adds the list back after "<*>".
    const std::string executive =
        Step("QAL0001", "00", "2024052020240520GMR BD  1101").message.GetBit(62);
    // A 1 as the last of the four digits drops the Serayu Malam and the K-C entry.
    EXPECT_EQ(executive.find("SERAYU"), std::string::npos);
    EXPECT_EQ(executive.find("KC000"), std::string::npos);
    // A 2 as the first digit, with a return date, appends the return list after "<*>".
    EXPECT_NE(Step("QAL0001", "00", "2024052020240521GMR BD  2100").message.GetBit(62).find(
                  "<*>ARGO PARAHYANGAN"),
              std::string::npos);
    // A route with no trains is answered 05, not with an empty list.
    EXPECT_EQ(Step("QAL0001", "00", "2024052020240520GMR ML  1100").message.GetBit(39), "05");
}

// Every loaded service's seat map (operation 03) must start "3<#>1" and stay within 999
// characters.
TEST_F(TrainAnswers, EverySeatMapFitsItsElement) {
    for (const TrainService& s : train.Services()) {
        const DemoReply r = Step("QAL0001", "03",
                                 "20240520" + s.origin + Blanks(4 - static_cast<int>(
                                                                        s.origin.size())) +
                                     s.destination +
                                     Blanks(4 - static_cast<int>(s.destination.size())) +
                                     s.number + s.subclass);
        EXPECT_EQ(r.message.GetBit(39), "00") << s.name;
        EXPECT_LE(r.message.GetBit(62).size(), 999u) << s.name;
        EXPECT_EQ(r.message.GetBit(62).substr(0, 5), "3<#>1");
    }
}

TEST_F(TrainAnswers, BookingSeatsCancellationsAndPayment) {
    // Codes count up: the next booking gets 731100000002, cancelled below.
    const DemoReply booked = BookOne("3273010101990001");
    ASSERT_EQ(booked.message.GetBit(39), "00");
    EXPECT_EQ(booked.message.GetBit(62),
              "731100000001" + Blanks(3) + "BOOKING BERHASIL#" + "PG0001" "KAI240520000011" +
                  "3273010101990001" + Blanks(4) + "BUDI" + Blanks(46) + "EKS" "001" "01" "C" +
                  "EKS-1" + Blanks(10) + "|#");
    // The seat is taken now for the next booking.
    EXPECT_NE(BookOne("2").message.GetBit(62).find("EKS00101D"), std::string::npos);

    // A seat change onto a seat taken for good is refused; onto a free one, done.
    const std::string change = "1" "PG0001" "KAI240520000011" "EKS" "1 ";
    // The new seat goes in three columns between this head and this fixed tail.
    const std::string rest = Blanks(9) + "EKS-1" + Blanks(25) + Blanks(90);
    EXPECT_EQ(Step("731100000001", "04", change + "1A " + rest).message.GetBit(39), "05");
    // 1D is held by the second booking above.
    EXPECT_EQ(Step("731100000001", "04", change + "1D " + rest).message.GetBit(39), "05");
    EXPECT_EQ(Step("731100000001", "04", change + "3B " + rest).message.GetBit(39), "00");
    // The stored booking, not only the reply, shows the change.
    EXPECT_EQ(train.Booking("731100000001")->legs[0].seats[0].row, 3);

    // What is due: fares, admin fee and the premium asked for.
    const DemoReply due = Step("731100000001", "06", "BUDI" + Blanks(26) + "000000015000");
    EXPECT_EQ(due.message.GetBit(39), "00");
    EXPECT_EQ(due.message.GetBit(4), "172500");
    EXPECT_EQ(due.message.GetBit(48).substr(85, 12), "000000007500");

    // Cancelled once; a second cancellation is counted and refused.
    EXPECT_EQ(Step("731100000002", "05", "1KAI240520000021").message.GetBit(39), "00");
    // The repeat is refused with 14 yet counted, so the count is 2.
    EXPECT_EQ(Step("731100000002", "05", "1KAI240520000021").message.GetBit(39), "14");
    EXPECT_EQ(train.CancellationsOf("731100000002"), 2);
    // A cancelled booking has nothing due.
    EXPECT_EQ(Step("731100000002", "06", "BUDI" + Blanks(26) + "000000000000").message.GetBit(39),
              "14");
}

TEST(DemoTrainData, MalformedLinesAreNamed) {
    const struct {
        const char* file;
        const char* line;
        const char* why;
    } cases[] = {
        {"train_timetable.txt", "GMR|BD|ARGO|20|E|A|45|150000|0|0850|1010|0", "four digits"},
        {"train_timetable.txt", "GMR|BD|ARGO|0020|X|A|45|150000|0|0850|1010|0", "class"},
        {"train_timetable.txt", "GMR|BD|ARGO|0020|E|A|45|150.000|0|0850|1010|0", "whole rupiah"},
        {"train_wagons.txt", "EKS-1|8|A1,B2|", "LETTER=POSITION"},
        {"train_wagons.txt", "EKS-1|30|A=1|", "1 to 24 rows"},
        {"train_bookers.txt", "0811|sometimes", "unknown behaviour"},
    };
    for (const auto& c : cases) {
        // A fresh folder, clock and objects per case keep the cases apart.
        QTemporaryDir dir;
        for (const char* file : {"train_timetable.txt", "train_wagons.txt", "train_bookers.txt"})
            test::WriteFile(dir.filePath(file).toStdString(), "; comment\n");
        test::WriteFile(dir.filePath(c.file).toStdString(), std::string("; comment\n") + c.line +
                                                                "\n");
        test::FixedClock clock{kNow};
        DemoProducts products(clock);
        DemoTrain train(clock, products);
        std::string error;
        EXPECT_FALSE(train.Load(dir.path().toStdString(), &error)) << c.line;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tago::sim
