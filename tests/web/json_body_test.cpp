/*
 * Pins the exact JSON text built for catalogue requests. The rrn comes first, and the session's
 * merchant, account and counter ids sit under "request", followed by any extra pairs in the order
 * given, with no blanks. String escaping changes only what JSON requires and passes other bytes
 * through unchanged.
 */
#include <gtest/gtest.h>

#include "web/json_body.h"

namespace tago {
namespace {

const WebSession kSession{"QAL0001", "kasir01", "T01", "tok", "2.0.0.1", "QAL"};

TEST(CatalogueBody, KeysInOrderWithoutBlanks) {
    EXPECT_EQ(CatalogueBody("123456789012", kSession),
              R"({"rrn":"123456789012","request":{"merchantID":"QAL0001","accountID":"kasir01",)"
              R"("counterID":"T01"}})");
    EXPECT_EQ(CatalogueBody("000000000001", kSession, {{"param", "KAI"}, {"begin", "2024-01-05"}}),
              R"({"rrn":"000000000001","request":{"merchantID":"QAL0001","accountID":"kasir01",)"
              R"("counterID":"T01","param":"KAI","begin":"2024-01-05"}})");
}

// A user id containing quotes must stay inside its own string value. Its quotes come out escaped,
// so the only real counterID key is the session's "T01".
TEST(CatalogueBody, ValuesCannotReshapeTheRequest) {
    WebSession session = kSession;
    session.UserId = R"(x","counterID":"T99)";
    EXPECT_EQ(
        CatalogueBody("1", session, {{"param", "a\"b\\c"}}),
        R"({"rrn":"1","request":{"merchantID":"QAL0001","accountID":"x\",\"counterID\":\"T99",)"
        R"("counterID":"T01","param":"a\"b\\c"}})");
}

TEST(JsonString, EscapesOnlyWhatJsonNeeds) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", "\"\""},
        {"PDAM KOTA 01-/", "\"PDAM KOTA 01-/\""},
        {"\"", "\"\\\"\""},
        {"\\", "\"\\\\\""},
        {"a\r\nb\tc", "\"a\\r\\nb\\tc\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("\x08\x0c", 2), "\"\\b\\f\""},
        {"caf\xE9 \x7F", "\"caf\xE9 \x7F\""},  // Windows-1252 bytes pass unchanged
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonString(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tago
