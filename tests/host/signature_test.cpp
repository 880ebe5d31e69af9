// Signature and token vectors computed independently with openssl dgst from the chains below.
#include <gtest/gtest.h>

#include "core/config_store.h"
#include "support/fake_platform.h"
#include "host/host_profile.h"
#include "host/signature.h"
#include "support/fixtures.h"

namespace tago {
namespace {

using namespace std::string_literals;

// Takes the signature keys from the profile built from the demo site fixture, recording any build
// error as a test failure.
SignatureKeys DemoKeys() {
    std::string error;
    auto profile = HostProfile::FromSite(test::DemoSite(), &error);
    EXPECT_TRUE(profile) << error;
    return profile->Signature;
}

// The expected value joins a 40-hex-digit part and a 64-hex-digit part. The third and fourth
// arguments are the time text and the trailing text that appear in the chains.
TEST(MessageSignature, LoggedInVector) {
    SignerIdentity who{"QAL0001", "QAL", "kasir1", "rahasia1", "TOKEN123"};
    // P = reverse(lower(MD5("rahasia1"))) = 01d14052460fc0cb5617391718db2b1d
    // short = QAL0001 3 0517103000 P 7 kasir1
    // long  = TOKEN123 7 QAL0001 4821 kasir1 9035 P qwmzpl 0517103000 602417 100101012345678901
    EXPECT_EQ(MessageSignature(DemoKeys(), who, "0517103000", "100101012345678901"),
              "bbc321564373f833505fb05b03c8655b0f72cff9"
              "ba6c5c5a3c371da1638f3ea6a0ed61cb43aa86de97b2e95bcf2361060a0c8e02");
}

// With an empty user, password and token, a full 104-character signature is still produced. The
// time text changes the result, so it enters the computation even before login.
TEST(MessageSignature, BeforeLoginStillSigns) {
    SignerIdentity who{"QAL0001", "QAL", "", "", ""};
    // P = reverse(MD5("")) = e7248fce8990089e402b00f89dc8d14d; first empty, second the version
    const std::string sig = MessageSignature(DemoKeys(), who, "", "2.0.0.1");
    EXPECT_EQ(sig,
              "1f1ff4d774cdbd6c88286ce23f292e593079102f"
              "e72f68131574cbfd455d528b9f24f6d518939133acfd6f37c2a98c5549f95f76");
    EXPECT_EQ(sig.size(), 104u);
    EXPECT_NE(MessageSignature(DemoKeys(), who, "0517103000", "2.0.0.1"), sig);
}

// The point check trims spaces but compares case-sensitively, and an empty reply fails. The daily
// token must be upper-case hex, and the day enters it, so a token fails on the next day while that
// day's own token passes.
TEST(ResponseMarks, PaymentPointAndDailyToken) {
    EXPECT_TRUE(ResponseFromThisPoint("  QAL0001 ", "QAL0001"));
    EXPECT_FALSE(ResponseFromThisPoint("qal0001", "QAL0001"));
    EXPECT_FALSE(ResponseFromThisPoint("", "QAL0001"));

    SignerIdentity who{"QAL0001", "QAL", "kasir1", "rahasia1", "TOKEN123"};
    const QDate day(2024, 5, 17);
    // MD5("kasir117052024QALsentosaku"), upper case
    EXPECT_TRUE(ResponseTokenValid("030284065800D6A4CC43329D6714B8C4", DemoKeys(), who, day));
    EXPECT_FALSE(ResponseTokenValid("030284065800d6a4cc43329d6714b8c4", DemoKeys(), who, day));
    EXPECT_FALSE(
        ResponseTokenValid("030284065800D6A4CC43329D6714B8C4", DemoKeys(), who, day.addDays(1)));
    // MD5("kasir118052024QALsentosaku")
    EXPECT_TRUE(
        ResponseTokenValid("24E1787EDD37138B409104F7F912EBDC", DemoKeys(), who, day.addDays(1)));
}

// DecodeSerial turns hex pairs into bytes and swaps each pair of bytes, so "41424344" gives ABCD,
// which becomes BADC. Odd-length, non-hex and empty input all give an empty string. Index 0 of a
// one-device list is available, and index 1 is not.
TEST(THDDInfo, DecodesRawSerials) {
    EXPECT_EQ(THDDInfo::DecodeSerial("3132"), "\x32\x31"s);
    EXPECT_EQ(THDDInfo::DecodeSerial("313"), "");
    EXPECT_EQ(THDDInfo::DecodeSerial("41424344"), "BADC");
    EXPECT_EQ(THDDInfo::DecodeSerial("4G"), "");
    EXPECT_EQ(THDDInfo::DecodeSerial(""), "");

    const std::vector<BlockDeviceInfo> devices{{"M", "S", "R"}};
    EXPECT_TRUE(THDDInfo(devices, 0).Available());
    EXPECT_EQ(THDDInfo(devices, 0).ProductId(), "M");
    EXPECT_FALSE(THDDInfo(devices, 1).Available());
}

// The plain form is the MACs joined by " / ", then '#', the user and '#', then each drive as
// model|serial|revision followed by '#'; passing true drops the drives. Decrypting with the same
// pass phrase and stripping NULs restores the plain form. Sealing the same machine twice gives
// identical text.
TEST(TerminalFingerprint, PlainFormAndSealing) {
    test::FakePlatform machine;
    machine.blockDevices = {{"DEMO SSD 256", "S1234", "FW01"}, {"DEMO HDD 1T", "WX99", "CC43"}};
    machine.macs = {"52-54-00-12-34-56", "52-54-00-AB-CD-EF"};
    EXPECT_EQ(PlainFingerprint(machine, false),
              "52-54-00-12-34-56 / 52-54-00-AB-CD-EF#kasir#"
              "DEMO SSD 256|S1234|FW01#DEMO HDD 1T|WX99|CC43#");
    EXPECT_EQ(PlainFingerprint(machine, true), "52-54-00-12-34-56 / 52-54-00-AB-CD-EF#kasir#");

    const std::string pass = test::DemoSite().ConfigPassPhrase();
    const std::string sealed = TerminalFingerprint(machine, false, pass);
    EXPECT_EQ(StripNul(DecryptText(sealed, pass).value_or("?")), PlainFingerprint(machine, false));
    EXPECT_EQ(TerminalFingerprint(machine, false, pass), sealed);  // same machine, same text
}

// 120 MACs and ten long drives are held to 480 plain characters by dropping the drives first,
// while the "#kasir#" tail stays. The sealed text stays within 999, the limit of a three-digit
// length prefix. With no MACs and a 600-character user, the drive-free form is cut to exactly 480.
TEST(TerminalFingerprint, StaysWithinItsElementOnCrowdedMachines) {
    test::FakePlatform machine;
    machine.macs.assign(120, "02-42-AC-11-00-02");
    machine.blockDevices.assign(10, {std::string(40, 'M'), std::string(40, 'S'), "R"});
    const std::string plain = PlainFingerprint(machine, false);
    EXPECT_LE(plain.size(), 480u);
    EXPECT_EQ(plain.find('|'), std::string::npos);  // drives went first
    EXPECT_EQ(plain.substr(plain.size() - 7), "#kasir#");
    const std::string sealed =
        TerminalFingerprint(machine, false, test::DemoSite().ConfigPassPhrase());
    EXPECT_LE(sealed.size(), 999u);

    machine.macs.clear();
    machine.userName = std::string(600, 'u');
    EXPECT_EQ(PlainFingerprint(machine, true).size(), 480u);
}

}  // namespace
}  // namespace tago
