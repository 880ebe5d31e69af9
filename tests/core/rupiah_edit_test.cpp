#include <gtest/gtest.h>

#include <QTest>

#include "core/ui/rupiah_edit.h"

namespace tago {
namespace {

TEST(TmmRupiahEdit, TypingKeepsOnlyDigitsGrouped) {
    TmmRupiahEdit edit;
    EXPECT_EQ(edit.text(), "0");
    edit.clear();
    QTest::keyClicks(&edit, "12a3");
    EXPECT_EQ(edit.text(), "123");
    QTest::keyClicks(&edit, "4");
    EXPECT_EQ(edit.text(), "1.234");
    EXPECT_EQ(edit.Numerik(), 1234);
    EXPECT_EQ(edit.Terbilang(), "SERIBU DUA RATUS TIGA PULUH EMPAT");
    EXPECT_EQ(edit.cursorPosition(), edit.text().size());
    edit.clear();
    EXPECT_EQ(edit.text(), "0");
    EXPECT_EQ(edit.Numerik(), 0);
}

TEST(TmmRupiahEdit, NumerikAndRupiahSwitch) {
    TmmRupiahEdit edit;
    edit.SetNumerik(1500000);
    EXPECT_EQ(edit.text(), "1.500.000");
    edit.SetRupiah(false);
    EXPECT_EQ(edit.text(), "1500000");
    EXPECT_EQ(edit.Numerik(), 1500000);
    EXPECT_TRUE(edit.alignment() & Qt::AlignRight);
}

// Eighteen characters is what the operator may type; an amount the program sets is shown
// whole, so the amount read back is the amount set.
TEST(TmmRupiahEdit, AnAmountSetIsNeverCutByTheTypingLimit) {
    TmmRupiahEdit edit;
    edit.SetNumerik(100000000000000);
    EXPECT_EQ(edit.text(), "100.000.000.000.000");
    EXPECT_EQ(edit.Numerik(), 100000000000000);
    edit.clear();
    QTest::keyClicks(&edit, "123456789012345");
    EXPECT_EQ(edit.text(), "12.345.678.901.234");
}

}  // namespace
}  // namespace tago
