/*
 * Pins the behaviour of the text and number helpers with hand-worked tables. These cover amounts
 * in Indonesian words, thousand grouping and parsing, base conversion, padding and centring,
 * hex-to-bit strings, splitting and searching, reference numbers, timestamps and month names, the
 * log scrambler and the Windows-1252 conversion. Each test stands alone. The expected values
 * record edge behaviour such as length caps, zero results on bad input and 1-based positions.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/text.h"

namespace tago {
namespace {

// One is written as a prefix before ten, eleven, hundred and thousand, but as a separate word
// before million (1000000) and inside a larger group (21000). Empty groups in the middle are
// skipped, as 2010005 shows.
TEST(AmountInWords, HandWorkedTable) {
    const std::pair<Money, const char*> cases[] = {
        {0, "NOL"},
        {7, "TUJUH"},
        {10, "SEPULUH"},
        {11, "SEBELAS"},
        {15, "LIMA BELAS"},
        {20, "DUA PULUH"},
        {99, "SEMBILAN PULUH SEMBILAN"},
        {100, "SERATUS"},
        {110, "SERATUS SEPULUH"},
        {219, "DUA RATUS SEMBILAN BELAS"},
        {1000, "SERIBU"},
        {1500, "SERIBU LIMA RATUS"},
        {21000, "DUA PULUH SATU RIBU"},
        {100000, "SERATUS RIBU"},
        {1000000, "SATU JUTA"},
        {1234567, "SATU JUTA DUA RATUS TIGA PULUH EMPAT RIBU LIMA RATUS ENAM PULUH TUJUH"},
        {1001000, "SATU JUTA SATU RIBU"},
        {2010005, "DUA JUTA SEPULUH RIBU LIMA"},
        {5000000000LL, "LIMA MILLIAR"},
        {3000000000000LL, "TIGA TRILLIYUN"},
        {2000000000000000LL, "DUA BILLIUN"},
        {1000001, "SATU JUTA SATU"},
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(AmountInWords(amount), words) << amount;
}

TEST(Amounts, GroupingFormattingAndParsing) {
    EXPECT_EQ(FormatRupiah(0), "0");
    EXPECT_EQ(FormatRupiah(999), "999");
    EXPECT_EQ(FormatRupiah(1000), "1.000");
    EXPECT_EQ(FormatRupiah(123456), "123.456");
    EXPECT_EQ(FormatRupiah(1234567), "1.234.567");
    EXPECT_EQ(FormatRupiah(100000), "100.000");

    // GroupThousands trims whitespace and leading zeros first and gives "0" when nothing is left.
    // It groups characters rather than values, so a decimal point counts as one of each three.
    EXPECT_EQ(GroupThousands("  0001234 "), "1.234");
    EXPECT_EQ(GroupThousands("000"), "0");
    EXPECT_EQ(GroupThousands(""), "0");
    EXPECT_EQ(GroupThousands("\t \r"), "0");
    EXPECT_EQ(GroupThousands("12"), "12");
    EXPECT_EQ(GroupThousands("1234.5"), "123.4.5");  // a decimal point is grouped like a digit

    // Only dots are accepted as separators. A comma, letters, empty text or a value too large for
    // Money all give 0, so a 0 result cannot tell bad input from zero.
    EXPECT_EQ(ParseRupiah("12.500"), 12500);
    EXPECT_EQ(ParseRupiah("1.234.567"), 1234567);
    EXPECT_EQ(ParseRupiah("12,5"), 0);
    EXPECT_EQ(ParseRupiah(""), 0);
    EXPECT_EQ(ParseRupiah("abc"), 0);
    EXPECT_EQ(ParseRupiah("99999999999999999999999"), 0);

    EXPECT_EQ(DigitsOnly("Rp 12.500,-"), "12500");
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_EQ(DigitsToNumber("12.5"), 0);
    EXPECT_EQ(DigitsToNumber("-3"), 0);
    EXPECT_EQ(DigitsToNumber("0042"), 42);
    // A sign and leading spaces are allowed, but trailing junk or any value outside a 32-bit int
    // gives 0; INT32_MIN itself is in range.
    EXPECT_EQ(ToIntOrZero("  -17"), -17);
    EXPECT_EQ(ToIntOrZero("+5"), 5);
    EXPECT_EQ(ToIntOrZero("12x"), 0);
    EXPECT_EQ(ToIntOrZero("2147483648"), 0);
    EXPECT_EQ(ToIntOrZero("-2147483648"), INT32_MIN);
    // A string of only zeros strips to empty, not to "0".
    EXPECT_EQ(StripLeadingZeros("000"), "");
    EXPECT_EQ(StripLeadingZeros("00120"), "120");
}

// Width is a minimum, not a limit: 5 in base 2 needs three digits and exceeds width 1, while 0 is
// still written as one digit at width 0.
TEST(Numbers, IntToBase) {
    EXPECT_EQ(IntToHexWidth(255, 4), "00FF");
    EXPECT_EQ(IntToBase(0, 0, 16), "0");
    EXPECT_EQ(IntToBase(0, 3, 2), "000");
    EXPECT_EQ(IntToBase(5, 1, 2), "101");
    EXPECT_EQ(IntToBase(4294967295u, 0, 16), "FFFFFFFF");
}

// A base above 16 fails an assertion carrying that text, which ends the process.
TEST(NumbersDeathTest, BaseAboveSixteenIsAProgrammingError) {
    EXPECT_DEATH(IntToBase(1, 1, 17), "Base <= 16");
}

// Pads cut text longer than the width and cap the fill at 160 characters. CenterText puts the
// extra space of an odd remainder on the left: 10 - 3 = 7 gives 4 and 3, and 40 - 5 = 35 gives 18
// and 17.
TEST(Padding, Family) {
    EXPECT_EQ(LeftPad('0', "123", 6), "000123");
    EXPECT_EQ(LeftPad('0', "1234567", 6), "123456");
    EXPECT_EQ(RightPad(' ', "AB", 4), "AB  ");
    EXPECT_EQ(RightPad(' ', "ABCDEF", 4), "ABCD");
    EXPECT_EQ(LeftPad('0', "1", 200).size(), 161u);  // the fill is capped at 160
    EXPECT_EQ(RepeatChar('x', 0), "");
    EXPECT_EQ(RepeatChar('x', 500).size(), 160u);
    EXPECT_EQ(ZeroLeftPad("100", 2), "10");
    EXPECT_EQ(CenterText("ABC", 10), "    ABC   ");
    EXPECT_EQ(CenterText("HELLO", 40), std::string(18, ' ') + "HELLO" + std::string(17, ' '));
    EXPECT_EQ(CenterText("TOO LONG", 3), "TOO");
}

// Each hex digit becomes four bits, most significant first; a bit group that is not exactly four
// long converts to empty.
TEST(BitStrings, HexAndBits) {
    EXPECT_EQ(HexDigitToBits('A'), "1010");
    EXPECT_EQ(BitsToHexDigit("1111"), "F");
    EXPECT_EQ(BitsToHexDigit("111"), "");
    const std::string bits = HexToBits("8000000000000000");
    EXPECT_EQ(bits.size(), 64u);
    EXPECT_EQ(bits.substr(0, 4), "1000");
    EXPECT_EQ(bits.find('1', 1), std::string::npos);
}

// Explode keeps empty fields at both ends and between separators, and it resumes scanning past
// each match, so "x###y" splits only once. ReplaceAll does not rescan inserted text, which is why
// "aaa" doubles instead of looping.
TEST(Texts, ExplodeReplaceFind) {
    EXPECT_EQ(Explode("|", ""), TExplodeArray{""});
    EXPECT_EQ(Explode("|", "a|"), (TExplodeArray{"a", ""}));
    EXPECT_EQ(Explode("|", "a||b"), (TExplodeArray{"a", "", "b"}));
    EXPECT_EQ(Explode("##", "x###y"), (TExplodeArray{"x", "#y"}));
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("a'b'", "'", " "), "a b ");
    // Positions are 1-based, and 0 means no match; a start past the end, an empty needle or a
    // needle longer than the text also give 0. The last argument selects case-sensitive matching.
    EXPECT_EQ(FindFrom("b", "abcabc", 3, true), 5);
    EXPECT_EQ(FindFrom("B", "abcabc", 0, false), 2);
    EXPECT_EQ(FindFrom("B", "abcabc", 1, true), 0);
    EXPECT_EQ(FindFrom("c", "abc", 4, true), 0);
    EXPECT_EQ(FindFrom("abcd", "abc", 1, true), 0);
    EXPECT_EQ(FindFrom("", "abc", 1, true), 0);
    // Copy takes a 1-based start and a count, clipped to the end of the text.
    EXPECT_EQ(Copy("ABCDEF", 3, 2), "CD");
    EXPECT_EQ(Copy("ABC", 3, 10), "C");
    EXPECT_EQ(Copy("ABC", 5, 1), "");
}

// 200 twelve-digit numbers are drawn; requiring more than 195 distinct values leaves room for a
// few random collisions.
TEST(Identifiers, ReferenceNumbersAreDigitsAndDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string rrn = NewReferenceNumber(12);
        ASSERT_EQ(rrn.size(), 12u);
        ASSERT_TRUE(IsAllDigits(rrn)) << rrn;
        seen.insert(rrn);
    }
    EXPECT_GT(seen.size(), 195u);
    EXPECT_EQ(NewReferenceNumber(60).size(), 60u);  // padded with random digits
}

// Only the digit positions are read, so any separators pass, but an impossible date or short text
// gives an invalid QDateTime.
TEST(Dates, TimestampsAndMonths) {
    const QDateTime t = ParseTimestamp("2024-01-05 09:05:03");
    ASSERT_TRUE(t.isValid());
    EXPECT_EQ(t, QDateTime(QDate(2024, 1, 5), QTime(9, 5, 3)));
    EXPECT_TRUE(ParseTimestamp("2024/01/05-09.05.03").isValid());  // separators are not checked
    EXPECT_FALSE(ParseTimestamp("2024-02-30 09:05:03").isValid());
    EXPECT_FALSE(ParseTimestamp("garbage").isValid());
    EXPECT_FALSE(ParseTimestamp("").isValid());
    EXPECT_EQ(CurrentYearMonth(QDateTime(QDate(2024, 3, 9), QTime(1, 2))), "202403");
    EXPECT_EQ(MonthNameUpper(8), "AGUSTUS");
    // MonthNameUpper is 1-based and gives empty for 13, while the MonthNames array holds December
    // at index 12.
    EXPECT_EQ(MonthNameUpper(13), "");
    EXPECT_STREQ(MonthNames[12], "Desember");
    EXPECT_EQ(ProgramVersion().size() >= 7, true);
}

TEST(Scrambler, LogArgumentsGiveOneFillerThenTwoKeyCharactersPerByte) {
    const std::string key = "qwertyuiopasdfgh";
    // By hand: byte 'A' = 0x41: K[1] = 'w', rotate right -> "hqwertyuiopasdfg", K[4] = 'r'.
    // Then byte 'B' = 0x42 from "ghqwertyuiopasdf": K[2] = 'q', rotate -> "fghqwertyuiopasd",
    // K[4] = 'w'.
    const std::string s = ScrambleText("AB", key, 0, 1);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(key.find(s[0]), std::string::npos);
    EXPECT_EQ(s.substr(1), "wrqw");
    EXPECT_EQ(UnscrambleText(s, key), "AB");

    // All 256 byte values, zero included, must round-trip under other limit arguments.
    const std::string all = [] {
        std::string bytes;
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
        return bytes;
    }();
    EXPECT_EQ(UnscrambleText(ScrambleText(all, key, 2, 9), key), all);
}

// The key must be 16 distinct characters from the scrambler's alphabet, or scrambling returns
// empty; limit arguments given in the wrong order are still accepted.
TEST(Scrambler, UnusableKeysGiveEmptyText) {
    EXPECT_EQ(ScrambleText("x", "qwertyuiopasdfg", 0, 1), "");   // 15 characters
    EXPECT_EQ(ScrambleText("x", "qwertyuiopasdfgq", 0, 1), "");  // repeated character
    EXPECT_EQ(ScrambleText("x", "qwertyuiopasdfg-", 0, 1), "");  // outside the alphabet
    EXPECT_NE(ScrambleText("x", "qwertyuiopasdfgh", 5, 1), "");  // limits swapped
}

// Bytes above 0x7F are read as Windows-1252 characters, and converting back must reproduce the
// same bytes.
TEST(Encoding, Windows1252RoundTrip) {
    const std::string bytes = "Rp \x80 caf\xE9 \x93ok\x94";
    const QString text = ToQString(bytes);
    EXPECT_EQ(text, QString::fromUtf8("Rp € café “ok”"));
    EXPECT_EQ(FromQString(text), bytes);
}

}  // namespace
}  // namespace tago
