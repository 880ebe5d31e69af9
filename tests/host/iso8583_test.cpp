// Codec against bodies worked out by hand from the byte rules (bitmap digits counted bit by bit).
#include <gtest/gtest.h>

#include <string>

#include "host/iso8583.h"

namespace tago {
namespace {

using namespace std::string_literals;

// Fixed elements are fitted to their length: element 4 keeps its first 12 digits, element 11 is
// zero-padded to 6, and element 42 is blank-padded to 15. The header 0x0037 is 55, the 53 body
// bytes plus 2.
TEST(Iso8583Pack, FixedElementsPadAndCut) {
    TIsoAJN m;
    m.SetBit(4, "1234567890123");  // 13 digits: cut to 12
    m.SetBit(11, "12");            // zero-padded on the left
    m.SetBit(42, "ABC");           // blank-padded on the right
    // bits 4, 11, 42 -> 0001 0000 0010 0000 ... 0100 (digit 11) -> 1020000000400000
    const std::string body =
        "0200"
        "1020000000400000"
        "123456789012"
        "000012"
        "ABC            ";
    ASSERT_EQ(body.size(), 53u);
    EXPECT_EQ(m.Pack(1), "\x00\x37"s + body);
}

// Element 32 takes a two-digit length prefix and element 48 a three-digit one. Elements still come
// out in ascending bit order although 48 was set first. The header 0x25 is 37, the 35 body bytes
// plus 2.
TEST(Iso8583Pack, VariablePrefixes) {
    TIsoAJN m;
    m.SetBit(48, "ABCDEFG");
    m.SetBit(32, "XYZ");
    // bits 32 and 48 -> digits 8 and 12 are "1"
    EXPECT_EQ(m.Pack(11), "\x00\x25"s + "0800" + "0000000100010000" + "03XYZ" + "007ABCDEFG");
}

// Bits 1 and 3 give the first digit A, 1010. The second bitmap sits right after the first, and
// element 127 carries a three-digit prefix. The header 0x32 is 50, the 48 body bytes plus 2.
TEST(Iso8583Pack, SecondaryBitmapWhenAnElementAbove64) {
    TIsoAJN m;
    m.SetBit(3, "380000");
    const std::string primaryOnly = m.Pack(1);
    EXPECT_EQ(primaryOnly.substr(2),
              "0200"
              "2000000000000000"
              "380000");
    m.SetBit(127, "002");
    // bit 1 (secondary) and bit 3 -> "A"; bit 127 -> last digit "2"
    EXPECT_EQ(m.Pack(1),
              "\x00\x32"s + "0200" + "A000000000000000" + "0000000000000002" + "380000" + "003002");
}

// Text made only of blanks, tabs or line breaks clears the element's bitmap bit, while GetBit
// still returns the stored text.
TEST(Iso8583Pack, BlankTextRemovesTheElement) {
    TIsoAJN m;
    m.SetBit(3, "380000");
    m.SetBit(48, "data");
    m.SetBit(48, "   ");
    EXPECT_FALSE(m.IsPresent(48));
    EXPECT_EQ(m.GetBit(48), "   ");
    EXPECT_EQ(m.Pack(1).substr(2),
              "0200"
              "2000000000000000"
              "380000");
    m.SetBit(48, "\t\r\n");
    EXPECT_FALSE(m.IsPresent(48));
}

// Element 70 forces a secondary bitmap, but substr(2, 4) reads only the message type. Kinds
// without a mapping, such as 0 and 22, give "9994".
TEST(Iso8583Pack, MtiTextWinsAndKindsMap) {
    TIsoAJN m;
    m.SetBit(70, "001");
    EXPECT_EQ(m.Pack(1, "0810").substr(2, 4), "0810");
    const struct {
        int kind;
        const char* mti;
    } kinds[] = {{1, "0200"},  {2, "0210"},  {9, "0601"},  {11, "0800"}, {12, "0810"},
                 {19, "0330"}, {21, "0221"}, {99, "0682"}, {0, "9994"},  {22, "9994"}};
    for (const auto& k : kinds)
        EXPECT_EQ(m.Pack(k.kind).substr(2, 4), k.mti) << k.kind;
}

// The header's 256 is the 254-character body plus its own two bytes, written as 0x0100.
TEST(Iso8583Pack, HeaderCountsItself) {
    TIsoAJN m;
    // 4 + 16 + "231" + 231 = 254 characters of body -> N = 256 -> bytes 1 and 0
    m.SetBit(48, std::string(231, 'x'));
    const std::string packed = m.Pack(11);
    ASSERT_EQ(packed.size(), 256u);
    EXPECT_EQ(packed.substr(0, 2), "\x01\x00"s);
    EXPECT_EQ(packed.substr(2, 23),
              "0800"
              "0000000000010000"
              "231");
}

// Offset 22 skips the 2 header bytes, 4 type digits and 16 bitmap digits, landing on element 48's
// prefix. Since the prefix has three digits, 999 characters fit and 1000 make Pack return empty
// and name the element in PackError. Element 2 with 100 digits is refused as well.
TEST(Iso8583Pack, RefusesWhatTheFrameCannotHold) {
    TIsoAJN m;
    m.SetBit(48, std::string(999, 'x'));
    EXPECT_EQ(m.Pack(1).substr(22, 3), "999");
    m.SetBit(48, std::string(1000, 'x'));
    EXPECT_EQ(m.Pack(1), "");
    EXPECT_NE(m.PackError().find("element 48"), std::string::npos);

    TIsoAJN pan;
    pan.SetBit(2, std::string(100, '9'));
    EXPECT_EQ(pan.Pack(1), "");

    // A layout-free element has no prefix; only the two-byte header limits it.
    TIso8583 raw;
    // Bit 100 needs both bitmaps, 32 digits, so a 65533-character body leaves 65533 - 4 - 32
    // characters for the element. The total is 65535 bytes with header 0xFFFF, and one more
    // character is refused.
    raw.SetBit(100, std::string(65533 - 4 - 32, 'y'));
    const std::string largest = raw.Pack(1);
    ASSERT_EQ(largest.size(), 65535u);
    EXPECT_EQ(largest.substr(0, 2), "\xFF\xFF"s);
    raw.SetBit(100, std::string(65533 - 4 - 32 + 1, 'y'));
    EXPECT_EQ(raw.Pack(1), "");
    EXPECT_NE(raw.PackError().find("65533"), std::string::npos);
}

// GetBit(0) and GetBit(1) return the message type and the bitmap text. Unpacked fixed elements
// keep their padding, and RawMessage keeps the input.
TEST(Iso8583Unpack, HandWrittenBody) {
    TIsoAJN m;
    m.Unpack(
        "0210"
        "3020000002400000"
        "380000"
        "000000125000"
        "000012"
        "00"
        "ABC            ");  // 3 = 0011, digit 3 = 0010 (11), 10 = 0010 (39), 11 = 0100 (42)
    EXPECT_EQ(m.GetBit(0), "0210");
    EXPECT_EQ(m.GetBit(1), "3020000002400000");
    EXPECT_EQ(m.GetBit(3), "380000");
    EXPECT_EQ(m.GetBit(4), "000000125000");
    EXPECT_EQ(m.GetBit(11), "000012");
    EXPECT_EQ(m.GetBit(39), "00");
    EXPECT_TRUE(m.IsPresent(39));
    EXPECT_EQ(m.GetBit(42), "ABC            ");
    EXPECT_FALSE(m.IsPresent(45));
    EXPECT_EQ(m.RawMessage().substr(0, 4), "0210");
}

// The leading 8 sets bit 1, so a second bitmap follows, and GetBit(1) then holds both bitmaps, 32
// digits. Digit 12 set to 1 marks element 48.
TEST(Iso8583Unpack, SecondaryBitmapAndVariableElements) {
    TIsoAJN m;
    m.Unpack(
        "0800"
        "8000000000010000"
        "0000000000000002"
        "007ABCDEFG"
        "003002");
    EXPECT_EQ(m.GetBit(1).size(), 32u);
    EXPECT_EQ(m.GetBit(48), "ABCDEFG");
    EXPECT_EQ(m.GetBit(127), "002");
}

// Pack's first two bytes are stripped because Unpack takes only the body. Element 4 returns
// zero-padded to 12 and element 42 blank-padded to 15, while the variable elements return exactly
// as set. Presence must match for every element from 2 to MaxBit.
TEST(Iso8583Unpack, RoundTripKeepsPaddedForms) {
    TIsoAJN sent;
    sent.SetBit(2, "00");
    sent.SetBit(4, "5000");
    sent.SetBit(35, "user1");
    sent.SetBit(42, "PP01");
    sent.SetBit(48, "1001010123456789012");
    sent.SetBit(62, std::string(900, 'r'));
    sent.SetBit(120, "x");
    TIsoAJN got;
    got.Unpack(sent.Pack(1).substr(2));
    EXPECT_EQ(got.GetBit(2), "00");
    EXPECT_EQ(got.GetBit(4), "000000005000");
    EXPECT_EQ(got.GetBit(35), "user1");
    EXPECT_EQ(got.GetBit(42), "PP01           ");
    EXPECT_EQ(got.GetBit(48), "1001010123456789012");
    EXPECT_EQ(got.GetBit(62), std::string(900, 'r'));
    EXPECT_EQ(got.GetBit(120), "x");
    for (int k = 2; k <= TIso8583::MaxBit; ++k)
        EXPECT_EQ(got.IsPresent(k), sent.IsPresent(k)) << k;
}

TEST(Iso8583Unpack, DamagedTextNeverCrashes) {
    const std::string body =
        "0210"
        "3020000002400000"
        "380000"
        "000000125000"
        "000012"
        "00"
        "ABC            ";
    // Unpacking every prefix of the body, from empty to whole, must never yield an element 42
    // longer than its 15 characters.
    for (size_t cut = 0; cut <= body.size(); ++cut) {
        TIsoAJN m;
        m.Unpack(body.substr(0, cut));
        EXPECT_LE(m.GetBit(42).size(), 15u);
    }
    struct {
        const char* text;
        int element;
        const char* value;
    } cases[] = {
        {"0800G", 1, "G"},                           // not hex: read as a 32-digit bitmap
        {"08000000000000010000x07ABCDEFG", 48, ""},  // length prefix not a number: 0
        {"0800000000000001000099", 48, ""},          // prefix claims more than is there
        {"08000000000000010000999abc", 48, "abc"},   // claims 999, gets what is there
        {"0800000000000001000000Z", 48, ""},         // prefix cut short
        {"080000000000000a0000003abc", 48, ""},      // lower-case digit adds no bits
        {"\xFF\xFE\x80\x00\x9A", 2, ""},
    };
    for (const auto& c : cases) {
        TIsoAJN m;
        m.Unpack(c.text);
        EXPECT_EQ(m.GetBit(c.element), c.value) << c.text;
    }
}

// Negative lengths give the prefix width: -3 for three digits and -2 for two. Element 42,
// blank-padded on the right elsewhere, has PadSide 1. ResetElements clears both presence and the
// table, so element 48's length becomes 0. GetBit(200) is empty, and SetBit(-1) must pass without
// failing.
TEST(Iso8583Elements, FieldTableAndReset) {
    TIsoAJN m;
    EXPECT_EQ(m.Element(48).Length, -3);
    EXPECT_EQ(m.Element(32).Length, -2);
    EXPECT_EQ(m.Element(42).PadChar, ' ');
    EXPECT_EQ(m.Element(42).PadSide, 1);
    EXPECT_EQ(m.Element(92).Name, " \tFile security code");
    EXPECT_EQ(m.Element(6).Name, "not defined");
    EXPECT_EQ(m.Element(6).Length, 0);
    m.SetBit(48, "x");
    m.ResetElements();
    EXPECT_FALSE(m.IsPresent(48));
    EXPECT_EQ(m.Element(48).Length, 0);
    EXPECT_EQ(m.GetBit(200), "");
    m.SetBit(-1, "ignored");
}

}  // namespace
}  // namespace tago
