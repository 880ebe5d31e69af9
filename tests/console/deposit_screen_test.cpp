// The deposit ticket screen and the deposit information picture on their real widgets against
// the demo host: what was asked in which order, what the operator saw, and how many tickets
// the host made.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "console/deposit_screens.h"
#include "core/ui/rupiah_edit.h"
#include "inbox_fixture.h"
#include "web/demo_servers.h"

namespace tago {
namespace {

using sim::DepositBehaviour;

// This is the payment point whose tickets the demo host keeps; every lookup on demo.deposit in
// these tests uses it.
constexpr const char* kPoint = "QAL0001";

class DepositTest : public test::InboxFixture {
  protected:
    // Sent() lists the requests that reached the host in order. pBawah and pnlMenuAtas are the
    // console strips that the deposit screen hides while it is open.
    DepositTest() : InboxFixture("637") {}

    // Opening the screen fetches the pending ticket at once, so each Open adds a GET-TIKET to
    // Sent(). The screen is parented to area.
    Tf_tiketdeposit* Open() {
        auto* screen = new Tf_tiketdeposit(demo.ctx(), &area);
        screen->show();
        return screen;
    }
    // Selecting all first makes the typed amount replace whatever the edit holds, so Pay can be
    // called repeatedly on one screen.
    void Pay(Tf_tiketdeposit* screen, const QString& amount) {
        screen->txtNominalSetor->selectAll();
        QTest::keyClicks(screen->txtNominalSetor, amount);
        QTest::mouseClick(screen->btnBayarSekarang, Qt::LeftButton);
    }
    static std::string Text(const QLabel* label) { return FromQString(label->text()); }
};

// Before any ticket exists, the screen starts on the amount panel pnlthp1, with no timer and no
// message.
TEST_F(DepositTest, NoTicketThenAnAmountMakesOneAndTheCountdownRuns) {
    Tf_tiketdeposit* screen = Open();
    EXPECT_TRUE(pBawah->isHidden());
    EXPECT_TRUE(pnlMenuAtas->isHidden());
    EXPECT_EQ(screen->panels->currentWidget(), screen->pnlthp1);
    EXPECT_FALSE(screen->Timer1->isActive());
    EXPECT_TRUE(demo.ui.Messages().empty());
    EXPECT_TRUE(test::Unnamed(screen).empty()) << test::Unnamed(screen).front();
    EXPECT_TRUE(test::FitsWorkArea(*screen));

    // A preset writes its amount and is framed; typing takes the frame away.
    QTest::mouseClick(screen->imgButton[2], Qt::LeftButton);
    EXPECT_EQ(screen->txtNominalSetor->Numerik(), 1000000);
    for (QFrame* line : screen->imgBingkai)
        EXPECT_FALSE(line->isHidden());
    QTest::keyClick(screen->txtNominalSetor, Qt::Key_Backspace);
    for (QFrame* line : screen->imgBingkai)
        EXPECT_TRUE(line->isHidden());
    QTest::mouseClick(screen->imgButton[3], Qt::LeftButton);
    EXPECT_EQ(screen->txtNominalSetor->Numerik(), 1500000);

    // Pressing pay sends a second GET-TIKET before SET-TIKET, so a ticket made elsewhere since
    // opening would be found first.
    QTest::mouseClick(screen->btnBayarSekarang, Qt::LeftButton);
    const sim::DemoTicket* ticket = demo.deposit.PendingOf(kPoint);
    ASSERT_NE(ticket, nullptr);
    // The total is the amount plus the ticket code: a code of 321 gives 1500321.
    const std::string total = std::to_string(1500000 + ticket->code);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"GET-TIKET", "GET-TIKET", "SET-TIKET|1500000"}));
    EXPECT_EQ(demo.deposit.Created(kPoint), 1);
    EXPECT_TRUE(demo.ui.Messages().empty());
    EXPECT_EQ(screen->panels->currentWidget(), screen->pnlthp2);
    EXPECT_EQ(Text(screen->lblIdTiket), "ID Tiket : #" + std::to_string(ticket->code));
    EXPECT_EQ(Text(screen->lblNominal), "Top Up Saldo Rp.1.500.000");
    EXPECT_EQ(Text(screen->lblReqTiket), "17 MEI 2024 (10:30 WIB)");
    EXPECT_EQ(Text(screen->lblKadaluarsaTiket), "17 MEI 2024 (13:30 WIB)");
    // The deadline travels in whole seconds; the host's clock stands at 10:30:45.123.
    EXPECT_EQ(Text(screen->Label14), "02 : 59 : 59");
    EXPECT_EQ(Text(screen->lblBiayaAdmin[3]), "Biaya Admin Rp 6.500");
    // This check assumes a three-digit code. With 1500321, substr(4) is "321", so the details read
    // "1.500.321".
    EXPECT_EQ(Text(screen->lblTotalDtl), "1.500." + total.substr(4));
    // SplitTotal of "1.500.321" gives head "1.50" and tail "0.321", the two spans checked here.
    EXPECT_NE(Text(screen->lblTotalSetor).find(">1.50</span>"), std::string::npos);
    EXPECT_NE(Text(screen->lblTotalSetor).find(">0." + total.substr(4) + "</span>"),
              std::string::npos);
    EXPECT_TRUE(screen->Timer1->isActive());

    // Advancing 1:02:05 from 02:59:59 leaves 01:57:54. Timer1Timer is called directly instead of
    // waiting for the timer.
    demo.clock.AdvanceMs((3600 + 2 * 60 + 5) * 1000);
    screen->Timer1Timer();
    EXPECT_EQ(Text(screen->Label14), "01 : 57 : 54");
    EXPECT_TRUE(screen->isVisible());

    // The account number goes to the clipboard without its blanks.
    QTest::mouseClick(screen->lnkCopy[0], Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1234567890");

    // Cancel from the details panel with the digits of the total.
    QTest::mouseClick(screen->btnDetailPembayaran, Qt::LeftButton);
    EXPECT_EQ(screen->panels->currentWidget(), screen->pnlthp3);
    QTest::mouseClick(screen->btnBatal, Qt::LeftButton);
    // The cancel request carries the total as plain digits, the same value the host made.
    EXPECT_EQ(Sent().back(), "DEL-TIKET|" + total);
    EXPECT_EQ(demo.deposit.Cancelled(kPoint), 1);
    EXPECT_EQ(demo.ui.Last().text, "TIKET DEPOSIT BERHASIL DIBATALKAN");
    EXPECT_EQ(screen->panels->currentWidget(), screen->pnlthp1);
    EXPECT_FALSE(screen->Timer1->isActive());

    // Closing the screen brings back both console strips it hid.
    screen->close();
    EXPECT_FALSE(pBawah->isHidden());
    EXPECT_FALSE(pnlMenuAtas->isHidden());
}

TEST_F(DepositTest, APendingTicketIsShownAndNoSecondIsMade) {
    // With a pending ticket, opening goes straight to the details panel pnlthp3 and starts the
    // countdown.
    demo.deposit.SetPending(kPoint, 1000000000, 9562, 90);
    Tf_tiketdeposit* screen = Open();
    EXPECT_EQ(screen->panels->currentWidget(), screen->pnlthp3);
    EXPECT_EQ(Text(screen->lblTotalDtl), "1.000.009.562");
    EXPECT_NE(Text(screen->lblTotalSetor).find(">1.000.00</span>"), std::string::npos);
    EXPECT_NE(Text(screen->lblTotalSetor).find("color:#ff0000\">9.562</span>"),
              std::string::npos);
    // The ticket label shows the same five-character tail that is drawn in red.
    EXPECT_EQ(Text(screen->lblTiketDtl), "9.562");
    EXPECT_TRUE(screen->Timer1->isActive());

    // Another counter of the payment point made a ticket after this screen opened.
    demo.deposit.ClearPending(kPoint);
    Tf_tiketdeposit* second = Open();
    EXPECT_EQ(second->panels->currentWidget(), second->pnlthp1);
    // The ticket appears only after the second screen opened, so its opening fetch found nothing.
    // The pending ticket is caught by the fetch made on pressing pay.
    demo.deposit.SetPending(kPoint, 500000, 321, 60);
    Pay(second, "500000");
    // Instead of making a ticket, the screen states the pending total, switches to its details and
    // sends no SET-TIKET.
    EXPECT_EQ(demo.ui.Last().text,
              "ANDA MASIH MEMILIKI TIKET YANG MASIH MENGGANTUNG SEBESAR Rp. 500.321");
    EXPECT_EQ(second->panels->currentWidget(), second->pnlthp3);
    EXPECT_EQ(Sent().back(), "GET-TIKET");
    EXPECT_EQ(demo.deposit.Created(kPoint), 0);
}

// Sent() stays at the single opening GET-TIKET in every case, so the amount rule is applied before
// anything is sent. Each message carries code U02:I-TR.
TEST_F(DepositTest, AmountsOutsideTheRuleSendNothing) {
    Tf_tiketdeposit* screen = Open();
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"0", "NOMINAL SETORAN MINIMUM Rp.100.000"},
        {"99999", "NOMINAL SETORAN MINIMUM Rp.100.000"},
        {"150000", "NOMINAL SETORAN HARUS KELIPATAN Rp.100.000"},
    };
    for (const auto& c : cases) {
        Pay(screen, c.typed);
        EXPECT_EQ(demo.ui.Last().code, "U02:I-TR") << c.typed;
        EXPECT_EQ(demo.ui.Last().text, c.message) << c.typed;
    }
    EXPECT_EQ(Sent().size(), 1u);
}

// Each case records whether the refusal already hits the opening fetch. A refusal with a text
// shows the host's text; a silent one shows the screen's own.
TEST_F(DepositTest, RefusalsShowTheHostsTextOrOurs) {
    const struct {
        DepositBehaviour behaviour;
        bool atOpening;  // refused before anything is typed
        const char* message;
    } cases[] = {
        {DepositBehaviour::RefuseGet, true, "LAYANAN TIKET DEPOSIT SEDANG GANGGUAN"},
        {DepositBehaviour::RefuseGetSilently, true,
         "GAGAL MENDAPATKAN TIKET DEPOSIT, SILAHKAN ULANGI KEMBALI."},
        {DepositBehaviour::RefuseSet, false, "TOP UP PLAFON SEMENTARA DITUTUP"},
        {DepositBehaviour::RefuseSetSilently, false,
         "GAGAL MEMBUAT TIKET DEPOSIT, SILAHKAN ULANGI KEMBALI."},
        {DepositBehaviour::Forged, false, "GAGAL MEMPROSES RESPONSE"},
    };
    for (const auto& c : cases) {
        // Messages are cleared and a fresh screen is opened per case, so the counts and the last
        // message belong to that case alone.
        demo.ui.Clear();
        demo.deposit.SetBehaviour(kPoint, c.behaviour);
        Tf_tiketdeposit* screen = Open();
        // FetchFailed reports whether the opening fetch was refused, and only those cases show a
        // message before anything is typed.
        EXPECT_EQ(screen->FetchFailed(), c.atOpening);
        if (c.atOpening) {
            ASSERT_EQ(demo.ui.Messages().size(), 1u);
            EXPECT_EQ(demo.ui.Last().text, c.message);
        } else {
            EXPECT_TRUE(demo.ui.Messages().empty());
        }
        // During "BAYAR SEKARANG" a refusal is told as well.
        Pay(screen, "200000");
        EXPECT_EQ(demo.ui.Last().text, c.message);
        // After any refusal during pay, the screen stays on the amount panel with no countdown.
        EXPECT_EQ(screen->panels->currentWidget(), screen->pnlthp1);
        EXPECT_FALSE(screen->Timer1->isActive());
        // Only the untrusted "00" left a ticket at the host, which the next press finds.
        EXPECT_EQ(demo.deposit.Created(kPoint), c.behaviour == DepositBehaviour::Forged ? 1 : 0);
        screen->close();
    }

    // A refused cancel keeps the ticket and the countdown.
    demo.deposit.SetBehaviour(kPoint, DepositBehaviour::RefuseDelete);
    demo.deposit.SetPending(kPoint, 300000, 123, 30);
    Tf_tiketdeposit* screen = Open();
    QTest::mouseClick(screen->btnBatal, Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "TIKET SEDANG DIPROSES, TIDAK DAPAT DIBATALKAN");
    EXPECT_EQ(screen->panels->currentWidget(), screen->pnlthp3);
    EXPECT_TRUE(screen->Timer1->isActive());
    EXPECT_NE(demo.deposit.PendingOf(kPoint), nullptr);
}

TEST_F(DepositTest, TheDeadlineClosesTheScreen) {
    // A ticket with a one-minute deadline reads 00:00:59 at opening, because of the host clock's
    // fraction of a second.
    demo.deposit.SetPending(kPoint, 300000, 123, 1);
    QPointer<Tf_tiketdeposit> screen = Open();
    EXPECT_EQ(Text(screen->Label14), "00 : 00 : 59");
    // Two minutes later, the countdown clamps at zero, the screen hides and the strips return.
    demo.clock.AdvanceMs(2 * 60 * 1000);
    screen->Timer1Timer();
    EXPECT_EQ(Text(screen->Label14), "00 : 00 : 00");
    EXPECT_FALSE(screen->isVisible());
    EXPECT_FALSE(pBawah->isHidden());
    // The screen deletes itself later, so only processing DeferredDelete events empties the
    // QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
}

TEST_F(DepositTest, ATicketTimeThatIsNoDateStopsTheCountdownWithAMessage) {
    // When the deadline cannot be read, it is shown as the host sent it, the countdown shows
    // dashes and never starts, and one message explains why.
    demo.deposit.SetBehaviour(kPoint, DepositBehaviour::BadTime);
    demo.deposit.SetPending(kPoint, 300000, 123, 30);
    Tf_tiketdeposit* screen = Open();
    EXPECT_EQ(screen->panels->currentWidget(), screen->pnlthp3);
    EXPECT_FALSE(screen->Timer1->isActive());
    EXPECT_EQ(Text(screen->Label14), "-- : -- : --");
    EXPECT_EQ(Text(screen->lblKadaluarsaTiket), "BESOK SIANG");
    EXPECT_EQ(demo.ui.Last().text,
              "BATAS WAKTU TIKET DEPOSIT TIDAK DAPAT DIBACA.\rHITUNG MUNDUR TIDAK DIJALANKAN.");
    // A timer tick afterwards leaves the screen open, since there is no deadline to reach.
    screen->Timer1Timer();
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(DepositTest, TheInformationPictureIsAskedForAndFetchedOnce) {
    test::DemoWebServer web;
    ASSERT_TRUE(web.Start());
    // The host hands out the picture's address on the local web server, so the popup fetches it
    // over HTTP.
    demo.deposit.Register(demo.host->Handlers(),
                          "http://127.0.0.1:" + std::to_string(web.Port()) + "/");
    const QRect screen(0, 0, 1366, 768);
    const QPixmap served(QString::fromStdString(web.Data() + "/banner/deposit-info.jpg"));
    ASSERT_FALSE(served.isNull());
    // Two openings reach both the host and the web server only once, so the picture is kept after
    // the first.
    for (int opening = 0; opening < 2; ++opening) {
        Tf_PopUpDeposit popup(demo.ctx());
        ASSERT_TRUE(popup.LoadPicture(screen));
        EXPECT_EQ(popup.imgDeposit->pixmap().size(), served.size());
        // The window is the picture plus 20 by 100, centred on the screen and shifted 10 right and
        // 15 down.
        EXPECT_EQ(popup.size(), served.size() + QSize(20, 100));
        EXPECT_EQ(popup.pos(), QPoint((1366 - popup.width()) / 2 + 10,
                                      (768 - popup.height()) / 2 + 15));
        EXPECT_TRUE(popup.lblInfo->isHidden());
        EXPECT_TRUE(test::Unnamed(&popup).empty());
    }
    EXPECT_EQ(demo.deposit.InfoRequests(), 1);
    EXPECT_EQ(web.Server().RequestCount("/banner/deposit-info.jpg"), 1);
    EXPECT_TRUE(demo.ui.Messages().empty());
    // A tall picture's window is kept below the top edge.
    EXPECT_EQ(DepositPopupPlacement(QSize(400, 800), screen), QPoint(493, 25));
}

TEST_F(DepositTest, NoInformationWithoutAnAnswer) {
    demo.host->SetFault(sim::Fault::CloseWithoutReply);
    Tf_PopUpDeposit lost(demo.ctx());
    // With no reply, LoadPicture fails and the information label is shown in place of the picture.
    EXPECT_FALSE(lost.LoadPicture(QRect(0, 0, 1366, 768)));
    EXPECT_FALSE(lost.lblInfo->isHidden());
    // Asked again at the next opening, since nothing came back.
    demo.host->SetFault(sim::Fault::RefuseWithText);
    Tf_PopUpDeposit refused(demo.ctx());
    EXPECT_FALSE(refused.LoadPicture(QRect(0, 0, 1366, 768)));
    // A host refusal shows the host's own text under code F02:I-TR.
    EXPECT_EQ(demo.ui.Last().code, "F02:I-TR");
    EXPECT_EQ(demo.ui.Last().text, "TRANSAKSI DITOLAK OLEH DEMO HOST");
    demo.host->SetFault(sim::Fault::None);
    Tf_PopUpDeposit later(demo.ctx());
    // Three openings leave two requests counted by the demo deposit handler, and none of them
    // yields a picture.
    EXPECT_FALSE(later.LoadPicture(QRect(0, 0, 1366, 768)));
    EXPECT_EQ(demo.deposit.InfoRequests(), 2);
}

}  // namespace
}  // namespace tago
