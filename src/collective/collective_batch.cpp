/*
 * Lists a chosen collector's members, each checked with a fresh inquiry, and pays them as one
 * batch. The constructor builds a grid whose column layout depends on the collective kind and
 * fills the chooser from the store. Choosing an entry inquires every stored member and lists only
 * those the host answers with "00". The pay button hands the grid to RunPayments, which calls
 * PayRow for each row and beforeRow at every fifth member, while a Tally collects counts and sums
 * for the summary. busy_ is shared with ScreenBusy and RunPayments so that handlers return early
 * while a listing or a run is under way.
 */
#include "collective/collective_batch.h"

#include <algorithm>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "collective/store/collective_store.h"
#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "core/ui/accessible_controls.h"
#include "core/ui/widgets.h"
#include "paykit/amounts.h"
#include "paykit/bill_grid.h"
#include "paykit/payment_run.h"
#include "paykit/product_reply.h"
#include "paykit/product_steps.h"
#include "paykit/product_widgets.h"

namespace tago {
namespace {

constexpr const char* kAsk = "F20:C-TR";
constexpr const char* kPayAllText = "Yakin akan melakukan pembayaran KOLEKTIF ?";
// Shown in a member's bill cell when the host's amount is not one to pay: such a bill is not paid.
constexpr const char* kAmountUnreadable = "JUMLAH TAGIHAN TIDAK SAH";

// The amount due of an inquiry reply, read as the one-bill screens read it: only a whole
// positive amount can be paid.
std::optional<Money> AmountDue(const ProductReply& reply) {
    // A value that fails to parse, or is zero or negative, yields nullopt; both callers then show
    // kAmountUnreadable in the row, and PayRow sends no payment for it.
    const std::optional<Money> amount = ParseWholeAmount(reply.Element(4));
    if (!amount || *amount <= 0) return std::nullopt;
    return amount;
}

}  // namespace

CollectiveBatchScreen::CollectiveBatchScreen(AppContext& ctx, CollectiveKind kind, QWidget* parent)
    : QWidget(parent), ctx_(ctx), variant_(VariantOf(kind)) {
    setObjectName(variant_.batchClass);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* header = new QLabel(variant_.batchHeader, this);
    header->setObjectName("lblHeader");
    header->setStyleSheet("font-weight: bold; font-size: 14pt;");

    cbxTambahAnggota = new QComboBox(this);
    cbxTambahAnggota->setObjectName("cbxTambahAnggota");
    cbxTambahAnggota->setMinimumWidth(360);
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(FieldCaption("PILIH ANGGOTA KOLEKTOR", cbxTambahAnggota, this));
    chooser->addWidget(cbxTambahAnggota);
    chooser->addStretch(1);

    // Column positions follow the kind. BPJS puts the extra column at 3 and TAGIHAN at 4.
    // Electricity keeps TAGIHAN at the default 3 and has no extra column (extraColumn_ stays -1).
    // Multi-biller has TAGIHAN at 3 and the extra column at 4. The listing and PayRow read these
    // fields, so the pushes here and the indexes must stay in step.
    std::vector<GridColumn> columns = {
        {"NO", GridColumn::Text},
        {kind == CollectiveKind::Bpjs ? "NO VA" : "ID PELANGGAN", GridColumn::Text},
        {"NAMA", GridColumn::Text}};
    if (kind == CollectiveKind::Bpjs) {
        extraColumn_ = 3;
        tagihanColumn_ = 4;
        columns.push_back({variant_.extraColumn, GridColumn::Text});
        columns.push_back({"TAGIHAN", GridColumn::Amount});
    } else {
        columns.push_back({"TAGIHAN", GridColumn::Amount});
        if (kind == CollectiveKind::MultiBiller) {
            extraColumn_ = 4;
            columns.push_back({variant_.extraColumn, GridColumn::Text});
        }
    }
    gridPelanggan = new BillGrid("gridPelanggan", columns, this);
    gridPelanggan->setAccessibleName("DAFTAR TAGIHAN ANGGOTA");
    gridPelanggan->setMinimumHeight(220);
    lblTotal = new QLabel("TOTAL : 0", this);
    lblTotal->setObjectName("lblTotal");
    NameByCaption(lblTotal, "TOTAL TAGIHAN");
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    progres1 = new QProgressBar(this);
    progres1->setObjectName("progres1");
    progres1->setAccessibleName("PROSES PEMBAYARAN");
    // The range stays 0..1 until a run sets it to the row count.
    progres1->setRange(0, 1);
    progres1->setValue(0);
    txtSummary = new QPlainTextEdit(this);
    txtSummary->setObjectName("txtSummary");
    txtSummary->setAccessibleName("RINGKASAN PEMBAYARAN");
    txtSummary->setReadOnly(true);
    txtSummary->setMaximumHeight(150);
    QFont mono("Monospace");
    mono.setStyleHint(QFont::TypeWriter);
    txtSummary->setFont(mono);

    btnHapusAnggota = NamedButton("btnHapusAnggota", "HA&PUS SEMENTARA ANGGOTA", this);
    btnBayarKolektif = NamedButton("btnBayarKolektif", "&BAYAR SEMUA", this);
    chkCetakStruk = new QCheckBox("CETAK STRUK", this);
    chkCetakStruk->setObjectName("chkCetakStruk");
    chkCetakStruk->setAccessibleName("CETAK STRUK");
    btnTutup = NamedButton("btnTutup", "T&UTUP", this);

    auto* side = new QVBoxLayout;
    side->addWidget(progres1);
    side->addWidget(txtSummary);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHapusAnggota);
    buttons->addStretch(1);
    buttons->addWidget(chkCetakStruk);
    buttons->addWidget(btnBayarKolektif);
    buttons->addWidget(btnTutup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(chooser);
    layout->addWidget(gridPelanggan, 1);
    layout->addWidget(lblTotal);
    layout->addLayout(side);
    layout->addLayout(buttons);
    resize(1000, 560);

    connect(cbxTambahAnggota, &QComboBox::activated, this,
            &CollectiveBatchScreen::cbxTambahAnggotaChange);
    connect(btnHapusAnggota, &QPushButton::clicked, this,
            &CollectiveBatchScreen::btnHapusAnggotaClick);
    connect(btnBayarKolektif, &QPushButton::clicked, this,
            &CollectiveBatchScreen::btnBayarKolektifClick);
    connect(btnTutup, &QPushButton::clicked, this, &CollectiveBatchScreen::btnTutupClick);

    // Variants with a fixed endpoint select it now; a zero entry waits for each member's product,
    // as SelectEndpointFor resolves it.
    if (variant_.endpointEntry > 0) SelectEndpointFor({});
    if (ctx_.collective.TableExists(kCollectorTableName))
        for (const std::string& entry :
             ctx_.collective.ListProductCollectors(variant_.collectorCode))
            cbxTambahAnggota->addItem(ToQString(entry));
    // No entry starts chosen, so the grid stays empty until the cashier picks a collector;
    // activated is emitted only on a user's choice, so this reset lists nothing.
    cbxTambahAnggota->setCurrentIndex(-1);
}

CollectiveBatchScreen::~CollectiveBatchScreen() {
    // The strips are restored on destruction as well as on hide, so they come back however the
    // screen goes away.
    ShowStrips(true);
}

void CollectiveBatchScreen::showEvent(QShowEvent* event) {
    // The receipt box is re-read each time the screen is shown and is ticked only when
    // ConfigCetakPLN is "0".
    chkCetakStruk->setChecked(ctx_.config.ConfigCetakPLN == "0");
    ShowStrips(false);
    QWidget::showEvent(event);
}

void CollectiveBatchScreen::hideEvent(QHideEvent* event) {
    ShowStrips(true);
    QWidget::hideEvent(event);
}

// The console's shortcut row gives its room to the grid while shown.
void CollectiveBatchScreen::ShowStrips(bool shown) {
    if (shown)
        strips_.Restore();
    else
        strips_.Hide(*this, {"pnlMenuAtas"});
}

void CollectiveBatchScreen::Log(const std::string& line) const {
    ctx_.log.WriteActivityLog(line);
}

// A positive variant entry wins, and zero asks MultiBillerEntry for the product's entry. A result
// that is not positive leaves the current endpoint as it is. The entry indexes ServiceEndpoint
// directly.
void CollectiveBatchScreen::SelectEndpointFor(const std::string& productCode) {
    int entry = variant_.endpointEntry;
    if (entry == 0) entry = MultiBillerEntry(productCode);
    if (entry > 0)
        ctx_.channel.SelectEndpoint(
            ctx_.channelState.ServiceEndpoint[static_cast<std::size_t>(entry)]);
}

Money CollectiveBatchScreen::Total() const {
    // The total is recomputed from the grid on each call, so removals and reloads show in lblTotal
    // only once ShowTotal runs.
    return gridPelanggan->ColumnSum(tagihanColumn_);
}

void CollectiveBatchScreen::ShowTotal() {
    lblTotal->setText(ToQString("TOTAL : " + FormatRupiah(Total())));
}

void CollectiveBatchScreen::cbxTambahAnggotaChange() {
    // Rebuilds the batch from scratch for the chosen collector: each stored member is inquired
    // again, so the amounts listed are the host's current ones, not stored values.
    if (busy_) return;
    const CollectiveKind kind = variant_.kind;
    if (variant_.endpointEntry > 0) SelectEndpointFor({});
    const std::string entry = FromQString(cbxTambahAnggota->currentText());
    if (entry.empty()) return;
    // Choosing the already listed entry again keeps the grid and its row states; for multi-biller
    // it also prompts the cashier.
    if (entry == loaded_) {
        if (kind == CollectiveKind::MultiBiller)
            ShowOperatorMessage(ctx_.ui, "F20:I-TR", 100, "PILIH KOLEKTOR TERLEBIH DAHULU");
        return;
    }
    // ScreenBusy holds busy_ for the whole listing, so the other handlers return early while
    // inquiries are out.
    const ScreenBusy hold(*this, busy_);
    // loaded_ is set before the inquiries, so choosing the same entry again counts as already
    // listed even if the listing came back empty.
    loaded_ = entry;
    gridPelanggan->ClearRows();
    txtSummary->clear();
    progres1->setValue(0);
    for (const std::string& member : ctx_.collective.ListMembers(CollectorIdOfEntry(entry))) {
        // idkolektor|idpel|nama|pcode|lunas|status|reserved_1
        const TExplodeArray f = Explode("|", member);
        // Records with fewer than seven fields are skipped, since f[6] is read for BPJS below.
        if (f.size() < 7) continue;
        const std::string& id = f[1];
        const std::string& product = f[3];
        // Multi-biller members can belong to different products, so the endpoint is selected and
        // NetworkInfo "001" is sent before each member's inquiry.
        if (kind == CollectiveKind::MultiBiller) {
            SelectEndpointFor(product);
            ctx_.engine.NetworkInfo("001");
        }
        const ProductReply reply =
            ReadReply(ctx_.engine.Inquiry(CollectiveCustomerData(id, "00"), product));
        // Members with no reply, or with a code other than "00", are left out of the batch
        // entirely: they are neither shown nor paid.
        if (!reply.replied || reply.Element(39) != "00") continue;
        const int row = gridPelanggan->AddRow();
        gridPelanggan->SetCell(row, ColId(), id);
        gridPelanggan->SetCell(row, ColNama(), Trim(NameOfRecord(reply.Element(48), 30)));
        const std::optional<Money> due = AmountDue(reply);
        gridPelanggan->SetCell(row, tagihanColumn_, due ? FormatRupiah(*due) : kAmountUnreadable);
        // BPJS puts f[6], the reserved field, in the extra column, and PayRow later sends it as
        // e120. Multi-biller puts the product code there, and PayRow reads it back as the product
        // to pay.
        if (extraColumn_ >= 0)
            gridPelanggan->SetCell(row, extraColumn_,
                                   kind == CollectiveKind::Bpjs ? f[6] : product);
        // A member whose earlier payment is unknown stays listed, marked, and is not paid.
        MarkOpenUnknown(ctx_, *gridPelanggan, row, CustomerKey(product, id));
    }
    ShowTotal();
}

void CollectiveBatchScreen::btnHapusAnggotaClick() {
    if (busy_) return;
    const int row = gridPelanggan->SelectedRow();
    // Removal only drops the row from this batch's grid; the stored member stays and returns on
    // the next listing.
    if (row < 0 || gridPelanggan->Cell(row, 0).empty()) return;
    // A row this batch has already sent a payment for stays, with its outcome.
    if (gridPelanggan->State(row) != RowState::Open) return;
    gridPelanggan->RemoveBillRow(row);
    ShowTotal();
}

void CollectiveBatchScreen::btnBayarKolektifClick() {
    if (busy_) return;
    if (ShowOperatorMessage(ctx_.ui, kAsk, 100, kPayAllText) != kResultYes) return;
    txtSummary->clear();
    if (variant_.endpointEntry > 0) SelectEndpointFor({});
    if (Echoes()) ctx_.engine.NetworkInfo("001");
    const int rows = gridPelanggan->Rows();
    // With zero rows the range would be 0..0, which QProgressBar shows as a busy indicator;
    // max(rows, 1) keeps a plain bar.
    progres1->setRange(0, std::max(rows, 1));
    progres1->setValue(0);

    Tally tally;
    RunOptions options;
    options.area = kCollectiveArea;
    options.finishedMessage = false;
    // Members were paid before a stop as well: the deposit is asked for in every case.
    options.refreshBalance = true;
    options.beforeRow = [this](int row, int) {
        // row is zero-based, so k counts members. The check fires before rows 4, 9 and 14, that is
        // before the 5th, 10th and 15th member, and never before the first.
        const int k = row + 1;
        if (k % 5 != 0) return true;
        // The cashier sees where the run would stop: the member next in line.
        const std::string next = std::string(kPayAllText) + "\r\rBERIKUTNYA ANGGOTA KE-" +
                                 std::to_string(k) + " : " +
                                 TrimRight(gridPelanggan->Cell(row, ColId()) + " " +
                                           gridPelanggan->Cell(row, ColNama()));
        // A refusal returns false, so the run stops at this member. After a confirmation, the
        // variants that echo send NetworkInfo again before going on.
        if (ShowOperatorMessage(ctx_.ui, kAsk, 100, next) != kResultYes) return false;
        if (Echoes()) ctx_.engine.NetworkInfo("001");
        return true;
    };
    RunPayments(
        ctx_, *this, busy_, *gridPelanggan,
        [&](int row) {
            const PaymentOutcome outcome = PayRow(row, tally);
            // row + 1 matches the range set above, so the bar is full only after the last row; a
            // stopped run leaves it partway.
            progres1->setValue(row + 1);
            return outcome;
        },
        options);
    // The summary is built from the tally whether the run finished or was stopped.
    QStringList lines;
    for (const std::string& line :
         BatchSummaryLines(tally.paid, tally.paidSum, tally.failed, tally.failedSum))
        lines << ToQString(line);
    txtSummary->setPlainText(lines.join("\n"));
    ShowTotal();
}

// Pays one row: an inquiry with the kind's suffix, checks of the code and the amount, one PayOnce,
// then a receipt and, for electricity, further sheets. Every failure path adds to tally.failed,
// but only a failed payment adds its amount; the earlier paths never sent one.
PaymentOutcome CollectiveBatchScreen::PayRow(int row, Tally& tally) {
    const CollectiveKind kind = variant_.kind;
    const std::string id = gridPelanggan->Cell(row, ColId());
    const std::string product = kind == CollectiveKind::MultiBiller
                                    ? gridPelanggan->Cell(row, extraColumn_)
                                    : std::string(variant_.collectorCode);
    const std::string phone =
        kind == CollectiveKind::Bpjs ? gridPelanggan->Cell(row, extraColumn_) : std::string();
    // Electricity inquires with "10" when ConfigReceipt is "1" and with "00" otherwise; BPJS
    // always uses "01" and multi-biller "00".
    const std::string suffix = kind == CollectiveKind::Electricity
                                   ? std::string(ctx_.config.ConfigReceipt == "1" ? "10" : "00")
                               : kind == CollectiveKind::Bpjs ? "01"
                                                              : "00";
    const std::string logId = "id." + id + " pc." + product;
    if (kind == CollectiveKind::MultiBiller) {
        SelectEndpointFor(product);
        ctx_.engine.NetworkInfo("001");
    }
    auto failed = [&tally](Money amount) {
        ++tally.failed;
        tally.failedSum += amount;
    };
    const ProductReply inquiry =
        ReadReply(ctx_.engine.Inquiry(CollectiveCustomerData(id, suffix), product));
    // No reply means nothing was sent, so the row fails with an amount of zero.
    if (!inquiry.replied) {
        failed(0);
        return PaymentOutcome::NotSent;
    }
    Log("Inquiry " + logId + " Resp" + ResponseKeys(inquiry));
    if (inquiry.Element(39) != "00") {
        failed(0);
        return PaymentOutcome::NotSent;
    }
    const std::optional<Money> due = AmountDue(inquiry);
    if (!due) {
        // Nothing leaves for a bill whose amount cannot be read; the row says why.
        Log("Inquiry " + logId + " 4." + inquiry.Element(4) + " tidak sah: tidak dibayar");
        gridPelanggan->SetCell(row, tagihanColumn_, kAmountUnreadable);
        failed(0);
        return PaymentOutcome::NotSent;
    }
    const Money amount = *due;
    Log("payment " + logId + " 4." + inquiry.Element(4));
    PaymentAsk ask;
    ask.screen = metaObject()->className();
    ask.inquiryBody = inquiry.body;
    ask.amount = amount;
    ask.e120 = phone;
    ask.productCode = product;
    ask.customer = id;
    const PaymentResult paid = PayOnce(ctx_, ask, kCollectiveArea);
    const ProductReply& reply = paid.reply;
    // A refused or unknown payment returns the kit's own outcome, so RunPayments can mark the row
    // with it.
    if (!paid.Paid()) {
        failed(amount);
        return paid.outcome;
    }
    ++tally.paid;
    tally.paidSum += amount;
    // The receipt text differs by kind. Electricity uses ReceiptWithStub with Copy(element 48, 1,
    // 6) as the label. Multi-biller uses element 62 labelled with the product. BPJS joins elements
    // 62 and 63.
    if (chkCetakStruk->isChecked()) {
        if (kind == CollectiveKind::Electricity)
            PrintReplyReceipt(ctx_, reply, ReceiptWithStub(reply), Copy(reply.Element(48), 1, 6));
        else if (kind == CollectiveKind::MultiBiller)
            PrintReplyReceipt(ctx_, reply, reply.Element(62), product);
        else
            PrintReplyReceipt(ctx_, reply, reply.Element(62) + reply.Element(63),
                              Copy(reply.Element(48), 1, 6));
    }
    // Further sheets are fetched for every paid electricity row, ticked or not; the tick decides
    // only whether they are printed.
    if (kind == CollectiveKind::Electricity) {
        FurtherSheets sheets;
        sheets.inquiryBody = inquiry.body;
        sheets.element48 = reply.Element(48);
        sheets.sheets = SheetCount(reply);
        sheets.productCode = std::string(kElectricityCode);
        sheets.customer = id;
        sheets.withStub = true;
        // The sheets follow the receipt's tick; a refused one shows "|" as plain line breaks.
        sheets.print = chkCetakStruk->isChecked();
        sheets.refusalBreaks = LineBreaks::CrLf;
        FetchFurtherSheets(ctx_, sheets, kCollectiveArea);
    }
    return paid.outcome;
}

void CollectiveBatchScreen::btnTutupClick() {
    close();
}

}  // namespace tago
