// Settling unknown payments on the real screens against the demo host: an electricity bill
// paid and its reply lost is found paid by "CEK KE SERVER" (receipt and its ticked insurance
// once, the key free again), one dropped before the debit is found not paid and can be paid
// once more, a host that cannot answer leaves it open, and a person can settle it by hand.
#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>

#include "console/open_console.h"
#include "console/report_screens.h"
#include "console/unknown_payments.h"
#include "core/payment_journal.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/product_widgets.h"
#include "paykit/settle_payment.h"
#include "print/printer_sink_sim.h"
#include "products/pln_postpaid.h"
#include "products/product_screens.h"
#include "support/demo_context.h"

namespace tago {
namespace {

using test::PrinterSinkSimulator;

constexpr const char* kLost = "531100000016";     // debited, then the connection closes
constexpr const char* kDropped = "531100000030";  // the connection closes before the debit

class SettleUnknown : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        AppContext& c = demo.ctx();
        c.config.ConfigReceipt = "1";
        c.config.ConfigPaper = "0";
        c.config.ConfigTypePrinter = "LX-300+";
        c.startup.DotMatrixMode = true;
        c.session.ProductFlags[0] = true;  // insurance sold with the bill
        c.session.ProductPrices = {{"900041", "5000"}};
        auto sink = std::make_unique<PrinterSinkSimulator>();
        printer = sink.get();
        c.UseRawSink(std::move(sink));
        RegisterProductScreens(c.screens);
        RegisterReportScreens(c.screens);
    }
    void TearDown() override {
        delete bill.data();
        delete status.data();
    }

    template <typename T>
    T* In(QWidget* screen, const char* name) {
        T* widget = screen->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QWidget* Open(const char* className) {
        AppContext& c = demo.ctx();
        const ScreenFactory* factory = c.screens.Find(className);
        EXPECT_NE(factory, nullptr) << className;
        if (factory == nullptr) return nullptr;
        QWidget* screen = (*factory)(c, nullptr);
        screen->show();
        return screen;
    }

    // The bill screen, as the console opens it: one customer listed and paid, insured or not.
    void PayBill(const std::string& number, bool insured) {
        AppContext& c = demo.ctx();
        delete bill.data();
        c.console.ProductCode = "100301";
        c.channel.SelectEndpoint(c.channelState.ServiceEndpoint[1]);
        bill = Open("Tf_pln_postpaidfm");
        ASSERT_NE(bill, nullptr);
        DigitsEdit* field = In<DigitsEdit>(bill, "txtIdpel");
        QTest::keyClicks(field, ToQString(number));
        QTest::keyClick(field, Qt::Key_Return);
        auto* list = In<QTableWidget>(bill, "sgPerorangan");
        ASSERT_EQ(list->rowCount(), 1);
        if (insured) {
            list->setCurrentCell(0, Tf_pln_postpaidfm::colAsuransi);
            QTest::keyClick(list, Qt::Key_Space);
            demo.ui.QueueAnswer(kResultYes);  // the payment
            demo.ui.QueueAnswer(kResultYes);  // the insurance
        } else {
            demo.ui.QueueAnswer(kResultYes);
        }
        QTest::keyClicks(In<TmmRupiahEdit>(bill, "txtBayar"), "1000000");
        QTest::mouseClick(In<QPushButton>(bill, "btnBayar"), Qt::LeftButton);
    }

    Tf_StatusPembayaran* Status() {
        delete status.data();
        status = qobject_cast<Tf_StatusPembayaran*>(Open("Tf_StatusPembayaran"));
        EXPECT_NE(status, nullptr);
        return status;
    }

    bool Shown(const std::string& text) const {
        for (const OperatorMessage& m : demo.ui.Messages())
            if (m.text == text) return true;
        return false;
    }

    test::DemoHostContext demo;
    PrinterSinkSimulator* printer = nullptr;
    QPointer<QWidget> bill;
    QPointer<Tf_StatusPembayaran> status;
};

TEST_F(SettleUnknown, APaymentFoundPaidPrintsItsReceiptAndBuysItsInsuranceOnce) {
    ASSERT_NO_FATAL_FAILURE(PayBill(kLost, true));
    ASSERT_EQ(demo.ctx().journal.OpenUnknown().size(), 1u);
    EXPECT_TRUE(printer->Jobs().empty());
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("900041"), 0);

    Tf_StatusPembayaran* screen = Status();
    ASSERT_EQ(screen->Rows(), 1);
    EXPECT_EQ(screen->Cell(0, Tf_StatusPembayaran::colIdPelanggan), kLost);
    EXPECT_EQ(screen->Cell(0, Tf_StatusPembayaran::colProduk), "100301");
    EXPECT_EQ(screen->Cell(0, Tf_StatusPembayaran::colJumlah), "114.500");
    demo.ui.Clear();
    QTest::mouseClick(screen->btnCekServer, Qt::LeftButton);

    EXPECT_TRUE(Shown(SettledPaidText(kLost))) << demo.MessageTexts().front();
    // The bill's receipt as the host kept it, then the policy of the ticked insurance.
    ASSERT_EQ(printer->Jobs().size(), 2u);
    EXPECT_NE(printer->Jobs()[0].bytes.find("IDPEL : " + std::string(kLost)), std::string::npos);
    EXPECT_NE(printer->Jobs()[0].bytes.find("ASLI"), std::string::npos);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("100301"), 1);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("900041"), 1);
    EXPECT_EQ(demo.products.Ledger().CarriedOutOf(kLost), 2);  // the bill and its insurance
    // Settled: nothing open, the key free, the note gone; nothing left to ask again.
    EXPECT_TRUE(demo.ctx().journal.OpenUnknown().empty());
    EXPECT_EQ(demo.ctx().journal.OpenUnknownFor(CustomerKey("100301", kLost)), nullptr);
    EXPECT_FALSE(QFile::exists(
        QString::fromStdString(SettleNotePath(demo.ctx().programFolder, "100301", kLost))));
    EXPECT_EQ(screen->Rows(), 0);
    EXPECT_FALSE(screen->btnCekServer->isEnabled());
    bool journaled = false;
    for (const JournalRecord& r : demo.ctx().journal.All())
        journaled =
            journaled || (r.payment.customer == kLost && r.state == JournalState::SettledPaid);
    EXPECT_TRUE(journaled);

    // A restart reads the same: nothing open, so nothing printed or bought again.
    PaymentJournal again(demo.ctx().programFolder);
    ASSERT_TRUE(again.Load(demo.ctx().clock.Now()));
    EXPECT_TRUE(again.OpenUnknown().empty());
    EXPECT_EQ(Status()->Rows(), 0);
    EXPECT_EQ(printer->Jobs().size(), 2u);
}

TEST_F(SettleUnknown, APaymentDroppedBeforeTheDebitIsNotPaidAndCanBePaidOnce) {
    ASSERT_NO_FATAL_FAILURE(PayBill(kDropped, false));
    ASSERT_EQ(demo.ctx().journal.OpenUnknown().size(), 1u);
    const Money before = demo.products.BalanceOf("QAL0001")->balance;

    demo.ui.Clear();
    QTest::mouseClick(Status()->btnCekServer, Qt::LeftButton);
    EXPECT_TRUE(Shown(SettledNotPaidText(kDropped)));
    EXPECT_TRUE(printer->Jobs().empty());
    EXPECT_TRUE(demo.ctx().journal.OpenUnknown().empty());
    EXPECT_EQ(demo.products.Ledger().CarriedOutOf(kDropped), 0);

    // Paid again: the host now carries it out, once.
    ASSERT_NO_FATAL_FAILURE(PayBill(kDropped, false));
    EXPECT_EQ(demo.products.Ledger().CarriedOutOf(kDropped), 1);
    EXPECT_EQ(demo.products.BalanceOf("QAL0001")->balance, before - 93500);
    ASSERT_EQ(printer->Jobs().size(), 1u);
    EXPECT_TRUE(demo.ctx().journal.OpenUnknown().empty());
}

TEST_F(SettleUnknown, AHostThatCannotAnswerLeavesItOpen) {
    ASSERT_NO_FATAL_FAILURE(PayBill(kLost, true));
    // The administrative endpoint on a port where nothing listens.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    demo.ctx().channelState.AlternativeEndpoint = "127.0.0.1:" + std::to_string(port) + ":2";

    Tf_StatusPembayaran* screen = Status();
    demo.ui.Clear();
    QTest::mouseClick(screen->btnCekServer, Qt::LeftButton);
    EXPECT_TRUE(Shown(std::string(kSettleNoAnswerText)));
    EXPECT_EQ(screen->Rows(), 1);
    EXPECT_EQ(demo.ctx().journal.OpenUnknown().size(), 1u);
    EXPECT_TRUE(printer->Jobs().empty());
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("900041"), 0);
}

TEST_F(SettleUnknown, AGroupTheDayListCannotShowIsNeverCalledNotPaid) {
    // A multi-payment group left unanswered: the customer's day list holds nothing, which for a
    // group does not prove the host did not carry it out.
    AppContext& c = demo.ctx();
    JournalPayment p;
    p.id = "g1";
    p.time = c.clock.Now();
    p.operatorId = "kasir1";
    p.productCode = "100301";
    p.customer = kDropped;
    p.customerKey = CustomerKey("100301", kDropped);
    p.amount = 93500;
    p.stan = "000001";
    p.rrn = "000000000001";
    p.screen = "Tf_multipayment";
    ASSERT_TRUE(c.journal.RecordSending(p));
    ASSERT_TRUE(c.journal.RecordOutcome("g1", JournalState::Unknown, "tanpa jawaban", c.clock.Now()));

    Tf_StatusPembayaran* screen = Status();
    demo.ui.Clear();
    QTest::mouseClick(screen->btnCekServer, Qt::LeftButton);
    EXPECT_TRUE(Shown(std::string(kSettleCannotTellText)));
    EXPECT_EQ(screen->Rows(), 1);
    EXPECT_EQ(c.journal.OpenUnknown().size(), 1u);
}

TEST_F(SettleUnknown, SettledByHandWithAReasonOnly) {
    ASSERT_NO_FATAL_FAILURE(PayBill(kLost, false));
    Tf_StatusPembayaran* screen = Status();
    demo.ui.Clear();
    QTest::mouseClick(screen->btnManual, Qt::LeftButton);
    EXPECT_TRUE(Shown("Isi alasan atau nomor tiket helpdesk terlebih dahulu."));
    EXPECT_EQ(screen->Rows(), 1);

    QTest::keyClicks(screen->txtAlasan, "HD-20240517-001");
    demo.ui.QueueAnswer(kResultNo);
    QTest::mouseClick(screen->btnManual, Qt::LeftButton);
    EXPECT_EQ(screen->Rows(), 1);

    demo.ui.QueueAnswer(kResultYes);
    QTest::mouseClick(screen->btnManual, Qt::LeftButton);
    EXPECT_EQ(screen->Rows(), 0);
    EXPECT_TRUE(demo.ctx().journal.OpenUnknown().empty());
    bool journaled = false;
    for (const JournalRecord& r : demo.ctx().journal.All())
        journaled = journaled || (r.state == JournalState::SettledByHand &&
                                  r.reason.find("HD-20240517-001") != std::string::npos);
    EXPECT_TRUE(journaled);
    // Nothing asked of the host, nothing printed.
    EXPECT_TRUE(printer->Jobs().empty());
}

TEST_F(SettleUnknown, AnUnreadableNoteStillPrintsTheReceiptAndSaysWhatWasNotDone) {
    ASSERT_NO_FATAL_FAILURE(PayBill(kLost, true));
    QFile note(QString::fromStdString(SettleNotePath(demo.ctx().programFolder, "100301", kLost)));
    ASSERT_TRUE(note.exists());
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("\x01\x02 not a note");
    note.close();

    demo.ui.Clear();
    QTest::mouseClick(Status()->btnCekServer, Qt::LeftButton);
    EXPECT_TRUE(Shown(std::string(kSettleBadNoteText)));
    EXPECT_EQ(printer->Jobs().size(), 1u);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("900041"), 0);
    EXPECT_TRUE(demo.ctx().journal.OpenUnknown().empty());
}

// The console opening with an unknown payment open asks whether to settle it now; "Ya" opens
// the settling screen in the work area, "Tidak" opens nothing.
TEST_F(SettleUnknown, TheConsoleOffersTheScreenWhenAnyIsOpen) {
    AppContext& c = demo.ctx();
    JournalPayment p;
    p.id = c.journal.NewId(c.clock.Now());
    p.time = c.clock.Now();
    p.productCode = "100301";
    p.customer = kLost;
    p.customerKey = CustomerKey("100301", kLost);
    p.amount = 114500;
    ASSERT_TRUE(c.journal.RecordSending(p));
    ASSERT_TRUE(c.journal.RecordOutcome(p.id, JournalState::Unknown, "tanpa jawaban", p.time));
    for (const int answer : {kResultNo, kResultYes}) {
        SCOPED_TRACE(answer);
        demo.ui.Clear();
        demo.ui.QueueAnswer(answer);
        const std::unique_ptr<TF_MenuUtama> console = test::OpenConsole(demo);
        bool asked = false;
        for (const OperatorMessage& m : demo.ui.Messages())
            asked = asked || (m.code == "F02:C-TR" && m.text == UnknownPaymentsOfferText(1));
        EXPECT_TRUE(asked);
        auto* screen = console->findChild<Tf_StatusPembayaran*>();
        EXPECT_EQ(screen != nullptr && screen->isVisible(), answer == kResultYes);
        if (screen != nullptr) {
            EXPECT_EQ(screen->Rows(), 1);
        }
    }
}

}  // namespace
}  // namespace tago
