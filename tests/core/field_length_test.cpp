#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "core/ui/field_length.h"

namespace tago {
namespace {

TEST(FieldLength, TypingStopsAtTheLimitButTextSetStaysWhole) {
    QLineEdit edit;
    LimitTyping(&edit, 9);
    QTest::keyClicks(&edit, "ABCDEFGHIJK");
    EXPECT_EQ(edit.text(), "ABCDEFGHI");

    SetWholeText(&edit, "QAL000001234");
    EXPECT_EQ(edit.text(), "QAL000001234");
    // A longer text does not grow by typing; it shrinks by deleting, and the cursor stays put.
    QTest::keyClicks(&edit, "X");
    EXPECT_EQ(edit.text(), "QAL000001234");
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "QA000001234");
    EXPECT_EQ(edit.cursorPosition(), 2);
    QTest::keyClicks(&edit, "L");
    EXPECT_EQ(edit.text(), "QA000001234");

    edit.clear();
    QTest::keyClicks(&edit, "1234567890");
    EXPECT_EQ(edit.text(), "123456789");
}

}  // namespace
}  // namespace tago
