/*
 * Checks how operator messages are composed and shown. A code and number pick the label, title,
 * kind and, for some pairs, a catalogue text that may embed the caller's text, the payment point
 * or the user. Host response codes have their own catalogue, and a scripted operator answers
 * without a window. The rest drives the real window through WidgetOperatorUi, pressing buttons
 * from a zero-delay timer, and checks where a window is placed beside its data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/operator_messages.h"
#include "core/ui/message_window.h"
#include "support/scripted_operator.h"

namespace tago {
namespace {

TEST(OperatorMessages, CompositionRules) {
    struct Case {
        const char* code;
        int number;
        const char* text;
        const char* label;
        const char* shown;
        const char* title;
        MessageKind kind;
    };
    // The label keeps two digits, zero-padded: 100 shows ":10", 5 shows ":05". The letter after
    // the colon decides kind and title, and the unrecognised "X" becomes "F00:W-TR". The catalogue
    // is keyed by code and number together: 16 wraps the text for U02:E-TR but not for U09:I-RR.
    // Number 61 replaces the text and 7 keeps it.
    const Case cases[] = {
        {"U02:I-TR", 100, "Halo", "U02:I-TR:10", "Halo", "Informasi", MessageKind::Information},
        {"U02:I-TR", 13, "125.000", "U02:I-TR:13",
         "Uang yang di bayar kurang dari jumlah tagihan 125.000", "Informasi",
         MessageKind::Information},
        {"X", 5, "teks", "F00:W-TR:05", "teks", "Peringatan", MessageKind::Warning},
        {"U09:I-RR", 16, "teks", "U09:I-RR:16", "teks", "Informasi", MessageKind::Information},
        {"U02:E-TR", 16, "NOMOR", "U02:E-TR:16", "Input NOMOR harus diisi !", "Error",
         MessageKind::Error},
        {"U02:I-TR", 64, "", "U02:I-TR:64", "\r\nTRANSAKSI SELESAI\r\n", "Informasi",
         MessageKind::Information},
        {"U03:E-TR", 99, "timeout", "U03:E-TR:99",
         "Ada kegagalan proses sistem\rPenyebab --> timeout", "Error", MessageKind::Error},
        {"U02:W-TR", 61, "x", "U02:W-TR:61", "Pilihan Bulan Laporan Tidak Ada !", "Peringatan",
         MessageKind::Warning},
        {"U02:W-TR", 7, "own text", "U02:W-TR:07", "own text", "Peringatan", MessageKind::Warning},
        {"F01:E-DB", 0, "budi", "F01:E-DB:00", "User budi Tidak terdaftar di Payment Point PP01",
         "Error", MessageKind::Error},
        {"F01:W-DB", 10, "", "F01:W-DB:10",
         "Password User : \"budi\"\rSUDAH EXPIRED !!!\r\rGanti segera untuk keamanan Loket Anda "
         "!!!\r\r[Menu Penggantian Password ->\rMenu Utility - Seting Keamanan]",
         "Peringatan", MessageKind::Warning},
        {"U03:C-DB", 41, "", "U03:C-DB:41",
         "Yakin membatalkan proses booking data ?\r\r[BOOKING AKAN DIBATALKAN !!!]", "Konfirmasi",
         MessageKind::Confirmation},
        {"U03:E-DB", 100, "gagal", "U03:E-DB:10", "[DB] :: gagal", "Error", MessageKind::Error},
    };
    for (const Case& c : cases) {
        const OperatorMessage m =
            ComposeOperatorMessage(c.code, c.number, c.text, "", "PP01", "budi");
        EXPECT_EQ(m.codeLabel, c.label) << c.code << " " << c.number;
        EXPECT_EQ(m.text, c.shown) << c.code << " " << c.number;
        EXPECT_EQ(m.title, c.title) << c.code;
        EXPECT_EQ(m.kind, c.kind) << c.code;
    }
    // A non-empty title argument replaces the kind's title.
    EXPECT_EQ(ComposeOperatorMessage("U02:I-TR", 100, "x", "Judul", "", "").title, "Judul");
}

TEST(OperatorMessages, ResponseCatalogue) {
    struct Case {
        const char* response;
        const char* label;
        const char* shown;
    };
    // Only "RC" followed by digits is read, and the number is shown unpadded, so RC05 gives ":5".
    // Anything else is 0, "Unknown error !", and a number without catalogue text shows the host's
    // text.
    const Case cases[] = {
        {"RC20", "U02:E-RR:20", "Data Pelanggan tidak ditemukan di server\rCek Id Pelanggan !"},
        {"1000", "U02:E-RR:0", "Unknown error !"},
        {"RCxx", "U02:E-RR:0", "Unknown error !"},
        {"RC53", "U02:E-RR:53", "Data Pelanggan yang Dicari Tidak Ada !"},
        {"RC05", "U02:E-RR:5", "teks host"},
    };
    for (const Case& c : cases) {
        const OperatorMessage m = ComposeResponseMessage("U02:E-RR", c.response, "teks host", "");
        EXPECT_EQ(m.codeLabel, c.label) << c.response;
        EXPECT_EQ(m.text, c.shown) << c.response;
    }
}

TEST(OperatorMessages, ConfirmationsTakeTheScriptedAnswer) {
    test::ScriptedOperator ui;
    // The one queued answer serves the first confirmation. The next gets No and is counted as
    // unanswered, and an information message returns OK without using the queue.
    ui.QueueAnswer(kResultYes);
    EXPECT_EQ(ShowOperatorMessage(ui, "U02:C-TR", 100, "Lanjut ?"), kResultYes);
    EXPECT_EQ(ShowOperatorMessage(ui, "U02:C-TR", 100, "Lanjut ?"), kResultNo);
    EXPECT_EQ(ui.UnansweredConfirmations(), 1);
    EXPECT_EQ(ShowOperatorMessage(ui, "U02:I-TR", 100, "Info"), kResultOk);
    ui.SetSubjects("PP9", "ani");
    ShowOperatorMessage(ui, "F01:E-DB", 0, "ani");
    EXPECT_EQ(ui.Last().text, "User ani Tidak terdaftar di Payment Point PP9");
}

TEST(OperatorMessages, PipeFields) {
    // Fields count from 1. Past the last field, or between adjacent pipes, a field is empty, and a
    // text with no pipe is its own first field.
    EXPECT_EQ(PipeField("a|b|c", 1), "a");
    EXPECT_EQ(PipeField("a|b|c", 2), "b");
    EXPECT_EQ(PipeField("a|b|c", 3), "c");
    EXPECT_EQ(PipeField("a|b|c", 4), "");
    EXPECT_EQ(PipeField("whole", 1), "whole");
    EXPECT_EQ(PipeField("a||c", 2), "");
}

// The real window: the buttons by kind, the code label, and only a button closes it.
TEST(MessageWindow, ShowsTheButtonsOfItsKindAndClosesOnlyByAButton) {
    const OperatorMessage info = ComposeOperatorMessage("U02:I-TR", 100, "A\r\nB\rC", "", "", "");
    MessageWindow window(info);
    EXPECT_EQ(window.CodeLabel()->text(), "U02:I-TR:10");
    // Both "\r\n" and a lone "\r" become one line break.
    EXPECT_EQ(window.TextLabel()->text(), "A\nB\nC");
    EXPECT_EQ(window.windowTitle(), "Informasi");
    window.show();
    EXPECT_TRUE(window.OkButton()->isVisible());
    EXPECT_FALSE(window.YesButton()->isVisible());
    window.close();
    // Closing does not hide the window; only a button ends it and sets the result.
    EXPECT_TRUE(window.isVisible());
    window.OkButton()->click();
    EXPECT_EQ(window.Result(), kResultOk);

    WidgetOperatorUi ui;
    // ShowOperatorMessage blocks in the modal window, so the answer runs from a zero-delay timer
    // once that window is active.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<MessageWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->NoButton()->isVisible());
        EXPECT_FALSE(w->OkButton()->isVisible());
        w->NoButton()->click();
    });
    EXPECT_EQ(ShowOperatorMessage(ui, "U02:C-TR", 100, "Yakin ?"), kResultNo);
}

// Every window the operator can be asked in, walked as shown: its title and the buttons a
// cashier sees are our texts (or those the program's own documents quote), never a toolkit's
// English defaults such as "Cancel".
TEST(MessageWindow, EveryKindOfQuestionShowsOurOwnButtons) {
    using Texts = std::vector<std::string>;
    struct Seen {
        std::string title;
        Texts buttons;
    };
    // Looks at the modal window once it shows, then presses its first button.
    auto look = [](Seen* seen) {
        QTimer::singleShot(0, [seen] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            seen->title = w->windowTitle().toStdString();
            QAbstractButton* first = nullptr;
            // Hidden buttons are skipped, since one window holds the buttons of every kind. Texts
            // are sorted so child order does not matter, and the first visible button is pressed
            // to end the call.
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                if (!b->isVisible()) continue;
                seen->buttons.push_back(b->text().toStdString());
                if (first == nullptr) first = b;
            }
            std::sort(seen->buttons.begin(), seen->buttons.end());
            ASSERT_NE(first, nullptr);
            first->click();
        });
    };
    WidgetOperatorUi ui;
    const struct {
        std::function<void()> ask;
        std::string title;
        Texts buttons;
    } cases[] = {
        {[&ui] { ShowOperatorMessage(ui, "U02:I-TR", 100, "a"); }, "Informasi", {"&OK"}},
        {[&ui] { ShowOperatorMessage(ui, "U02:W-TR", 100, "a"); }, "Peringatan", {"&OK"}},
        {[&ui] { ShowOperatorMessage(ui, "U02:E-TR", 100, "a"); }, "Error", {"&OK"}},
        {[&ui] { ShowOperatorMessage(ui, "U02:C-TR", 100, "a"); }, "Konfirmasi", {"&Tidak", "&Ya"}},
        {[&ui] { ui.AskAbortRetryIgnore("Gagal Download"); },
         "Konfirmasi",
         {"Abort (Tutup)", "Ignore (Abaikan)", "Retry (Ulangi)"}},
        {[&ui] { ui.AskOkCancel("Cetak Rekening ?"); }, "Konfirmasi", {"&Batal", "&OK"}},
    };
    for (const auto& c : cases) {
        Seen seen;
        // Armed before asking, because ask returns only after a button is pressed.
        look(&seen);
        c.ask();
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.buttons, c.buttons) << c.title;
    }
}

// A question about data on the screen stands beside that data: right, else left, else below,
// else above, else in the corner farthest from it; never over it when there is room.
TEST(MessageWindow, PlacedBesideWhatItAsksAbout) {
    // The gap is 8: the first data's right edge is 600, so x is 608. y is its centre 249
    // (QRect::center counts the last row, 399) less half of 232, giving 133. Below wide data, its
    // bottom 350 plus 8 gives 358.
    const QRect desk(0, 0, 1366, 768);
    const QSize window(426, 232);
    const struct {
        QRect data;
        QPoint at;
    } cases[] = {
        {QRect(100, 100, 500, 300), QPoint(608, 133)},   // right of it, level with its middle
        {QRect(800, 100, 500, 300), QPoint(366, 133)},   // no room right: left
        {QRect(100, 50, 1200, 300), QPoint(486, 358)},   // wide: below
        {QRect(100, 450, 1200, 300), QPoint(486, 210)},  // wide and low: above
        {QRect(0, 0, 1366, 700), QPoint(0, 536)},        // nowhere free: the far corner
        {QRect(900, 0, 466, 20), QPoint(466, 0)},        // at the top edge: kept on the desk
    };
    for (const auto& c : cases) {
        // In the last case there is no room to the right, so x is 900 - 8 - 426 = 466, and y, 9 -
        // 116, is raised to 0 to stay on the desk.
        const QPoint at = PlaceBeside(window, c.data, desk);
        EXPECT_EQ(at, c.at) << c.data.x() << "," << c.data.y();
        EXPECT_TRUE(desk.contains(QRect(at, window)));
    }
}

}  // namespace
}  // namespace tago
