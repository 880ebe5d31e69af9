// The exchanges against the in-process demo host: the request bytes as the host received them,
// checked against bodies worked out by hand, and what the engine does with the replies.
#include <gtest/gtest.h>

#include <QTcpServer>

#include "core/config_store.h"
#include "host/signature.h"
#include "support/demo_context.h"
#include "txn/exchanges.h"

namespace tago {
namespace {

// The fixed instant of the test clock, 2024-05-17 10:30:45.123, as the time elements write it.
constexpr const char* kTime7 = "0517103045";
// The same instant in six forms, in order MMDDhhmmss, DDhhmm, hhmmss, MMDD, YYMM and MMDD, so
// inquiry bodies can spell their time elements out literally.
constexpr const char* kTimes =
    "0517103045"
    "171030"
    "103045"
    "0517"
    "2405"
    "0517";
// The fake machine's fingerprint before sealing: adapter # user # drive.
constexpr const char* kPlainFingerprint = "52-54-00-12-34-56#kasir#DEMO DISK 500|SN0001|1.0#";

// Holds the pieces Matches cut from the body at each slot, so a test can check the signature and
// fingerprint or reuse the reference number.
struct Slots {
    std::string rrn;
    std::string sig;
    std::string fp;
};

// The body against a hand-written pattern: literal text with three slots, <RRN> (twelve digits),
// <SIG> (104 lower-case hex digits) and <FP> (a three-digit length and that many characters).
::testing::AssertionResult Matches(const std::string& body, const std::string& pattern,
                                   Slots* out) {
    // b walks the body and p walks the pattern. Each slot consumes a fixed or length-prefixed run
    // of the body, and any other text is compared literally up to the next '<'.
    std::size_t b = 0, p = 0;
    // Every failure reports the body offset reached and both strings, so a mismatch deep in a long
    // body can be located.
    auto fail = [&](const std::string& why) {
        return ::testing::AssertionFailure() << why << " at body offset " << b
                                             << "\n body:    " << body << "\n pattern: " << pattern;
    };
    while (p < pattern.size()) {
        if (pattern.compare(p, 5, "<RRN>") == 0) {
            out->rrn = body.substr(b, 12);
            // substr stops at the body's end, so a body that ends early gives fewer than twelve
            // characters and fails here.
            if (out->rrn.size() != 12 || !IsAllDigits(out->rrn)) return fail("no RRN");
            b += 12, p += 5;
        } else if (pattern.compare(p, 5, "<SIG>") == 0) {
            out->sig = body.substr(b, 104);
            if (out->sig.size() != 104 ||
                out->sig.find_first_not_of("0123456789abcdef") != std::string::npos)
                return fail("no signature");
            b += 104, p += 5;
        } else if (pattern.compare(p, 4, "<FP>") == 0) {
            const std::string prefix = body.substr(b, 3);
            if (prefix.size() != 3 || !IsAllDigits(prefix)) return fail("no fingerprint length");
            // The three digits give the length of what follows: a prefix of 045 would take the
            // next 45 characters as the fingerprint.
            const std::size_t n = static_cast<std::size_t>(std::stoi(prefix));
            out->fp = body.substr(b + 3, n);
            if (out->fp.size() != n) return fail("fingerprint cut short");
            b += 3 + n, p += 4;
        } else {
            // After the last slot, find returns npos; min turns it into the pattern's end so the
            // final literal runs to the end.
            const std::size_t next = std::min(pattern.find('<', p), pattern.size());
            const std::string literal = pattern.substr(p, next - p);
            if (body.compare(b, literal.size(), literal) != 0)
                return fail("expected \"" + literal + "\"");
            b += literal.size(), p = next;
        }
    }
    // Trailing bytes also fail, so the pattern must account for the whole body.
    if (b != body.size()) return fail("body goes on");
    return ::testing::AssertionSuccess();
}

class Exchanges : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        // Requests go to the second service endpoint. Each test starts with no operator messages,
        // so later counts see only what the test itself caused.
        ctx.channel.SelectEndpoint(ctx.channelState.ServiceEndpoint[1]);
        ASSERT_TRUE(demo.ui.Messages().empty());
    }

    // Recomputes element 55 with the identity the demo context signs with. The first argument is
    // the time element and the second the signed data, as the callers pass them.
    std::string Signature(std::string_view first, std::string_view second,
                          const std::string& idPP = "QAL0001") {
        const SignerIdentity who{idPP, "QAL", "kasir1", "rahasia1", "TKN-DEMO-0001"};
        return MessageSignature(ctx.hostProfile.Signature, who, first, second);
    }

    // The fingerprint travels encrypted under the site's configuration pass phrase. Decrypting
    // with it and stripping NULs must give the plain fingerprint; a failed decryption yields "?",
    // which never matches.
    void ExpectSealedFingerprint(const std::string& fp) {
        EXPECT_EQ(StripNul(DecryptText(fp, test::DemoSite().ConfigPassPhrase()).value_or("?")),
                  kPlainFingerprint);
    }

    // The reply the host might have sent for an inquiry, built element by element.
    static std::string InquiryReply(const std::vector<std::pair<int, std::string>>& elements) {
        TIsoAJN m;
        for (const auto& [k, v] : elements)
            m.SetBit(k, v);
        // Payment takes a reply body without the two characters Pack puts ahead of the message, so
        // they are cut here just as callers cut them from the engine's response.
        return m.Pack(2).substr(2);
    }

    std::string LastReceived() const {
        // With nothing received an empty string comes back, so Matches or Unpack fail instead of
        // calling back() on an empty vector.
        return demo.Received().empty() ? std::string() : demo.Received().back();
    }

    test::DemoHostContext demo;
    AppContext& ctx = demo.ctx();
};

// Each case sends one inquiry and matches the bytes the host got against a literal pattern. Only
// the reference number, signature and fingerprint are left open.
TEST_F(Exchanges, InquiryRequestBytes) {
    struct Case {
        const char* what;
        const char* idPP;
        const char* receipt;
        const char* customer;
        const char* product;
        const char* mtiAndBitmap;
        const char* e4;
        const char* e18;
        const char* e48;  // with its length prefix
    };
    // Traced from the cases: a trailing MP becomes two characters, "10" for 100301 with receipt
    // choice 1 and "00" for 400101, and such requests carry 0001 where others carry 5111. "D'ARCY"
    // goes as "D ARCY". A QLM point adds a zero amount. 307311X goes as 0601 with the code 307311.
    const Case cases[] = {
        {"MP for 100301 takes the receipt choice", "QAL0001", "1", "123456789012MP", "100301",
         "0200E23E400128C103080000000000000002", "", "0001", "021100301012345678901210"},
        {"without MP the data goes as typed", "QAL0001", "1", "123456789012", "100301",
         "0200E23E400128C103080000000000000002", "", "5111", "0191003010123456789012"},
        {"MP for other products becomes 00", "QAL0001", "1", "02212345678MP", "400101",
         "0200E23E400128C103080000000000000002", "", "0001", "02040010100221234567800"},
        {"an apostrophe goes as a blank", "QAL0001", "0", "D'ARCY", "500101",
         "0200E23E400128C103080000000000000002", "", "5111", "0135001010D ARCY"},
        {"QLM points send a zero amount", "QLM0001", "0", "123456789012", "100301",
         "0200F23E400128C103080000000000000002", "000000000000", "5111", "0191003010123456789012"},
        {"307311X is an 0601 and its code is cut to six", "QAL0001", "0", "081234567890", "307311X",
         "0601E23E400128C103080000000000000002", "", "5111", "0193073110081234567890"},
    };
    for (const Case& c : cases) {
        ctx.config.IdPP = c.idPP;
        ctx.config.ConfigReceipt = c.receipt;
        const std::size_t before = demo.Received().size();
        // The response keeps two leading characters ahead of the message; the demo puts "XX"
        // there.
        const std::string response = ctx.engine.Inquiry(c.customer, c.product);
        EXPECT_EQ(response.substr(0, 2), "XX") << c.what;
        ASSERT_EQ(demo.Received().size(), before + 1) << c.what;

        // The point's identifier is sent blank-padded to fifteen characters.
        const std::string idPP15 = std::string(c.idPP) + "        ";
        const std::string pattern = std::string(c.mtiAndBitmap) + "0200" + "380000" + c.e4 +
                                    kTimes + c.e18 + "03QAL" + "06kasir1" + "<RRN>" + "T0000001" +
                                    idPP15 + c.e48 + "104<SIG>" + "<FP>" + "013TKN-DEMO-0001" +
                                    "003002";
        Slots s;
        EXPECT_TRUE(Matches(LastReceived(), pattern, &s)) << c.what;
        // The signature covers the clock's time element and element 48 without its three-digit
        // length.
        EXPECT_EQ(s.sig, Signature(kTime7, std::string(c.e48).substr(3), c.idPP)) << c.what;
        ExpectSealedFingerprint(s.fp);
    }
    EXPECT_TRUE(demo.ui.Messages().empty());
}

// A payment made from an inquiry reply repeats the reply's reference number, time element and
// element 48. It changes the processing code to 180000 and drops the response code.
TEST_F(Exchanges, InquiryThenPaymentRepeatsTheHostsElements) {
    const std::string inquiry = ctx.engine.Inquiry("123456789012", "100301");
    TIsoAJN reply;
    reply.Unpack(inquiry.substr(2));
    ASSERT_EQ(reply.GetBit(0), "0210");
    ASSERT_EQ(reply.GetBit(39), "00");
    EXPECT_EQ(reply.GetBit(48).size(), 171u);
    EXPECT_EQ(reply.GetBit(4), "000000155000");
    TIsoAJN asked;
    // The first request the host received is the inquiry; its reference number is what the payment
    // must repeat.
    asked.Unpack(demo.Received()[0]);
    const std::string rrn = asked.GetBit(37);
    ASSERT_EQ(rrn.size(), 12u);

    const std::string payment = ctx.engine.Payment(inquiry.substr(2), 155000);
    TIsoAJN paid;
    paid.Unpack(payment.substr(2));
    EXPECT_EQ(paid.GetBit(39), "00") << paid.GetBit(62);
    EXPECT_EQ(paid.GetBit(3), "180000");

    TIsoAJN sent;
    sent.Unpack(LastReceived());
    EXPECT_EQ(sent.GetBit(0), "0200");
    EXPECT_EQ(sent.GetBit(37), rrn);  // the inquiry's reference number
    EXPECT_EQ(sent.GetBit(7), kTime7);
    EXPECT_FALSE(sent.IsPresent(39));
    EXPECT_EQ(sent.GetBit(48), reply.GetBit(48));
    // The demo host books exactly one payment under that reference and takes 155000 from the
    // deposit of 2500000.
    EXPECT_EQ(demo.products.PaymentsOf(rrn), 1);
    EXPECT_EQ(demo.products.DuplicatePayments(), 0);
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, 2500000 - 155000);
}

TEST_F(Exchanges, PaymentRequestBytesFromAnInquiryReply) {
    // Paper setting 4 makes element 40 "002", which appears in the pattern after the reference
    // number.
    ctx.config.ConfigPaper = "4";
    // The host's reply carries its own time stamp, not the clock's.
    const std::string body = InquiryReply({{3, "380000"},
                                           {4, "000000155000"},
                                           {7, "0101083000"},
                                           {11, "010830"},
                                           {37, "000000123456"},
                                           {39, "00"},
                                           {41, "T0000001"},
                                           {42, "QAL0001"},
                                           {48, "1003010123456789012"},
                                           {62, "TAGIHAN"},
                                           {127, "002"}});
    // Here the time element and element 11 come from the reply (0101083000 and 010830), not from
    // the clock, and the signature is computed over the reply's time.
    const std::string response = ctx.engine.Payment(body, 155000);
    ASSERT_EQ(response.substr(0, 6), "XX0210");
    const std::string pattern = std::string("0200B220000109C103080000000000000002") + "180000" +
                                "000000155000" + "0101083000" + "010830" + "03QAL" +
                                "000000123456" + "002" + "T0000001" + "QAL0001        " +
                                "0191003010123456789012" + "104<SIG>" + "<FP>" +
                                "013TKN-DEMO-0001" + "003002";
    Slots s;
    ASSERT_TRUE(Matches(LastReceived(), pattern, &s));
    EXPECT_EQ(s.sig, Signature("0101083000", "1003010123456789012"));
    ExpectSealedFingerprint(s.fp);
}

// Each case pays a reply whose element 40 is 555. It checks how the paper setting, element 92, the
// start of element 48 and a replacement 48 decide elements 40, 43 and 62.
TEST_F(Exchanges, PaymentElementRules) {
    const std::string location = "TOKO MAJU JAYA                          ";  // 40
    struct Case {
        const char* what;
        const char* paper;
        const char* e92;
        const char* e48;
        const char* newE48;
        const char* code;
        const char* e40;  // expected
        const char* e43;  // expected, "" absent
        bool keeps62;
    };
    // From the cases: paper 0 keeps 555, paper 3 gives 001, and papers 4 and 5 give 002. The
    // location goes in 43 when 92 is 00 or when 48 begins with 40, 52 or 7. Element 62 stays when
    // 92 is 00 or the product is 204111.
    const Case cases[] = {
        {"paper 0 keeps the host's 40", "0", "", "1003010123456789012", "", "180000", "555", "",
         false},
        {"paper 3", "3", "", "1003010123456789012", "", "180000", "001", "", false},
        {"paper 4", "4", "", "1003010123456789012", "", "180000", "002", "", false},
        {"paper 5", "5", "", "1003010123456789012", "", "180000", "002", "", false},
        {"92 = 00 names the point and keeps 62", "0", "00", "1003010123456789012", "", "180000",
         "555", "40", true},
        {"92 other than 00 drops 62", "0", "01", "1003010123456789012", "", "180000", "555", "",
         false},
        {"204111 keeps 62", "0", "", "2041110123456789012", "", "180000", "555", "", true},
        {"48 beginning 40 names the point", "0", "", "4001010221234567800", "", "180000", "555",
         "40", false},
        {"48 beginning 52", "0", "", "5200010123", "", "180000", "555", "40", false},
        {"48 beginning 7", "0", "", "7100010123", "", "180000", "555", "40", false},
        {"a new 48 replaces it and decides 43", "0", "", "1003010123456789012",
         "4001010221234567800", "180000", "555", "40", false},
        {"follow-up code", "0", "", "1003010123456789012", "", "170000", "555", "", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        ctx.config.ConfigPaper = c.paper;
        // The reference cycles through 000000000100 to 000000000109 and must come back unchanged
        // in element 37.
        const std::string rrn = "00000000010" + std::to_string(n++ % 10);
        const std::string body = InquiryReply({{3, "380000"},
                                               {4, "000000155000"},
                                               {7, "0101083000"},
                                               {37, rrn},
                                               {39, "00"},
                                               {40, "555"},
                                               {42, "QAL0001"},
                                               {48, c.e48},
                                               {62, "STRUK"},
                                               {92, c.e92},
                                               {127, "002"}});
        // The amount 20000 replaces the reply's 155000 and is sent as 000000020000; the processing
        // code and any replacement 48 come from the case.
        ctx.engine.Payment(body, 20000, "", "", "", c.code, c.newE48);
        TIsoAJN sent;
        sent.Unpack(LastReceived());
        // An empty replacement keeps the reply's 48, and the signature must follow whichever 48
        // was sent.
        const std::string e48 = *c.newE48 ? c.newE48 : c.e48;
        EXPECT_EQ(sent.GetBit(3), c.code) << c.what;
        EXPECT_EQ(sent.GetBit(4), "000000020000") << c.what;
        EXPECT_EQ(sent.GetBit(37), rrn) << c.what;
        EXPECT_FALSE(sent.IsPresent(39)) << c.what;
        EXPECT_EQ(sent.GetBit(40), c.e40) << c.what;
        // An absent 43 compares as empty, so presence and content are checked in one expectation.
        EXPECT_EQ(sent.IsPresent(43) ? sent.GetBit(43) : "", *c.e43 ? location : "") << c.what;
        EXPECT_EQ(sent.IsPresent(62), c.keeps62) << c.what;
        EXPECT_EQ(sent.GetBit(48), e48) << c.what;
        EXPECT_EQ(sent.GetBit(55), Signature("0101083000", e48)) << c.what;
        EXPECT_EQ(sent.GetBit(92), c.e92) << c.what;
    }

    // Elements given by the screen; empty ones leave the host's in place.
    const std::string body = InquiryReply(
        {{7, "0101083000"}, {37, "000000000200"}, {48, "1003010123"}, {120, "HOST120"}});
    // The screen supplies 121 and 46; the empty third argument leaves the host's 120 in place.
    ctx.engine.Payment(body, 5000, "E121", "E46", "");
    TIsoAJN sent;
    sent.Unpack(LastReceived());
    EXPECT_EQ(sent.GetBit(121), "E121");
    EXPECT_EQ(sent.GetBit(46), "E46");
    EXPECT_EQ(sent.GetBit(120), "HOST120");
}

TEST_F(Exchanges, NetworkInfoAndAdminRequestBytes) {
    EXPECT_EQ(ctx.engine.NetworkInfo("001").substr(0, 6), "XX0810");
    // The network information request carries only the times and the code 001, with no signature
    // or fingerprint.
    EXPECT_EQ(LastReceived(), std::string("0800") + "82200000000000000400000000000002" +
                                  "0517103045" + "171030" + "001" + "003002");

    const std::string reply = ctx.engine.AdminRequest("", "503");
    EXPECT_EQ(reply.substr(0, 6), "XX0810");
    const std::string pattern = std::string("0800") + "8200000120C1030C0400000000000002" + kTime7 +
                                "03QAL" + "06kasir1" + "T0000001" + "QAL0001        " + "001." +
                                "104<SIG>" + "<FP>" + "013TKN-DEMO-0001" + "0072.0.0.1" + "503" +
                                "003002";
    Slots s;
    ASSERT_TRUE(Matches(LastReceived(), pattern, &s));
    EXPECT_EQ(s.sig, Signature(kTime7, "."));
    ExpectSealedFingerprint(s.fp);
    // Blank data would drop the signed element: it goes as "." too.
    ctx.engine.AdminRequest("   ", "503");
    TIsoAJN sent;
    sent.Unpack(LastReceived());
    EXPECT_EQ(sent.GetBit(48), ".");

    // The reply carries this point and today's token.
    const AdminReply read = ctx.engine.ReadAdminReply(reply, ReplyCheck::ThisPointAndToken);
    EXPECT_TRUE(read.Answered);
    EXPECT_FALSE(read.CheckFailed);
    EXPECT_EQ(read.ResponseCode, "00");  // the demo host accepts this version
}

TEST_F(Exchanges, ReportRequestHasNoVersionAndReportsItsOwnFailure) {
    const std::string reply = ctx.engine.ReportRequest("20240517", "509");
    EXPECT_EQ(reply.substr(0, 6), "XX0810");
    // The date goes as element 48 with length 008, and the signature covers it.
    const std::string pattern = std::string("0800") + "8200000120C103080400000000000002" + kTime7 +
                                "03QAL" + "06kasir1" + "T0000001" + "QAL0001        " +
                                "00820240517" + "104<SIG>" + "<FP>" + "013TKN-DEMO-0001" + "509" +
                                "003002";
    Slots s;
    ASSERT_TRUE(Matches(LastReceived(), pattern, &s));
    EXPECT_EQ(s.sig, Signature(kTime7, "20240517"));

    // Listening on port 0 takes a free port from the system; closing it leaves a port that refuses
    // connections.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const std::string port = std::to_string(closed.serverPort());
    closed.close();
    // The report goes to the alternative endpoint, now the closed port. It returns empty and
    // reports once with U03:W-TR.
    ctx.channelState.AlternativeEndpoint = "127.0.0.1:" + port + ":2";
    EXPECT_EQ(ctx.engine.ReportRequest("", "509"), "");
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().code, "U03:W-TR");
    EXPECT_NE(demo.ui.Last().text.find("Gagal Koneksi Ke Server Reporting\r\rUlangi sekali lagi !"),
              std::string::npos);
}

TEST_F(Exchanges, BuildCustomRequestSendsNothingAndPaysLikeAnInquiry) {
    // Builds a signed payment body without sending it. The body carries the location in 43 and 00
    // in 92, and the arguments E119 and E120 appear in element order near the end.
    const std::string body = ctx.engine.BuildCustomRequest("0200", "180000", 10500, "E120", "E119",
                                                           "3073110081234567890");
    EXPECT_TRUE(demo.Received().empty());
    const std::string pattern = std::string("0200") + "B238400128E103080000001000000302" +
                                "180000" + "000000010500" + "0517103045" + "171030" + "103045" +
                                "0517" + "5111" + "03QAL" + "06kasir1" + "<RRN>" + "T0000001" +
                                "QAL0001        " + "TOKO MAJU JAYA                          " +
                                "0193073110081234567890" + "104<SIG>" + "<FP>" +
                                "013TKN-DEMO-0001" + "00" + "004E119" + "004E120" + "003002";
    Slots s;
    ASSERT_TRUE(Matches(body, pattern, &s));
    EXPECT_EQ(s.sig, Signature(kTime7, "3073110081234567890"));

    // Paying that body sends the reference number it was built with, and the host books one
    // payment under it.
    const std::string paid = ctx.engine.Payment(body, 10500);
    EXPECT_EQ(paid.substr(0, 6), "XX0210");
    TIsoAJN sent;
    sent.Unpack(LastReceived());
    EXPECT_EQ(sent.GetBit(37), s.rrn);
    EXPECT_EQ(sent.GetBit(43), "TOKO MAJU JAYA                          ");
    EXPECT_EQ(sent.GetBit(92), "00");
    EXPECT_EQ(demo.products.PaymentsOf(s.rrn), 1);
}

// With transactions closed, the inquiry and the payment each return empty without sending, ask for
// a restart and tell the operator: two restarts and two messages.
TEST_F(Exchanges, ClosedPaymentsSendNothingAndRestart) {
    ctx.session.TransactionsAllowed = false;
    EXPECT_EQ(ctx.engine.Inquiry("123456789012", "100301"), "");
    EXPECT_EQ(ctx.engine.Payment(InquiryReply({{7, "0101083000"}, {48, "1003010123"}}), 1000), "");
    EXPECT_TRUE(demo.Received().empty());
    EXPECT_EQ(demo.platform.restarts, 2);
    ASSERT_EQ(demo.ui.Messages().size(), 2u);
    EXPECT_EQ(demo.ui.Last().code, "U03:I-TR");
    EXPECT_EQ(demo.ui.Last().text,
              "PROSES PEMBAYARAN TIDAK DAPAT DILAKUKAN.\rSILAHKAN CETAK BUKTI SETOR TERLEBIH "
              "DAHULU.\rAPLIKASI AKAN DIRESTART SECARA OTOMATIS.");
    // Administrative requests are not payments.
    EXPECT_NE(ctx.engine.AdminRequest("", "503"), "");
}

TEST_F(Exchanges, AFailedExchangeIsNeverRepeatedNorReversed) {
    // The demo host closes the connection without a reply for this customer.
    EXPECT_EQ(ctx.engine.Inquiry("990000000004", "100301"), "");
    EXPECT_EQ(demo.Received().size(), 1u);
    EXPECT_TRUE(demo.ui.Messages().empty());  // inquiries do not report the time-out

    const std::string body =
        InquiryReply({{7, "0101083000"}, {37, "000000000300"}, {48, "1003010990000000004"}});
    // The failed payment is sent once and not repeated, and LastRequestLeft reports that it left.
    EXPECT_EQ(ctx.engine.Payment(body, 155000), "");
    EXPECT_EQ(demo.Received().size(), 2u);
    // It left, so it may have been carried out: no invitation to try again; the screen tells
    // the outcome is unknown.
    EXPECT_TRUE(ctx.engine.LastRequestLeft());
    EXPECT_TRUE(demo.ui.Messages().empty());
    // Every body received starts with 02, so no message of another class, such as a reversal,
    // followed the failure.
    for (const std::string& body : demo.Received())
        EXPECT_EQ(body.substr(0, 2), "02") << body.substr(0, 4);
    EXPECT_EQ(demo.products.DuplicatePayments(), 0);

    // A screen that pays the same inquiry twice is caught by the host's count.
    const std::string good = InquiryReply(
        {{7, "0101083000"}, {37, "000000000301"}, {42, "QAL0001"}, {48, "1003010123456789012"}});
    // The engine sends both payments of the same reply; only the host's count of repeated
    // references catches the second.
    ctx.engine.Payment(good, 1000);
    ctx.engine.Payment(good, 1000);
    EXPECT_EQ(demo.products.DuplicatePayments(), 1);
}

TEST_F(Exchanges, PaymentsWithoutAnInquiryOrWithANegativeAmountAreNotSent) {
    // An empty body, a body that does not unpack and a negative amount are each refused before
    // sending.
    EXPECT_EQ(ctx.engine.Payment("", 1000), "");
    EXPECT_EQ(ctx.engine.Payment("garbage", 1000), "");
    EXPECT_EQ(ctx.engine.Payment(InquiryReply({{7, "0101083000"}, {48, "1003010123"}}), -1), "");
    // BuildCustomRequest refuses a negative amount too but adds no message, so the three messages
    // come from the three Payment calls.
    EXPECT_EQ(ctx.engine.BuildCustomRequest("0200", "180000", -1, "", "", "1003010123"), "");
    EXPECT_TRUE(demo.Received().empty());
    // Nothing left the machine, so LastRequestLeft stays false.
    EXPECT_FALSE(ctx.engine.LastRequestLeft());
    // The operator hears why for each payment, not only a screen's general failure.
    ASSERT_EQ(demo.ui.Messages().size(), 3u);
    for (const OperatorMessage& m : demo.ui.Messages()) {
        EXPECT_EQ(m.code, "U03:W-TR");
        EXPECT_EQ(m.text, kPaymentNotSentText);
    }
}

// An inquiry reply without element 7 is still paid: the signature covers it as empty.
TEST_F(Exchanges, APaymentWithoutElement7IsSent) {
    const std::string body = InquiryReply(
        {{37, "000000000302"}, {42, "QAL0001"}, {48, "1003010123456789012"}});
    EXPECT_NE(ctx.engine.Payment(body, 1000), "");
    ASSERT_EQ(demo.Received().size(), 1u);
    TIsoAJN sent;
    sent.Unpack(demo.Received().back());
    EXPECT_FALSE(sent.IsPresent(7));
    // Without element 7 the signature is computed over an empty time.
    EXPECT_EQ(sent.GetBit(55), Signature("", "1003010123456789012"));
    EXPECT_TRUE(demo.ui.Messages().empty());
}

// The cut-off closing payments in the middle of a run: a bill already paid still gets its
// receipt sheets (they move no money), later payments are refused, and the restart comes after
// the run, once.
TEST_F(Exchanges, ACutOffDuringARunRestartsAfterIt) {
    const std::string paid = InquiryReply(
        {{7, "0101083000"}, {37, "000000000303"}, {42, "QAL0001"}, {48, "1003010123456789012"}});
    // BeginRun holds the restart back until EndRun.
    ctx.engine.BeginRun();
    ctx.session.TransactionsAllowed = false;
    // A follow-up 170000 with amount 0 and "1" as the fifth argument is still sent after the
    // cut-off, while the later 180000 payments are refused.
    EXPECT_NE(ctx.engine.Payment(paid, 0, {}, {}, "1", "170000"), "");  // a sheet still comes
    EXPECT_EQ(ctx.engine.Payment(paid, 1000), "");
    EXPECT_EQ(ctx.engine.Payment(paid, 1000), "");
    EXPECT_EQ(demo.platform.restarts, 0);
    EXPECT_EQ(demo.Received().size(), 1u);
    // The operator is told once for two refusals, and the restart count stays 0 until EndRun
    // raises it to 1.
    ASSERT_EQ(demo.ui.Messages().size(), 1u);  // told once
    EXPECT_EQ(demo.ui.Last().text.rfind("PROSES PEMBAYARAN TIDAK DAPAT DILAKUKAN.", 0), 0u);
    ctx.engine.EndRun();
    EXPECT_EQ(demo.platform.restarts, 1);
}

TEST_F(Exchanges, AnOversizedRequestIsRefusedWithAMessage) {
    // A thousand-digit customer number makes the request too large; it is refused before sending,
    // with one U03:W-TR message.
    EXPECT_EQ(ctx.engine.Inquiry(std::string(1000, '1'), "100301"), "");
    EXPECT_TRUE(demo.Received().empty());
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().code, "U03:W-TR");
}

// Records every call to the balance view and presets the session to 777, 88 and a warning, so a
// test can tell whether a reply replaced the stored values.
class Balance : public Exchanges {
  protected:
    void SetUp() override {
        Exchanges::SetUp();
        ctx.engine.SetBalanceView([this](const SessionState& s) {
            shown.push_back({s.DepositBalance, s.QrisBalance, s.LowBalanceWarning});
        });
        ctx.session.DepositBalance = 777;
        ctx.session.QrisBalance = 88;
        ctx.session.LowBalanceWarning = true;
    }
    struct Shown {
        Money balance;
        Money qris;
        bool low;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
};

TEST_F(Balance, ReplyReadWithDotsAndShown) {
    ctx.engine.RefreshBalance();
    EXPECT_EQ(ctx.session.DepositBalance, 2500000);
    EXPECT_EQ(ctx.session.QrisBalance, 150000);
    EXPECT_FALSE(ctx.session.LowBalanceWarning);
    EXPECT_EQ(shown, (std::vector<Shown>{{2500000, 150000, false}}));
    // The balance request is an 0800 with 11 all zeros, 48 ".", 70 "200" and no 62, signed over
    // "." with the clock's time.
    TIsoAJN sent;
    sent.Unpack(LastReceived());
    EXPECT_EQ(sent.GetBit(0), "0800");
    EXPECT_EQ(sent.GetBit(11), "000000");
    EXPECT_EQ(sent.GetBit(48), ".");
    EXPECT_EQ(sent.GetBit(70), "200");
    EXPECT_FALSE(sent.IsPresent(62));
    EXPECT_EQ(sent.GetBit(55), Signature(kTime7, "."));

    // Below the threshold, and negative values shown as none.
    demo.products.SetBalance("QAL0001", {50000, 100000, -5000});
    ctx.engine.RefreshBalance();
    EXPECT_EQ(shown.back(), (Shown{50000, 0, true}));
    demo.products.SetBalance("QAL0001", {-1500, 0, 0});
    ctx.engine.RefreshBalance();
    EXPECT_EQ(shown.back(), (Shown{0, 0, false}));
    EXPECT_TRUE(demo.ui.Messages().empty());
}

TEST_F(Balance, RefusalShowsTheHostsTextAndTheStoredValues) {
    // QAL0002 has no deposit at the demo host. The refusal leaves the preset values, which are
    // shown as they are, and the operator sees the fixed text.
    ctx.config.IdPP = "QAL0002";  // no deposit at the demo host
    ctx.session.UserId = "loket";
    ctx.session.Password = "loket123";
    ctx.engine.RefreshBalance();
    EXPECT_EQ(shown, (std::vector<Shown>{{777, 88, true}}));
    ASSERT_EQ(demo.ui.Messages().size(), 1u);
    EXPECT_EQ(demo.ui.Last().code, "U03:I-TR");
    EXPECT_EQ(demo.ui.Last().text,
              "SALDO PAYMENT POINT INI TIDAK DAPAT DITAMPILKAN\r\nSILAHKAN HUBUNGI CUSTOMER "
              "SERVICE");
}

TEST_F(Balance, FailedOrGarbledRepliesKeepTheStoredValues) {
    // The replaced handler answers 00 with an element 62 that cannot be read as a balance, so the
    // stored 777 stays and no message is added.
    demo.host->Handlers().Add({"0800", "", "200", sim::Scope::Administrative},
                              [](const sim::DemoRequest&, sim::DemoReply& r) {
                                  r.message.SetBit(39, "00");
                                  r.message.SetBit(62, "||SALDO|100||");
                              });
    ctx.engine.RefreshBalance();
    EXPECT_EQ(ctx.session.DepositBalance, 777);

    // Port 1 on the local host refuses the connection. The stored values are shown again, and the
    // only message is the channel's own.
    ctx.channelState.AlternativeEndpoint = "127.0.0.1:1:1";
    ctx.engine.RefreshBalance();
    EXPECT_EQ(shown, (std::vector<Shown>{{777, 88, true}, {777, 88, true}}));
    ASSERT_EQ(demo.ui.Messages().size(), 1u);  // the channel's own message
    EXPECT_NE(demo.ui.Last().text.find("Gagal Koneksi Ke Server Adminitrasi"), std::string::npos);
}

}  // namespace
}  // namespace tago
