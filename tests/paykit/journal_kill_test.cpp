// A counter killed (power cut, crash) while a payment waits for the host: this test program
// runs itself a second time as the counter, pays a customer the demo host debits and then
// leaves without a reply, and is killed with SIGKILL while it waits. The next start finds the
// payment unknown, and the bill cannot be paid again.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include "core/payment_journal.h"
#include "paykit/payment_outcome.h"
#include "support/demo_context.h"

namespace tago {
namespace {

constexpr const char* kFolderVariable = "TAGO_TEST_PAYING_CHILD_FOLDER";
constexpr const char* kEndpointVariable = "TAGO_TEST_PAYING_CHILD_ENDPOINT";
constexpr const char* kSilentCustomer = "531100000015";  // debited, then no reply

// The counter's side; it runs only inside the child started below.
TEST(PayingChild, PaysAndWaitsForTheHost) {
    const QByteArray folder = qgetenv(kFolderVariable);
    const QByteArray endpoint = qgetenv(kEndpointVariable);
    if (folder.isEmpty() || endpoint.isEmpty()) GTEST_SKIP() << "runs as the killed counter only";
    test::FixedClock clock(test::DemoInstant());
    test::ScriptedOperator ui;
    test::FakePlatform platform;
    std::string error;
    auto context = AppContext::Create(
        AppServices{test::DemoSite(), ui, clock, platform, folder.toStdString(), nullptr}, false,
        &error);
    ASSERT_NE(context, nullptr) << error;
    AppContext& c = *context;
    test::LogInDemoCounter(c);
    c.channelState.ServiceEndpoint[1] = endpoint.toStdString();
    c.channel.SelectEndpoint(endpoint.toStdString());
    const ProductReply inquiry =
        ReadReply(c.engine.Inquiry(SpaceRightPad(kSilentCustomer, 20) + "00", "100301"));
    ASSERT_EQ(inquiry.Element(39), "00");
    PaymentAsk ask;
    ask.inquiryBody = inquiry.body;
    ask.amount = ParseRupiah(Trim(inquiry.Element(4)));
    ask.productCode = "100301";
    ask.customer = kSilentCustomer;
    ask.screen = "Tf_pln_postpaidfm";
    PayOnce(c, ask);  // the parent kills this process while it waits here
}

TEST(KilledCounter, PaymentInFlightIsUnknownAndGuardedAtTheNextStart) {
    test::DemoHostContext demo(60);  // the child would wait a minute for the reply
    ASSERT_TRUE(demo.started) << demo.startError;
    QTemporaryDir counterFolder;
    const std::string folder = counterFolder.path().toStdString() + "/";

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kFolderVariable, QString::fromStdString(folder));
    env.insert(kEndpointVariable, QString::fromStdString(demo.host->EndpointOf(1)));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=PayingChild.PaysAndWaitsForTheHost"});
    ASSERT_TRUE(child.waitForStarted(10000));
    // The host carried the payment out; the child now waits for a reply that does not come.
    const bool debited = QTest::qWaitFor(
        [&] { return demo.products.Ledger().PaymentsOfCustomer(kSilentCustomer) == 1; }, 60000);
    const std::string journalBeforeKill = test::ReadFile(folder + std::string(kPaymentJournalFile));
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_TRUE(debited) << child.readAllStandardOutput().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // Written ahead: the entry was on the disk before the request left, with no outcome.
    EXPECT_EQ(journalBeforeKill.rfind("send|", 0), 0u) << journalBeforeKill;
    EXPECT_EQ(journalBeforeKill.find("outcome|"), std::string::npos) << journalBeforeKill;

    // The next start: the payment is unknown, for the reason the program stopped.
    test::FixedClock clock(test::DemoInstant().addSecs(600));
    test::ScriptedOperator ui;
    test::FakePlatform platform;
    std::string error;
    auto next = AppContext::Create(
        AppServices{test::DemoSite(), ui, clock, platform, folder, nullptr}, false, &error);
    ASSERT_NE(next, nullptr) << error;
    const JournalRecord* open = next->journal.OpenUnknownFor("100301/531100000015");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->reason, kProgramStoppedReason);
    EXPECT_EQ(open->payment.customer, kSilentCustomer);
    EXPECT_EQ(next->journal.OpenUnknown().size(), 1u);
    EXPECT_EQ(OpenUnknownNotice(1).find("ADA 1 PEMBAYARAN"), 0u);

    // And the bill is not paid again from there.
    next->session.UserId = "kasir1";
    PaymentAsk again;
    again.inquiryBody = "0210";
    again.amount = open->payment.amount;
    again.productCode = "100301";
    again.customer = kSilentCustomer;
    const PaymentResult held = PayOnce(*next, again);
    EXPECT_TRUE(held.blockedByOpenUnknown);
    EXPECT_EQ(ui.Last().text, OpenUnknownBlockText(kSilentCustomer));
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer(kSilentCustomer), 1);
}

}  // namespace
}  // namespace tago
