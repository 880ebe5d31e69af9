/*
 * Checks that site profiles load from the demo fixture and from INI-style text, that Load and
 * Parse refuse bad input with an error that mentions the file, header or key at fault, and that
 * raw values stay readable by section and key. Each broken case pairs a text with a word its error
 * must contain. The loop clears the error before every Parse, so a message left over from an
 * earlier case cannot satisfy the search.
 */
#include <gtest/gtest.h>

#include "core/site_profile.h"
#include "support/fixtures.h"

namespace tago {
namespace {

TEST(SiteProfile, DemoProfileLoads) {
    const SiteProfile& site = test::DemoSite();
    EXPECT_EQ(site.PartnerCode(), "QAL");
    EXPECT_EQ(site.ConfigPassPhrase().size(), 23u);
    EXPECT_EQ(site.LogKey().size(), 16u);
    EXPECT_FALSE(site.SetsMachineClock());
}

TEST(SiteProfile, MissingOrMalformedProfilesAreRefusedWithAReason) {
    std::string error;
    // Load reports failure through its result, and the error text is expected to contain the path
    // it was given.
    EXPECT_FALSE(SiteProfile::Load("/nonexistent/site.ini", &error));
    EXPECT_NE(error.find("/nonexistent/site.ini"), std::string::npos);

    const std::string good =
        "[client]\npartner_code = QAL\nconfig_pass_phrase = a b c\nlog_key = qwertyuiopasdfgh\n"
        "device_key_suffix = ABCDEFGHIJKLM\nset_machine_clock = no\n";
    ASSERT_TRUE(SiteProfile::Parse(good, &error)) << error;
    // The last two cases append a bad line to a complete valid profile, so the refusal can only
    // come from that later repeated key; a repeated key is therefore checked, not silently
    // ignored.
    const std::pair<std::string, std::string> broken[] = {
        {"partner_code = QAL\n", "inside a section"},
        {"[client\n", "section header"},
        {"[client]\npartner_code = qa\nconfig_pass_phrase = x\nlog_key = qwertyuiopasdfgh\n",
         "partner_code"},
        {"[client]\npartner_code = QAL\nlog_key = qwertyuiopasdfgh\n", "config_pass_phrase"},
        {"[client]\npartner_code = QAL\nconfig_pass_phrase = x\nlog_key = short\n", "log_key"},
        {"[client]\nnonsense\n", "key = value"},
        {good + "device_key_suffix = SHORT\n", "device_key_suffix"},
        {good + "set_machine_clock = maybe\n", "set_machine_clock"},
    };
    for (const auto& [text, mention] : broken) {
        error.clear();
        EXPECT_FALSE(SiteProfile::Parse(text, &error)) << text;
        EXPECT_NE(error.find(mention), std::string::npos) << error;
    }
}

TEST(SiteProfile, RawValuesBySection) {
    std::string error;
    auto site = SiteProfile::Parse(
        "; comment\n[client]\r\npartner_code=QRN\r\nconfig_pass_phrase=p\r\n"
        "log_key=abcdefghijklmnop\r\ndevice_key_suffix=ABCDEFGHIJKLM\r\n"
        "set_machine_clock=yes\r\n[host]\r\nlist = 127.0.0.1 , x\r\n",
        &error);
    ASSERT_TRUE(site) << error;
    // Surrounding spaces are trimmed but inner spaces and commas are kept as written; CRLF line
    // ends and ';' comment lines are accepted too.
    EXPECT_EQ(site->Value("host", "list"), "127.0.0.1 , x");
    EXPECT_TRUE(site->Has("host", "list"));
    // A missing key yields an empty string rather than a failure, so Has is the way to tell an
    // absent key from an empty one.
    EXPECT_EQ(site->Value("host", "missing"), "");
    EXPECT_TRUE(site->SetsMachineClock());
    EXPECT_EQ(site->DeviceKeySuffix(), "ABCDEFGHIJKLM");
}

}  // namespace
}  // namespace tago
