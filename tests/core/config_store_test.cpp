/*
 * Checks the sealed settings file. Each sealed text is the hex of a least-significant-byte-first
 * length followed by cipher blocks, checked against vectors computed outside the code. ConfigStore
 * keeps apps.cfg as one sealed KEY=value line per configuration key. Loading takes lines in any
 * order, ignores CA-ID and unknown keys, and changes nothing when any line fails to decode or
 * decodes to damage; saving replaces the file whole. Legacy import is checked for its defaults and
 * for its error message.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/config_store.h"
#include "core/text.h"

#include <QDir>
#include "support/fixtures.h"
#include "support/scripted_operator.h"

namespace tago {
namespace {

// The demo pass phrase "gerbang tagihan bersama", zero-padded to 32 bytes, is the AES key.
// Cipher blocks below were computed with: openssl enc -aes-256-ecb -K <key> -nopad
constexpr const char* kPass = "gerbang tagihan bersama";

// The first eight hex digits hold the length 15 as 0x0F, least significant byte first, and are
// followed by one 16-byte block. Decryption accepts lowercase hex and returns the whole block, 15
// characters plus one NUL, so callers strip NULs.
TEST(ConfigCipher, MatchesAnIndependentlyComputedVector) {
    EXPECT_EQ(EncryptText("ID-PP=123456789", kPass),
              "0F000000"
              "681F4E8BEB669CBB04C6326187AF4077");
    EXPECT_EQ(EncryptText("CONFIG-PAPER=3", kPass),
              "0E000000"
              "E39433342B02BFEABEF00BDEE13F4F1E");
    EXPECT_EQ(DecryptText("0f000000681f4e8beb669cbb04c6326187af4077", kPass),
              std::string("ID-PP=123456789\0", 16));
}

// The size is 8 hex digits for the length plus 32 per started 16-byte block: 0 characters give 8,
// 15 and 16 give 40, and 17 and 32 give 72.
TEST(ConfigCipher, SealedSizesFollowTheBlockRule) {
    const std::pair<size_t, size_t> cases[] = {{0, 8}, {15, 40}, {16, 40}, {17, 72}, {32, 72}};
    for (const auto& [plain, hex] : cases) {
        EXPECT_EQ(EncryptText(std::string(plain, 'x'), kPass).size(), hex) << plain;
        EXPECT_EQ(StripNul(*DecryptText(EncryptText(std::string(plain, 'x'), kPass), kPass)),
                  std::string(plain, 'x'));
    }
}

// A block shorter than 16 bytes gives the buffer-size error. Non-hex text, an odd digit count and
// a length field under 8 digits are refused too.
TEST(ConfigCipher, RejectsMalformedText) {
    std::string error;
    EXPECT_FALSE(DecryptText("0F00000068", kPass, &error));
    EXPECT_EQ(error, "Invalid buffer size for decryption");
    EXPECT_FALSE(DecryptText("ZZ", kPass, &error));
    EXPECT_FALSE(DecryptText("0F0", kPass, &error));
    EXPECT_FALSE(DecryptText("0F00", kPass, &error));  // too short for the length
}

class ConfigStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::string Path() const { return dir.path().toStdString() + "/apps.cfg"; }
    // A fresh ConfigStore is built on every call, so each load goes through a new instance that
    // reads the file.
    ConfigStore Store() const { return ConfigStore(Path(), kPass); }
};

TEST_F(ConfigStoreTest, SaveThenLoadRoundTripsEveryField) {
    ClientConfig saved;
    int i = 0;
    // Each key gets a distinct value, v0, v1 and so on, through its member pointer. The save must
    // leave the passed config unchanged, and a load into a config with the same CaId must
    // reproduce it.
    for (const ConfigKey& k : kConfigKeys)
        saved.*(k.field) = "v" + std::to_string(i++);
    saved.CaId = "QAL";
    ClientConfig working = saved;
    ASSERT_TRUE(Store().SaveConfig(working));
    EXPECT_EQ(working, saved);

    ClientConfig loaded;
    loaded.CaId = "QAL";
    ASSERT_TRUE(Store().LoadConfig(loaded));
    EXPECT_EQ(loaded, saved);

    // Fourteen sealed lines in the table's order, each ending CR LF.
    const std::string file = test::ReadFile(Path());
    const TExplodeArray lines = Explode("\r\n", file);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(StripNul(*DecryptText(lines[0], kPass)), "CA-ID=QAL");
    EXPECT_EQ(StripNul(*DecryptText(lines[13], kPass)), "CONFIG-CETAK-MULTIBILL=v13");
}

// "PP123=junk" shows that the value ends at the second "=". The line without "=" and NEW-KEY are
// skipped, CA-ID=XYZ does not replace QAL, and ConfigLink, absent from the file, keeps "2".
TEST_F(ConfigStoreTest, LoadTakesAnyOrderIgnoresCaIdAndUnknownKeysKeepsMissingFields) {
    std::string body;
    for (const char* line :
         {"CONFIG-PAPER=3", "CA-ID=XYZ", "NEW-KEY=1", "NO EQUALS SIGN", "ID-PP=PP123=junk"})
        body += EncryptText(line, kPass) + "\r\n";
    test::WriteFile(Path(), body);

    ClientConfig config;
    config.CaId = "QAL";
    config.ConfigLink = "2";
    ASSERT_TRUE(Store().LoadConfig(config));
    EXPECT_EQ(config.CaId, "QAL");
    EXPECT_EQ(config.ConfigPaper, "3");
    EXPECT_EQ(config.IdPP, "PP123");  // the value stops at the next "="
    EXPECT_EQ(config.ConfigLink, "2");
}

TEST_F(ConfigStoreTest, UndecodableFileFailsAndChangesNothing) {
    const std::string good = EncryptText("ID-PP=PP1", kPass) + "\r\n";
    const std::string cases[] = {
        good + "NOTHEX\r\n", good + "0F00000068\r\n", good + "ABC\r\n",
        good.substr(0, 30),  // truncated
    };
    // Each body is a good line followed by non-hex text, a short block, an odd digit count, or
    // just a cut-off good line. The load fails with an error naming the file, IdPP stays KEEP
    // although the good line would set it, and the file is left unchanged.
    for (const std::string& body : cases) {
        test::WriteFile(Path(), body);
        ClientConfig config;
        config.IdPP = "KEEP";
        std::string error;
        EXPECT_FALSE(Store().LoadConfig(config, &error)) << body;
        EXPECT_EQ(config.IdPP, "KEEP");
        EXPECT_NE(error.find("apps.cfg"), std::string::npos) << error;
        EXPECT_EQ(test::ReadFile(Path()), body);
    }
}

// Bytes flipped into other valid hex still decrypt, to garbage: such a file is refused as
// unreadable instead of being taken as settings (an empty "ID PP"). Lines that are merely few,
// or carry an empty value, still load.
TEST_F(ConfigStoreTest, AFileDamagedIntoOtherValidHexIsRefused) {
    // "ID-PP=123456789": length 0F000000, one cipher block (see the vector above).
    const std::string damaged[] = {
        "0E000000681F4E8BEB669CBB04C6326187AF4077",  // the stored length
        "0F000001681F4E8BEB669CBB04C6326187AF4077",  // its last byte
        "0F000000681F4E8BEB669CBB04C6326187AF4078",  // the block's last digit
        "0F000000691F4E8BEB669CBB04C6326187AF4077",  // the block's first digit
    };
    const std::string good = EncryptText("CONFIG-PAPER=3", kPass) + "\r\n";
    for (const std::string& line : damaged) {
        SCOPED_TRACE(line);
        test::WriteFile(Path(), good + line + "\r\n");
        ClientConfig config;
        config.IdPP = "KEEP";
        std::string error;
        EXPECT_FALSE(Store().LoadConfig(config, &error));
        EXPECT_EQ(config.IdPP, "KEEP");
        EXPECT_NE(error.find("line 2: damaged"), std::string::npos) << error;
    }
    // An empty value, and a file holding a single unrelated key, both still load.
    for (const char* line : {"ID-PP=", "CONFIG-LINK=1"}) {
        test::WriteFile(Path(), EncryptText(line, kPass) + "\r\n");
        ClientConfig config;
        config.IdPP = "KEEP";
        EXPECT_TRUE(Store().LoadConfig(config)) << line;
    }
    // The undamaged vector loads as 123456789, with its padding NUL removed.
    test::WriteFile(Path(), "0F000000681F4E8BEB669CBB04C6326187AF4077\r\n");
    ClientConfig config;
    ASSERT_TRUE(Store().LoadConfig(config));
    EXPECT_EQ(config.IdPP, "123456789");
}

// After two saves only apps.cfg remains in the folder. Saving into a folder that does not exist
// fails and fills the error text.
TEST_F(ConfigStoreTest, SaveReplacesTheFileWithoutLeavingATemporary) {
    ClientConfig config;
    config.IdPP = "A";
    ASSERT_TRUE(Store().SaveConfig(config));
    config.IdPP = "B";
    ASSERT_TRUE(Store().SaveConfig(config));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"apps.cfg"});

    const ConfigStore unwritable(dir.path().toStdString() + "/missing/apps.cfg", kPass);
    std::string error;
    EXPECT_FALSE(unwritable.SaveConfig(config, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ConfigStoreTest, LegacyImportWithoutRegistryGivesTheDefaults) {
    test::ScriptedOperator ui;
    // For both printer kinds, with no legacy registry, the import sets paper, receipt and printer
    // to "0" and chooses the printer type by the dot-matrix flag. It resets ConfigTypePP to its
    // default, saves what a reload returns, and shows no message.
    for (bool dotMatrix : {false, true}) {
        ClientConfig config;
        config.CaId = "QAL";
        config.ConfigTypePP = "1";
        ASSERT_TRUE(ImportLegacyConfig(config, Store(), dotMatrix, ui));
        ClientConfig expected;
        expected.CaId = "QAL";
        expected.ConfigPaper = "0";
        expected.ConfigReceipt = "0";
        expected.ConfigPrinter = "0";
        expected.ConfigTypePrinter = dotMatrix ? "LX-300+II" : "PRINTER_TINTA";
        EXPECT_EQ(config, expected);
        ClientConfig reread;
        reread.CaId = "QAL";
        ASSERT_TRUE(Store().LoadConfig(reread));
        EXPECT_EQ(reread, expected);
    }
    EXPECT_TRUE(ui.Messages().empty());

    ClientConfig broken;
    broken.CaId = "QA";
    // With CaId "QA" the import fails and shows exactly one message, labelled F19:I-TR:10.
    EXPECT_FALSE(ImportLegacyConfig(broken, Store(), false, ui));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Last().codeLabel, "F19:I-TR:10");
}

}  // namespace
}  // namespace tago
