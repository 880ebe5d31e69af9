// Scramble table, frame header, host profile and service-list reading.
#include <gtest/gtest.h>

#include <optional>

#include "host/channel.h"
#include "host/framing.h"
#include "host/host_profile.h"
#include "host/service_list.h"
#include "support/fixtures.h"

namespace tago {
namespace {

using namespace std::string_literals;

// Builds the host profile from the demo site fixture, and records the builder's error text as a
// test failure when the site is refused.
HostProfile Demo() {
    std::string error;
    auto profile = HostProfile::FromSite(test::DemoSite(), &error);
    EXPECT_TRUE(profile) << error;
    return *profile;
}

// Feeds all 256 byte values through the profile's table, so the whole alphabet is covered. The
// scrambled text must differ from the input, which shows the table is not the identity, and
// unscrambling must restore the input exactly.
TEST(Scramble, EveryByteComesBack) {
    const HostProfile p = Demo();
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string scrambled = Scramble(all, p.ScrambleTable);
    EXPECT_EQ(scrambled.size(), 256u);
    EXPECT_NE(scrambled, all);
    EXPECT_EQ(Unscramble(scrambled, p.UnscrambleTable), all);
    // The demo table keeps control bytes among themselves and CR, LF in place.
    for (int b = 0; b < 32; ++b)
        EXPECT_LT(p.ScrambleTable[static_cast<size_t>(b)], 32) << b;
    EXPECT_EQ(p.ScrambleTable['\r'], '\r');
    EXPECT_EQ(p.ScrambleTable['\n'], '\n');
}

// The two-byte header holds the body length plus its own two bytes, high byte first. 300 becomes
// 302, which is 0x012E; 254 becomes 256, which is 0x0100; 10 becomes 12. 65533 reaches 0xFFFF, the
// largest value that fits, so 65534 gives an empty header. HeaderLength reads the value back and
// gives -1 for a one-byte input.
TEST(Framing, HeaderCountsItselfBigEndian) {
    EXPECT_EQ(LengthHeader(300), "\x01\x2E"s);
    EXPECT_EQ(LengthHeader(254), "\x01\x00"s);
    EXPECT_EQ(LengthHeader(10), "\x00\x0C"s);
    EXPECT_EQ(LengthHeader(65533), "\xFF\xFF"s);
    EXPECT_EQ(LengthHeader(65534), "");
    EXPECT_EQ(HeaderLength("\x01\x2E"s), 302);
    EXPECT_EQ(HeaderLength("\x01"), -1);
}

// The demo profile with one "key = value" line replaced.
std::optional<HostProfile> ProfileWith(const std::string& key, const std::string& value,
                                       std::string* error) {
    // The search includes the leading newline and " = ", so only a whole key at the start of a
    // line matches, never a longer key that ends with the same letters.
    std::string text = test::ReadFile(test::SourcePath("sim/data/site.ini"));
    const size_t at = text.find("\n" + key + " = ");
    EXPECT_NE(at, std::string::npos) << key;
    const size_t end = text.find('\n', at + 1);
    // Replaces from just after the newline up to, but not including, the next newline, so the line
    // break stays. On the last line end is npos, and the replacement runs to the end of the text.
    text.replace(at + 1, end - at - 1, key + " = " + value);
    // A parse failure at the site layer stops here with its error; otherwise the host profile
    // builder gets its own chance to reject the value.
    auto site = SiteProfile::Parse(text, error);
    if (!site) return std::nullopt;
    return HostProfile::FromSite(*site, error);
}

// Each case breaks one section. The profile must be refused, and the error must contain the given
// phrase, so rewording these messages breaks the test. 512 zero digits have the right length but
// map every byte to the same value, hence "not a permutation". The empty third debug host is
// reported as entry 2. The last check shows that a k1 of "9" is accepted.
TEST(HostProfile, RefusesMalformedSections) {
    std::string table(512, '0');
    const struct {
        const char* key;
        std::string value;
        const char* complaint;
    } cases[] = {
        {"scramble_table", "00", "512 hex digits"},
        {"scramble_table", table, "not a permutation"},
        {"scramble_table", "ZZ" + std::string(510, '0'), "not a hex digit"},
        {"production_hosts", "127.0.0.1, 127.0.0.2", "six hosts"},
        {"debug_hosts", "a, b, , d, e, f", "entry 2"},
        {"k2", "48211", "k2 must be 4 decimal digits"},
        {"k4", "QWMZPL", "k4 must be 6 lower-case letters"},
        {"day_token_word", "", "day_token_word"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ProfileWith(c.key, c.value, &error)) << c.key;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(ProfileWith("k1", "9", &error)) << error;
}

TEST(ServiceList, FillsEndpointsFromAddressesAndEntries) {
    std::string text = "10.0.0.1$10.0.0.2$127.0.0.9#1:7001:30";
    for (int k = 1; k <= kServiceEntries; ++k)
        text += "$" + std::to_string(k % 3) + ":80" + std::to_string(k) + ":60";
    std::string alternative = "old";
    ServiceEndpoints endpoints;
    std::string error;
    EXPECT_TRUE(ApplyServiceList(text, false, alternative, endpoints, &error)) << error;
    EXPECT_EQ(alternative, "old");
    EXPECT_EQ(endpoints[1], "10.0.0.2:801:60");
    EXPECT_EQ(endpoints[2], "127.0.0.9:802:60");
    EXPECT_EQ(endpoints[67], "10.0.0.2:8067:60");
    EXPECT_TRUE(ApplyServiceList(text, true, alternative, endpoints, &error));
    EXPECT_EQ(alternative, "10.0.0.2:7001:30");
}

// Entries are written as they are read. In "h#0:1:1$0:2:2", endpoint 1 becomes "h:2:2" even though
// the list is then found short, while endpoint 2 keeps "e2". An empty text, a short list, a
// non-digit index, an index past the addresses, and an empty entry each stop with their own
// message.
TEST(ServiceList, StopsAtTheFirstBadEntryKeepingTheRest) {
    const struct {
        const char* text;
        const char* complaint;
        const char* entry1;
        const char* entry2;
    } cases[] = {
        {"", "no entry list", "e1", "e2"},
        {"h#0:1:1", "short list: 1", "e1", "e2"},
        {"h#0:1:1$0:2:2", "short list: 2", "h:2:2", "e2"},
        {"h#0:1:1$0:2:2$x:3:3", "entry 2 does not begin", "h:2:2", "e2"},
        {"h#0:1:1$0:2:2$5:3:3", "entry 2 names address 5", "h:2:2", "e2"},
        {"h#0:1:1$$0:3:3", "entry 1 does not begin", "e1", "e2"},
    };
    for (const auto& c : cases) {
        std::string alternative;
        ServiceEndpoints endpoints;
        endpoints[1] = "e1";
        endpoints[2] = "e2";
        std::string error;
        EXPECT_FALSE(ApplyServiceList(c.text, false, alternative, endpoints, &error)) << c.text;
        EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
        EXPECT_EQ(endpoints[1], c.entry1) << c.text;
        EXPECT_EQ(endpoints[2], c.entry2) << c.text;
    }
    // Line breaks, the control byte, DEL and the high byte are all dropped, leaving only the
    // letters. The literal is split after \xC8 so that the following c is not read as part of the
    // hex escape.
    EXPECT_EQ(CleanServiceListReply("a\r\nb\x01\x7F\xC8"
                                    "c"),
              "abc");
}

// SplitEndpoint trims the spaces around each colon-separated part, and text without a colon leaves
// the port empty.
TEST(Endpoints, SplitAndLabel) {
    const Endpoint e = SplitEndpoint(" 127.0.0.1 : 7001 : 30 ");
    EXPECT_EQ(e.Host, "127.0.0.1");
    EXPECT_EQ(e.Port, "7001");
    EXPECT_EQ(e.Seconds, "30");
    EXPECT_EQ(SplitEndpoint("hostonly").Port, "");

    // A host matched in a list is labelled with its zero-based index and that list's marker. A
    // repeated host takes its last index, and the sixth slot counts. "x", which sits in both the
    // regional and debug lists, gets the regional label. An unknown or empty host gets an empty
    // label.
    HostProfile p;
    p.ProductionHosts = {"a", "b", "c", "b", "e", "f"};
    p.RegionalHosts = {"r0", "r1", "r2", "r3", "r4", "x"};
    p.DebugHosts = {"d0", "d1", "d2", "d3", "d4", "x"};
    EXPECT_EQ(HostLabelFor(p, "b"), "3 LIST_IP[b]");  // the last match wins
    EXPECT_EQ(HostLabelFor(p, "f"), "5 LIST_IP[f]");  // the sixth entry labels too
    EXPECT_EQ(HostLabelFor(p, "r2"), "2 LIST_IP_QRN..[r2]");
    EXPECT_EQ(HostLabelFor(p, "x"), "5 LIST_IP_QRN..[x]");
    EXPECT_EQ(HostLabelFor(p, "d4"), "4 LIST_IP_DEBUG...[d4]");
    EXPECT_EQ(HostLabelFor(p, "zz"), "");
    EXPECT_EQ(HostLabelFor(p, ""), "");
}

}  // namespace
}  // namespace tago
