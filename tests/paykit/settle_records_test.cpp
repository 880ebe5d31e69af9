// Settling unknown payments, the widget-free part: the day lists that can hold a payment, which
// message of a list is the payment, and the note kept beside the journal.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "host/iso8583.h"
#include "paykit/settle_records.h"

namespace tago {
namespace {

// The day of the given time always comes first; from 23:30:00 on, the next day follows it, while
// 23:29:59 still gives one day.
TEST(SettleDays, TheNextDayToo_OnlyNearMidnight) {
    const QDate day(2024, 5, 17);
    const struct {
        QTime time;
        bool nextDay;
    } cases[] = {
        {QTime(0, 0, 5), false},  {QTime(10, 30), false},    {QTime(23, 29, 59), false},
        {QTime(23, 30, 0), true}, {QTime(23, 59, 59), true},
    };
    for (const auto& c : cases) {
        const std::vector<QDate> days = SettleDays(QDateTime(day, c.time));
        ASSERT_FALSE(days.empty());
        EXPECT_EQ(days[0], day);
        EXPECT_EQ(days.size(), c.nextDay ? 2u : 1u) << c.time.toString().toStdString();
        if (days.size() == 2) {
            EXPECT_EQ(days[1], QDate(2024, 5, 18));
        }
    }
}

TEST(IsThisPayment, ReferenceFirst_ThenStan_ThenProductCustomerAndAmount) {
    // The keys are product, customer, amount, STAN and reference; the element 48 record is the
    // product code, "0", then the customer number padded.
    const SettleKeys keys{"100301", "531100000016", 114500, "103001", "RP0517000002"};
    const std::string record = "1003010531100000016        00";
    const struct {
        const char* name;
        const char* e39;
        const char* e37;
        const char* e11;
        std::string e48;
        const char* e4;
        bool match;
    } cases[] = {
        {"same reference", "00", "RP0517000002", "000001", record, "000000114500", true},
        {"refused", "05", "RP0517000002", "103001", record, "000000114500", false},
        // Another payment of the same bill and amount that day is not this one.
        {"other reference", "00", "RP0517000009", "103001", record, "000000114500", false},
        {"no reference, same STAN", "00", "000000000000", "103001", "x", "1", true},
        {"no reference, same bill", "00", "", "", record, "000000114500", true},
        {"no reference, other amount", "00", "", "", record, "000000112000", false},
        {"no reference, other product", "00", "", "", "4000110531100000016", "000000114500", false},
        {"no reference, other customer", "00", "", "", "1003010531100000017", "000000114500",
         false},
    };
    // Each case fills elements 39, 37, 11, 48 and 4 of a fresh message.
    for (const auto& c : cases) {
        TIsoAJN m;
        m.SetBit(39, c.e39);
        m.SetBit(37, c.e37);
        m.SetBit(11, c.e11);
        m.SetBit(48, c.e48);
        m.SetBit(4, c.e4);
        // A reply other than "00" never matches. A reference decides alone when it is given, in
        // either direction, whatever the STAN. Without one, an equal STAN is enough; otherwise
        // product, customer and amount must all agree.
        EXPECT_EQ(IsThisPayment(m, keys), c.match) << c.name;
    }
}

// Keys are written in the note's order, one "key=value" line each; CR, LF and "%" become "%XX"
// escapes.
TEST(SettleNote, WrittenAsEscapedLines_AndReadBack) {
    const SettleNote note{{"addon.price", "2500"}, {"inquiry", "0210\r\nA%B=C|"}};
    // Keys in order; CR, LF and "%" escaped, "=" and "|" kept inside the value.
    EXPECT_EQ(SettleNoteText(note), "addon.price=2500\ninquiry=0210%0D%0AA%25B=C|\n");
    // The written text reads back to the same note.
    EXPECT_EQ(ParseSettleNote(SettleNoteText(note)), note);
    // The reader accepts CR LF endings, lowercase hex and an empty value, and it skips blank
    // lines.
    EXPECT_EQ(ParseSettleNote("a=%01%7f\r\n\nb=\n"), (SettleNote{{"a", "\x01\x7f"}, {"b", ""}}));
    // A line with no "=", an empty key, or a short, non-hex or cut-off escape makes the whole note
    // unreadable.
    for (const char* bad : {"novalue\n", "=x\n", "a=%4\n", "a=%ZZ\n", "a=%"})
        EXPECT_FALSE(ParseSettleNote(bad).has_value()) << bad;
}

// Notes are kept under folder + "temp/", one per product and customer. A missing file reads as
// None, an unreadable one as Bad, and DropSettleNote brings it back to None.
TEST(SettleNote, OneFilePerProductAndCustomer_BadFilesAreSaid) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    SettleNote read;
    EXPECT_EQ(LoadSettleNote(folder, "100301", "531100000016", &read), NoteRead::None);
    const SettleNote note{{"sheets", "bill"}};
    ASSERT_TRUE(SaveSettleNote(folder, "100301", "531100000016", note));
    EXPECT_EQ(LoadSettleNote(folder, "100301", "531100000016", &read), NoteRead::Ok);
    EXPECT_EQ(read, note);
    // Another customer or product has a note of its own.
    EXPECT_EQ(LoadSettleNote(folder, "100301", "531100000015", &read), NoteRead::None);
    EXPECT_EQ(LoadSettleNote(folder, "900041", "531100000016", &read), NoteRead::None);
    EXPECT_NE(SettleNotePath(folder, "100301", "531100000016").find(folder + "temp/"),
              std::string::npos);

    const QString path = QString::fromStdString(SettleNotePath(folder, "100301", "531100000016"));
    // A text with no "=" and a 70000-byte run of 'x' are both read as Bad.
    for (const QByteArray& garbage : {QByteArray("no equals sign\n"), QByteArray(70000, 'x')}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
        file.close();
        EXPECT_EQ(LoadSettleNote(folder, "100301", "531100000016", &read), NoteRead::Bad);
    }
    DropSettleNote(folder, "100301", "531100000016");
    EXPECT_EQ(LoadSettleNote(folder, "100301", "531100000016", &read), NoteRead::None);
}

}  // namespace
}  // namespace tago
