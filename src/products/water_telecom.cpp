/*
 * One bill-list screen serves two members, water (PDAM) and telecommunications, chosen by the
 * WaterTelecomMember passed in. Each inquiry adds rows to the sgPerorangan_ grid and keeps the
 * host's raw reply on each row; the cash panel's total follows every amount added, ticked or
 * deleted. Water bills may come in several pages, each customer's months share a group number, and
 * one payment goes out per group, followed by further receipt sheets and the optional insurance.
 * Telecom rows are one per customer, and each is paid on the endpoint its product was asked on.
 * Busy() turns away inquiries, deletions and payments while one is running.
 */
#include "products/water_telecom.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/site_profile.h"
#include "core/ui/rupiah_edit.h"
#include "paykit/amounts.h"
#include "paykit/bill_grid.h"
#include "paykit/cash_panel.h"
#include "paykit/further_parts.h"
#include "paykit/payment_run.h"
#include "paykit/product_reply.h"
#include "paykit/product_steps.h"
#include "paykit/settle_payment.h"

namespace tago {

// The water member alone sets the final flag, which switches on every PDAM path: the editable
// utility box, paging, groups, insurance and the SET DEFAULT button.
const WaterTelecomMember kWaterMember{
    "Tf_pdam", "PEMBAYARAN PDAM", "PDAM", "400011", 5, "NAMA PDAM", "PERIODE", 20, true};
const WaterTelecomMember kTelecomMember{"Tf_Telkomunikasi",
                                        "PEMBAYARAN TELEKOMUNIKASI",
                                        "TELEKOMUNIKASI",
                                        "520011",
                                        4,
                                        "PRODUK",
                                        "LEMBAR",
                                        12,
                                        false};

namespace {

// Login fields 29 (insurance sold with water bills) and 30 (ticked by default).
constexpr std::size_t kFlagInsuranceOffered = 3;
constexpr std::size_t kFlagInsuranceTicked = 4;

// The inquiry step shows this when no reply comes back, for both members.
constexpr const char* kNoReplyText = "Proses Inquiry mengalami gangguan.\r\rSilahkan ulangi lagi. !";

// Group and Jalur carry each row's customer group and endpoint entry; the constructor hides them,
// and the payment code reads them back. This order has to match the column indices used below.
std::vector<GridColumn> Columns(const WaterTelecomMember& member) {
    return {{"NO", GridColumn::Text},
            {"CUSTOMER ID", GridColumn::Text},
            {"NAMA", GridColumn::Text},
            {member.periodHeader, GridColumn::Text},
            {"TAGIHAN", GridColumn::Amount},
            {"DENDA", GridColumn::Amount},
            {"ADMIN BANK", GridColumn::Amount},
            {"ASURANSI", GridColumn::Check},
            {"BIAYA ASURANSI", GridColumn::Amount},
            {"TOT.TAGIHAN", GridColumn::Amount},
            {"Resp Msg (hidden)", GridColumn::Response},
            {"Group", GridColumn::Text},
            {"Jalur", GridColumn::Text}};
}

// The buddy takes the label's mnemonic focus, and the field gets the same text as its accessible
// name.
QLabel* Caption(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(QString::fromLatin1(text));
    return label;
}

// Turns the page pair read from element 120 into the form AskFurtherParts takes; a value with no
// page gives nothing.
std::optional<BillPart> PageOf(std::string_view e120) {
    const std::optional<PdamPage> page = ReadPdamPage(e120);
    if (!page) return std::nullopt;
    return BillPart{page->page, page->count};
}

// The inquiry of both screens: the number and "00" after the code.
InquiryAsk BillInquiry(const std::string& number, const std::string& code) {
    InquiryAsk ask;
    ask.customerData = BillInquiryData(number);
    ask.productCode = code;
    ask.logId = "id." + number + " pc." + code;
    ask.noReplyText = kNoReplyText;
    ask.resultLog = "Inquiry Resp " + ask.logId;
    return ask;
}

// Reads element 48 again from a stored raw reply; its first six characters serve as the product
// code of payments and of customer keys.
std::string Element48Of(const std::string& response) {
    TIsoAJN message;
    message.Unpack(response);
    return message.GetBit(48);
}

}  // namespace

WaterTelecomScreen::WaterTelecomScreen(AppContext& ctx, const WaterTelecomMember& member,
                                       QWidget* parent)
    : ProductScreen(ctx, member.productCode, parent), member_(member) {
    setObjectName(member_.screenName);
    productEntry_ = member_.endpointEntry;
    // Pilot features (deleting rows, and the periods text sent as element 121) are for water only,
    // and only where IsPilotPoint finds this point's IdPP in the site's pdam_pilot_points value.
    pilot_ = member_.water &&
             IsPilotPoint(ctx_.site.Value("products", "pdam_pilot_points"), ctx_.config.IdPP);

    auto* header = new QLabel(member_.header, this);
    header->setObjectName("lblHeader");
    header->setStyleSheet("font-weight: bold; font-size: 14pt;");
    imgProduk_ = new QLabel(member_.picture, this);
    imgProduk_->setObjectName("imgProduk");
    imgProduk_->setAlignment(Qt::AlignCenter);
    imgProduk_->setMinimumSize(110, 48);
    imgProduk_->setStyleSheet("background: #0b6fb5; color: #ffffff; font-weight: bold; "
                              "border-radius: 6px; padding: 0 8px;");

    cbxProduk_ = new QComboBox(this);
    cbxProduk_->setObjectName("cbxProduk");
    FitProductBox(cbxProduk_);
    cbxProduk_->setMaxVisibleItems(member_.water ? 7 : 10);
    // Water numbers take any characters and Enter moves to PROSES; telecom numbers use DigitsEdit,
    // whose own Enter signal does the same.
    if (member_.water) {
        txtIdpel_ = new QLineEdit(this);
    } else {
        auto* digits = new DigitsEdit(this);
        connect(digits, &DigitsEdit::enterPressed, this, [this] { btnProses_->setFocus(); });
        txtIdpel_ = digits;
    }
    txtIdpel_->setObjectName("txtIdpel");
    txtIdpel_->setMaxLength(member_.numberLength);
    btnProses_ = MakeButton("btnProses", "&PROSES", this);
    btnSetDefault_ = MakeButton("btnSetDefault", "&SET DEFAULT", this);
    sgPerorangan_ = new BillGrid("sgPerorangan", Columns(member_), this);
    sgPerorangan_->setMinimumSize(1000, 220);
    btnHapus_ = MakeButton("btnHapus", "&HAPUS", this);
    buClear_ = MakeButton("buClear", "&BATAL", this);
    cash_ = new CashPanel(this);
    btnBayar_ = MakeButton("btnBayar", "BAYAR", this);
    BitBtn2_ = MakeButton("BitBtn2", "&TUTUP", this);

    auto* entry = new QGridLayout;
    entry->addWidget(Caption(member_.boxCaption, cbxProduk_, this), 0, 0);
    entry->addWidget(cbxProduk_, 0, 1);
    entry->addWidget(btnSetDefault_, 0, 2);
    entry->addWidget(Caption("CUSTOMER ID", txtIdpel_, this), 1, 0);
    entry->addWidget(txtIdpel_, 1, 1);
    entry->addWidget(btnProses_, 1, 2);
    entry->setColumnStretch(3, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(imgProduk_);
    top->addWidget(header, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHapus_);
    buttons->addWidget(buClear_);
    buttons->addStretch(1);
    buttons->addWidget(cash_);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(btnBayar_);
    actions->addWidget(BitBtn2_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(entry);
    layout->addWidget(sgPerorangan_, 1);
    layout->addLayout(buttons);
    layout->addLayout(actions);

    if (member_.water)
        connect(txtIdpel_, &QLineEdit::returnPressed, this, [this] { btnProses_->setFocus(); });
    connect(btnProses_, &QPushButton::clicked, this, &WaterTelecomScreen::btnProsesClick);
    connect(btnSetDefault_, &QPushButton::clicked, this, &WaterTelecomScreen::btnSetDefaultClick);
    connect(btnHapus_, &QPushButton::clicked, this, &WaterTelecomScreen::btnHapusClick);
    connect(buClear_, &QPushButton::clicked, this, &WaterTelecomScreen::buClearClick);
    connect(btnBayar_, &QPushButton::clicked, this, &WaterTelecomScreen::btnBayarClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &WaterTelecomScreen::BitBtn2Click);
    btnProses_->installEventFilter(this);
    btnSetDefault_->installEventFilter(this);
    if (member_.water) {
        // Enter in the cash field takes the cashier to "BAYAR".
        connect(cash_, &CashPanel::payRequested, this, [this] { btnBayar_->setFocus(); });
        connect(sgPerorangan_, &BillGrid::rowTicked, this,
                &WaterTelecomScreen::TogglePdamInsurance);
    } else {
        // For telecom, Enter in the cash field acts as a press of BAYAR, which still needs its two
        // presses.
        connect(cash_, &CashPanel::payRequested, this, &WaterTelecomScreen::btnBayarClick);
    }

    // Opening.
    btnSetDefault_->setVisible(member_.water);
    btnHapus_->setVisible(pilot_);
    for (const int column : {colGroup, colEntry})
        sgPerorangan_->setColumnHidden(column, true);
    // The insurance columns depend on login flag 3, read once here; the penalty column is shown
    // for water only.
    for (const int column : {colAsuransi, colBiayaAsuransi})
        sgPerorangan_->setColumnHidden(column, !InsuranceOffered());
    sgPerorangan_->setColumnHidden(colDenda, !member_.water);
    if (member_.water) {
        // The water box can be typed into but never grows, because PdamCodeOf matches its text
        // against utilities_. No utility is chosen until showEvent applies the default or the
        // operator picks one.
        cbxProduk_->setEditable(true);
        cbxProduk_->setInsertPolicy(QComboBox::NoInsert);
        cbxProduk_->lineEdit()->setAccessibleName(member_.boxCaption);
        SendNetworkInfo();
        utilities_ = OrderPdamUtilities(ctx_.catalogue.ListPdam());
        for (const PdamUtility& u : utilities_)
            cbxProduk_->addItem(ToQString(u.name));
        cbxProduk_->setCurrentIndex(-1);
    } else {
        for (const std::string& e : TelecomProductEntries(ctx_.catalogue.ListTelekomunikasi()))
            cbxProduk_->addItem(ToQString(e));
        cbxProduk_->setCurrentIndex(cbxProduk_->count() > 0 ? 0 : -1);
        // Connected after the fill, so the first product is applied by showEvent and not by this
        // loop.
        connect(cbxProduk_, &QComboBox::currentIndexChanged, this,
                &WaterTelecomScreen::cbxProdukChange);
    }
}

void WaterTelecomScreen::showEvent(QShowEvent* event) {
    ProductScreen::showEvent(event);
    // There is no shown_ guard: every show applies the saved utility again (six characters,
    // matched by code) or, for telecom, sends network info again and reapplies the product's
    // endpoint.
    if (member_.water) {
        const std::string& preferred = ctx_.config.ConfigPdam;
        if (preferred.size() == 6) {
            for (std::size_t i = 0; i < utilities_.size(); ++i)
                if (utilities_[i].code == preferred) {
                    cbxProduk_->setCurrentIndex(static_cast<int>(i));
                    break;
                }
        }
    } else {
        SendNetworkInfo();
        cbxProdukChange();
    }
    txtIdpel_->setFocus();
}

bool WaterTelecomScreen::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == btnProses_ || watched == btnSetDefault_) &&
        event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on PROSES or SET DEFAULT with a number typed runs the inquiry; Enter with none, or
        // any printable key, moves to the cash field. Both cases consume the key, so a digit typed
        // on a button does not reach the cash field.
        if (enter && !Trim(FromQString(txtIdpel_->text())).empty()) {
            btnProsesClick();
            return true;
        }
        if (enter || (!key->text().isEmpty() && key->text().at(0).isPrint())) {
            cash_->FocusCash();
            return true;
        }
    }
    return ProductScreen::eventFilter(watched, event);
}

bool WaterTelecomScreen::InsuranceOffered() const {
    // Telecom never offers insurance, whatever the login flags say.
    return member_.water && ctx_.session.ProductFlags[kFlagInsuranceOffered];
}

Money WaterTelecomScreen::InsurancePrice() const {
    return ProductPrice(ctx_.session, kWaterInsuranceCode);
}

// The endpoint of productEntry_: the member's own entry at first, then whatever cbxProdukChange
// last picked, which ScopedEndpoint returns to after each telecom payment.
std::string WaterTelecomScreen::PaidEndpoint() const {
    return ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(productEntry_)];
}

void WaterTelecomScreen::ClearIdpel() {
    txtIdpel_->clear();
    txtIdpel_->setFocus();
}

bool WaterTelecomScreen::Listed(const std::string& number) const {
    // Exact match on the customer column: this checks the typed number, while AddPdamRows and
    // AddTelecomRow check the number the host names.
    return sgPerorangan_->FindRow(colCustomerId, number) >= 0;
}

int WaterTelecomScreen::GroupOf(int row) const {
    // A missing or unreadable group reads as 0.
    return ToIntOrZero(sgPerorangan_->Cell(row, colGroup));
}

void WaterTelecomScreen::cbxProdukChange() {
    if (member_.water) return;
    const std::string entry = FromQString(cbxProduk_->currentText());
    const int chosen = TelecomEndpointEntry(ProductCodeOfEntry(entry));
    // The picture shows the entry's text before its first triple blank, trimmed, or the whole
    // entry when it has none; an entry whose code gives TelecomEndpointEntry 0 shows the member's
    // picture instead.
    const std::size_t blanks = entry.find("   ");
    imgProduk_->setText(chosen == 0 ? QString(member_.picture)
                                    : ToQString(Trim(entry.substr(0, blanks))));
    if (chosen == 0) return;  // another product keeps the endpoint chosen before
    productEntry_ = chosen;
    ctx_.channel.SelectEndpoint(PaidEndpoint());
}

void WaterTelecomScreen::btnProsesClick() {
    if (Busy()) return;
    const std::string number = Trim(FromQString(txtIdpel_->text()));
    // An empty number is not an error once bills are listed, or at any time for telecom: it moves
    // the cashier to the cash field.
    if (number.empty()) {
        if (member_.water && sgPerorangan_->Rows() == 0) {
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "CUSTOMER ID TIDAK BOLEH KOSONG");
            txtIdpel_->setFocus();
        } else {
            cash_->FocusCash();
        }
        return;
    }
    // Telecom numbers under six characters are refused before any inquiry; water numbers have no
    // such floor.
    if (!member_.water && number.size() < 6) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "Customer ID yang anda masukan terlalu pendek.");
        ClearIdpel();
        return;
    }
    if (Listed(number)) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "Customer ID : " + number + " sudah terdapat pada list !!!");
        ClearIdpel();
        return;
    }
    const std::string box = FromQString(cbxProduk_->currentText());
    // PdamCodeOf gives an empty code when the typed utility name is not in the list, and that
    // picks the "not in the list" message.
    const std::string code =
        member_.water ? PdamCodeOf(utilities_, box) : ProductCodeOfEntry(box);
    Log("Inquiry id." + number + " pc." + code);
    if (code.empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            !member_.water ? "SILAHKAN PILIH PRODUK TERLEBIH DAHULU"
                            : box.empty()  ? "SILAHKAN PILIH PDAM TERLEBIH DAHULU"
                                           : "PDAM YANG ANDA PILIH TIDAK SESUAI DAFTAR");
        cbxProduk_->setFocus();
        return;
    }
    {
        // The busy guard ends with this block, so the number field is cleared after the inquiry
        // whatever its result.
        const ScreenBusy busy(*this, busy_);
        if (member_.water)
            InquirePdam(number, code);
        else
            InquireTelecom(number, code);
    }
    ClearIdpel();
}

void WaterTelecomScreen::InquirePdam(const std::string& number, const std::string& code) {
    InquiryAsk ask = BillInquiry(number, code);
    const InquiryResult first = InquiryStep(ctx_, ask);
    // Nothing more is asked when the first page is refused or not listed.
    if (!first.ok || !AddPdamRows(first.reply, false)) return;

    // Further pages: each asked with the page the host sent last, until the last page.
    const auto take = [this](const ProductReply& reply) { return AddPdamRows(reply, true); };
    // Anything short of every page being listed clears the whole list and the cash total, earlier
    // customers included.
    if (AskFurtherParts(ctx_, ask, first.reply, PageOf, take) != FurtherParts::Listed)
        buClearClick();
}

bool WaterTelecomScreen::AddPdamRows(const ProductReply& reply, bool nextPage) {
    // Amounts come from elements 4, 48 and 62; ReadPdamBill gives nothing when they do not agree.
    const std::optional<PdamBill> bill =
        ReadPdamBill(reply.Element(4), reply.Element(48), reply.Element(62));
    // A reply whose amounts do not add up is not listed: it could not be paid right.
    if (!bill) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kInquiryTroubleText);
        return false;
    }
    const int listedRow = sgPerorangan_->FindRow(colCustomerId, bill->number);
    // The host may name a customer listed under another typed number: one customer, one
    // group, its months together.
    if (listedRow >= 0 && !nextPage) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "Customer ID : " + bill->number + " sudah terdapat pada list !!!");
        return false;
    }
    // Further pages join the group of the customer already listed; a new customer takes
    // groupCounter_.
    const int group = listedRow >= 0 ? GroupOf(listedRow) : groupCounter_;
    bool customerListed = listedRow >= 0;
    int insuranceRow = -1;
    Money added = 0;
    for (const PdamMonth& month : bill->months) {
        bool already = false;
        // A month is skipped when the same customer, period and bill amount is already a row, so a
        // page asked for twice adds nothing twice.
        for (int row = 0; row < sgPerorangan_->Rows() && !already; ++row)
            already = Trim(sgPerorangan_->Cell(row, colCustomerId)) == bill->number &&
                      sgPerorangan_->Cell(row, colPeriode) == month.period &&
                      sgPerorangan_->Cell(row, colTagihan) == FormatRupiah(month.bill);
        if (already) {
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                                "Customer ID " + bill->number + " dengan bulan tagihan " +
                                    month.period + "\rSudah ada dalam grid.");
            continue;
        }
        const int row = sgPerorangan_->AddRow();
        sgPerorangan_->SetCell(row, colCustomerId, bill->number);
        sgPerorangan_->SetCell(row, colNama, bill->name);
        sgPerorangan_->SetCell(row, colPeriode, month.period);
        sgPerorangan_->SetCell(row, colTagihan, FormatRupiah(month.bill));
        sgPerorangan_->SetCell(row, colDenda, FormatRupiah(month.penalty));
        sgPerorangan_->SetCell(row, colAdmin, FormatRupiah(month.fee));
        sgPerorangan_->SetCell(row, colBiayaAsuransi, FormatRupiah(0));
        sgPerorangan_->SetCell(row, colTotTagihan, FormatRupiah(month.Total()));
        sgPerorangan_->SetStoredResponse(row, reply.body);
        MarkOpenUnknown(ctx_, *sgPerorangan_, row,
                        CustomerKey(Copy(Element48Of(reply.body), 1, 6), bill->number));
        sgPerorangan_->SetCell(row, colGroup, std::to_string(group));
        sgPerorangan_->SetCell(row, colEntry, std::to_string(member_.endpointEntry));
        // The insurance goes with the customer: its check is on the customer's first row.
        if (customerListed) {
            sgPerorangan_->RemoveCheck(row);
        } else {
            insuranceRow = row;
            sgPerorangan_->SetCheckable(row, InsuranceOffered() && InsurancePrice() > 0);
        }
        customerListed = true;
        // added sums the totals of every listed month, before insurance, and goes to the cash
        // total once.
        added += month.Total();
    }
    cash_->AddToTotal(added);
    // The default tick (login flag 4) goes through TogglePdamInsurance, so the insurance price
    // reaches both the row total and the cash.
    if (insuranceRow >= 0 && InsuranceOffered() && InsurancePrice() > 0 &&
        ctx_.session.ProductFlags[kFlagInsuranceTicked])
        TogglePdamInsurance(insuranceRow, true);
    // Example: with groups 0 and 1 listed the counter is 2; a further page of group 0 gives max(2,
    // 1) = 2, and a new customer in group 2 gives 3.
    groupCounter_ = std::max(groupCounter_, group + 1);
    return true;
}

// The row's insurance cell is the only record of what was added, so every change goes by
// difference. Example: a total of 52,500 without insurance and a price of 2,000: ticking makes it
// 54,500 and adds 2,000 to the cash, unticking takes both back, and ticking twice changes nothing.
void WaterTelecomScreen::TogglePdamInsurance(int row, bool ticked) {
    if (row < 0 || row >= sgPerorangan_->Rows()) return;
    const Money before = ParseRupiah(sgPerorangan_->Cell(row, colBiayaAsuransi));
    const Money price = ticked && InsuranceOffered() ? InsurancePrice() : 0;
    sgPerorangan_->SetTicked(row, price > 0);
    sgPerorangan_->SetCell(row, colBiayaAsuransi, FormatRupiah(price));
    sgPerorangan_->SetCell(
        row, colTotTagihan,
        FormatRupiah(ParseRupiah(sgPerorangan_->Cell(row, colTotTagihan)) - before + price));
    cash_->AddToTotal(price - before);
}

void WaterTelecomScreen::InquireTelecom(const std::string& number, const std::string& code) {
    InquiryAsk ask = BillInquiry(number, code);
    // Telecom refusals are shown with CR line breaks, and there are no further pages.
    ask.refusalShape = {false, LineBreaks::Cr};
    const InquiryResult inquiry = InquiryStep(ctx_, ask);
    if (inquiry.ok) AddTelecomRow(inquiry.reply, code);
}

void WaterTelecomScreen::AddTelecomRow(const ProductReply& reply, const std::string& code) {
    (void)code;
    // Amounts come from elements 4 and 48; the list is checked for the number the host names, not
    // the typed one.
    const std::optional<TelecomBill> bill = ReadTelecomBill(reply.Element(4), reply.Element(48));
    if (!bill) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kInquiryTroubleText);
        return;
    }
    if (Listed(bill->number)) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "Customer ID : " + bill->number + " sudah terdapat pada list !!!");
        return;
    }
    const int row = sgPerorangan_->AddRow();
    sgPerorangan_->SetCell(row, colCustomerId, bill->number);
    sgPerorangan_->SetCell(row, colNama, bill->name);
    // For telecom the period column holds the bill's sheets.
    sgPerorangan_->SetCell(row, colPeriode, bill->sheets);
    sgPerorangan_->SetCell(row, colTagihan, FormatRupiah(bill->Bill()));
    sgPerorangan_->SetCell(row, colAdmin, FormatRupiah(bill->fee));
    sgPerorangan_->SetCell(row, colTotTagihan, FormatRupiah(bill->total));
    sgPerorangan_->SetStoredResponse(row, reply.body);
    MarkOpenUnknown(ctx_, *sgPerorangan_, row,
                    CustomerKey(Copy(Element48Of(reply.body), 1, 6), bill->number));
    // Each telecom customer is a group of its own.
    sgPerorangan_->SetCell(row, colGroup, std::to_string(groupCounter_++));
    // Paid where it was asked: the product's own entry, whatever the box shows by then.
    sgPerorangan_->SetCell(row, colEntry, std::to_string(productEntry_));
    // Telecom rows carry no insurance check.
    sgPerorangan_->RemoveCheck(row);
    cash_->AddToTotal(bill->total);
}

void WaterTelecomScreen::btnSetDefaultClick() {
    const std::string text = FromQString(cbxProduk_->currentText());
    if (text.empty()) return;
    // Only a name found in utilities_ is saved; unmatched text gets the failure message.
    const std::string code = PdamCodeOf(utilities_, text);
    bool saved = false;
    if (!code.empty()) {
        const std::string before = ctx_.config.ConfigPdam;
        ctx_.config.ConfigPdam = code;
        std::string error;
        saved = ctx_.store.SaveConfig(ctx_.config, &error);
        // A failed save puts the old code back in memory, so the running default and the stored
        // one stay the same.
        if (!saved) {
            ctx_.config.ConfigPdam = before;
            Log("ConfigPdam " + code + " tidak tersimpan: " + error);
        }
    }
    // For unmatched text the message quotes its first 100 characters, trimmed.
    const std::string name = code.empty() ? Trim(Copy(text, 1, 100)) : text;
    ShowOperatorMessage(ctx_.ui, "U02:I-TR", 98,
                        "\"" + name + "\"" +
                            (saved ? " DISIMPAN SEBAGAI DEFAULT" : " GAGAL DISIMPAN SEBAGAI DEFAULT"));
    txtIdpel_->setFocus();
}

void WaterTelecomScreen::btnHapusClick() {
    if (Busy()) return;
    const int row = sgPerorangan_->SelectedRow();
    // HAPUS is shown only at pilot points. Every row's group, in grid order, lets IsNewestOfGroup
    // decide whether the selected row may be deleted.
    std::vector<int> groups;
    for (int r = 0; r < sgPerorangan_->Rows(); ++r)
        groups.push_back(GroupOf(r));
    if (row < 0)
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "Pilih CustumerID yang akan dihapus dari LIST");
    else if (IsNewestOfGroup(groups, row))
        DeleteRow(row);
    else
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "Pilih BLTH terbaru untuk menghapus");
    btnProses_->setFocus();
}

void WaterTelecomScreen::DeleteRow(int row) {
    sgPerorangan_->RemoveBillRow(row);
    // The total is worked out again from the remaining rows instead of being reduced, so any
    // insurance on the deleted row goes with it.
    cash_->SetTotal(sgPerorangan_->ColumnSum(colTotTagihan));
}

void WaterTelecomScreen::buClearClick() {
    sgPerorangan_->ClearRows();
    // groupCounter_ starts again at 0 because no rows are left to share a group with.
    groupCounter_ = 0;
    cash_->Clear();
    ClearIdpel();
}

void WaterTelecomScreen::btnBayarClick() {
    if (Busy()) return;
    // BAYAR needs two presses: the first arms the cash panel, and the second disarms it and pays.
    if (!cash_->Armed()) {
        cash_->FirstPress(ctx_.ui);
        return;
    }
    cash_->Disarm();
    if (member_.water)
        PayWater();
    else
        PayTelecom();
}

void WaterTelecomScreen::PayWater() {
    const Money sum = sgPerorangan_->ColumnSum(colTotTagihan);
    // The cash total must equal the sum of the row totals, insurance included, before anything is
    // sent; a mismatch shows both figures.
    if (cash_->Total() != sum) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "Jumlah pembayaran tidak sesuai,\r mohon ulangi sekali lagi [" +
                                FormatRupiah(sum) + " / " + cash_->TotalText() + "].");
        return;
    }
    if (!Confirmed(ctx_.ui,
                   "Yakin Akan melakukan pembayaran PDAM:\r\nPastikan KERTAS STRUK sudah terpasang ?"))
        return;
    int insured = 0;
    // Counts the ticked rows that are still Open; the confirmation quotes that count times the
    // current insurance price.
    for (int row = 0; row < sgPerorangan_->Rows(); ++row)
        insured += InsuranceOffered() && sgPerorangan_->Ticked(row) &&
                           sgPerorangan_->State(row) == RowState::Open
                       ? 1
                       : 0;
    if (insured > 0 &&
        !Confirmed(ctx_.ui, InsuranceConfirmText(insured, "PDAM", insured * InsurancePrice())))
        return;

    // One payment per customer group, in the order the customers were listed.
    const auto pay = [this](const std::vector<int>& rows) { return PayWaterGroup(rows); };
    // RunPayments passes each group's rows in grid order, and the list is cleared once any payment
    // has started.
    if (RunPayments(ctx_, *this, busy_, *sgPerorangan_, RowGroups(*sgPerorangan_, colGroup), pay)
            .started)
        buClearClick();
}

PaymentOutcome WaterTelecomScreen::PayWaterGroup(const std::vector<int>& rows) {
    const int first = rows.front();
    const std::string number = Trim(sgPerorangan_->Cell(first, colCustomerId));
    // The name column as the record carries it: the insurance's holder text starts with it.
    const std::string name = sgPerorangan_->Cell(first, colNama);
    // The insurance is read from the group's first row, the only one that can carry a check.
    const Money insurancePrice = sgPerorangan_->CellAmount(first, colBiayaAsuransi);
    const bool insured = InsuranceOffered() && sgPerorangan_->Ticked(first) && insurancePrice > 0;
    const std::string response = sgPerorangan_->StoredResponse(first);
    Money amount = 0;
    Money fees = 0;
    Money bills = 0;
    std::vector<std::string> periods;
    // Example: a month of 50,000 with a 2,500 penalty and a 2,500 fee, and a month of 40,000 with
    // a 2,500 fee, with 2,000 insurance on the first: amount 97,500 (insurance left out), bills
    // 92,500, fees 5,000.
    for (const int row : rows) {
        amount += ParseRupiah(sgPerorangan_->Cell(row, colTotTagihan)) -
                  ParseRupiah(sgPerorangan_->Cell(row, colBiayaAsuransi));
        fees += sgPerorangan_->CellAmount(row, colAdmin);
        bills += sgPerorangan_->CellAmount(row, colTagihan) +
                 sgPerorangan_->CellAmount(row, colDenda);
        periods.push_back(sgPerorangan_->Cell(row, colPeriode));
    }
    const std::string e48 = Element48Of(response);
    const std::string code = Copy(e48, 1, 6);
    const std::string id = " id." + number;
    Log("Payment" + id + " 4." + std::to_string(amount) + " 48.am." + std::to_string(bills) +
        " 48.ad." + std::to_string(fees));
    PaymentAsk ask;
    ask.screen = metaObject()->className();
    ask.inquiryBody = response;
    ask.amount = amount;
    // The periods text goes as element 121 only at pilot points.
    ask.e121 = pilot_ ? PilotPeriodsText(periods) : std::string();
    ask.newE48 = PdamGroupRecord(e48, bills, fees);
    ask.productCode = code;
    ask.customer = number;
    // An empty group record stops this group before anything is sent.
    if (ask.newE48.empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, PaymentTroubleText(number));
        return PaymentOutcome::NotSent;
    }
    const PaymentResult paid = PayOnce(ctx_, ask);
    const ProductReply& reply = paid.reply;
    const int sheets = SheetCount(reply);
    if (paid.outcome == PaymentOutcome::Unknown) {
        // Found paid later, the bill still wants its further sheets and its ticked insurance.
        SettleNote note{{kNoteReceipt, "62"},           {kNoteSheets, "bill"},
                        {kNoteInquiry, response},       {kNoteSheetsNoStub, "1"},
                        {kNoteSheetsWith121, "1"},      {kNoteSheetsChain, "1"},
                        {kNoteSheetsCodeFromReply, "1"}};
        // The insurance details go on the note only when this group is insured; entry "5" is the
        // same endpoint entry the paid path uses for the insurance.
        if (insured) {
            note[kNoteAddOnProduct] = kWaterInsuranceCode;
            note[kNoteAddOnReference] = "PDAM";
            note[kNoteAddOnEntry] = "5";
            note[kNoteAddOnName] = name;
            note[kNoteAddOnPrice] = std::to_string(insurancePrice);
        }
        KeepSettleNote(ctx_, code, number, note);
    }
    Log("Payment Resp" + id + " 0." + reply.Mti() + " 3." + reply.Element(3) + " 120." +
        std::to_string(sheets));
    if (paid.outcome == PaymentOutcome::Refused || paid.outcome == PaymentOutcome::NotSent)
        ShowHostText(ctx_.ui, reply.replied ? reply.Element(62) : std::string(),
                     PaymentTroubleText(number), {false, LineBreaks::CrShiftOut});
    // A group that is not paid stops here, with no receipt, sheets or insurance.
    if (!paid.Paid()) return paid.outcome;

    // Sheet 0 is the payment's own reply; the further ones follow, each with the record of
    // the reply before it.
    Log("Payment Resp L" + id + ResponseKeys(reply));
    PrintReplyReceipt(ctx_, reply, reply.Element(62), Copy(reply.Element(48), 1, 6));
    ctx_.engine.RefreshBalance();
    // Each further sheet is fetched with element 121, chains the last reply's element 48,
    // refreshes the balance and reads its product code from the reply.
    FurtherSheets further{response, reply.Element(48), sheets, code, number, false};
    further.with121 = true;
    further.chainElement48 = true;
    further.refreshBalance = true;
    further.resultLog = "Payment Resp L" + id;
    further.failureText = PaymentTroubleText(number);
    further.codeFromReply = true;
    FetchFurtherSheets(ctx_, further);
    // Insurance is bought only after the bill is paid, on endpoint entry 5, with the name cell as
    // the holder's text.
    if (insured)
        BuyAddOnInsurance(ctx_, AddOnInsurance{kWaterInsuranceCode, "PDAM",
                                               ctx_.channelState.ServiceEndpoint[5], number, name,
                                               insurancePrice});
    return paid.outcome;
}

void WaterTelecomScreen::PayTelecom() {
    // Cancel stops every telecom payment; OK pays each row, and each paid row prints its receipt.
    if (!ctx_.ui.AskOkCancel("Cetak Rekening ?")) return;
    const RunTally tally = RunPayments(ctx_, *this, busy_, *sgPerorangan_,
                                       [&](int row) { return PayTelecomRow(row); });
    if (tally.started) buClearClick();
}

PaymentOutcome WaterTelecomScreen::PayTelecomRow(int row) {
    const std::string number = Trim(sgPerorangan_->Cell(row, colCustomerId));
    const std::string response = sgPerorangan_->StoredResponse(row);
    const Money amount = sgPerorangan_->CellAmount(row, colTotTagihan);
    const int entry = ToIntOrZero(sgPerorangan_->Cell(row, colEntry));
    Log("Payment id." + number + " 4." + std::to_string(amount));
    // Each bill on the endpoint of its own product, and back to the one the box chose.
    const ScopedEndpoint endpoint(
        ctx_.channel, ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(entry)],
        PaidEndpoint());
    PaymentAsk ask;
    ask.screen = metaObject()->className();
    ask.inquiryBody = response;
    ask.amount = amount;
    // The product code comes from the stored inquiry reply, not from the box, which may show
    // another product by now.
    ask.productCode = Copy(Element48Of(response), 1, 6);
    ask.customer = number;
    const PaymentResult paid = PayOnce(ctx_, ask);
    const ProductReply& reply = paid.reply;
    Log("Payment id." + number + " pc." + Copy(reply.Element(48), 1, 6) + ResponseKeys(reply));
    if (paid.Paid()) {
        PrintReplyReceipt(ctx_, reply, reply.Element(62), Copy(reply.Element(48), 1, 6));
        ctx_.engine.RefreshBalance();
    } else if (paid.outcome == PaymentOutcome::Refused || paid.outcome == PaymentOutcome::NotSent) {
        // Unknown outcomes show nothing here and are returned to RunPayments as they are.
        ShowHostText(ctx_.ui, reply.replied ? reply.Element(62) : std::string(),
                     PaymentTroubleText(number), {false, LineBreaks::Cr});
    }
    return paid.outcome;
}

void WaterTelecomScreen::BitBtn2Click() {
    close();
}

}  // namespace tago
