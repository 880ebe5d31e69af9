// The demo helpdesk ("624") and the demo deposit tickets ("637", "621") answering from
// sim/data: payloads laid out by hand, what they keep, and their staged refusals.
#include <gtest/gtest.h>

#include "sim/deposit.h"
#include "sim/messages.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"

namespace tago::sim {
namespace {

// The fixed clock supplies the heading of a new reply (17-05-2024 10:30) and the creation time of
// a deposit ticket.
const QDateTime kNow(QDate(2024, 5, 17), QTime(10, 30, 45));

// Loads both answerers from sim/data into one dispatcher. Tests change their in-memory state, so
// SetUp gives each test fresh data.
class InboxAnswers : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(messages.Load(test::SourcePath("sim/data"), &error)) << error;
        ASSERT_TRUE(deposit.Load(test::SourcePath("sim/data"), &error)) << error;
        messages.Register(dispatcher);
        // This base URL is what the "621" answer joins with its banner path, as checked at the end
        // of DepositBehaviours.
        deposit.Register(dispatcher, "http://127.0.0.1:1/");
    }

    // Sends an administrative 0800 request straight to the chosen handler without any socket. The
    // service code goes in element 70, the data in 48, the cashier in 35 and the payment point in
    // 42. When no handler matches, the test fails and an empty reply is returned.
    DemoReply Ask(const std::string& code, const std::string& data,
                  const std::string& idPP = "QAL0001") {
        TIsoAJN request;
        request.SetBit(0, "0800");
        request.SetBit(35, "kasir1");
        request.SetBit(42, idPP);
        request.SetBit(48, data);
        request.SetBit(70, code);
        DemoReply reply;
        const Handler* handler = dispatcher.Find(request, true);
        EXPECT_NE(handler, nullptr);
        if (handler != nullptr) (*handler)(DemoRequest{request, 0, true, true}, reply);
        return reply;
    }

    test::FixedClock clock{kNow};
    DemoMessages messages{clock};
    DemoDeposit deposit{clock};
    Dispatcher dispatcher;
};

TEST_F(InboxAnswers, ConversationListAndOneConversation) {
    // In element 48 the first three digits choose the action, and "001" lists the payment point's
    // conversations. Fields are joined by "<|>" and conversations by "<*>".
    DemoReply r = Ask("624", "001");
    EXPECT_EQ(r.message.GetBit(39), "00");
    EXPECT_EQ(r.message.GetBit(62),
              "123<|>13-05-2024<|>DIJAWAB<|>SALDO BELUM BERTAMBAH SETELAH TRANSFER<*>"
              "124<|>15-05-2024<|>JAWABAN BARU<|>STRUK PLN TIDAK TERCETAK<*>"
              "125<|>02-05-2024<|>SELESAI<|>GANTI NOMOR HP PEMILIK LOKET");

    // "0020000000125" is "002" followed by the ten-digit ticket 0000000125. It shows that
    // conversation's messages, each ending with its read mark, and only the last mark carries the
    // CHK suffix.
    r = Ask("624", "0020000000125");
    EXPECT_EQ(r.message.GetBit(62),
              "10<|>pp<|>LOKET kasir1 - 02-05-2024 10:00<|>Mohon ganti nomor HP pemilik loket "
              "menjadi 081234567890.<|>read<*>"
              "10<|>hd<|>HELPDESK - 02-05-2024 10:20<|>Nomor HP pemilik loket sudah kami ganti. "
              "Terima kasih.<|>readCHK");

    // The unread answer is read once shown.
    EXPECT_NE(Ask("624", "0020000000124").message.GetBit(62).find("<|>unreadCHK"),
              std::string::npos);
    // Asking again with "reload" appended shows the same conversation, now marked as read.
    EXPECT_NE(Ask("624", "0020000000124reload").message.GetBit(62).find("<|>readCHK"),
              std::string::npos);

    // Another payment point's conversation, a bad ticket field, the staged ones.
    EXPECT_EQ(Ask("624", "0020000000901").message.GetBit(39), "14");
    // "002123" is too short for a ten-digit ticket and is refused with 14, the same code as a
    // ticket belonging to another payment point.
    EXPECT_EQ(Ask("624", "002123").message.GetBit(39), "14");
    // Under QAL0002, ticket 901 answers without any CHK mark, and ticket 902 is a staged refusal
    // with code 05 and a fixed text.
    r = Ask("624", "0020000000901", "QAL0002");
    EXPECT_EQ(r.message.GetBit(39), "00");
    EXPECT_EQ(r.message.GetBit(62).find("CHK"), std::string::npos);
    r = Ask("624", "0020000000902", "QAL0002");
    EXPECT_EQ(r.message.GetBit(39), "05");
    EXPECT_EQ(r.message.GetBit(62), "PERCAKAPAN SEDANG DIPERIKSA HELPDESK");
}

TEST_F(InboxAnswers, RepliesNewConversationsAndRatingsAreKept) {
    // "003" plus the ticket plus text appends a reply. The CR LF inside the text is kept, and the
    // heading is built from the cashier name and the clock.
    EXPECT_EQ(Ask("624", "0030000000123Sudah saya kirim\r\nfotonya").message.GetBit(39), "00");
    const auto& thread = messages.MessagesOf("123");
    ASSERT_EQ(thread.size(), 3u);
    EXPECT_EQ(thread[2].sender, "pp");
    EXPECT_EQ(thread[2].heading, "LOKET kasir1 - 17-05-2024 10:30");
    EXPECT_EQ(thread[2].text, "Sudah saya kirim\r\nfotonya");
    // An empty reply text gets 30, and a reply to conversation 125 gets a fixed refusal text.
    EXPECT_EQ(Ask("624", "0030000000123").message.GetBit(39), "30");
    EXPECT_EQ(Ask("624", "0030000000125teks").message.GetBit(62), "PERCAKAPAN SUDAH DITUTUP");

    // "004" plus a subject opens ticket 903, the next one after the data's 902. The "<|>" inside
    // the subject is stored with spaces between its characters, so it cannot split the payload's
    // fields.
    EXPECT_EQ(Ask("624", "004Printer <|> macet").message.GetBit(62),
              "PESAN DITERIMA, NO TIKET 903");
    ASSERT_NE(messages.Conversation("903"), nullptr);
    EXPECT_EQ(messages.Conversation("903")->subject, "Printer < | > macet");
    // Both an empty subject and one of 513 characters are refused with 30.
    EXPECT_EQ(Ask("624", "004").message.GetBit(39), "30");
    EXPECT_EQ(Ask("624", "004" + std::string(513, 'x')).message.GetBit(39), "30");

    // "00500000001234" splits into "005", ticket "0000000123" and rating 4, and it sets the status
    // to "10". "00500000001243x" leaves "3x" after ticket 124 and is refused with 30.
    EXPECT_EQ(Ask("624", "00500000001234").message.GetBit(39), "00");
    EXPECT_EQ(messages.Conversation("123")->rating, 4);
    EXPECT_EQ(messages.Conversation("123")->status, "10");
    EXPECT_EQ(Ask("624", "00500000001243x").message.GetBit(39), "30");
}

TEST_F(InboxAnswers, DepositTicketsOnePerPaymentPoint) {
    // Element 48 for "637" is an action word with an optional "|" and an amount. GET with no
    // pending ticket gives 19, and SET with 150000 gives 13.
    EXPECT_EQ(Ask("637", "GET-TIKET").message.GetBit(39), "19");
    EXPECT_EQ(Ask("637", "SET-TIKET|150000").message.GetBit(39), "13");
    DemoReply r = Ask("637", "SET-TIKET|1500000");
    EXPECT_EQ(r.message.GetBit(39), "00");
    const DemoTicket* t = deposit.PendingOf("QAL0001");
    ASSERT_NE(t, nullptr);
    // The ticket code is three digits and is added to the amount to form the transfer amount. For
    // example, code 123 turns 1500000 into 1501123.
    const std::string code = std::to_string(t->code);
    EXPECT_EQ(code.size(), 3u);
    // The ticket opens at the clock time and closes three hours later, at 10:30:45 and 13:30:45.
    EXPECT_EQ(r.message.GetBit(62), code + "|1500000|" + std::to_string(1500000 + t->code) +
                                        "|TRANSFER BANK|2024-05-17 10:30:45|2024-05-17 13:30:45|"
                                        "0|2500|4000|6500");
    // GET returns the pending ticket unchanged. A second SET while one is pending is refused with
    // 94 and is not counted as created.
    EXPECT_EQ(Ask("637", "GET-TIKET").message.GetBit(62), r.message.GetBit(62));
    EXPECT_EQ(Ask("637", "SET-TIKET|1000000").message.GetBit(39), "94");
    EXPECT_EQ(deposit.Created("QAL0001"), 1);

    // DEL needs the transfer amount including the code, so the bare amount gets 14. After the
    // delete, GET again finds nothing.
    EXPECT_EQ(Ask("637", "DEL-TIKET|1500000").message.GetBit(39), "14");
    EXPECT_EQ(Ask("637", "DEL-TIKET|" + std::to_string(1500000 + t->code)).message.GetBit(39),
              "00");
    EXPECT_EQ(deposit.Cancelled("QAL0001"), 1);
    EXPECT_EQ(Ask("637", "GET-TIKET").message.GetBit(39), "19");

    // The pending ticket of the data file; a ticket past its deadline is gone.
    r = Ask("637", "GET-TIKET", "QAL0002");
    // QAL0002's ticket from the data file has code 321 on 500000, giving 500321. Moving the clock
    // 121 minutes later makes it expire, and GET answers 19.
    EXPECT_EQ(r.message.GetBit(62).substr(0, 18), "321|500000|500321|");
    clock.Set(kNow.addSecs(121 * 60));
    EXPECT_EQ(Ask("637", "GET-TIKET", "QAL0002").message.GetBit(39), "19");
}

TEST_F(InboxAnswers, DepositBehaviours) {
    const struct {
        DepositBehaviour behaviour;
        const char* data;
        const char* code;
        const char* text;
    } cases[] = {
        {DepositBehaviour::RefuseGet, "GET-TIKET", "05", "LAYANAN TIKET DEPOSIT SEDANG GANGGUAN"},
        {DepositBehaviour::RefuseGetSilently, "GET-TIKET", "05", ""},
        {DepositBehaviour::RefuseSet, "SET-TIKET|100000", "05", "TOP UP PLAFON SEMENTARA DITUTUP"},
        {DepositBehaviour::RefuseSetSilently, "SET-TIKET|100000", "05", ""},
    };
    for (const auto& c : cases) {
        // A behaviour set on a payment point stays until it is replaced, so each case sets its own
        // behaviour before asking.
        deposit.SetBehaviour("QAL0001", c.behaviour);
        const DemoReply r = Ask("637", c.data);
        EXPECT_EQ(r.message.GetBit(39), c.code) << c.data;
        EXPECT_EQ(r.message.GetBit(62), c.text) << c.data;
    }
    // Forged marks the reply as forged, BadTime puts text where a time belongs, and RefuseDelete
    // refuses with 05 even for a ticket that does not exist.
    deposit.SetBehaviour("QAL0001", DepositBehaviour::Forged);
    EXPECT_TRUE(Ask("637", "SET-TIKET|100000").forged);
    deposit.SetBehaviour("QAL0001", DepositBehaviour::BadTime);
    EXPECT_NE(Ask("637", "GET-TIKET").message.GetBit(62).find("|BESOK SIANG|"), std::string::npos);
    deposit.SetBehaviour("QAL0001", DepositBehaviour::RefuseDelete);
    EXPECT_EQ(Ask("637", "DEL-TIKET|1").message.GetBit(39), "05");
    // The data file's refusing payment point.
    EXPECT_EQ(Ask("637", "SET-TIKET|100000", "QAL000001").message.GetBit(39), "05");

    // "621" returns the registered base URL joined with the banner path and counts each request.
    DemoReply info = Ask("621", "001");
    EXPECT_EQ(info.message.GetBit(39), "00");
    EXPECT_EQ(info.message.GetBit(62), "http://127.0.0.1:1/banner/deposit-info.jpg");
    EXPECT_EQ(deposit.InfoRequests(), 1);
}

}  // namespace
}  // namespace tago::sim
