/*
 * Checks the pure helpers of the update path, each called directly with literal input. The helpers
 * are the parser for the published release description, version ordering, detached Ed25519
 * signature checks, per-partner update settings read from a site profile, and the transfer
 * progress figures. Only the settings test touches a file: it reads the site profile text and
 * edits it.
 */
#include <gtest/gtest.h>

#include "core/site_profile.h"
#include "core/update/release_info.h"
#include "core/update/update_settings.h"
#include "core/update/updater.h"
#include "support/fixtures.h"

namespace tago {
namespace {

// Turns hex into raw bytes in 64-character halves, so a 128-character signature becomes two
// 32-byte pieces joined. A half that fails to decode adds an empty string instead of stopping, so
// a bad vector shows up as a failed verification.
std::string Bytes(std::string_view hex) {
    return Ed25519KeyFromHex(hex.substr(0, 64)).value_or("") +
           (hex.size() > 64 ? Ed25519KeyFromHex(hex.substr(64)).value_or("") : "");
}

// Section and key names match regardless of case (Application/application, Version/version).
// Spaces around '=' are stripped, CRLF endings and ';' lines are accepted, and the later [other]
// section does not override file. Missing info and file take fixed defaults, and a version outside
// any section leaves 0.0.0.0.
TEST(CvsIni, KeysAndDefaults) {
    const ReleaseInfo full = ParseCvsIni(
        "; published by the release team\r\n[Application]\r\nVersion = 2.1.0.3\r\n"
        "info=Perbaikan cetak struk, PLN\r\nfile=tago-client-2.1.0.3\r\n[other]\r\nfile=x\r\n");
    EXPECT_EQ(full.version, "2.1.0.3");
    EXPECT_EQ(full.info, "Perbaikan cetak struk, PLN");
    EXPECT_EQ(full.file, "tago-client-2.1.0.3");

    const ReleaseInfo empty = ParseCvsIni("[application]\nversion=3.0.0.0\n");
    EXPECT_EQ(empty.version, "3.0.0.0");
    EXPECT_EQ(empty.info, "no New Version Available..!");
    EXPECT_EQ(empty.file, "nothing");
    EXPECT_EQ(ParseCvsIni("version=9.9.9.9").version, "0.0.0.0");  // outside the section
}

TEST(CompareVersions, PartByPartAsNumbers) {
    const struct {
        const char* a;
        const char* b;
        std::optional<int> order;
    } cases[] = {
        {"10.0.0.0", "9.0.0.0", 1}, {"2.0.0.1", "2.0.0.1", 0}, {"2.0.0.9", "2.0.0.10", -1},
        {"2.0", "2.0.0.0", 0},      {"0.0.0.1", "0.0.0.0", 1}, {"2.0.x.1", "2.0.0.1", {}},
        {"", "1.0.0.0", {}},        {"1..0.0", "1.0.0.0", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(DetachedSignature, Ed25519Vectors) {
    // Test vectors 1 and 2 of RFC 8032, section 7.1.
    const std::string key1 =
        Bytes("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const std::string sig1 = Bytes(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
        "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
    const std::string key2 =
        Bytes("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c");
    const std::string sig2 = Bytes(
        "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
        "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00");
    // The first vector signs the empty message and the second a one-byte message; each must verify
    // with its own key.
    EXPECT_TRUE(VerifyDetachedSignature("", sig1, key1));
    EXPECT_TRUE(VerifyDetachedSignature("\x72", sig2, key2));

    // Each negative case changes one input: one signature bit, the message byte, the key (swapped
    // for the other vector's), the signature length (63 bytes instead of 64), or an empty key.
    // Every one must fail.
    std::string flipped = sig2;
    flipped[10] ^= 0x01;
    EXPECT_FALSE(VerifyDetachedSignature("\x72", flipped, key2));
    EXPECT_FALSE(VerifyDetachedSignature("\x73", sig2, key2));
    EXPECT_FALSE(VerifyDetachedSignature("\x72", sig2, key1));
    EXPECT_FALSE(VerifyDetachedSignature("\x72", sig2.substr(0, 63), key2));
    EXPECT_FALSE(VerifyDetachedSignature("\x72", sig2, ""));
}

// The partner code picks folder, account and port. 'qal' has its own folder, account and five
// hosts, 'XYZ' (third argument true) falls to the shared folder, and 'QRN' gets another port.
TEST(UpdateSettings, AccountHostsAndPortByPartner) {
    std::string error;
    const auto qal = LoadUpdateSettings(test::DemoSite(), "qal", false, &error);
    ASSERT_TRUE(qal) << error;
    EXPECT_EQ(qal->folder, "/tago_qal/");
    EXPECT_EQ(qal->user, "updateqal");
    EXPECT_EQ(qal->port, "22621");
    EXPECT_EQ(qal->hosts.size(), 5u);
    // The profile's key decodes to the 32 raw bytes an Ed25519 key needs.
    EXPECT_EQ(qal->publicKey.size(), 32u);

    const auto other = LoadUpdateSettings(test::DemoSite(), "XYZ", true, &error);
    ASSERT_TRUE(other) << error;
    EXPECT_EQ(other->folder, "/tago_umum/");
    EXPECT_EQ(LoadUpdateSettings(test::DemoSite(), "QRN", false, &error)->port, "22622");

    // The demo profile with a key that is not one.
    std::string text = test::ReadFile(test::SourcePath("sim/data/site.ini"));
    const size_t key = text.find("public_key = ");
    ASSERT_NE(key, std::string::npos);
    // Replaces only the rest of the public_key line up to its newline, so the profile still parses
    // but the key is too short. Loading must then fail with an error that names public_key.
    text.replace(key, text.find('\n', key) - key, "public_key = 00");
    auto site = SiteProfile::Parse(text, &error);
    ASSERT_TRUE(site) << error;
    EXPECT_FALSE(LoadUpdateSettings(*site, "QAL", false, &error));
    EXPECT_NE(error.find("public_key"), std::string::npos);
}

// Arguments are bytes received, total bytes and elapsed milliseconds. Half of 1 MiB in 2000 ms is
// 512 KB / 2 s = 256.00 KB/s, and the remaining 512 KB at that speed takes 2 s, so both times read
// 00:00:02.
TEST(TransferFigures, ShownAsTheProgressGroupShowsThem) {
    const TransferFigures half = ComputeTransferFigures(524288, 1048576, 2000);
    EXPECT_EQ(half.fileSize, "1024.00 KB");
    EXPECT_EQ(half.byteReceived, "512.00 KB (50% )");
    EXPECT_EQ(half.averageSpeed, "256.00 KB/s");
    EXPECT_EQ(half.timeLeft, "00:00:02");
    EXPECT_EQ(half.timeElapsed, "00:00:02");

    // 1 KB in 4 s is 0.25 KB/s. 10239 / 0.25 = 40956 s, which is 11 h, 22 min and 36 s.
    const TransferFigures slow = ComputeTransferFigures(1024, 10 * 1024 * 1024, 4000);
    EXPECT_EQ(slow.averageSpeed, "0.25 KB/s");
    EXPECT_EQ(slow.timeLeft, "11:22:36");  // 10239 KB at 0.25 KB/s

    // All zeros must not divide by zero: the percent reads 0 and the time left 00:00:00.
    const TransferFigures start = ComputeTransferFigures(0, 0, 0);
    EXPECT_EQ(start.byteReceived, "0.00 KB (0% )");
    EXPECT_EQ(start.timeLeft, "00:00:00");
}

}  // namespace
}  // namespace tago
