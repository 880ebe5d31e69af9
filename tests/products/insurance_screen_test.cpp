// The insurance screen's six panels and the multi-finance screen with its insurance dialog, on
// real widgets against the demo host: each panel sells once, the age limits stop a purchase
// before anything is sent, an instalment and its insurance are two payments of their own, and
// the mends (reset, payment kinds, endpoint after an insurance, a lost purchase reply).
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/payment_outcome.h"
#include "products/catalogue_screen_fixture.h"
#include "products/insurance.h"
#include "products/multi_finance.h"

namespace tago {
namespace {

// Clears first because the table is a vector filled by push_back, and OpenPanel calls this every
// time; codes read as family, months and a trailing digit, e.g. 904061 is motor for six months at
// 45000.
void SetPrices(AppContext& c) {
    c.session.ProductPrices.clear();
    for (const auto& [code, price] :
         std::vector<std::pair<const char*, const char*>>{{"901011", "15000"},
                                                          {"902011", "10000"},
                                                          {"902031", "25000"},
                                                          {"902061", "45000"},
                                                          {"902121", "80000"},
                                                          {"903031", "20000"},
                                                          {"903061", "35000"},
                                                          {"903121", "60000"},
                                                          {"904031", "25000"},
                                                          {"904061", "45000"},
                                                          {"904121", "85000"},
                                                          {"905011", "12000"},
                                                          {"906011", "5000"},
                                                          {"907011", "10000"}})
        c.session.ProductPrices.push_back({code, price});
}

// Payments ("180000") the insurance family answered, in order.
std::vector<sim::InsuranceSeen> PaymentsSeen(const sim::DemoInsurance& host) {
    // Only payments ("180000") are kept; inquiries ("380000") and check and data requests are left
    // out.
    std::vector<sim::InsuranceSeen> seen;
    for (const sim::InsuranceSeen& s : host.Seen())
        if (s.code == "180000") seen.push_back(s);
    return seen;
}

// Counts data requests: anything that is neither a payment nor an inquiry and whose element 48
// begins with "002", the prefix DataRequestData writes.
int DataRequests(const sim::DemoInsurance& host) {
    int n = 0;
    for (const sim::InsuranceSeen& s : host.Seen())
        if (s.code != "180000" && s.code != "380000" && Copy(s.element48, 1, 3) == "002") ++n;
    return n;
}

// Every screen fits the console's work area on a 1366 x 768 display, and every field and button
// has a name a screen reader finds; each field the operator types in has its caption attached.
void ExpectFitsAndNamed(QWidget& screen, const std::string& which) {
    // The width bound is 1366 − 215 = 1151 pixels.
    const QSize size = screen.sizeHint();
    EXPECT_LE(size.width(), 1366 - 215) << which;
    EXPECT_LE(size.height(), 560) << which;
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        // The line edit inside a combo or spin box is an internal part of that box and is not
        // checked apart from it.
        if (qobject_cast<QComboBox*>(w->parentWidget()) != nullptr ||
            qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr)
            continue;
        const bool field = qobject_cast<QLineEdit*>(w) != nullptr ||
                           qobject_cast<QComboBox*>(w) != nullptr ||
                           qobject_cast<QDateEdit*>(w) != nullptr;
        const bool button = qobject_cast<QAbstractButton*>(w) != nullptr;
        // A plain text edit must have a name but needs no caption, because the caption check below
        // runs only for fields.
        if (!field && !button && qobject_cast<QPlainTextEdit*>(w) == nullptr) continue;
        // A button without a name of its own is read by its caption.
        const QString name = button && w->accessibleName().isEmpty()
                                 ? qobject_cast<QAbstractButton*>(w)->text().remove('&')
                                 : w->accessibleName();
        EXPECT_FALSE(name.trimmed().isEmpty()) << which << " " << w->objectName().toStdString();
        // Names with leading or trailing blanks fail, so a caption like "NO KONTRAK " cannot serve
        // as a name as it stands.
        EXPECT_EQ(name, name.trimmed()) << which << " " << w->objectName().toStdString();
        if (!field) continue;
        bool captioned = false;
        // A field counts as captioned only when some label's buddy is that very widget.
        for (QLabel* label : screen.findChildren<QLabel*>())
            captioned = captioned || label->buddy() == w;
        EXPECT_TRUE(captioned) << which << " " << w->objectName().toStdString();
    }
}

// Drives Tf_Asuransi on endpoint 37, choosing the panel through the console's selected item tag.
class InsuranceScreen : public test::CatalogueScreenTest<Tf_Asuransi> {
  protected:
    // Prices are set before Open so that the period lists are built from them, and messages from
    // opening are cleared so that tests see only their own.
    void OpenPanel(const char* tag) {
        SetPrices(demo.ctx());
        demo.ctx().console.SelectedItemTag = tag;
        ASSERT_NO_FATAL_FAILURE(Open("Tf_Asuransi", 37));
        demo.ui.Clear();
    }
    // Clears and then types key by key, so the field's own input filtering runs, as with the plate
    // that drops blanks and "-".
    void Type(const char* field, const char* text) {
        auto* edit = Find<QLineEdit>(field);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void Press(const char* button) { Find<QPushButton>(button)->click(); }
    std::string FieldText(const char* field) { return FromQString(Find<QLineEdit>(field)->text()); }
};

// One row per panel of the selling test; price is the first period's price in SetPrices, which
// each panel sells by default.
struct PanelSale {
    const char* tag;
    const char* number;  // typed before "CEK" (travel: the identity card number)
    const char* check;   // "CEK" button; empty: none
    const char* buy;
    const char* product;  // of the purchase record
    Money price;
};

TEST_F(InsuranceScreen, EveryPanelFitsAndNamesItsControls) {
    for (const char* tag : {"1", "2", "3", "4", "5", "6"}) {
        ASSERT_NO_FATAL_FAILURE(OpenPanel(tag));
        // Exactly one widget carries the open panel's name, so the tag picked a single panel.
        EXPECT_EQ(screen->findChildren<QWidget*>(screen->Panel().panelName).size(), 1);
        ExpectFitsAndNamed(*screen, std::string("panel ") + tag);
    }
}

TEST_F(InsuranceScreen, EachPanelSellsOnceToADemoPerson) {
    const PanelSale sales[] = {
        {"1", "53110000001", "btnAsbakCek", "btnAsbakConfirm", "901011", 15000},
        {"2", "3273014503900001", "btnCekDB", "btnBeliDemam", "902011", 10000},
        {"3", "3273014503900001", "btnCekTipus", "btnTipusBeli", "903031", 20000},
        {"4", "3273011010850004", "btnCekMotolite", "btnMotProses", "904031", 25000},
        {"5", "3273014503900001", "btnPACek", "btnBeliPA", "905011", 12000},
        {"6", "3273010101800001", "", "btnMdkBeli", "906011", 5000},
    };
    for (const PanelSale& sale : sales) {
        SCOPED_TRACE(sale.tag);
        ASSERT_NO_FATAL_FAILURE(OpenPanel(sale.tag));
        Type("txtIdentitas", sale.number);
        // An empty check name marks the travel panel, which has no CEK button and is filled by
        // hand.
        if (*sale.check != '\0') {
            Press(sale.check);
            EXPECT_FALSE(FieldText("txtNama").empty());  // the host knows the person
        } else {
            Type("txtNama", "BUDI MUDIK");
            Type("txtAlamat", "JL BRAGA 1");
            Type("txtHp", "0811223344");
            Type("txtKotaAsal", "BANDUNG");
            Type("txtKotaTujuan", "SOLO");
            Type("txtPlat", "D 1-AB");  // blanks and "-" do not go in
            EXPECT_EQ(FieldText("txtPlat"), "D1AB");
        }
        // Jobs are counted before the sale because the printer keeps receipts from earlier panels
        // in the loop.
        const std::size_t printed = printer->Jobs().size();
        // The purchase asks for confirmation; the queued yes answers it, otherwise nothing would
        // be sent.
        demo.ui.QueueAnswer(kResultYes);
        Press(sale.buy);
        // The last payment is this panel's, since the loop sells in order and each panel pays
        // once.
        ASSERT_FALSE(PaymentsSeen(demo.insurance).empty());
        const sim::InsuranceSeen paid = PaymentsSeen(demo.insurance).back();
        EXPECT_EQ(Copy(paid.element48, 1, 6), sale.product);
        EXPECT_EQ(paid.entry, 37);
        EXPECT_EQ(paid.amount, sale.price);
        // The ledger must hold exactly one payment per product, so a doubled send fails here.
        EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct(sale.product), 1);
        EXPECT_EQ(printer->Jobs().size(), printed + 1);
        ASSERT_FALSE(demo.ui.Messages().empty());
        EXPECT_EQ(demo.ui.Last().number, 64);
        // "PASTIKAN DATA ..." asks to check the typed data: it stands clear of those fields.
        QRect keepClear;
        for (const OperatorMessage& m : demo.ui.Messages())
            if (m.text.find("PASTIKAN DATA YANG DIISI SUDAH SESUAI ?") != std::string::npos)
                keepClear = m.keepClear;
        const QWidget* typed = Find<QWidget>("txtIdentitas");
        // The confirmation's keep-clear rectangle must cover the identity field in screen
        // coordinates, so the dialog never hides what it asks the operator to check.
        EXPECT_TRUE(keepClear.contains(QRect(typed->mapToGlobal(QPoint(0, 0)), typed->size())));
        EXPECT_TRUE(FieldText("txtNama").empty());  // reset after the sale
        if (std::string(sale.tag) == "2") {
            // Dengue sells its first period (902011 at 10000), and the name comes from the host's
            // answer to CEK.
            EXPECT_EQ(paid.element48, std::string("9020110") + "3273014503900001    " + "01" +
                                          "17052024103045" + "SITI AMINAH                   " +
                                          "000000010000" + "000000000000" + std::string(74, ' '));
        }
        if (std::string(sale.tag) == "4") {
            EXPECT_EQ(paid.element48, std::string("9040310") + "3273011010850004    " + "01" +
                                          "17052024103045" + "ANDI MOTOR                    " +
                                          "000000025000" + "000000000000" + std::string(74, ' '));
            // The address here is the host's stored one, longer than the one typed in the records
            // test.
            EXPECT_EQ(paid.element120,
                      "ANDI MOTOR<*>JL SUDIRMAN 5 BANDUNG<*>3273011010850004<*>081311112222<*>"
                      "19851010<*>1<*>MH1JBK110KK123456<*>D1234ABC<*>2022");
        }
    }
    // Panels 2, 3 and 5 all sell to Siti's identity card number, which gives 3.
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("3273014503900001"), 3);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("53110000001"), 1);
    // The fire customer is remembered for the run: opening the panel again knows him.
    ASSERT_NO_FATAL_FAILURE(OpenPanel("1"));
    Type("txtIdentitas", "53110000001");
    // The count of requests seen before CEK is kept so that the check below can show no new
    // request went out.
    const std::size_t asked = demo.insurance.Seen().size();
    Press("btnAsbakCek");
    EXPECT_EQ(demo.insurance.Seen().size(), asked);
    EXPECT_EQ(FieldText("txtNama"), "PAK RAHMAT");
    EXPECT_TRUE(Find<QPushButton>("btnAsbakConfirm")->isVisible());
}

// Each refusal here must come from the screen's own age rule: no data request is sent and no
// confirmation is asked.
TEST_F(InsuranceScreen, PeopleOutsideTheAgeLimitsAreRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* tag;
        const char* number;
        const char* check;
        const char* buy;
        std::string_view text;
    } cases[] = {
        {"2", "3273010101500006", "btnCekDB", "btnBeliDemam", kAgeTextChild},        // born 1950
        {"5", "3273010101500006", "btnPACek", "btnBeliPA", kAgeTextChild},           //
        {"4", "3273010106120005", "btnCekMotolite", "btnMotProses", kAgeTextAdult},  // 2012
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_NO_FATAL_FAILURE(OpenPanel(c.tag));
        Type("txtIdentitas", c.number);
        Press(c.check);
        // Only data requests are counted, since CEK itself has already reached the host.
        const int dataRequests = DataRequests(demo.insurance);
        Press(c.buy);
        EXPECT_EQ(demo.ui.Last().text, c.text);
        EXPECT_EQ(DataRequests(demo.insurance), dataRequests);
        EXPECT_EQ(demo.ui.UnansweredConfirmations(), 0);  // not even asked
    }
    // A dengue baby of five months is refused, one of seven months is sold.
    ASSERT_NO_FATAL_FAILURE(OpenPanel("2"));
    Type("txtIdentitas", "3273010101900011");  // new to the host: "19" opens an empty form
    Press("btnCekDB");
    EXPECT_TRUE(Find<QLineEdit>("txtNama")->isEnabled());
    Type("txtNama", "BAYI MUNGIL");
    Type("txtAlamat", "JL BRAGA 3");
    Type("txtHp", "0812");
    // Five months before the demo date is below the six-month minimum that the records test shows
    // for dengue.
    Find<QDateEdit>("dtpLahir")->setDate(test::DemoInstant().date().addMonths(-5));
    Press("btnBeliDemam");
    EXPECT_EQ(demo.ui.Last().text, kAgeTextChild);
    Find<QDateEdit>("dtpLahir")->setDate(test::DemoInstant().date().addMonths(-7));
    demo.ui.QueueAnswer(kResultYes);
    Press("btnBeliDemam");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("3273010101900011"), 1);
    // A single payment over the whole test shows that every refusal before it sent nothing.
    EXPECT_TRUE(PaymentsSeen(demo.insurance).size() == 1);
}

TEST_F(InsuranceScreen, ChecksRefusalsAndALostReply) {
    ASSERT_NO_FATAL_FAILURE(OpenPanel("1"));
    // Ten digits is one short of the 11 the fire customer number has, and the screen refuses it
    // without asking the host.
    Type("txtIdentitas", "5311000000");  // ten digits
    Press("btnAsbakCek");
    EXPECT_EQ(demo.ui.Last().text, "NOMOR YANG ANDA MASUKAN SALAH, SILAHKAN ULANGI KEMBALI");
    EXPECT_TRUE(demo.insurance.Seen().empty());

    // A refused purchase: the host's text, the panel open, one payment.
    ASSERT_NO_FATAL_FAILURE(OpenPanel("2"));
    Type("txtIdentitas", "3273010101900008");
    Press("btnCekDB");
    demo.ui.QueueAnswer(kResultYes);
    Press("btnBeliDemam");
    EXPECT_EQ(demo.ui.Last().text, "PEMBELIAN ASURANSI DITOLAK OLEH PENJAMIN");
    // The host refused, yet the ledger counts the attempt once, and the buy button stays usable
    // for another try.
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("3273010101900008"), 1);
    EXPECT_TRUE(Find<QPushButton>("btnBeliDemam")->isEnabled());
    EXPECT_TRUE(printer->Jobs().empty());

    // A purchase whose reply is lost may have been made: told, journaled, and the panel is
    // emptied so that a second press cannot buy it again.
    Type("txtIdentitas", "3273010101900010");
    Press("btnCekDB");
    demo.ui.QueueAnswer(kResultYes);
    Press("btnBeliDemam");
    EXPECT_EQ(demo.ui.Last().text, UnknownOutcomeText("3273010101900010"));
    // A single journal entry records the uncertain sale for later settling.
    EXPECT_EQ(demo.Journal().size(), 1u);
    EXPECT_TRUE(FieldText("txtNama").empty());
    EXPECT_FALSE(Find<QPushButton>("btnBeliDemam")->isEnabled());
    // This press hits a disabled button, so the payment count below must stay at 1.
    Press("btnBeliDemam");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("3273010101900010"), 1);

    // Travel: a departure of yesterday is refused, today is sold.
    ASSERT_NO_FATAL_FAILURE(OpenPanel("6"));
    Type("txtNama", "BUDI MUDIK");
    Type("txtIdentitas", "3273010101800002");
    Type("txtAlamat", "JL BRAGA 1");
    Type("txtHp", "0811");
    Type("txtKotaAsal", "BANDUNG");
    Type("txtKotaTujuan", "SOLO");
    Type("txtPlat", "D1AB");
    // The second travel kind is priced 10000 (product 907011), where the default kind sells 906011
    // at 5000.
    Find<QComboBox>("cbxMdkJenis")->setCurrentIndex(1);
    EXPECT_EQ(FromQString(Find<QComboBox>("cbxPeriode")->currentText()), "RP.10.000");
    // The departure date is compared with the demo date, so yesterday is refused before any
    // confirmation.
    Find<QDateEdit>("dtpBerangkat")->setDate(test::DemoInstant().date().addDays(-1));
    Press("btnMdkBeli");
    EXPECT_EQ(demo.ui.Last().text, "TANGGAL PEMBERANGKATAN TIDAK BOLEH KURANG DARI HARI INI");
    Find<QDateEdit>("dtpBerangkat")->setDate(test::DemoInstant().date());
    demo.ui.QueueAnswer(kResultYes);
    Press("btnMdkBeli");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("907011"), 1);
}

class MultiFinanceScreen : public test::CatalogueScreenTest<Tf_MultiFinance> {
  protected:
    // Prices are set before Open because the insurance dialog reads them when it builds its
    // periods; the screen starts on endpoint 9.
    void SetUp() override {
        test::CatalogueScreenTest<Tf_MultiFinance>::SetUp();
        SetPrices(demo.ctx());
        demo.ctx().session.ProductFlags[2] = true;
        ASSERT_NO_FATAL_FAILURE(Open("Tf_MultiFinance", 9));
    }
    // Maps the channel's current port back to its service entry by asking the host for each
    // entry's port; 0 means no entry matched.
    int CurrentEntry() {
        for (int k = 1; k <= kServiceEntries; ++k)
            if (std::to_string(demo.host->ServicePort(k)) == demo.ctx().channelState.CurrentPort)
                return k;
        return 0;
    }
    // Entries are compared by their product code, so the test holds even if the display text or
    // the order changes; the assertion catches a code with no entry.
    void Choose(const char* code) {
        auto* box = Find<QComboBox>("cbxProduct");
        for (int k = 0; k < box->count(); ++k)
            if (ProductCodeOfEntry(FromQString(box->itemText(k))) == code) box->setCurrentIndex(k);
        ASSERT_EQ(ProductCodeOfEntry(FromQString(box->currentText())), code);
    }
    // Return in the contract field starts the inquiry; the field is not cleared first, so callers
    // rely on the screen emptying it after each payment or reset.
    void Inquire(const char* contract) {
        auto* field = Find<QLineEdit>("txtIdpel");
        QTest::keyClicks(field, contract);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // SetNumerik(0) empties the rupiah field before typing, and Return starts the payment.
    void Pay(const char* cash) {
        auto* field = Find<TmmRupiahEdit>("txtBayar");
        field->SetNumerik(0);
        QTest::keyClicks(field, cash);
        QTest::keyClick(field, Qt::Key_Return);
    }
    std::string Amount(const char* field) {
        return FromQString(Find<TmmRupiahEdit>(field)->text());
    }
    QStringList DetailLines() {
        return Find<QPlainTextEdit>("txtInfoDetail")->toPlainText().split('\n');
    }
    // Ticks "BELI ASURANSI" and fills the dialog: the identity card number, "CEK", the brand,
    // "SIMPAN ISIAN" (or closes the dialog when brand is null).
    void BuyInsurance(const char* ktp, const char* brand) {
        // Ticking the box opens the dialog modally, so click() does not return until the dialog
        // closes; the zero-delay timer runs inside that dialog's event loop and fills it from
        // there.
        QTimer::singleShot(0, [ktp, brand] {
            QDialog* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "dlgAsuransiMultiFinance" && w->isVisible())
                    dialog = qobject_cast<QDialog*>(w);
            if (dialog == nullptr) return;
            if (brand != nullptr) {
                QTest::keyClicks(dialog->findChild<QLineEdit*>("txtIdentitas"), ktp);
                dialog->findChild<QPushButton*>("btnCekMotolite")->click();
                dialog->findChild<QLineEdit*>("txtRangka")->setText(brand);
                dialog->findChild<QPushButton*>("btnMotProses")->click();
            }
            // Saving the entries is expected to close the dialog; rejecting whatever is still open
            // keeps click() from waiting forever.
            if (dialog->isVisible()) dialog->reject();
        });
        Find<QCheckBox>("chkAsbakBeli")->click();
    }

    const char* kAndi = "3273011010850004";
};

TEST_F(MultiFinanceScreen, FitsAndNamesItsControls) {
    // Eight finance products are listed in cbxProduct.
    ASSERT_EQ(Find<QComboBox>("cbxProduct")->count(), 8);
    ExpectFitsAndNamed(*screen, "Tf_MultiFinance");
    // The insurance dialog is built directly, with no panel tag, to check its own size and names
    // apart from the screen.
    Tf_Asuransi dialog(demo.ctx(), std::nullopt, nullptr);
    ExpectFitsAndNamed(dialog, "insurance dialog");
    EXPECT_EQ(FromQString(Find<QLabel>("lblIdpel")->text()), "NO KONTRAK ");
}

TEST_F(MultiFinanceScreen, AnInstalmentWithInsuranceIsTwoPaymentsAndTwoReceipts) {
    Choose("212111");
    // Choosing the product moves the channel to entry 8, though the screen opened on 9.
    EXPECT_EQ(CurrentEntry(), 8);
    Inquire("MUF0001");
    EXPECT_EQ(Amount("txtTotal"), "1.255.000");
    BuyInsurance(kAndi, "HONDA");
    EXPECT_TRUE(Find<QCheckBox>("chkAsbakBeli")->isChecked());
    EXPECT_EQ(screen->InsurancePrice(), 25000);
    // The total rises by the insurance price: 1.255.000 + 25.000 = 1.280.000, and the details gain
    // an insurance line.
    EXPECT_EQ(Amount("txtTotal"), "1.280.000");
    EXPECT_EQ(FromQString(DetailLines().last()), "ASURANSI          : Rp 25.000");
    demo.ui.QueueAnswer(kResultYes);
    // 1.300.000 cash covers the 1.280.000 total, so both payments go out.
    Pay("1300000");
    const std::vector<sim::InsuranceSeen> paid = PaymentsSeen(demo.insurance);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(Copy(paid[0].element48, 1, 6), "212111");
    EXPECT_EQ(paid[0].amount, 1255000);  // the instalment, 25.000 lower than the total
    EXPECT_EQ(paid[0].entry, 8);
    EXPECT_EQ(paid[1].amount, 25000);  // the insurance on its own
    // The insurance goes to its own endpoint 37, apart from the instalment's entry 8.
    EXPECT_EQ(paid[1].entry, 37);
    const std::string record = std::string("9040310") + "MUF0001             " + "01" +
                               "17052024103045" + "ANDI MOTOR                    " +
                               "000000025000" + "000000000000" + "MULYIFINANCE_212111" +
                               std::string(53, ' ');
    ASSERT_EQ(record.size(), 169u);
    // The insurance record names the finance product it came with, as built by
    // InstalmentInsurancePurchase.
    EXPECT_EQ(paid[1].element48, record);
    EXPECT_EQ(paid[1].element120,
              "ANDI MOTOR<*>ALAMAT-BUNDLING<*>3273011010850004<*>NO-HP-BUNDLING<*>19851010<*>1<*>"
              "HONDA<*>no-plat-bundling<*>2024");
    EXPECT_EQ(printer->Jobs().size(), 2u);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("212111"), 1);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("904031"), 1);
    EXPECT_EQ(demo.ui.Last().number, 64);
    // The next inquiry reaches the product's own endpoint, not the insurance's.
    EXPECT_EQ(CurrentEntry(), 8);
    Inquire("MUF0002");
    EXPECT_EQ(demo.insurance.Seen().back().entry, 8);
    EXPECT_EQ(Amount("txtTotal"), "805.000");
    // A new contract starts without insurance, so the total 805.000 carries no insurance price.
    EXPECT_FALSE(Find<QCheckBox>("chkAsbakBeli")->isChecked());
}

TEST_F(MultiFinanceScreen, ARefusedInsuranceLeavesTheInstalmentPaidAndAFailedOneBuysNone) {
    Choose("212111");
    // This contract's instalment is paid, but the host refuses its insurance.
    Inquire("MUF0004TOLAKASR");
    BuyInsurance(kAndi, "YAMAHA");
    demo.ui.QueueAnswer(kResultYes);
    Pay("630000");
    EXPECT_EQ(printer->Jobs().size(), 1u);  // the instalment's receipt
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("212111"), 1);
    // The refused insurance still counts once in the ledger, as sent, though it prints no receipt.
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("904031"), 1);
    const std::vector<std::string> texts = MessageTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "U02:I-TR:100 PEMBELIAN ASURANSI DITOLAK OLEH PENJAMIN"),
              texts.end());

    // Here the instalment itself is refused, so the insurance after it must not be sent at all.
    Inquire("MUF0003DITOLAK");
    BuyInsurance(kAndi, "YAMAHA");
    demo.ui.QueueAnswer(kResultYes);
    Pay("530000");
    EXPECT_EQ(demo.ui.Last().text, "PEMBAYARAN ANGSURAN DITOLAK\r\nKONTRAK MUF0003DITOLAK");
    EXPECT_EQ(demo.products.Ledger().PaymentsOfProduct("904031"), 1);  // none more
    EXPECT_EQ(printer->Jobs().size(), 1u);
}

TEST_F(MultiFinanceScreen, AnOpenAmountPaysWhatIsTyped) {
    Choose("212121");
    // 212121 uses entry 45, as MultiFinanceEndpoint gives for it.
    EXPECT_EQ(CurrentEntry(), 45);
    // For this open-amount product the fee and total labels become the lowest and highest allowed
    // payment.
    EXPECT_EQ(FromQString(Find<QLabel>("lblAdmin")->text()), "Min Bayar");
    EXPECT_EQ(FromQString(Find<QLabel>("lblTotal")->text()), "Mak Bayar");
    Inquire("BFI0001");
    EXPECT_EQ(Amount("txtAdminFee"), "100.000");
    EXPECT_EQ(Amount("txtTotal"), "755.000");
    demo.ui.QueueAnswer(kResultYes);
    // 200.000 lies between the 100.000 minimum and the 755.000 maximum, and exactly the typed
    // amount is paid.
    Pay("200000");
    ASSERT_EQ(PaymentsSeen(demo.insurance).size(), 1u);
    EXPECT_EQ(PaymentsSeen(demo.insurance)[0].amount, 200000);
    EXPECT_EQ(demo.products.Ledger().PaymentsOfCustomer("BFI0001"), 1);

    // A one-letter contract is refused by the screen.
    Inquire("A");
    EXPECT_EQ(demo.ui.Last().text, "NO KONTRAK YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
}

TEST_F(MultiFinanceScreen, PaymentKindsReplaceAndRestoreTheDetailsLine) {
    Choose("212351");
    Inquire("FIF0001");
    auto* kinds = Find<QComboBox>("cbxJenisPembayaran");
    ASSERT_TRUE(kinds->isVisible());
    // Three items: the prompt plus the two kinds the host lists.
    ASSERT_EQ(kinds->count(), 3);
    EXPECT_EQ(FromQString(kinds->itemText(0)), "PILIH JENIS PEMBAYARAN");
    const QString line10 = DetailLines()[10];
    EXPECT_EQ(FromQString(line10), "TOTAL TAGIHAN     : Rp 905.000");
    // Paying with the prompt still selected is refused before anything is sent.
    Pay("50000");
    EXPECT_EQ(demo.ui.Last().text, "SILAHKAN PILIH JENIS PEMBAYARAN TERLEBIH DAHULU");
    kinds->setCurrentIndex(2);  // DENDA KETERLAMBATAN
    EXPECT_EQ(FromQString(DetailLines()[10]), "TOTAL TAGIHAN     : ");
    EXPECT_EQ(Amount("txtAdminFee"), "10.000");
    EXPECT_EQ(Amount("txtTotal"), "45.000");
    kinds->setCurrentIndex(1);
    // Going back to the first kind restores the saved line exactly.
    EXPECT_EQ(DetailLines()[10], line10);
    EXPECT_EQ(Amount("txtTotal"), "905.000");
    kinds->setCurrentIndex(0);  // has no amounts to cut
    EXPECT_EQ(Amount("txtTotal"), "0");
    kinds->setCurrentIndex(2);
    // An insurance bought while a kind is chosen stays in the bounds of the next kind.
    BuyInsurance(kAndi, "HONDA");
    // The insurance price adds to both bounds of the chosen kind: 10.000 + 25.000 = 35.000 and
    // 45.000 + 25.000 = 70.000.
    EXPECT_EQ(Amount("txtAdminFee"), "35.000");
    EXPECT_EQ(Amount("txtTotal"), "70.000");
    kinds->setCurrentIndex(1);
    // Switching kinds keeps the insurance: 500.000 + 25.000 = 525.000 and 905.000 + 25.000 =
    // 930.000.
    EXPECT_EQ(Amount("txtAdminFee"), "525.000");
    EXPECT_EQ(Amount("txtTotal"), "930.000");
    kinds->setCurrentIndex(2);
    demo.ui.QueueAnswer(kResultYes);
    // 50.000 is split into the kind's payment and the insurance's 25.000, each 25.000.
    Pay("50000");
    const std::vector<sim::InsuranceSeen> paid = PaymentsSeen(demo.insurance);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0].amount, 25000);
    // Element 120 carries the chosen kind's place in the host's list, here 2.
    EXPECT_EQ(paid[0].element120, "2");
    EXPECT_EQ(paid[1].amount, 25000);
    // The finance tag starts after 7 + 20 + 2 + 14 + 30 + 12 + 12 = 97 characters, so it begins at
    // position 98.
    EXPECT_EQ(Copy(paid[1].element48, 98, 19), "MULYIFINANCE_212351");
}

// The host knows its kinds by their place in element 63 (1 the first): a kind whose amounts
// cannot be read keeps its place and cannot be chosen.
TEST(PaymentKinds, EveryKindKeepsItsPlace) {
    // Amounts that are not plain digits, or missing ones as in BIAYA TAGIH, make a kind
    // unreadable; its entry shows the amounts as received, without thousands dots.
    const std::vector<PaymentKind> kinds = ParsePaymentKinds(
        "ANGSURAN|905000|500000|905000#DENDA|4S.000|1O000|45000#BIAYA TAGIH|20000#"
        "TITIPAN|30000|30000|30000#END");
    ASSERT_EQ(kinds.size(), 4u);
    const struct {
        const char* name;
        bool readable;
        const char* entry;
    } expected[] = {
        {"ANGSURAN", true, "ANGSURAN Rp.905.000<150> Rp.500.000 Rp.905.000"},
        {"DENDA", false, "DENDA Rp.4S.000<150> Rp.1O000 Rp.45000"},
        {"BIAYA TAGIH", false, "BIAYA TAGIH Rp.20000<150> Rp. Rp."},
        {"TITIPAN", true, "TITIPAN Rp.30.000<150> Rp.30.000 Rp.30.000"},
    };
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        EXPECT_EQ(kinds[k].name, expected[k].name);
        EXPECT_EQ(kinds[k].readable, expected[k].readable) << kinds[k].name;
        EXPECT_EQ(PaymentKindEntry(kinds[k]),
                  ReplaceAll(expected[k].entry, "<150>", std::string(150, ' ')));
    }
    EXPECT_EQ(kinds[3].second, 30000);
}

TEST_F(MultiFinanceScreen, AKindIsPaidUnderItsPlaceInTheHostsList) {
    TIsoAJN probe;
    probe.SetBit(0, "0200");
    probe.SetBit(3, "380000");
    // The existing inquiry handler is copied and wrapped, so the reply stays the usual one except
    // for element 63.
    const sim::Handler* inquiry = demo.host->Handlers().Find(probe, false);
    ASSERT_NE(inquiry, nullptr);
    demo.host->Handlers().Add({"0200", "380000", "", sim::Scope::Product},
                              [before = *inquiry](const sim::DemoRequest& in, sim::DemoReply& out) {
                                  before(in, out);
                                  out.message.SetBit(
                                      63,
                                      "ANGSURAN KE-5|905000|500000|905000#DENDA|X|Y|Z#"
                                      "DENDA KETERLAMBATAN|45000|10000|45000#END");
                              });
    Choose("212351");
    Inquire("FIF0001");
    auto* kinds = Find<QComboBox>("cbxJenisPembayaran");
    // The prompt plus three kinds, the unreadable one among them.
    ASSERT_EQ(kinds->count(), 4);
    const auto* items = qobject_cast<QStandardItemModel*>(kinds->model());
    ASSERT_NE(items, nullptr);
    EXPECT_FALSE(items->item(2)->isEnabled());
    EXPECT_TRUE(items->item(3)->isEnabled());
    // Selecting the disabled item anyway shows the refusal text and resets the choice to the
    // prompt.
    kinds->setCurrentIndex(2);  // reached anyway (keys, accessibility): refused
    EXPECT_EQ(demo.ui.Last().text, kUnreadableKindText);
    EXPECT_EQ(kinds->currentIndex(), 0);
    kinds->setCurrentIndex(3);
    EXPECT_EQ(Amount("txtTotal"), "45.000");
    demo.ui.QueueAnswer(kResultYes);
    Pay("45000");
    const std::vector<sim::InsuranceSeen> paid = PaymentsSeen(demo.insurance);
    ASSERT_EQ(paid.size(), 1u);
    // The unreadable kind still holds place 2, so the kind chosen at index 3 is paid as place 3.
    EXPECT_EQ(paid[0].element120, "3");
    EXPECT_EQ(paid[0].amount, 45000);
}

TEST_F(MultiFinanceScreen, TheResetAndAClosedDialogLeaveNoInsuranceBehind) {
    Choose("212111");
    Inquire("MUF0002");
    // Closing the dialog without saving leaves the box unticked and the total unchanged.
    BuyInsurance(kAndi, nullptr);  // closed without an offer
    EXPECT_FALSE(Find<QCheckBox>("chkAsbakBeli")->isChecked());
    EXPECT_EQ(Amount("txtTotal"), "805.000");
    BuyInsurance(kAndi, "HONDA");
    EXPECT_EQ(Amount("txtTotal"), "830.000");
    // Unticking removes the 25.000 again, and the details' insurance line gives way to the closing
    // line.
    Find<QCheckBox>("chkAsbakBeli")->click();  // unticked: the price comes out again
    EXPECT_EQ(Amount("txtTotal"), "805.000");
    EXPECT_EQ(FromQString(DetailLines().last()), "TERIMA KASIH");
    BuyInsurance(kAndi, "HONDA");
    // The reset clears the amounts and the insurance price, and it disables the checkbox until a
    // new inquiry.
    Find<QPushButton>("buClear")->click();
    EXPECT_EQ(Amount("txtTotal"), "0");
    EXPECT_EQ(Amount("txtAdminFee"), "0");
    EXPECT_EQ(screen->InsurancePrice(), 0);
    EXPECT_FALSE(Find<QCheckBox>("chkAsbakBeli")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("chkAsbakBeli")->isEnabled());
    // Nothing was paid in this test, so no payment reached the host.
    EXPECT_TRUE(PaymentsSeen(demo.insurance).empty());
}

}  // namespace
}  // namespace tago
