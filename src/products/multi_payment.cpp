/*
 * Runs the multipayment screen: the operator picks a category and product, inquires customer IDs
 * one at a time, and each reply's bills go into the grid, where the hidden ID column groups the
 * rows that are paid together. btnProsesClick checks the entry and calls Inquire, which queries
 * the host, asks for further parts of a bill and lists rows through AddRows, keeping the cash
 * panel's total in step with the rows. btnBayarClick needs a second press and a grid sum equal to
 * that total, then RunPayments calls PayGroup once per group and Tf_infoMultiPayment shows what
 * each payment did. The endpoint is chosen again before every inquiry and payment, from the code
 * in hand.
 */
#include "products/multi_payment.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/ui/widgets.h"
#include "paykit/bill_grid.h"
#include "paykit/cash_panel.h"
#include "paykit/further_parts.h"
#include "paykit/payment_run.h"
#include "paykit/product_reply.h"
#include "paykit/product_steps.h"

namespace tago {
namespace {

constexpr const char* kNoReplyText =
    "Proses Inquiry mengalami gangguan.\r\rSilahkan ulangi lagi. !";
// Width of the summary label and the height each payment adds to its minimum.
constexpr int kSummaryWidth = 661;
constexpr int kSummaryLineHeight = 17;
// The summary scrolls beyond this, so the window fits the screen however long the run was.
constexpr int kSummaryMaxHeight = 520;

// Twelve columns; the constructor hides PCODE, ID and the response column, and ID holds each row's
// group number.
std::vector<GridColumn> Columns() {
    return {{"NO", GridColumn::Text},
            {"CUSTOMER ID", GridColumn::Text},
            {"PRODUK", GridColumn::Text},
            {"NAMA", GridColumn::Text},
            {"LEMBAR", GridColumn::Text},
            {"PERIODE", GridColumn::Text},
            {"TAGIHAN", GridColumn::Amount},
            {"ADMIN BANK", GridColumn::Amount},
            {"TOT.TAGIHAN", GridColumn::Amount},
            {"PCODE(hidden)", GridColumn::Text},
            {"ID", GridColumn::Text},
            {"Resp Msg (hidden)", GridColumn::Response}};
}

// Adapts ReadBillParts to the part and count AskFurtherParts takes; a field that does not read as
// parts gives nullopt.
std::optional<BillPart> PartOf(std::string_view e120) {
    const std::optional<BillParts> parts = ReadBillParts(e120);
    if (!parts) return std::nullopt;
    return BillPart{parts->part, parts->count};
}

// Both Return and the keypad's Enter count.
bool IsEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

// The label shows SummaryHtml as rich text; its accessible description is that same HTML flattened
// to plain text, each line trimmed and blank ones dropped. Height is 17 per entry and at least one
// line, so 12 entries ask for 204 at least, while the scroll area caps it at 520.
Tf_infoMultiPayment::Tf_infoMultiPayment(const std::vector<SummaryEntry>& entries, QWidget* parent)
    : QDialog(parent) {
    setObjectName("Tf_infoMultiPayment");
    setWindowTitle(".:: INFORMASI PEMBAYARAN MULTIPAYMENT ::.");
    lblInfo = new QLabel(this);
    lblInfo->setObjectName("lblInfo");
    // Host texts in it are escaped; links are never followed either way.
    lblInfo->setTextFormat(Qt::RichText);
    lblInfo->setOpenExternalLinks(false);
    lblInfo->setTextInteractionFlags(Qt::NoTextInteraction);
    lblInfo->setWordWrap(true);
    lblInfo->setAccessibleName("INFORMASI PEMBAYARAN MULTIPAYMENT");
    lblInfo->setText(ToQString(SummaryHtml(entries)));
    {
        // Assistive tools read the summary as plain text, one line per payment.
        QTextDocument document;
        document.setHtml(lblInfo->text());
        QStringList lines;
        for (const QString& line : document.toPlainText().split('\n'))
            if (!line.trimmed().isEmpty()) lines << line.trimmed();
        lblInfo->setAccessibleDescription(lines.join('\n'));
    }
    lblInfo->setFixedWidth(kSummaryWidth);
    lblInfo->setMinimumHeight(kSummaryLineHeight *
                              static_cast<int>(std::max<std::size_t>(entries.size(), 1)));
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(lblInfo);
    scroll->setWidgetResizable(false);
    scroll->setMaximumHeight(kSummaryMaxHeight);
    scroll->setMinimumWidth(kSummaryWidth + 24);
    scroll->setAccessibleName("INFORMASI PEMBAYARAN MULTIPAYMENT");
    btnOK = MakeButton("btnOK", "&OK", this);
    btnOK->setAccessibleName("OK");
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(btnOK);
    layout->addLayout(row);
}

// Builds the entry rows, the bill grid, the cash panel and the buttons, then filters keys on
// PROSES and BAYAR.
Tf_multipayment::Tf_multipayment(AppContext& ctx, QWidget* parent)
    : ProductScreen(ctx, "MULTIPAYMENT", parent) {
    setObjectName("Tf_multipayment");

    auto* header = new QLabel("PEMBAYARAN MULTI PAYMENT", this);
    header->setObjectName("lblHeader");
    header->setStyleSheet("font-weight: bold; font-size: 14pt;");
    cbxkategori_ = new QComboBox(this);
    cbxkategori_->setObjectName("cbxkategori");
    cbxProduk_ = new QComboBox(this);
    cbxProduk_->setObjectName("cbxProduk");
    FitProductBox(cbxProduk_);
    txtIdpel_ = new QLineEdit(this);
    txtIdpel_->setObjectName("txtIdpel");
    // The inquiry carries the number blank-padded to 20: a longer one would ask for another.
    txtIdpel_->setMaxLength(20);
    btnProses_ = MakeButton("btnProses", "&PROSES", this);
    sgPerorangan_ = new BillGrid("sgPerorangan", Columns(), this);
    sgPerorangan_->setAccessibleName("DAFTAR TAGIHAN");
    sgPerorangan_->setMinimumSize(1000, 220);
    sgPerorangan_->setMouseTracking(true);
    buClear_ = MakeButton("buClear", "&BATAL", this);
    cash_ = new CashPanel(this);
    btnBayar_ = MakeButton("btnBayar", "BAYAR", this);
    BitBtn2_ = MakeButton("BitBtn2", "&TUTUP", this);

    auto* entry = new QGridLayout;
    entry->addWidget(FieldCaption("KATEGORI", cbxkategori_, this), 0, 0);
    entry->addWidget(cbxkategori_, 0, 1);
    entry->addWidget(FieldCaption("PRODUK", cbxProduk_, this), 1, 0);
    entry->addWidget(cbxProduk_, 1, 1);
    entry->addWidget(FieldCaption("CUSTOMER ID", txtIdpel_, this), 2, 0);
    entry->addWidget(txtIdpel_, 2, 1);
    entry->addWidget(btnProses_, 2, 2);
    entry->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buClear_);
    buttons->addStretch(1);
    buttons->addWidget(cash_);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(btnBayar_);
    actions->addWidget(BitBtn2_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(entry);
    layout->addWidget(sgPerorangan_, 1);
    layout->addLayout(buttons);
    layout->addLayout(actions);

    // Enter in the ID field only moves focus to PROSES; the filter there turns the next Enter into
    // the inquiry.
    connect(txtIdpel_, &QLineEdit::returnPressed, this, [this] { btnProses_->setFocus(); });
    connect(btnProses_, &QPushButton::clicked, this, &Tf_multipayment::btnProsesClick);
    connect(buClear_, &QPushButton::clicked, this, &Tf_multipayment::buClearClick);
    connect(btnBayar_, &QPushButton::clicked, this, &Tf_multipayment::btnBayarClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tf_multipayment::BitBtn2Click);
    connect(cash_, &CashPanel::payRequested, this, &Tf_multipayment::btnBayarClick);
    btnProses_->installEventFilter(this);
    btnBayar_->installEventFilter(this);

    // Opening.
    for (const int column : {colPcode, colId, colResponse})
        sgPerorangan_->setColumnHidden(column, true);
    // The code in console.ProductCode picks the first endpoint, before any category is applied.
    SelectProductEndpoint(ctx_.console.ProductCode);
    SendNetworkInfo();
    for (const std::string& category : MultiPaymentCategories())
        cbxkategori_->addItem(ToQString(category));
    // The first category is applied by a direct call because neither box is connected yet.
    cbxkategori_->setCurrentIndex(0);
    cbxkategoriChange();
    connect(cbxkategori_, &QComboBox::currentIndexChanged, this,
            &Tf_multipayment::cbxkategoriChange);
    connect(cbxProduk_, &QComboBox::currentIndexChanged, this, &Tf_multipayment::cbxProdukChange);
}

void Tf_multipayment::showEvent(QShowEvent* event) {
    ProductScreen::showEvent(event);
    txtIdpel_->setFocus();
}

// On PROSES, Enter with a non-blank ID starts the inquiry, while Enter with a blank ID or any
// printable key moves to the cash field. On BAYAR, Enter, Space or a printable key presses it. A
// handled key returns true so the button does not act on it too; other keys pass to ProductScreen.
bool Tf_multipayment::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == btnProses_) {
            if (IsEnter(key) && !Trim(FromQString(txtIdpel_->text())).empty()) {
                btnProsesClick();
                return true;
            }
            if (IsEnter(key) || (!key->text().isEmpty() && key->text().at(0).isPrint())) {
                cash_->FocusCash();
                return true;
            }
        } else if (watched == btnBayar_) {
            // Keys on "BAYAR" press it; Tab still moves on.
            if (IsEnter(key) || key->key() == Qt::Key_Space ||
                (!key->text().isEmpty() && key->text().at(0).isPrint())) {
                btnBayarClick();
                return true;
            }
        }
    }
    return ProductScreen::eventFilter(watched, event);
}

// An entry of 0 or below leaves the current endpoint as it is.
void Tf_multipayment::SelectProductEndpoint(const std::string& code) {
    const int entry = MultiPaymentEndpointEntry(code);
    if (entry > 0)
        ctx_.channel.SelectEndpoint(
            ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(entry)]);
}

// Categories match by exact text; any other gives an empty product box with no selection. The box
// is filled with its signals blocked, so cbxProdukChange runs exactly once, at the end.
void Tf_multipayment::cbxkategoriChange() {
    const std::string category = FromQString(cbxkategori_->currentText());
    std::vector<std::string> entries;
    if (category == "PLN")
        entries = PlnProductEntries(ctx_.console.MenuRights);
    else if (category == "MULTIFINANCE")
        entries = CatalogueProductEntries(ctx_.catalogue.ListMultifinance());
    else if (category == "TELKOMUNIKASI")
        entries = CatalogueProductEntries(ctx_.catalogue.ListTelekomunikasi());
    else if (category == "TELEVISI")
        entries = CatalogueProductEntries(ctx_.catalogue.ListTelevisi());
    else if (category == "PDAM")
        entries = CatalogueProductEntries(ctx_.catalogue.ListPdam());
    const QSignalBlocker quiet(cbxProduk_);
    cbxProduk_->clear();
    for (const std::string& e : entries)
        cbxProduk_->addItem(ToQString(e));
    cbxProduk_->setCurrentIndex(cbxProduk_->count() > 0 ? 0 : -1);
    cbxProdukChange();
}

void Tf_multipayment::cbxProdukChange() {
    SelectProductEndpoint(ProductCodeOfEntry(FromQString(cbxProduk_->currentText())));
}

void Tf_multipayment::ClearIdpel() {
    txtIdpel_->clear();
    txtIdpel_->setFocus();
}

// The group number from the hidden ID column; text that is not a number gives 0.
int Tf_multipayment::GroupOf(int row) const {
    return ToIntOrZero(sgPerorangan_->Cell(row, colId));
}

// A bill is a repeat when trimmed customer, period and product code all match; AddRows checks each
// bill against rows already listed, those of the same reply included.
bool Tf_multipayment::Listed(const std::string& number, const std::string& period,
                             const std::string& code) const {
    for (int row = 0; row < sgPerorangan_->Rows(); ++row)
        if (Trim(sgPerorangan_->Cell(row, colCustomerId)) == number &&
            sgPerorangan_->Cell(row, colPeriode) == period &&
            sgPerorangan_->Cell(row, colPcode) == code)
            return true;
    return false;
}

// Rows go from the bottom up so removals do not move rows still to be visited; the total is then
// reset from the grid's column sum rather than reduced.
void Tf_multipayment::RemoveGroup(int group) {
    for (int row = sgPerorangan_->Rows() - 1; row >= 0; --row)
        if (GroupOf(row) == group) sgPerorangan_->RemoveBillRow(row);
    cash_->SetTotal(sgPerorangan_->ColumnSum(colTotTagihan));
}

// Checks run in this order: a full list is refused first, a blank ID moves focus to the cash
// field, and a product code not six characters long asks for a product.
void Tf_multipayment::btnProsesClick() {
    if (Busy()) return;
    const std::string entry = FromQString(cbxProduk_->currentText());
    const std::string code = ProductCodeOfEntry(entry);
    const std::string caption = CaptionOfEntry(entry);
    std::string number = Trim(FromQString(txtIdpel_->text()));
    if (DigitsOnlyProduct(code)) number = DigitsOf(number);
    // At the limit already: a further bill would take the list past it.
    if (sgPerorangan_->Rows() >= kMaxMultiPaymentRows) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kMaxRowsText);
        return;
    }
    if (number.empty()) {
        cash_->FocusCash();
        return;
    }
    if (code.size() != 6) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "SILAHKAN PILIH PRODUK TERLEBIH DAHULU");
        cbxProduk_->setFocus();
        return;
    }
    // A listed row of this customer and product refuses a new inquiry, whatever its period.
    for (int row = 0; row < sgPerorangan_->Rows(); ++row)
        if (Trim(sgPerorangan_->Cell(row, colCustomerId)) == number &&
            sgPerorangan_->Cell(row, colPcode) == code) {
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                                "Customer ID : " + number + " untuk produk " + caption +
                                    " sudah terdapat pada list !!!");
            ClearIdpel();
            return;
        }
    Log("mp.Inquiry id." + number + " pc." + code);
    {
        // The ScreenBusy guard lives only in this block around Inquire; ClearIdpel runs after it
        // whatever the inquiry did.
        const ScreenBusy busy(*this, busy_);
        Inquire(number, code, caption);
    }
    ClearIdpel();
}

// Every row of this inquiry, further parts included, takes the current groupCounter_. AddRows
// refuses a reply before listing any row of it, so a refused first reply needs no undo. A further
// part that is not taken removes this group's rows; a failed or stuck exchange clears the whole
// list.
void Tf_multipayment::Inquire(const std::string& number, const std::string& code,
                              const std::string& caption) {
    SelectProductEndpoint(code);
    InquiryAsk ask;
    ask.customerData = MultiPaymentInquiryData(number);
    ask.productCode = code;
    ask.logId = "id." + number + " pc." + code;
    ask.noReplyText = kNoReplyText;
    ask.resultLog = "mp.Inquiry Resp " + ask.logId;
    ask.refusalShape = {false, LineBreaks::Cr};
    const InquiryResult first = InquiryStep(ctx_, ask);
    if (!first.ok) return;
    const int group = groupCounter_;
    const int before = sgPerorangan_->Rows();
    if (!AddRows(first.reply, code, caption, group)) return;

    // A part the list cannot take leaves none of the bill listed: half a bill is not paid.
    const auto take = [&](const ProductReply& reply) {
        return AddRows(reply, code, caption, group);
    };
    switch (AskFurtherParts(ctx_, ask, first.reply, PartOf, take)) {
        case FurtherParts::Listed:
            break;
        case FurtherParts::NotTaken:
            RemoveGroup(group);
            return;
        case FurtherParts::Failed:
        case FurtherParts::Stuck:
            buClearClick();
            return;
    }
    // The counter moves on only when rows were listed, so an inquiry whose bills were all repeats
    // leaves its number free.
    if (sgPerorangan_->Rows() > before) ++groupCounter_;
}

// Reads the bills from elements 4, 48 and 62 in the layout of the product code. A whole reply is
// refused when its amounts do not read or it would pass kMaxMultiPaymentRows; otherwise repeats
// are skipped with a message, and true is returned even when every bill was a repeat.
bool Tf_multipayment::AddRows(const ProductReply& reply, const std::string& code,
                              const std::string& caption, int group) {
    const RowLayout layout = LayoutOf(code);
    const auto rows =
        ReadMultiPaymentRows(layout, code, reply.Element(4), reply.Element(48), reply.Element(62));
    // A reply whose amounts cannot be read is not listed: it could not be paid right.
    if (!rows) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kInquiryTroubleText);
        return false;
    }
    // The list's limit holds for every reply: one that would pass it is refused whole.
    if (sgPerorangan_->Rows() + static_cast<int>(rows->size()) > kMaxMultiPaymentRows) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kMaxRowsText);
        return false;
    }
    const std::string hint = RowHintHtml(reply.body);
    Money added = 0;
    for (const MultiPaymentRow& bill : *rows) {
        if (Listed(bill.customer, bill.period, bill.productCode)) {
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                                "Customer ID " + bill.customer + " dengan periode " + bill.period +
                                    "\r" + "Sudah ada dalam grid.");
            continue;
        }
        int rowGroup = group;
        // Water months of a customer already listed join that customer's group.
        if (layout == RowLayout::Water)
            for (int row = 0; row < sgPerorangan_->Rows(); ++row)
                if (Trim(sgPerorangan_->Cell(row, colCustomerId)) == bill.customer &&
                    sgPerorangan_->Cell(row, colPcode) == bill.productCode) {
                    rowGroup = GroupOf(row);
                    break;
                }
        // Each row keeps the whole reply body, from which PayGroup builds its group's payment, and
        // the visible columns show the reply's hint as a tooltip.
        const int row = sgPerorangan_->AddRow();
        sgPerorangan_->SetCell(row, colCustomerId, bill.customer);
        sgPerorangan_->SetCell(row, colProduk, caption);
        sgPerorangan_->SetCell(row, colNama, bill.name);
        sgPerorangan_->SetCell(row, colLembar, bill.sheets);
        sgPerorangan_->SetCell(row, colPeriode, bill.period);
        sgPerorangan_->SetCell(row, colTagihan, FormatRupiah(bill.bill));
        sgPerorangan_->SetCell(row, colAdmin, FormatRupiah(bill.fee));
        sgPerorangan_->SetCell(row, colTotTagihan, FormatRupiah(bill.total));
        sgPerorangan_->SetCell(row, colPcode, bill.productCode);
        sgPerorangan_->SetCell(row, colId, std::to_string(rowGroup));
        sgPerorangan_->SetStoredResponse(row, reply.body);
        MarkOpenUnknown(ctx_, *sgPerorangan_, row, CustomerKey(bill.productCode, bill.customer));
        for (int column = colNo; column <= colTotTagihan; ++column)
            if (QTableWidgetItem* item = sgPerorangan_->item(row, column))
                item->setToolTip(ToQString(hint));
        // Bills of 50.000 and 45.000 plus a repeat of 20.000 add 95.000.
        added += bill.total;
    }
    // The total grows by what was listed, so it always agrees with the rows.
    cash_->AddToTotal(added);
    return true;
}

// Empties the grid and the cash panel, then readies the ID field.
void Tf_multipayment::buClearClick() {
    sgPerorangan_->ClearRows();
    cash_->Clear();
    ClearIdpel();
}

// The first press only arms the cash panel; the next disarms it and pays, so each payment takes
// two presses. The grid's sum must equal the cash panel's total and the operator must confirm
// printing.
void Tf_multipayment::btnBayarClick() {
    if (Busy()) return;
    if (!cash_->Armed()) {
        cash_->FirstPress(ctx_.ui);
        return;
    }
    cash_->Disarm();
    const Money sum = sgPerorangan_->ColumnSum(colTotTagihan);
    if (sum != cash_->Total()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "Jumlah pembayaran tidak sesuai,\r mohon ulangi sekali lagi [" +
                                FormatRupiah(sum) + " / " + cash_->TotalText() + "].");
        return;
    }
    if (!ctx_.ui.AskOkCancel("Cetak Rekening ?")) return;

    // One payment per customer group, in the order the groups were listed.
    std::vector<SummaryEntry> summary;
    RunOptions options;
    options.finishedMessage = false;
    const auto pay = [&](const std::vector<int>& rows) { return PayGroup(rows, summary); };
    // If the run does not start, the list is kept; otherwise it is cleared and the summary shown.
    if (!RunPayments(ctx_, *this, busy_, *sgPerorangan_, RowGroups(*sgPerorangan_, colId), pay,
                     options)
             .started)
        return;
    buClearClick();
    Tf_infoMultiPayment info(summary, this);
    execSummary(info);
}

// Pays one group as a single payment: customer, product code, period and stored reply come from
// its first row, and the amount sums every row's total, so water months of 50.000 and 45.000 pay
// 95.000. A body that cannot be built from the stored reply is sent as stored.
PaymentOutcome Tf_multipayment::PayGroup(const std::vector<int>& rows,
                                         std::vector<SummaryEntry>& summary) {
    const int first = rows.front();
    const std::string customer = Trim(sgPerorangan_->Cell(first, colCustomerId));
    const std::string code = sgPerorangan_->Cell(first, colPcode);
    std::string period = sgPerorangan_->Cell(first, colPeriode);
    Money amount = 0;
    for (const int row : rows)
        amount += sgPerorangan_->CellAmount(row, colTotTagihan);
    Log("mp.Payment id." + customer + " 4." + std::to_string(amount));
    SelectProductEndpoint(code);
    const std::string stored = sgPerorangan_->StoredResponse(first);
    std::string body = MultiPaymentBody(stored);
    if (body.empty()) {
        Log("mp.Payment id." + customer + " body tidak dapat dibentuk, dikirim apa adanya");
        body = stored;
    }
    PaymentAsk ask;
    ask.screen = metaObject()->className();
    ask.inquiryBody = body;
    ask.amount = amount;
    ask.productCode = code;
    ask.customer = customer;
    const PaymentResult paid = PayOnce(ctx_, ask);
    const ProductReply& reply = paid.reply;
    // Water bills take the summary's period from the reply: Copy is one-based, so these are
    // element 48's characters 98 to 129, trimmed.
    if (LayoutOf(code) == RowLayout::Water && reply.replied)
        period = Trim(Copy(reply.Element(48), 98, 32));
    Log("mp.Payment id." + customer + " pc." + code + ResponseKeys(reply));

    // Sheet 0 is the payment's own reply; a payment that did not go through has no others.
    const int sheets = paid.Paid() ? SheetCount(reply) : 1;
    std::string element48 = reply.Element(48);
    // Sheets after the first are asked for with the follow-up code, the sheet number and the
    // element 48 of the last sheet that succeeded, since element48 moves on only after a success.
    for (int k = 0; k < sheets; ++k) {
        ProductReply sheet = reply;
        bool ok = paid.Paid();
        if (k > 0) {
            Log("Payment L id." + customer + " 3." + std::string(kFollowUpCode) + " L." +
                std::to_string(k));
            sheet = QueryOnce(ctx_, body, kFollowUpCode, std::to_string(k), element48);
            ok = sheet.replied && Succeeded(sheet, kPaymentCode);
            Log("Payment Resp L id." + customer + ResponseKeys(sheet));
        }
        // Every sheet gets its own summary entry. A failed one is marked unknown when the
        // payment's outcome is unknown, else as a sheet to print again (numbered from 1, so k = 1
        // is sheet 2), else, when an open unknown payment blocked it, with a fixed text.
        if (ok) {
            summary.push_back(SummaryEntry{true, customer, period, {}});
            PrintReplyReceipt(ctx_, sheet, sheet.Element(62), Copy(sheet.Element(48), 1, 6));
            element48 = sheet.Element(48);
        } else {
            SummaryEntry entry{false, customer, period,
                               sheet.replied ? sheet.Element(62) : std::string()};
            if (paid.outcome == PaymentOutcome::Unknown) {
                entry.note = SummaryEntry::Unknown;
            } else if (k > 0) {
                entry.note = SummaryEntry::SheetToPrintAgain;
                entry.sheet = k + 1;
            } else if (paid.blockedByOpenUnknown) {
                entry.hostText = "TIDAK DIKIRIM, STATUS PEMBAYARAN SEBELUMNYA TIDAK DIKETAHUI";
            }
            summary.push_back(entry);
        }
    }
    // The group's outcome is the payment's own, whatever became of its further sheets.
    return paid.outcome;
}

void Tf_multipayment::BitBtn2Click() {
    close();
}

}  // namespace tago
