// The settings screen: what it shows from apps.cfg, its paper and printer rules, "&GET" and
// the device key, "&SIMPAN" back into apps.cfg, and the test print.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "console/install.h"
#include "console/konfig_client.h"
#include "core/startup.h"
#include "print/printer_sink_sim.h"
#include "support/demo_context.h"

namespace tago {
namespace {

// Each test starts from a known saved config, so the screen's fields can be compared with fixed
// values and Stored() can show what "&SIMPAN" wrote.
class KonfigClientTest : public ::testing::Test {
  protected:
    // The values go into the in-memory config and into the store. The ASSERT stops the test if
    // saving fails, because every later Stored() check would otherwise compare against stale data.
    // For example, ConfigPaper "2" later shows as rdKertas[2] checked.
    void SetUp() override {
        AppContext& c = t.ctx();
        c.config.CaId = "QAL";
        c.config.IdPP = "QAL0001";
        c.config.ConfigLink = "3";
        c.config.ConfigPrinter = "1";
        c.config.ConfigPaper = "2";
        c.config.ConfigReceipt = "1";
        c.config.ConfigTypePrinter = "LX-800";
        c.config.ConfigModeReport = "0";
        ASSERT_TRUE(c.store.SaveConfig(c.config));
    }

    // WA_DeleteOnClose is switched off because the unique_ptr owns the screen. With it on,
    // pressing "&TUTUP" would make Qt delete the widget, and TutupClosesWithoutSaving would then
    // read a freed object before the unique_ptr deleted it again.
    std::unique_ptr<Tf_konfigClient> Show() {
        auto screen = std::make_unique<Tf_konfigClient>(t.ctx());
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->show();
        return screen;
    }
    // Reads the config back from the store rather than from memory, so a test can tell a saved
    // value from one only changed in t.ctx().config. A failed load is a non-fatal failure, and the
    // default ClientConfig is returned.
    ClientConfig Stored() {
        ClientConfig stored;
        EXPECT_TRUE(t.ctx().store.LoadConfig(stored));
        return stored;
    }
    // Maps each printer combo entry back to its code with PrinterModelCode, so comparisons ignore
    // the display name and the blank padding that PrinterModelEntry puts before the code.
    std::vector<std::string> Models(const Tf_konfigClient& screen) {
        std::vector<std::string> codes;
        for (int i = 0; i < screen.cbxPrinter->count(); ++i)
            codes.push_back(PrinterModelCode(FromQString(screen.cbxPrinter->itemText(i))));
        return codes;
    }
    // Sends a real left click, so radio toggles, default-button changes and slot code run as they
    // would for a user.
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    test::TestContext t;
};

// PrinterModelEntry puts 160 blanks between name and code. PrinterModelCode gives back the part
// after them, and returns a string with no padding, such as "X", unchanged.
TEST(PrinterModelEntryTest, NameBlanksAndCode) {
    const std::string entry = PrinterModelEntry("LX-300+", "LX-300+");
    EXPECT_EQ(entry, "LX-300+" + std::string(160, ' ') + "LX-300+");
    EXPECT_EQ(PrinterModelCode(entry), "LX-300+");
    EXPECT_EQ(PrinterModelCode(PrinterModelEntry("LAINNYA", "OTHER_PRINTER")), "OTHER_PRINTER");
    EXPECT_EQ(PrinterModelCode("X"), "X");
}

// From SetUp's values, ConfigLink "3" shows as "KONEKSI 3", and ConfigPrinter "1" and
// ConfigReceipt "1" select item 1. The stored model is the fourth of the five entries, hence
// current index 3.
TEST_F(KonfigClientTest, ShowsTheStoredSettings) {
    auto screen = Show();
    // The expected key is built from the same inputs the screen has: partner code, payment point,
    // the simulated volume serial and the demo site's suffix.
    const std::string key =
        DeviceKeyFor("QAL", "QAL0001", t.platform.volumeSerial, test::DemoSite().DeviceKeySuffix());
    EXPECT_EQ(screen->windowTitle(), "KONFIGURASI APLIKASI CLIENT ");
    EXPECT_EQ(screen->PP->text(), "QAL0001");
    EXPECT_EQ(screen->txtCAID->text(), "QAL");
    EXPECT_EQ(screen->cbxKoneksi->currentText(), "KONEKSI 3");
    EXPECT_EQ(screen->rgPrinter->ItemIndex(), 1);
    EXPECT_EQ(screen->rgStruk->ItemIndex(), 1);
    EXPECT_EQ(screen->rgModeReport->ItemIndex(), 0);
    EXPECT_TRUE(screen->rdKertas[2]->isChecked());
    EXPECT_EQ(Models(*screen), (std::vector<std::string>{"LX-300+", "LX-300+II", "LX-300", "LX-800",
                                                         "OTHER_PRINTER"}));
    EXPECT_EQ(screen->cbxPrinter->currentIndex(), 3);
    // "&GET" ran: the device key in four boxes, no registration for this partner.
    EXPECT_EQ(FromQString(screen->cpu[0]->text() + screen->cpu[1]->text() + screen->cpu[2]->text() +
                          screen->cpu[3]->text()),
              key);
    EXPECT_EQ(screen->buGetId->text(), "&GET");
    // Nothing has changed since loading, so "&SIMPAN" starts disabled.
    EXPECT_FALSE(screen->buSimpan->isEnabled());
    EXPECT_TRUE(t.ui.Messages().empty());
}

TEST_F(KonfigClientTest, SavingWithoutAChangeOfConnectionKeepsIt) {
    auto screen = Show();
    // Choosing a paper writes ConfigPaper to memory at once and enables "&SIMPAN" as the default
    // button. Saving disables it again and hands the default to "&TUTUP".
    Click(screen->rdKertas[0]);
    EXPECT_EQ(t.ctx().config.ConfigPaper, "0");  // at once, in memory
    EXPECT_TRUE(screen->buSimpan->isEnabled());
    EXPECT_TRUE(screen->buSimpan->isDefault());
    Click(screen->buSimpan);
    const ClientConfig stored = Stored();
    // The connection stays "3" because no connection entry was activated.
    EXPECT_EQ(stored.ConfigLink, "3");
    EXPECT_EQ(stored.ConfigPaper, "0");
    EXPECT_EQ(stored.ConfigPrinter, "1");
    EXPECT_EQ(stored.ConfigReceipt, "1");
    EXPECT_EQ(stored.ConfigModeReport, "0");
    EXPECT_EQ(stored.ConfigTypePrinter, "LX-800");
    EXPECT_FALSE(screen->buSimpan->isEnabled());
    EXPECT_TRUE(screen->buTutup->isDefault());
}

TEST_F(KonfigClientTest, TypedPaymentPointIsSavedTrimmedInUpperCase) {
    auto screen = Show();
    // Typing into PP alone enables "&SIMPAN". The connection change is signalled with
    // activated(1), because setCurrentIndex on a QComboBox does not emit activated.
    screen->PP->clear();
    QTest::keyClicks(screen->PP, " qal0002 ");
    EXPECT_TRUE(screen->buSimpan->isEnabled());
    screen->cbxKoneksi->setCurrentIndex(1);
    emit screen->cbxKoneksi->activated(1);
    Click(screen->buSimpan);
    const ClientConfig stored = Stored();
    // " qal0002 " is stored as "QAL0002", trimmed and upper-cased. CaId is left untouched, and
    // combo index 1 is saved as ConfigLink "1".
    EXPECT_EQ(stored.IdPP, "QAL0002");
    EXPECT_EQ(t.ctx().config.CaId, "QAL");
    EXPECT_EQ(stored.ConfigLink, "1");
}

// Typing stops at nine characters, but a longer stored ID is neither cut on the screen nor by
// "&GET" or "&SIMPAN".
TEST_F(KonfigClientTest, LongStoredPaymentPointStaysWhole) {
    // A twelve-character ID is written straight to the store, past the nine-character typing
    // limit, so loading, "&GET" and "&SIMPAN" can each be checked for not cutting it.
    t.ctx().config.IdPP = "QAL000001234";
    ASSERT_TRUE(t.ctx().store.SaveConfig(t.ctx().config));
    auto screen = Show();
    EXPECT_EQ(screen->PP->text(), "QAL000001234");
    Click(screen->buGetId);
    EXPECT_EQ(t.ctx().config.IdPP, "QAL000001234");
    EXPECT_EQ(FromQString(screen->cpu[0]->text() + screen->cpu[1]->text() + screen->cpu[2]->text() +
                          screen->cpu[3]->text()),
              DeviceKeyFor("QAL", "QAL000001234", t.platform.volumeSerial,
                           test::DemoSite().DeviceKeySuffix()));
    // A paper click comes first because "&SIMPAN" stays disabled until something changes.
    Click(screen->rdKertas[0]);
    Click(screen->buSimpan);
    EXPECT_EQ(Stored().IdPP, "QAL000001234");

    // Typing the ten characters "QAL0000012" keeps only the first nine, "QAL000001".
    screen->PP->clear();
    QTest::keyClicks(screen->PP, "QAL0000012");
    EXPECT_EQ(screen->PP->text(), "QAL000001");
}

// Printer item 2 replaces the model list with the single ink entry. Saving stores that code with
// ConfigPrinter "2".
TEST_F(KonfigClientTest, InkPrinterHasOneModel) {
    auto screen = Show();
    Click(screen->rgPrinter->Item(2));
    EXPECT_EQ(Models(*screen), std::vector<std::string>{"PRINTER_TINTA"});
    Click(screen->buSimpan);
    EXPECT_EQ(Stored().ConfigTypePrinter, "PRINTER_TINTA");
    EXPECT_EQ(Stored().ConfigPrinter, "2");
}

// A stored model that is not in the list selects index 0, so saving writes the first entry's code
// in its place.
TEST_F(KonfigClientTest, UnknownStoredModelSelectsTheFirstEntry) {
    AppContext& c = t.ctx();
    c.config.ConfigTypePrinter = "LQ-2190";
    ASSERT_TRUE(c.store.SaveConfig(c.config));
    auto screen = Show();
    EXPECT_EQ(screen->cbxPrinter->currentIndex(), 0);
    Click(screen->rdKertas[1]);
    Click(screen->buSimpan);
    EXPECT_EQ(Stored().ConfigTypePrinter, "LX-300+");
}

// Paper 5 is accepted only while printer item 1 is chosen. With item 0, the click is refused with
// F28:I-TR, even though the simulated probe finds a raw-queue printer. The earlier paper 2 then
// stays checked and stays in memory.
TEST_F(KonfigClientTest, DotMatrixPapersOnlyWithTheDotMatrixChoice) {
    AppContext& c = t.ctx();
    c.config.ConfigPrinter = "0";
    ASSERT_TRUE(c.store.SaveConfig(c.config));
    // The probe finds a dot-matrix printer, but "OTOMATIS" is not "DOT MATRIX".
    t.platform.printer.found = true;
    t.platform.printer.rawQueue = true;
    auto screen = Show();
    EXPECT_EQ(Models(*screen).size(), 5u);
    Click(screen->rdKertas[5]);
    ASSERT_EQ(t.ui.Messages().size(), 1u);
    EXPECT_EQ(t.ui.Last().code, "F28:I-TR");
    EXPECT_EQ(t.ui.Last().text,
              " KHUSUS SETINGAN KERTAS INI,\rHANYA BISA UNTUK PRINTER DOT MATRIX SAJA");
    EXPECT_FALSE(screen->rdKertas[5]->isChecked());
    EXPECT_TRUE(screen->rdKertas[2]->isChecked());  // the paper chosen before
    EXPECT_EQ(c.config.ConfigPaper, "2");

    // After switching to item 1, the same paper is accepted with no new message.
    Click(screen->rgPrinter->Item(1));
    Click(screen->rdKertas[5]);
    EXPECT_EQ(c.config.ConfigPaper, "5");
    EXPECT_EQ(t.ui.Messages().size(), 1u);

    // Leaving dot matrix with that paper is refused and switches back.
    Click(screen->rgPrinter->Item(2));
    ASSERT_EQ(t.ui.Messages().size(), 2u);
    EXPECT_EQ(t.ui.Last().text,
              " KHUSUS SETINGAN KERTAS YANG ANDA PILIH,\rHANYA BISA UNTUK PRINTER DOT MATRIX SAJA");
    // The refused switch keeps printer item 1 and its five models, so the save writes paper "5"
    // with printer "1".
    EXPECT_EQ(screen->rgPrinter->ItemIndex(), 1);
    EXPECT_EQ(Models(*screen).size(), 5u);
    Click(screen->buSimpan);
    EXPECT_EQ(Stored().ConfigPaper, "5");
    EXPECT_EQ(Stored().ConfigPrinter, "1");
}

// An empty partner code is saved before the screen opens, so the automatic "&GET" on opening does
// not run.
TEST_F(KonfigClientTest, GetNeedsThePartnerCode) {
    AppContext& c = t.ctx();
    c.config.CaId.clear();
    ASSERT_TRUE(c.store.SaveConfig(c.config));
    auto screen = Show();
    EXPECT_TRUE(t.ui.Messages().empty());  // not pressed without a partner code
    // Pressing "&GET" by hand gives exactly one message and fills no key box.
    Click(screen->buGetId);
    ASSERT_EQ(t.ui.Messages().size(), 1u);
    EXPECT_EQ(t.ui.Last().code, "F28:I-TR");
    EXPECT_EQ(t.ui.Last().text,
              "Kode Mitra belum terisi,\r\nsilahkan install ulang aplikasi client untuk mengisi "
              "kode mitra  !");
    EXPECT_TRUE(screen->cpu[0]->text().isEmpty());
}

// "&TUTUP" hides the screen without saving. The receipt and paper changes never reach the store,
// and "&SIMPAN" is disabled again.
TEST_F(KonfigClientTest, TutupClosesWithoutSaving) {
    auto screen = Show();
    Click(screen->rgStruk->Item(0));
    Click(screen->rdKertas[3]);
    Click(screen->buTutup);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_FALSE(screen->buSimpan->isEnabled());
    EXPECT_EQ(Stored().ConfigReceipt, "1");
    EXPECT_EQ(Stored().ConfigPaper, "2");
    // The paper took effect in memory all the same.
    EXPECT_EQ(t.ctx().config.ConfigPaper, "3");
}

// DotMatrixMode sends the test print through the raw sink. The raw pointer is taken before
// ownership moves into the context, so the recorded job can be read afterwards. Exactly one job
// must hold both expected texts, and no message may reach the user.
TEST_F(KonfigClientTest, TestPrintGoesToTheReceiptPrinter) {
    AppContext& c = t.ctx();
    c.startup.DotMatrixMode = true;
    auto sink = std::make_unique<test::PrinterSinkSimulator>();
    test::PrinterSinkSimulator* printer = sink.get();
    c.UseRawSink(std::move(sink));
    auto screen = Show();
    Click(screen->dxButton1);
    ASSERT_EQ(printer->Jobs().size(), 1u);
    const std::string& bytes = printer->Jobs()[0].bytes;
    EXPECT_NE(bytes.find("BUKAN BUKTI PEMBAYARAN"), std::string::npos);
    EXPECT_NE(bytes.find("123456789012"), std::string::npos);
    EXPECT_TRUE(t.ui.Messages().empty());
}

// The updater hook is replaced by a counter, so the button's effect is seen without any updater
// window opening.
TEST_F(KonfigClientTest, CheckForUpdatesOpensTheUpdater) {
    int opened = 0;
    t.ctx().hooks.openUpdater = [&](QWidget*) { ++opened; };
    auto screen = Show();
    Click(screen->buCheckUpdates);
    EXPECT_EQ(opened, 1);
}

// InstallConsole fills the console and settings hooks. createSettings must return a
// Tf_konfigClient whose parent is the given widget, which deletes it at the end of the scope.
TEST_F(KonfigClientTest, InstallHooksTheConsoleAndTheSettings) {
    AppContext& c = t.ctx();
    InstallConsole(c);
    EXPECT_TRUE(c.hooks.openConsole);
    ASSERT_TRUE(c.hooks.createSettings);
    QWidget parent;
    QWidget* screen = c.hooks.createSettings(&parent);
    EXPECT_NE(qobject_cast<Tf_konfigClient*>(screen), nullptr);
    EXPECT_EQ(screen->parentWidget(), &parent);
}

}  // namespace
}  // namespace tago
