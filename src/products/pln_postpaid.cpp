#include "products/pln_postpaid.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/ui/rupiah_edit.h"
#include "products/product_reply.h"
#include "products/product_steps.h"
#include "txn/column_record.h"

namespace tago {
namespace {

constexpr const char* kInquiryTrouble =
    "Proses Inquiry mengalami gangguan.\r\rSilahkan ulangi lagi !";
// Login fields 26 (insurance offered with the bill) and 31 (ticked by default).
constexpr std::size_t kFlagInsuranceOffered = 0;
constexpr std::size_t kFlagInsuranceTicked = 5;

std::string PaymentTrouble(const std::string& number) {
    return "Ada kegagalan proses pelunasan, untuk Idpel: " + number +
           "\r\r\nSilahkan coba ulangi sekali lagi !\r\nAtau konfirmasikan no.IDPEL yang gagal "
           "ke petugas  !!";
}

QLabel* Caption(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

TmmRupiahEdit* AmountField(const char* name, QWidget* parent) {
    auto* field = new TmmRupiahEdit(parent);
    field->setObjectName(name);
    return field;
}

}  // namespace

Tf_pln_postpaidfm::Tf_pln_postpaidfm(AppContext& ctx, QWidget* parent)
    : ProductScreen(ctx, kProductCode, parent) {
    setObjectName("Tf_pln_postpaidfm");

    auto* header = new QLabel("PEMBAYARAN REKENING LISTRIK", this);
    header->setObjectName("lblHeader");
    header->setStyleSheet("font-weight: bold; font-size: 14pt;");
    imgProduk_ = new QLabel("LISTRIK PLN", this);
    imgProduk_->setObjectName("imgProduk");
    imgProduk_->setAlignment(Qt::AlignCenter);
    imgProduk_->setMinimumSize(110, 48);
    imgProduk_->setStyleSheet(
        "background: #0b6fb5; color: #ffd200; font-weight: bold; border-radius: 6px;");

    txtIdpel_ = new DigitsEdit(this);
    txtIdpel_->setObjectName("txtIdpel");
    txtIdpel_->setMaxLength(12);
    txtIdpel_->SetPasteBlocked(ctx_.config.CaId == "QRN");
    btnInqPostpaid_ = MakeButton("btnInqPostpaid", "&PROSES", this);

    sgPerorangan_ = new QTableWidget(0, columnCount, this);
    sgPerorangan_->setObjectName("sgPerorangan");
    sgPerorangan_->setHorizontalHeaderLabels({"NO", "ID.PELANGGAN", "NAMA", "BL/TH", "LEMBAR",
                                              "TAGIHAN", "ADMIN BANK", "ASURANSI", "BIAYA ASURANSI",
                                              "TOT.TAGIHAN", "Resp Msg (hidden)"});
    sgPerorangan_->verticalHeader()->hide();
    sgPerorangan_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgPerorangan_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgPerorangan_->setSelectionMode(QAbstractItemView::SingleSelection);
    sgPerorangan_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sgPerorangan_->setMinimumHeight(220);

    btnHapus_ = MakeButton("btnHapus", "&HAPUS", this);
    buClear_ = MakeButton("buClear", "&BATAL", this);
    txtTotal_ = AmountField("txtTotal", this);
    txtTotal_->setReadOnly(true);
    txtTotal_->setFocusPolicy(Qt::NoFocus);
    txtBayar_ = AmountField("txtBayar", this);
    txtKembali_ = AmountField("txtKembali", this);
    txtKembali_->setReadOnly(true);
    txtKembali_->setFocusPolicy(Qt::NoFocus);
    btnBayar_ = MakeButton("btnBayar", "BAYAR", this);
    BitBtn2_ = MakeButton("BitBtn2", "&TUTUP", this);

    auto* top = new QHBoxLayout;
    top->addWidget(imgProduk_);
    top->addWidget(header, 1);
    auto* entry = new QHBoxLayout;
    entry->addWidget(new QLabel("ID PELANGGAN", this));
    entry->addWidget(txtIdpel_);
    entry->addWidget(btnInqPostpaid_);
    entry->addStretch(1);
    auto* amounts = new QGridLayout;
    amounts->addWidget(Caption("TOTAL TAGIHAN Rp.", this), 0, 0);
    amounts->addWidget(txtTotal_, 0, 1);
    amounts->addWidget(Caption("BAYAR Rp.", this), 1, 0);
    amounts->addWidget(txtBayar_, 1, 1);
    amounts->addWidget(Caption("KEMBALIAN Rp.", this), 2, 0);
    amounts->addWidget(txtKembali_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHapus_);
    buttons->addWidget(buClear_);
    buttons->addStretch(1);
    buttons->addLayout(amounts);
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

    connect(txtIdpel_, &DigitsEdit::enterPressed, this, &Tf_pln_postpaidfm::btnInqPostpaidClick);
    connect(btnInqPostpaid_, &QPushButton::clicked, this, &Tf_pln_postpaidfm::btnInqPostpaidClick);
    connect(btnHapus_, &QPushButton::clicked, this, &Tf_pln_postpaidfm::btnHapusClick);
    connect(buClear_, &QPushButton::clicked, this, &Tf_pln_postpaidfm::buClearClick);
    connect(btnBayar_, &QPushButton::clicked, this, &Tf_pln_postpaidfm::btnBayarClick);
    connect(BitBtn2_, &QPushButton::clicked, this, &Tf_pln_postpaidfm::BitBtn2Click);
    connect(sgPerorangan_, &QTableWidget::itemChanged, this, &Tf_pln_postpaidfm::OnItemChanged);
    txtBayar_->installEventFilter(this);
    txtKembali_->installEventFilter(this);

    // Opening: the insurance columns only where insurance is sold; the stored reply never.
    sgPerorangan_->setColumnHidden(colAsuransi, !InsuranceOffered());
    sgPerorangan_->setColumnHidden(colBiayaAsuransi, !InsuranceOffered());
    sgPerorangan_->setColumnHidden(colResponse, true);
    SendNetworkInfo();
}

void Tf_pln_postpaidfm::showEvent(QShowEvent* event) {
    ProductScreen::showEvent(event);
    txtIdpel_->setFocus();
}

bool Tf_pln_postpaidfm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtBayar_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btnBayarClick();
            return true;
        }
        // The first digit typed replaces the 0 that stands there.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && txtBayar_->Numerik() == 0)
            txtBayar_->clear();
    }
    if (watched == txtKembali_ && event->type() == QEvent::MouseButtonPress) {
        txtBayar_->setFocus();
        txtBayar_->end(false);
        return true;
    }
    return ProductScreen::eventFilter(watched, event);
}

bool Tf_pln_postpaidfm::InsuranceOffered() const {
    return ctx_.session.ProductFlags[kFlagInsuranceOffered];
}

std::string Tf_pln_postpaidfm::Cell(int row, int column) const {
    const QTableWidgetItem* item = sgPerorangan_->item(row, column);
    return item == nullptr ? std::string() : FromQString(item->text());
}

void Tf_pln_postpaidfm::SetCell(int row, int column, const std::string& text, bool rightAligned) {
    QTableWidgetItem* item = sgPerorangan_->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (rightAligned) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sgPerorangan_->setItem(row, column, item);
    }
    item->setText(ToQString(text));
}

std::string Tf_pln_postpaidfm::StoredResponse(int row) const {
    const QTableWidgetItem* item = sgPerorangan_->item(row, colResponse);
    return item == nullptr ? std::string() : item->data(Qt::UserRole).toByteArray().toStdString();
}

bool Tf_pln_postpaidfm::Ticked(int row) const {
    const QTableWidgetItem* item = sgPerorangan_->item(row, colAsuransi);
    return item != nullptr && item->checkState() == Qt::Checked;
}

void Tf_pln_postpaidfm::SetTicked(int row, bool ticked) {
    QTableWidgetItem* item = sgPerorangan_->item(row, colAsuransi);
    if (item != nullptr) item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

Money Tf_pln_postpaidfm::ColumnSum(int column) const {
    Money sum = 0;
    for (int row = 0; row < sgPerorangan_->rowCount(); ++row)
        sum += DigitsAmount(DigitsOnly(Cell(row, column)));
    return sum;
}

void Tf_pln_postpaidfm::btnInqPostpaidClick() {
    const std::string number = DigitsOnly(FromQString(txtIdpel_->text()));
    txtIdpel_->setText(ToQString(number));
    if (number.empty()) {
        txtBayar_->setFocus();
        return;
    }
    if (number.size() != 12) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "IDPEL YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.");
    } else {
        for (int row = 0; row < sgPerorangan_->rowCount(); ++row) {
            if (Trim(Cell(row, colIdPelanggan)) != number) continue;
            ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                                "Customer ID : " + number + " sudah terdapat pada list !!!");
            txtIdpel_->clear();
            txtIdpel_->setFocus();
            return;
        }
        Log("Inquiry id." + number + " pc." + kProductCode);
        InquireCustomer(number);
    }
    txtIdpel_->clear();
    txtIdpel_->setFocus();
}

void Tf_pln_postpaidfm::InquireCustomer(const std::string& number) {
    // The receipt choice: "1" one receipt per month, anything else one for all months.
    const std::string receipts = ctx_.config.ConfigReceipt == "1" ? "1" : "0";
    const std::string response =
        ctx_.engine.Inquiry(SpaceRightPad(number, 20) + receipts + "0", kProductCode);
    if (response.empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:W-TR", 99, kInquiryTrouble);
        return;
    }
    const ProductReply reply = ReadReply(response);
    Log("Inquiry id." + number + " pc." + kProductCode + " Resp" + ResponseKeys(reply));
    if (Succeeded(reply, kInquiryCode)) {
        AddBillRow(reply.body);
        txtIdpel_->setFocus();
        return;
    }
    ShowHostText(ctx_.ui, reply.Element(62), kInquiryTrouble, {});
}

void Tf_pln_postpaidfm::AddBillRow(const std::string& response) {
    TIsoAJN message;
    message.Unpack(response);
    const std::string& e48 = message.GetBit(48);
    TColAJN columns;
    columns.ParseColumns(e48);
    std::string number = Trim(columns.GetBit(2));
    if (number.empty()) number = Trim(columns.GetBit(3));
    const Money total = DigitsAmount(Trim(message.GetBit(4)));
    const Money fee = DigitsAmount(columns.AdminFee);
    // A bill the amounts of which do not add up is not listed: it could not be paid right.
    if (total <= 0 || fee > total || number.empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, kInquiryTrouble);
        return;
    }
    // The host may name a customer listed under another typed number: one bill, one row.
    for (int row = 0; row < sgPerorangan_->rowCount(); ++row) {
        if (Trim(Cell(row, colIdPelanggan)) != number) continue;
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "Customer ID : " + number + " sudah terdapat pada list !!!");
        return;
    }
    std::string months;
    std::string sheets;
    if (Copy(e48, 1, 6) == kProductCode) {
        const TExplodeArray pieces = Explode("|", columns.Reference2);
        if (pieces.size() > 2) {
            months = message.GetBit(62);
            sheets = Trim(pieces[2]);
        }
    }
    if (txtTotal_->text().isEmpty()) txtTotal_->SetNumerik(0);

    filling_ = true;
    const int row = sgPerorangan_->rowCount();
    sgPerorangan_->insertRow(row);
    SetCell(row, colNo, std::to_string(row + 1));
    SetCell(row, colIdPelanggan, number);
    SetCell(row, colNama, columns.CustomerName);
    SetCell(row, colBlTh, months);
    SetCell(row, colLembar, sheets);
    SetCell(row, colTagihan, FormatRupiah(total - fee), true);
    SetCell(row, colAdmin, FormatRupiah(fee), true);
    auto* insurance = new QTableWidgetItem;
    insurance->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Only where insurance is sold can a row carry it: a hidden tick would buy it unseen.
    const bool ticked = InsuranceOffered() && ctx_.session.ProductFlags[kFlagInsuranceTicked];
    insurance->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    sgPerorangan_->setItem(row, colAsuransi, insurance);
    SetCell(row, colBiayaAsuransi, FormatRupiah(0), true);
    SetCell(row, colTotTagihan, FormatRupiah(total), true);
    auto* stored = new QTableWidgetItem;
    stored->setFlags(Qt::ItemIsEnabled);
    stored->setData(Qt::UserRole, QByteArray::fromStdString(response));
    sgPerorangan_->setItem(row, colResponse, stored);
    filling_ = false;

    if (ticked) ToggleRowInsurance(row, true);
    txtTotal_->SetNumerik(txtTotal_->Numerik() + total);
}

void Tf_pln_postpaidfm::ToggleRowInsurance(int row, bool ticked) {
    if (row < 0 || row >= sgPerorangan_->rowCount()) return;
    const Money before = ParseRupiah(Cell(row, colBiayaAsuransi));
    const Money price = ticked ? PriceOf(ctx_.session, kInsuranceCode) : 0;
    filling_ = true;
    SetTicked(row, ticked);
    SetCell(row, colBiayaAsuransi, FormatRupiah(price));
    SetCell(row, colTotTagihan,
            FormatRupiah(ParseRupiah(Cell(row, colTotTagihan)) - before + price));
    filling_ = false;
    txtTotal_->SetNumerik(txtTotal_->Numerik() - before + price);
}

void Tf_pln_postpaidfm::OnItemChanged(QTableWidgetItem* item) {
    if (filling_ || item == nullptr || item->column() != colAsuransi) return;
    ToggleRowInsurance(item->row(), item->checkState() == Qt::Checked);
}

void Tf_pln_postpaidfm::btnHapusClick() {
    const QModelIndexList selected = sgPerorangan_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "Pilih Pelanggan yang akan dihapus dari LIST");
        return;
    }
    RemoveBillRow(selected.first().row());
}

void Tf_pln_postpaidfm::RemoveBillRow(int row) {
    if (row < 0 || row >= sgPerorangan_->rowCount()) return;
    filling_ = true;
    sgPerorangan_->removeRow(row);
    for (int r = 0; r < sgPerorangan_->rowCount(); ++r)
        SetCell(r, colNo, std::to_string(r + 1));
    filling_ = false;
    txtTotal_->SetNumerik(ColumnSum(colTotTagihan));
}

void Tf_pln_postpaidfm::buClearClick() {
    filling_ = true;
    sgPerorangan_->setRowCount(0);
    filling_ = false;
    txtTotal_->SetNumerik(0);
    txtBayar_->SetNumerik(0);
    txtKembali_->SetNumerik(0);
    txtIdpel_->clear();
    txtIdpel_->setFocus();
}

void Tf_pln_postpaidfm::btnBayarClick() {
    if (paying_) return;
    if (sgPerorangan_->rowCount() == 0 || Trim(Cell(0, colIdPelanggan)).empty()) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100, "Tidak ada data yang akan dicetak!");
        txtIdpel_->setFocus();
        return;
    }
    const Money cash = txtBayar_->Numerik();
    const Money total = txtTotal_->Numerik();
    if (!CashCovers(ctx_.ui, cash, total, FromQString(txtTotal_->text()))) {
        txtBayar_->setFocus();
        return;
    }
    const Money due = ColumnSum(colTotTagihan);
    if (due != ColumnSum(colTagihan) + ColumnSum(colAdmin) + ColumnSum(colBiayaAsuransi) ||
        total != due) {
        ShowOperatorMessage(ctx_.ui, "U02:I-TR", 100,
                            "NOMINAL PEMBAYARAN TIDAK SESUAI DENGAN RINCIAN");
        buClearClick();
        return;
    }
    txtKembali_->SetNumerik(cash - total);
    if (!Confirmed(ctx_.ui, kConfirmPaymentText)) {
        buClearClick();
        return;
    }
    std::vector<BillRow> rows;
    int insured = 0;
    for (int row = 0; row < sgPerorangan_->rowCount(); ++row) {
        BillRow r;
        r.number = Trim(Cell(row, colIdPelanggan));
        r.name = Trim(Cell(row, colNama));
        r.insured = InsuranceOffered() && Ticked(row);
        r.insurancePrice = DigitsAmount(DigitsOnly(Cell(row, colBiayaAsuransi)));
        r.response = StoredResponse(row);
        r.amount = ParseRupiah(Cell(row, colTotTagihan)) - ParseRupiah(Cell(row, colBiayaAsuransi));
        insured += r.insured ? 1 : 0;
        rows.push_back(std::move(r));
    }
    if (insured > 0 &&
        !Confirmed(ctx_.ui, InsuranceConfirmText(insured, "PLN",
                                                 insured * PriceOf(ctx_.session, kInsuranceCode))))
        return;

    // Nothing on the screen can be pressed until the run is over: the list it pays stays as
    // it was read, and the screen cannot be closed half-way.
    paying_ = true;
    setEnabled(false);
    for (const BillRow& row : rows)
        PayRow(row);
    ctx_.engine.RefreshBalance();
    ShowOperatorMessage(ctx_.ui, "U02:I-TR", 64, "");
    setEnabled(true);
    paying_ = false;
    buClearClick();
}

void Tf_pln_postpaidfm::PayRow(const BillRow& row) {
    const std::string id = " id." + row.number + " pc." + kProductCode;
    Log("payment" + id + " 4." + std::to_string(row.amount));
    const ProductReply reply =
        ReadReply(ctx_.engine.Payment(row.response, row.amount, {}, {}, {}, kPaymentCode, {}));
    const std::string receipt = reply.replied ? ReceiptWithStub(reply) : std::string();
    Log("payment Resp" + id + ResponseKeys(reply));
    if (!Succeeded(reply, kPaymentCode)) {
        ShowHostText(ctx_.ui, receipt, PaymentTrouble(row.number), {true, LineBreaks::Keep});
        return;
    }
    PrintReplyReceipt(ctx_, reply, receipt, kProductCode);
    FetchFurtherSheets(ctx_, FurtherSheets{row.response, reply.Element(48), SheetCount(reply),
                                           kProductCode, row.number, true});
    if (row.insured)
        BuyAddOnInsurance(ctx_, AddOnInsurance{kInsuranceCode, "PLN_POSTPAID",
                                               ctx_.channelState.ServiceEndpoint[1], row.number,
                                               row.name, row.insurancePrice});
}

void Tf_pln_postpaidfm::BitBtn2Click() {
    close();
}

}  // namespace tago
