// Reading administrative replies: placeholders, unpacking and the marks of this payment point.
#include <gtest/gtest.h>

#include "host/host_profile.h"
#include "host/signature.h"
#include "support/fake_platform.h"
#include "support/fixtures.h"
#include "txn/admin_reply.h"

namespace tago {
namespace {

// Each case packs a reply with code 39, point 42, token 45, host text 62 and element 70, and reads
// it under one ReplyCheck. A failed check must turn the code into 99, set CheckFailed and replace
// the host's text with the fixed failure text. Passing cases keep both the code and the text.
TEST(AdminReply, ResponseCheckOnlyTurnsAFailedSuccessInto99) {
    std::string error;
    const HostProfile profile = *HostProfile::FromSite(test::DemoSite(), &error);
    test::FakePlatform machine;
    RequestSigner signer(profile.Signature, machine, "pass", false);
    signer.Identity() = {"QAL0001", "QAL", "kasir1", "rahasia1", "TKN"};
    const QDate today(2024, 5, 17);
    // The token depends on the day, so the case built with today.addDays(-1) must fail against
    // today.
    const std::string token = DailyToken(profile.Signature, signer.Identity(), today);
    // The lower-case copy shows that the token comparison does not ignore case.
    std::string lower = token;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    struct Case {
        const char* what;
        const char* code;
        std::string e42;
        std::string e45;
        ReplyCheck check;
        const char* expectedCode;
        bool failed;
    };
    // Traced from the cases: leading blanks in 42 still match the point. Under ThisPointAndToken a
    // refusal without marks keeps its code. EveryReply checks refusals too, so an unmarked 05
    // becomes 99.
    const Case cases[] = {
        {"marks good", "00", "QAL0001", token, ReplyCheck::ThisPointAndToken, "00", false},
        {"point with blanks", "00", "  QAL0001", token, ReplyCheck::ThisPointAndToken, "00", false},
        {"other point", "00", "QAL0002", token, ReplyCheck::ThisPointAndToken, "99", true},
        {"token in lower case", "00", "QAL0001", lower, ReplyCheck::ThisPointAndToken, "99", true},
        {"yesterday's token", "00", "QAL0001",
         DailyToken(profile.Signature, signer.Identity(), today.addDays(-1)),
         ReplyCheck::ThisPointAndToken, "99", true},
        {"no marks, not checked", "00", "", "", ReplyCheck::None, "00", false},
        {"refusal keeps its code", "05", "", "", ReplyCheck::ThisPointAndToken, "05", false},
        {"every reply: unmarked refusal", "05", "", "", ReplyCheck::EveryReply, "99", true},
        {"every reply: marked refusal", "05", "QAL0001", token, ReplyCheck::EveryReply, "05",
         false},
    };
    for (const Case& c : cases) {
        TIsoAJN m;
        m.SetBit(39, c.code);
        m.SetBit(42, c.e42);
        m.SetBit(45, c.e45);
        m.SetBit(62, "TEKS HOST");
        m.SetBit(70, "001");
        // Replies reach ReadAdminReply with two characters ahead of the message, as the engine
        // returns them; "XX" fills them here.
        const std::string response = "XX" + m.Pack(12).substr(2);
        const AdminReply r = ReadAdminReply(response, c.check, signer, today);
        EXPECT_TRUE(r.Answered) << c.what;
        EXPECT_EQ(r.ResponseCode, c.expectedCode) << c.what;
        EXPECT_EQ(r.CheckFailed, c.failed) << c.what;
        EXPECT_EQ(r.Text, c.failed ? "  GAGAL MEMPROSES RESPONSE  " : "TEKS HOST") << c.what;
        EXPECT_EQ(r.Message.GetBit(0), "0810") << c.what;
    }

    // An empty response counts as no answer and is not Ok, while a single character counts as
    // answered but leaves no response code.
    const AdminReply none = ReadAdminReply("", ReplyCheck::ThisPointAndToken, signer, today);
    EXPECT_FALSE(none.Answered);
    EXPECT_FALSE(none.Ok());
    const AdminReply stub = ReadAdminReply("X", ReplyCheck::None, signer, today);
    EXPECT_TRUE(stub.Answered);
    EXPECT_EQ(stub.ResponseCode, "");
}

}  // namespace
}  // namespace tago
