/*
 * Lists the postpaid electricity bills of several customers and pays them in one run. Each
 * 12-digit number is inquired, and a good reply becomes a row of sgPerorangan that keeps the reply
 * hidden in it. The cash panel's total grows by the row's total, and by the insurance price
 * whenever a row is ticked. BAYAR checks that the columns add up and match the cash total, then
 * copies every row into a BillRow. RunPayments then calls PayRow once per row; PayRow prints the
 * receipt and further sheets, buys insurance for insured rows and keeps a settle note when the
 * outcome is unknown. The grid and the cash total are shared state, and AddBillRow,
 * ToggleRowInsurance, RemoveBillRow and buClearClick keep the two in step.
 */
#include "products/pln_postpaid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "core/ui/widgets.h"
#include "paykit/amounts.h"
#include "paykit/bill_grid.h"
#include "paykit/cash_panel.h"
#include "paykit/payment_run.h"
#include "paykit/product_reply.h"
#include "paykit/product_steps.h"
#include "paykit/settle_payment.h"
#include "products/pln_widgets.h"
#include "txn/column_record.h"

namespace tago {
namespace {

// Login fields 26 (insurance offered with the bill) and 31 (ticked by default).
constexpr std::size_t kFlagInsuranceOffered = 0;
// Both constants are indexes into ctx_.session.ProductFlags. InsuranceOffered reads the first, and
// AddBillRow reads the second when it decides whether a new row starts ticked.
constexpr std::size_t kFlagInsuranceTicked = 5;

// Shown beside the host's text when a row's payment is refused or not sent; the number in it tells
// the operator which customer of the run failed.
std::string PaymentTrouble(const std::string& number) {
    return "Ada kegagalan proses pelunasan, untuk Idpel: " + number +
           "\r\r\nSilahkan coba ulangi sekali lagi !\r\nAtau konfirmasikan no.IDPEL yang gagal "
           "ke petugas  !!";
}

// Cells are addressed by the values of the Column enum, so this list keeps the enum's order. The
// Check column is the tick handled by ToggleRowInsurance, and the Response column holds the
// inquiry reply that each payment is built from.
std::vector<GridColumn> BillColumns() {
    return {{"NO", GridColumn::Text},
            {"ID.PELANGGAN", GridColumn::Text},
            {"NAMA", GridColumn::Text},
            {"BL/TH", GridColumn::Text},
            {"LEMBAR", GridColumn::Text},
            {"TAGIHAN", GridColumn::Amount},
            {"ADMIN BANK", GridColumn::Amount},
            {"ASURANSI", GridColumn::Check},
            {"BIAYA ASURANSI", GridColumn::Amount},
            {"TOT.TAGIHAN", GridColumn::Amount},
            {"Resp Msg (hidden)", GridColumn::Response}};
}

}  // namespace

Tf_pln_postpaidfm::Tf_pln_postpaidfm(AppContext& ctx, QWidget* parent)
    : ProductScreen(ctx, kProductCode, parent) {
    setObjectName("Tf_pln_postpaidfm");
    // The bill list needs the width: the screen takes the whole work area.
    SetFillsWorkArea(this);

    const PlnTitleRow top = MakePlnTitleRow("PEMBAYARAN REKENING LISTRIK", this);
    imgProduk_ = top.picture;
    const IdpelRow entry = MakeIdpelRow(ctx_, this);
    txtIdpel_ = entry.number;
    btnInqPostpaid_ = entry.proses;

    sgPerorangan_ = new BillGrid("sgPerorangan", BillColumns(), this);
    sgPerorangan_->setMinimumHeight(220);

    btnHapus_ = MakeButton("btnHapus", "&HAPUS", this);
    buClear_ = MakeButton("buClear", "&BATAL", this);
    cash_ = new CashPanel(this);
    btnBayar_ = MakeButton("btnBayar", "BAYAR", this);
    BitBtn2_ = MakeButton("BitBtn2", "&TUTUP", this);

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
    layout->addLayout(top.row);
    layout->addLayout(entry.row);
    layout->addWidget(sgPerorangan_, 1);
    layout->addLayout(buttons);
    layout->addLayout(actions);

    // Enter in the number field and PROSES run the same inquiry; BAYAR and the cash panel's own
    // pay request run the same payment.
    connect(txtIdpel_, &DigitsEdit::enterPressed, this, &Tf_pln_postpaidfm::btnInqPostpaidClick);
    connect(btnInqPostpaid_, &QPushButton::clicked, this, &Tf_pln_postpaidfm::btnInqPostpaidClick);
    connect(btnHapus_, &QPushButton::clicked, this, &Tf_pln_postpaidfm::btnHapusClick);
    connect(buClear_, &QPushButton::clicked, this, &Tf_pln_postpaidfm::buClearClick);
    connect(btnBayar_, &QPushButton::clicked, this, &Tf_pln_postpaidfm::btnBayarClick);
    connect(cash_, &CashPanel::payRequested, this, &Tf_pln_postpaidfm::btnBayarClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tf_pln_postpaidfm::BitBtn2Click);
    // Ticking or unticking a row's check cell reprices that row and the cash total through
    // ToggleRowInsurance.
    connect(sgPerorangan_, &BillGrid::rowTicked, this, &Tf_pln_postpaidfm::ToggleRowInsurance);

    // Opening: the insurance columns only where insurance is sold.
    sgPerorangan_->setColumnHidden(colAsuransi, !InsuranceOffered());
    sgPerorangan_->setColumnHidden(colBiayaAsuransi, !InsuranceOffered());
    SendNetworkInfo();
}

void Tf_pln_postpaidfm::showEvent(QShowEvent* event) {
    ProductScreen::showEvent(event);
    // The number field takes the focus each time the screen is shown.
    txtIdpel_->setFocus();
}

bool Tf_pln_postpaidfm::InsuranceOffered() const {
    return ctx_.session.ProductFlags[kFlagInsuranceOffered];
}

Money Tf_pln_postpaidfm::InsurancePrice() const {
    // A price of zero or less makes new rows uncheckable in AddBillRow and turns any tick into
    // "unticked" in ToggleRowInsurance.
    return ProductPrice(ctx_.session, kInsuranceCode);
}

// Called twice per inquiry: on the typed number before asking, and on the number the host returns.
// A duplicate is told to the operator and reported as true.
bool Tf_pln_postpaidfm::ListHas(const std::string& number) {
    if (sgPerorangan_->FindRow(colIdPelanggan, number) < 0) return false;
    ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                        "Customer ID : " + number + " sudah terdapat pada list !!!");
    return true;
}

void Tf_pln_postpaidfm::btnInqPostpaidClick() {
    // A press while an exchange is running is ignored.
    if (Busy()) return;
    // Non-digits are dropped and the field is rewritten, so "5123-4567-8901" becomes
    // "512345678901".
    const std::string number = DigitsOnly(FromQString(txtIdpel_->text()));
    txtIdpel_->setText(ToQString(number));
    // An empty field is not an error: it moves the focus to the cash for paying the list.
    if (number.empty()) {
        cash_->FocusCash();
        return;
    }
    {
        // The busy guard covers the checks and the inquiry only; the field is cleared and
        // refocused after it is released, whatever the outcome.
        const ScreenBusy busy(*this, busy_);
        // Only exactly 12 digits are sent; 11 or 13 get the wrong-number message.
        if (number.size() != 12) {
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                                "IDPEL YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
        } else if (!ListHas(number)) {
            Log("Inquiry id." + number + " pc." + kProductCode);
            InquireCustomer(number);
        }
    }
    txtIdpel_->clear();
    txtIdpel_->setFocus();
}

void Tf_pln_postpaidfm::InquireCustomer(const std::string& number) {
    // The receipt choice: "1" one receipt per month, anything else one for all months.
    const std::string receipts = ctx_.config.ConfigReceipt == "1" ? "1" : "0";
    InquiryAsk ask;
    // The customer data is 22 characters: the number space-padded to 20, the receipt choice, then
    // "0". For example, "512345678901" is followed by eight spaces, then "1", then "0".
    ask.customerData = SpaceRightPad(number, 20) + receipts + "0";
    ask.productCode = kProductCode;
    ask.logId = "id." + number + " pc." + kProductCode;
    const InquiryResult inquiry = InquiryStep(ctx_, ask);
    // A failed inquiry adds no row here.
    if (inquiry.ok) AddBillRow(inquiry.reply.body);
}

void Tf_pln_postpaidfm::AddBillRow(const std::string& response) {
    TIsoAJN message;
    message.Unpack(response);
    const std::string& e48 = message.GetBit(48);
    TColAJN columns;
    columns.ParseColumns(e48);
    // The customer number is read from column 2 of element 48, and from column 3 when column 2 is
    // blank.
    std::string number = Trim(columns.GetBit(2));
    if (number.empty()) number = Trim(columns.GetBit(3));
    // Element 4 is the total with the fee included; TAGIHAN shows it less the fee. A total of
    // 152500 with a fee of 2500 gives TAGIHAN 150000, ADMIN 2500 and TOT.TAGIHAN 152500.
    const Money total = DigitsAmount(Trim(message.GetBit(4)));
    const Money fee = DigitsAmount(columns.AdminFee);
    // A bill the amounts of which do not add up is not listed: it could not be paid right.
    if (total <= 0 || fee > total || number.empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kInquiryTroubleText);
        return;
    }
    // The host may name a customer listed under another typed number: one bill, one row.
    if (ListHas(number)) return;
    std::string months;
    std::string sheets;
    // Months and sheets are filled only when element 48's leading code (Copy(e48, 1, 6)) equals
    // kProductCode and Reference2 splits into at least three "|" pieces. The months then come from
    // element 62 and the sheets from the third piece; otherwise both cells stay blank.
    if (Copy(e48, 1, 6) == kProductCode) {
        const TExplodeArray pieces = Explode("|", columns.Reference2);
        if (pieces.size() > 2) {
            months = message.GetBit(62);
            sheets = Trim(pieces[2]);
        }
    }

    const int row = sgPerorangan_->AddRow();
    sgPerorangan_->SetCell(row, colIdPelanggan, number);
    sgPerorangan_->SetCell(row, colNama, columns.CustomerName);
    sgPerorangan_->SetCell(row, colBlTh, months);
    sgPerorangan_->SetCell(row, colLembar, sheets);
    sgPerorangan_->SetCell(row, colTagihan, FormatRupiah(total - fee));
    sgPerorangan_->SetCell(row, colAdmin, FormatRupiah(fee));
    // Insurance starts at zero; ToggleRowInsurance changes it by difference from this value.
    sgPerorangan_->SetCell(row, colBiayaAsuransi, FormatRupiah(0));
    sgPerorangan_->SetCell(row, colTotTagihan, FormatRupiah(total));
    // The payment later sends this stored reply as its inquiry body.
    sgPerorangan_->SetStoredResponse(row, response);
    MarkOpenUnknown(ctx_, *sgPerorangan_, row, CustomerKey(kProductCode, number));
    // Only where insurance is sold, and only when it has a price, can a row carry it: a hidden
    // or free tick would buy something unseen.
    const bool insurable = InsuranceOffered() && InsurancePrice() > 0;
    sgPerorangan_->SetCheckable(row, insurable);
    // The cash total first grows by the bill's total alone; a default tick below adds the
    // insurance price through ToggleRowInsurance.
    cash_->AddToTotal(total);
    if (insurable && ctx_.session.ProductFlags[kFlagInsuranceTicked]) ToggleRowInsurance(row, true);
}

void Tf_pln_postpaidfm::ToggleRowInsurance(int row, bool ticked) {
    if (row < 0 || row >= sgPerorangan_->Rows()) return;
    // The row's current insurance price is read first, so only the difference is applied. At a
    // price of 5000 on a 152500 row, a tick gives 157500 and cash +5000, an untick gives 152500
    // and cash -5000, and a repeated tick changes nothing.
    const Money before = ParseRupiah(sgPerorangan_->Cell(row, colBiayaAsuransi));
    const Money price = ticked ? InsurancePrice() : 0;
    // A tick that finds no price is stored as unticked, so a tick never stands for a free
    // insurance.
    ticked = price > 0;
    sgPerorangan_->SetTicked(row, ticked);
    sgPerorangan_->SetCell(row, colBiayaAsuransi, FormatRupiah(price));
    sgPerorangan_->SetCell(
        row, colTotTagihan,
        FormatRupiah(ParseRupiah(sgPerorangan_->Cell(row, colTotTagihan)) - before + price));
    cash_->AddToTotal(price - before);
}

void Tf_pln_postpaidfm::btnHapusClick() {
    const int row = sgPerorangan_->SelectedRow();
    if (row < 0) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "Pilih Pelanggan yang akan dihapus dari LIST");
        return;
    }
    RemoveBillRow(row);
}

void Tf_pln_postpaidfm::RemoveBillRow(int row) {
    sgPerorangan_->RemoveBillRow(row);
    // The cash total is recomputed from the TOT.TAGIHAN column instead of being reduced, so any
    // insurance on the removed row leaves the total too.
    cash_->SetTotal(sgPerorangan_->ColumnSum(colTotTagihan));
}

void Tf_pln_postpaidfm::buClearClick() {
    // The rows and the cash are cleared together, so no total is left without its rows.
    sgPerorangan_->ClearRows();
    cash_->Clear();
    txtIdpel_->clear();
    txtIdpel_->setFocus();
}

void Tf_pln_postpaidfm::btnBayarClick() {
    if (Busy()) return;
    // An empty list, or one whose first row has no number, has nothing to pay.
    if (sgPerorangan_->Rows() == 0 || Trim(sgPerorangan_->Cell(0, colIdPelanggan)).empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "Tidak ada data yang akan dicetak!");
        txtIdpel_->setFocus();
        return;
    }
    if (!cash_->CashCovers(ctx_.ui)) return;
    const Money total = cash_->Total();
    const Money due = sgPerorangan_->ColumnSum(colTotTagihan);
    // Two checks guard the run. TOT.TAGIHAN must equal TAGIHAN plus ADMIN plus insurance over all
    // rows, and the cash total must equal that sum. Rows of 157500 (insured at 5000) and 57500
    // give 215000, which the cash total must match. Any mismatch empties the list.
    if (due != sgPerorangan_->ColumnSum(colTagihan) + sgPerorangan_->ColumnSum(colAdmin) +
                   sgPerorangan_->ColumnSum(colBiayaAsuransi) ||
        total != due) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "NOMINAL PEMBAYARAN TIDAK SESUAI DENGAN RINCIAN");
        buClearClick();
        return;
    }
    cash_->SetChange(cash_->Cash() - total);
    // Declining the payment empties the whole list.
    if (!Confirmed(ctx_.ui, kConfirmPaymentText)) {
        buClearClick();
        return;
    }
    std::vector<BillRow> rows;
    int insured = 0;
    // Every row is copied before the run, so the payments use the values confirmed here even if
    // the grid changes during the run.
    for (int row = 0; row < sgPerorangan_->Rows(); ++row) {
        BillRow r;
        r.number = Trim(sgPerorangan_->Cell(row, colIdPelanggan));
        r.name = Trim(sgPerorangan_->Cell(row, colNama));
        // A tick counts only where insurance is sold.
        r.insured = InsuranceOffered() && sgPerorangan_->Ticked(row);
        r.insurancePrice = sgPerorangan_->CellAmount(row, colBiayaAsuransi);
        r.response = sgPerorangan_->StoredResponse(row);
        // The bill is paid without its insurance, which is bought separately after the bill is
        // paid: a 157500 row insured at 5000 sends 152500.
        r.amount = ParseRupiah(sgPerorangan_->Cell(row, colTotTagihan)) - r.insurancePrice;
        insured += r.insured ? 1 : 0;
        rows.push_back(std::move(r));
    }
    // Declining the insurance ends the press without clearing, so the operator can untick rows and
    // press again; the price asked is the count of insured rows times the current price.
    if (insured > 0 &&
        !Confirmed(ctx_.ui, InsuranceConfirmText(insured, "PLN", insured * InsurancePrice())))
        return;

    const RunTally tally =
        RunPayments(ctx_, *this, busy_, *sgPerorangan_, [&](int row) { return PayRow(rows[row]); });
    // The list is cleared only when the run actually started.
    if (tally.started) buClearClick();
}

PaymentOutcome Tf_pln_postpaidfm::PayRow(const BillRow& row) {
    // The same id keys the request and response log lines of this row.
    const std::string id = " id." + row.number + " pc." + kProductCode;
    Log("payment" + id + " 4." + std::to_string(row.amount));
    PaymentAsk ask;
    ask.screen = metaObject()->className();
    ask.inquiryBody = row.response;
    ask.amount = row.amount;
    ask.productCode = kProductCode;
    ask.customer = row.number;
    const PaymentResult paid = PayOnce(ctx_, ask);
    const ProductReply& reply = paid.reply;
    Log("payment Resp" + id + ResponseKeys(reply));
    if (paid.outcome == PaymentOutcome::Unknown) {
        // Found paid later, the bill still wants its sheets and the insurance ticked for it.
        SettleNote note{
            {kNoteReceipt, "stub"}, {kNoteSheets, "bill"}, {kNoteInquiry, row.response}};
        // For an unknown outcome, the kept note holds the stub receipt, the sheets and the inquiry
        // reply, and the insurance details when the row is insured. It is keyed by product code
        // and customer number.
        if (row.insured) {
            note[kNoteAddOnProduct] = kInsuranceCode;
            note[kNoteAddOnReference] = "PLN_POSTPAID";
            note[kNoteAddOnEntry] = "1";
            note[kNoteAddOnName] = row.name;
            note[kNoteAddOnPrice] = std::to_string(row.insurancePrice);
        }
        KeepSettleNote(ctx_, kProductCode, row.number, note);
    }
    // For a refused or unsent payment, the host's receipt text is shown only when the host
    // replied; otherwise the text is empty and only PaymentTrouble is shown.
    if (paid.outcome == PaymentOutcome::Refused || paid.outcome == PaymentOutcome::NotSent)
        ShowHostText(ctx_.ui, reply.replied ? ReceiptWithStub(reply) : std::string(),
                     PaymentTrouble(row.number), {true, LineBreaks::Keep});
    // Rows not paid print nothing and buy no insurance; their outcome goes back to RunPayments
    // unchanged.
    if (!paid.Paid()) return paid.outcome;
    PrintReplyReceipt(ctx_, reply, ReceiptWithStub(reply), kProductCode);
    FetchFurtherSheets(ctx_, FurtherSheets{row.response, reply.Element(48), SheetCount(reply),
                                           kProductCode, row.number, true});
    // Insurance is bought only after its own bill has been paid and printed.
    if (row.insured)
        BuyAddOnInsurance(ctx_, AddOnInsurance{kInsuranceCode, "PLN_POSTPAID",
                                               ctx_.channelState.ServiceEndpoint[1], row.number,
                                               row.name, row.insurancePrice});
    return paid.outcome;
}

void Tf_pln_postpaidfm::BitBtn2Click() {
    close();
}

}  // namespace tago
