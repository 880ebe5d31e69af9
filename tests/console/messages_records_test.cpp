// The messages request data and the host's list and conversation payloads, against texts
// worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "console/messages_records.h"

namespace tago {
namespace {

TEST(MessagesRecords, RequestData) {
    EXPECT_EQ(ConversationListRequest(), "001");
    EXPECT_EQ(ConversationRequest("123", false), "0020000000123");
    EXPECT_EQ(ConversationRequest("123", true), "0020000000123reload");
    EXPECT_EQ(ConversationRequest("2024050001", false), "0022024050001");
    EXPECT_EQ(RatingRequest("77", '3'), "0050000000077" "3");
    EXPECT_EQ(NewConversationRequest("Saldo belum masuk"), "004Saldo belum masuk");
    // Three lines keep their CR LF pairs; blanks and breaks at both ends go.
    EXPECT_EQ(ReplyRequest("45", "  baris satu\r\nbaris dua\r\nbaris tiga\r\n  "),
              "0030000000045baris satu\r\nbaris dua\r\nbaris tiga");
    // Only blanks: the sub-function and the ticket number alone.
    EXPECT_EQ(ReplyRequest("45", "     "), "0030000000045");
    EXPECT_EQ(NewConversationRequest(""), "004");
}

TEST(MessagesRecords, MessageTextKeepsAtMost512Characters) {
    const std::string typed(600, 'x');
    EXPECT_EQ(MessageText(typed), std::string(512, 'x'));
    const std::string full = "a" + std::string(510, ' ') + "b";
    EXPECT_EQ(MessageText(full), full);
}

TEST(MessagesRecords, ConversationList) {
    // One item without "<*>": one row.
    auto items = ParseConversationList("2024050001<|>17-05-2024<|>DIBALAS<|>SALDO BELUM MASUK");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].ticket, "2024050001");
    EXPECT_EQ(items[0].date, "17-05-2024");
    EXPECT_EQ(items[0].status, "DIBALAS");
    EXPECT_EQ(items[0].message, "SALDO BELUM MASUK");

    // Missing fields stay empty; an empty item is a row of empty cells.
    items = ParseConversationList("7<|>01-05-2024<*>8<*>");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].ticket, "7");
    EXPECT_EQ(items[0].date, "01-05-2024");
    EXPECT_EQ(items[0].status, "");
    EXPECT_EQ(items[1].ticket, "8");
    EXPECT_EQ(items[1].message, "");
    EXPECT_EQ(items[2].ticket, "");

    EXPECT_TRUE(ParseConversationList("").empty());
}

TEST(MessagesRecords, ConversationNeedsItsCompleteMark) {
    const auto messages = ParseConversation(
        "  01<|>pp<|>LOKET 17-05 10:00<|>Saldo belum masuk<|>read<*>"
        "10<|>hd<|>HELPDESK 17-05 10:05<|>Sudah kami proses<|>unreadCHK \r\n");
    ASSERT_TRUE(messages.has_value());
    ASSERT_EQ(messages->size(), 2u);
    EXPECT_EQ((*messages)[0].status, "01");
    EXPECT_EQ((*messages)[0].sender, "pp");
    EXPECT_EQ((*messages)[0].heading, "LOKET 17-05 10:00");
    EXPECT_EQ((*messages)[0].text, "Saldo belum masuk");
    EXPECT_FALSE((*messages)[0].unread);
    EXPECT_EQ((*messages)[1].sender, "hd");
    EXPECT_TRUE((*messages)[1].unread);
    EXPECT_TRUE(ConversationClosed(*messages));

    const auto fewer = ParseConversation("01<|>hdCHK");
    ASSERT_TRUE(fewer.has_value());
    ASSERT_EQ(fewer->size(), 1u);
    EXPECT_EQ((*fewer)[0].heading, "");
    EXPECT_EQ((*fewer)[0].text, "");
    EXPECT_FALSE(ConversationClosed(*fewer));

    EXPECT_FALSE(ParseConversation("01<|>pp<|>LOKET<|>teks<|>read").has_value());
    EXPECT_FALSE(ParseConversation("CH").has_value());
    EXPECT_FALSE(ParseConversation("").has_value());
    EXPECT_FALSE(ParseConversation("01<|>pp<|>LOKET<|>teks<|>readchk").has_value());
}

TEST(MessagesRecords, BoxHeights) {
    const struct {
        int length;
        int height;
    } cases[] = {{130, 71}, {97, 54}, {162, 71}, {32, 37}, {0, 37}, {33, 54}, {163, 88}};
    for (const auto& c : cases)
        EXPECT_EQ(MessageBoxHeight(c.length), c.height) << c.length;
}

// Every character 10 units wide.
int TenEach(std::string_view line) {
    int width = 0;
    for (char c : line)
        if (c != '\r') width += 10;
    return width;
}

TEST(MessagesRecords, WrapToWidth) {
    EXPECT_EQ(WrapToWidth("abcdefg", 30, TenEach), "abc\r\ndef\r\ng");
    EXPECT_EQ(WrapToWidth("abc", 30, TenEach), "abc");
    EXPECT_EQ(WrapToWidth("", 30, TenEach), "");
    // Breaks of the text itself start a line afresh.
    EXPECT_EQ(WrapToWidth("ab\r\ncdef", 30, TenEach), "ab\r\ncde\r\nf");
    // A label narrower than one character: one character per line, and the wrap ends.
    EXPECT_EQ(WrapToWidth("abc", 3, TenEach), "a\r\nb\r\nc");
    EXPECT_EQ(WrapToWidth("x", 0, TenEach), "x");
}

}  // namespace
}  // namespace tago
