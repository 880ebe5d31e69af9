// The helpdesk windows on their real widgets against the demo host: the list, a conversation
// with its reply and rating, a new conversation; what the host received and what the operator
// saw.
#include <gtest/gtest.h>

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "console/messages_records.h"
#include "console/messages_screens.h"
#include "inbox_fixture.h"

namespace tago {
namespace {

// Failure text for a conversation that cannot be shown; the two lines are split by a lone CR. Both
// an incomplete payload and a host that closes without replying must produce exactly this text.
constexpr const char* kDetailFailed =
    "GAGAL MENAMPILKAN DETIL PESAN\rSILAHKAN COBA BEBERAPA SAAT LAGI.";

// Helpdesk window tests on the inbox fixture, which supplies the demo host, the work area `area`,
// the bottom panel `pBawah` and the record of requests read by Sent().
class MessagesTest : public test::InboxFixture {
  protected:
    MessagesTest() : InboxFixture("624") {}

    // The list, loaded as its timer would; the modal windows run through `onDialog`.
    Tf_Pesan* OpenList() {
        // execDialog is replaced so no modal loop ever runs: the dialog is shown, handed to
        // onDialog to click through and close, and whatever result it then holds is returned at
        // once.
        auto* list = new Tf_Pesan(demo.ctx(), &area);
        list->execDialog = [this](QDialog& dialog) {
            dialog.show();
            if (onDialog) onDialog(dialog);
            return dialog.result();
        };
        list->show();
        // Calls the timer's handler directly instead of waiting out its one-second single shot, so
        // the list request "001" is sent and the grid filled before OpenList returns.
        list->Timer1Timer();
        return list;
    }
    // Column 1 of each row holds a button widget rather than a text item; qobject_cast gives null
    // if that cell holds anything else.
    QPushButton* RowButton(Tf_Pesan* list, int row) {
        return qobject_cast<QPushButton*>(list->gridPesan->cellWidget(row, 1));
    }
    // Empty cells have no item at all, so null is read as "" rather than dereferenced.
    static std::string Cell(Tf_Pesan* list, int row, int column) {
        const QTableWidgetItem* item = list->gridPesan->item(row, column);
        return item == nullptr ? "" : FromQString(item->text());
    }
    // Writes straight into the shared config and session, so only requests sent after this call
    // carry the new point and user.
    void LogInAs(const std::string& idPP, const std::string& user, const std::string& password) {
        demo.ctx().config.IdPP = idPP;
        demo.ctx().session.UserId = user;
        demo.ctx().session.Password = password;
    }

    // Set by each test before it triggers a dialog; its lambdas capture test locals by reference,
    // so it must only run while those locals are alive.
    std::function<void(QDialog&)> onDialog;
};

TEST_F(MessagesTest, ListThenConversationThenReplyThenReload) {
    // Built without OpenList so its timer is left pending and no request is sent yet.
    auto* list = new Tf_Pesan(demo.ctx(), &area);
    // QPointer turns null once the window is deleted, which shows that closing it also frees it.
    QPointer<Tf_Pesan> alive(list);
    // The list is asked for once the window is on screen, not at creation.
    EXPECT_TRUE(pBawah->isHidden());
    EXPECT_TRUE(list->Timer1->isActive());
    EXPECT_TRUE(list->Timer1->isSingleShot());
    EXPECT_EQ(list->Timer1->interval(), 1000);
    EXPECT_TRUE(Sent().empty());
    list->close();
    EXPECT_FALSE(pBawah->isHidden());
    // Closing schedules deferred deletion; flushing the DeferredDelete events makes it happen
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());

    list = OpenList();
    EXPECT_FALSE(list->Timer1->isActive());
    ASSERT_EQ(list->gridPesan->rowCount(), 3);
    EXPECT_EQ(Cell(list, 0, 0), "1");
    EXPECT_EQ(Cell(list, 0, 2), "123");
    EXPECT_EQ(Cell(list, 1, 4), "JAWABAN BARU");
    EXPECT_EQ(Cell(list, 2, 5), "GANTI NOMOR HP PEMILIK LOKET");
    EXPECT_EQ(RowButton(list, 0)->objectName(), "BTN_PESAN_000");
    EXPECT_EQ(RowButton(list, 2)->objectName(), "BTN_PESAN_002");
    EXPECT_EQ(RowButton(list, 0)->text(), "LIHAT PESAN");
    EXPECT_EQ(list->gridPesan->rowHeight(0), 35);
    EXPECT_EQ(list->gridPesan->horizontalHeader()->height(), 22);
    EXPECT_EQ(list->gridPesan->columnWidth(1), 150);
    EXPECT_EQ(list->gridPesan->horizontalHeaderItem(5)->text(), "PESAN");

    // Geometry is copied out inside the callback because the dialog is gone once it is rejected.
    std::vector<int> tops;
    std::vector<int> lefts;
    std::vector<int> heights;
    int history = 0;
    int visible = 0;
    // The reply is typed as two lines with a trailing blank; the request below shows the line
    // break turned into CR LF and the trailing blank dropped. After it is sent the memo is empty
    // and the reloaded conversation holds three boxes instead of two.
    onDialog = [&](QDialog& dialog) {
        auto* detail = dynamic_cast<Tf_PesanDetail*>(&dialog);
        ASSERT_NE(detail, nullptr);
        ASSERT_EQ(detail->Boxes().size(), 2u);
        EXPECT_FALSE(detail->grpPercakapan->isHidden());
        EXPECT_EQ(detail->grpPercakapan->title(), "  BALAS PERCAKAPAN  ");
        QTest::keyClicks(detail->Memo1, "Sudah saya kirim");
        QTest::keyClick(detail->Memo1, Qt::Key_Return);
        QTest::keyClicks(detail->Memo1, "fotonya ");
        QTest::mouseClick(detail->dxButton1, Qt::LeftButton);
        EXPECT_TRUE(detail->Memo1->toPlainText().isEmpty());
        for (QGroupBox* box : detail->Boxes()) {
            tops.push_back(box->y());
            lefts.push_back(box->x());
            heights.push_back(box->height());
            EXPECT_EQ(box->width(), 400);
        }
        for (QLabel* label : detail->BoxLabels())
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        const QLabel* last = detail->BoxLabels().back();
        // A box's height comes from the length of its wrapped text, and that length includes the
        // CR LF pairs the wrap inserted.
        EXPECT_EQ(heights.back(),
                  MessageBoxHeight(static_cast<int>(Tf_PesanDetail::WrappedText(last).size())));
        EXPECT_EQ(ReplaceAll(Tf_PesanDetail::WrappedText(last), "\r\n", ""),
                  "Sudah saya kirimfotonya");
        history = detail->pnlHistory->height();
        visible = detail->ScrollBox1->viewport()->height();
        EXPECT_TRUE(test::Unnamed(detail).empty());
        EXPECT_LE(detail->height(), 768);
        dialog.reject();
    };
    QTest::mouseClick(RowButton(list, 0), Qt::LeftButton);
    EXPECT_EQ(list->ConversationId(), "123");
    // The four requests in order: list, conversation, reply, then the same conversation again with
    // the "reload" suffix.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"001", "0020000000123",
                                                "0030000000123Sudah saya kirim\r\nfotonya",
                                                "0020000000123reload"}));
    EXPECT_EQ(demo.ui.Last().code, "U02:I-TR");
    EXPECT_EQ(demo.ui.Last().text, "PESAN BERHASIL DIKIRIM");
    EXPECT_EQ(demo.ui.Messages().size(), 1u);
    // Three boxes 20 pixels apart, the point's on the right, the helpdesk's on the left.
    ASSERT_EQ(tops.size(), 3u);
    // Worked layout: the first box sits at y = 20 and each later box 20 pixels below the bottom of
    // the one before. The history panel is the last bottom plus 20, or the viewport height if that
    // is larger, so the panel never ends short of the visible area.
    EXPECT_EQ(tops[0], 20);
    EXPECT_EQ(tops[1], 20 + heights[0] + 20);
    EXPECT_EQ(tops[2], tops[1] + heights[1] + 20);
    EXPECT_EQ(lefts, (std::vector<int>{210, 15, 210}));
    EXPECT_EQ(history, std::max(tops[2] + heights[2] + 20, visible));
    // The list is not asked for again.
    EXPECT_EQ(Sent().size(), 4u);
    ASSERT_EQ(demo.messages.MessagesOf("123").size(), 3u);

    EXPECT_TRUE(test::Unnamed(list).empty()) << test::Unnamed(list).front();
    EXPECT_TRUE(test::FitsWorkArea(*list));
}

// The second radio item switches the window from replying to rating: the button caption becomes
// PROSES, the memo is hidden and the rating panel Panel4 is shown. Sending without picking a
// rating sends 3, after "005" and the ticket padded to ten digits.
TEST_F(MessagesTest, SettledWithoutTouchingTheRatingSendsThree) {
    Tf_PesanDetail detail(demo.ctx(), "123");
    detail.show();
    EXPECT_TRUE(detail.Panel4->isHidden());
    QTest::mouseClick(detail.RadioGroupItems[1], Qt::LeftButton);
    EXPECT_EQ(detail.dxButton1->text(), "PROSES");
    EXPECT_TRUE(detail.Memo1->isHidden());
    EXPECT_FALSE(detail.Panel4->isHidden());
    EXPECT_EQ(detail.grpPercakapan->title(), "");
    QTest::mouseClick(detail.dxButton1, Qt::LeftButton);
    EXPECT_EQ(Sent().back(), "0050000000123" "3");
    EXPECT_EQ(demo.messages.Conversation("123")->rating, 3);
    EXPECT_EQ(demo.ui.Last().text, "PENILAIAN BERHASIL DIKIRIM");
    EXPECT_FALSE(detail.isVisible());
    EXPECT_EQ(detail.result(), QDialog::Accepted);

    // Back to replying: the caption, the memo and the frame's caption come back.
    Tf_PesanDetail other(demo.ctx(), "124");
    other.show();
    QTest::mouseClick(other.RadioGroupItems[1], Qt::LeftButton);
    // Until it is shown and laid out, the rating panel's buttons have no usable geometry to click
    // on.
    QCoreApplication::processEvents();  // the rating panel is laid out once shown
    // On its circle: a radio button takes clicks on its circle and caption only.
    QTest::mouseClick(other.RadioButtons[0], Qt::LeftButton, {},
                      QPoint(6, other.RadioButtons[0]->height() / 2));
    QTest::mouseClick(other.RadioGroupItems[0], Qt::LeftButton);
    EXPECT_EQ(other.dxButton1->text(), "BA&LAS");
    EXPECT_FALSE(other.Memo1->isHidden());
    EXPECT_TRUE(other.Panel4->isHidden());
    EXPECT_EQ(other.grpPercakapan->title(), "  BALAS PESAN  ");
    QTest::mouseClick(other.RadioGroupItems[1], Qt::LeftButton);
    QTest::mouseClick(other.dxButton1, Qt::LeftButton);
    EXPECT_EQ(Sent().back(), "0050000000124" "5");
}

// Conversation 125 is closed, so its reply frame is hidden. In 124 only the unread helpdesk box
// and its label are bold, and the two senders get different background colours. Neither window
// shows any operator message.
TEST_F(MessagesTest, ClosedAndUnreadConversations) {
    Tf_PesanDetail closed(demo.ctx(), "125");
    closed.show();
    ASSERT_EQ(closed.Boxes().size(), 2u);
    EXPECT_TRUE(closed.grpPercakapan->isHidden());

    Tf_PesanDetail unread(demo.ctx(), "124");
    unread.show();
    ASSERT_EQ(unread.Boxes().size(), 2u);
    EXPECT_FALSE(unread.grpPercakapan->isHidden());
    EXPECT_FALSE(unread.Boxes()[0]->font().bold());
    EXPECT_TRUE(unread.Boxes()[1]->font().bold());
    EXPECT_TRUE(unread.BoxLabels()[1]->font().bold());
    EXPECT_EQ(unread.Boxes()[1]->title(), "HELPDESK - 15-05-2024 14:30");
    EXPECT_EQ(unread.Boxes()[1]->palette().color(QPalette::Window), QColor(172, 235, 141));
    EXPECT_EQ(unread.Boxes()[0]->palette().color(QPalette::Window), QColor(164, 189, 202));
    EXPECT_TRUE(demo.ui.Messages().empty());
}

// 901 lacks the complete mark, so no boxes are built and the detail failure is shown, yet the
// history panel still fills the viewport. 902 gets the host's own refusal text instead.
TEST_F(MessagesTest, IncompleteRefusedAndUnansweredConversations) {
    LogInAs("QAL0002", "loket", "loket123");
    Tf_PesanDetail incomplete(demo.ctx(), "901");
    incomplete.show();
    EXPECT_TRUE(incomplete.Boxes().empty());
    EXPECT_EQ(demo.ui.Last().text, kDetailFailed);
    EXPECT_GE(incomplete.pnlHistory->height(), incomplete.ScrollBox1->viewport()->height());

    Tf_PesanDetail refused(demo.ctx(), "902");
    refused.show();
    EXPECT_TRUE(refused.Boxes().empty());
    EXPECT_EQ(demo.ui.Last().text, "PERCAKAPAN SEDANG DIPERIKSA HELPDESK");

    // From here the host closes each connection without replying; the detail and the list both
    // fail, and the list is left with no rows.
    demo.host->SetFault(sim::Fault::CloseWithoutReply);
    Tf_PesanDetail lost(demo.ctx(), "901");
    lost.show();
    EXPECT_EQ(demo.ui.Last().text, kDetailFailed);
    Tf_Pesan* list = OpenList();
    EXPECT_EQ(demo.ui.Last().text,
              "GAGAL MENGAMBIL DAFTAR PESAN\rSILAHKAN COBA BEBERAPA SAAT LAGI.");
    EXPECT_EQ(list->gridPesan->rowCount(), 0);
    // A reply that is not answered keeps the memo for another try.
    Tf_PesanDetail reply(demo.ctx(), "123");
    QTest::keyClicks(reply.Memo1, "halo");
    QTest::mouseClick(reply.dxButton1, Qt::LeftButton);
    EXPECT_EQ(demo.ui.Last().text, "PESAN GAGAL DIKIRIM\rSILAHKAN COBA BEBERAPA SAAT LAGI.");
    EXPECT_EQ(reply.Memo1->toPlainText(), "halo");
}

// Image1 on the list opens the new-message window. The first time, 600 typed characters are held
// to 512, sent, and the window closes with its memo emptied. The second time nothing is typed: the
// host refuses, the send button is turned off and the window stays open until buClear closes it.
TEST_F(MessagesTest, NewConversationHeldTo512Characters) {
    Tf_Pesan* list = OpenList();
    int shown = 0;
    onDialog = [&](QDialog& dialog) {
        auto* window = dynamic_cast<Tf_PesanBaru*>(&dialog);
        ASSERT_NE(window, nullptr);
        ++shown;
        EXPECT_EQ(window->GroupBox1->title(), "   TULIS PESAN YANG AKAN DIKIRIM   ");
        EXPECT_TRUE(test::Unnamed(window).empty());
        if (shown == 1) {
            QTest::keyClicks(window->Memo1, QString(600, 'k'));
            EXPECT_EQ(window->Memo1->Text().size(), 512u);
            QTest::mouseClick(window->btnKirim, Qt::LeftButton);
            EXPECT_FALSE(window->isVisible());
            EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
        } else {
            // Nothing typed: the host refuses, and the button stays off.
            QTest::mouseClick(window->btnKirim, Qt::LeftButton);
            EXPECT_FALSE(window->btnKirim->isEnabled());
            EXPECT_TRUE(window->isVisible());
            QTest::mouseClick(window->buClear, Qt::LeftButton);
            EXPECT_FALSE(window->isVisible());
        }
    };
    QTest::mouseClick(list->Image1, Qt::LeftButton);
    // Checked right after the first click, so only the first branch of the callback has run at
    // this point.
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(Sent().back(), "004" + std::string(512, 'k'));
    EXPECT_EQ(demo.ui.Last().text, "PESAN BERHASIL DIKIRIM");
    EXPECT_EQ(demo.messages.ConversationsOf("QAL0001").size(), 4u);

    QTest::mouseClick(list->Image1, Qt::LeftButton);
    EXPECT_EQ(Sent().back(), "004");
    EXPECT_EQ(demo.ui.Last().text, "PESAN TIDAK BOLEH KOSONG");
    // The list is not reloaded by either.
    const std::vector<std::string> sent = Sent();
    // Sending a new message never reloads the list, so "001" appears only once, from OpenList.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "001"), 1);
}

// LimitedMemo(10) counts a line break as two characters, CR and LF. "abcd" (4) plus the break (6)
// leaves room for only "efgh" (10), so a further Return is refused too. A paste that replaces the
// selection is clipped the same way: "1234\r\n56789" (11) becomes "1234\r\n5678".
TEST_F(MessagesTest, LineBreaksCountTwiceAndPastesAreClipped) {
    LimitedMemo memo(10);
    QTest::keyClicks(&memo, "abcd");
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "efghij");
    EXPECT_EQ(memo.Text(), "abcd\r\nefgh");
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_EQ(memo.Text(), "abcd\r\nefgh");
    memo.selectAll();
    QGuiApplication::clipboard()->setText("1234\r\n56789");
    memo.paste();
    EXPECT_EQ(memo.Text(), "1234\r\n5678");
}

// A 3-pixel label is narrower than a single W, so each character gets its own line and the wrap
// still ends. The returned text uses CR LF, while the label itself is set with plain LF.
TEST_F(MessagesTest, ALabelNarrowerThanOneCharacterStillWraps) {
    QLabel tiny;
    tiny.setGeometry(0, 0, 3, 20);
    tiny.setContentsMargins(0, 0, 0, 0);
    EXPECT_EQ(WrapToWidth(&tiny, "WWW"), "W\r\nW\r\nW");
    EXPECT_EQ(tiny.text(), "W\nW\nW");
    // Host text stays text.
    QLabel label;
    // With a plain-text format the host's markup is shown as literal characters; the label text is
    // left exactly as given.
    label.setTextFormat(Qt::PlainText);
    label.setGeometry(0, 0, 400, 20);
    WrapToWidth(&label, "<a href=\"x\">klik</a>");
    EXPECT_EQ(label.text(), "<a href=\"x\">klik</a>");
}

}  // namespace
}  // namespace tago
