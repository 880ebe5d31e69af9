/*
 * Checks that CollectorIdAfter appends the next three-digit sequence to the prefix, trimming
 * spaces so " 41 " gives 042, and restarting at 001 for empty, non-numeric or negative text.
 */
#include <gtest/gtest.h>

#include "collective/store/collector_id.h"
#include "support/scripted_operator.h"

namespace tago {
namespace {

TEST(CollectorIdAfter, NextSequenceOrRefusalWhenUsedUp) {
    const struct {
        const char* last;
        const char* id;
    } cases[] = {{"7", "PP0000123008"},   {"0", "PP0000123001"},
                 {"", "PP0000123001"},    {"abc", "PP0000123001"},
                 {"-5", "PP0000123001"},  {" 41 ", "PP0000123042"},
                 {"998", "PP0000123999"}, {"999", ""},
                 {"123456", ""}};
    for (const auto& c : cases) {
        test::ScriptedOperator ui;
        EXPECT_EQ(CollectorIdAfter("PP0000123", c.last, ui), c.id) << c.last;
        // An empty expected ID marks a refusal: "999" would need 1000 and "123456" is past it, so
        // no ID comes back and exactly one U03:I-TR message is shown.
        if (*c.id) {
            EXPECT_TRUE(ui.Messages().empty()) << c.last;
        } else {
            ASSERT_EQ(ui.Messages().size(), 1u) << c.last;
            EXPECT_EQ(ui.Last().code, "U03:I-TR");
            EXPECT_EQ(ui.Last().text,
                      "NOMOR URUT KOLEKTOR SUDAH HABIS (999).\r\n"
                      "ID KOLEKTOR BARU TIDAK DAPAT DIBUAT.");
        }
    }
}

}  // namespace
}  // namespace tago
