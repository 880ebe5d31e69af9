/*
 * Lists the journal's open payments whose outcome is unknown and settles the one the operator
 * selects. Reload fills open_ and the table in the same order, so a table row number is also an
 * index into open_. Both settling buttons follow the same steps under the busy guard: copy the
 * selected record, settle it through the settle_payment functions, report through area F02's
 * operator messages, then reload. A payment that was settled is dropped from the list, and one
 * left open shows up again.
 */
#include "console/unknown_payments.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "core/ui/widgets.h"
#include "paykit/product_reply.h"
#include "paykit/product_widgets.h"
#include "paykit/settle_payment.h"

namespace tago {
namespace {

constexpr std::string_view kArea = "F02";

}  // namespace

// For 3 open payments the text starts "ADA 3 PEMBAYARAN". A CR LF follows, then the question that
// names the screen's title.
std::string UnknownPaymentsOfferText(std::size_t open) {
    return "ADA " + std::to_string(open) +
           " PEMBAYARAN DENGAN STATUS TIDAK DIKETAHUI.\r\nBuka layar \"" +
           std::string(kUnknownPaymentsTitle) + "\" sekarang untuk menyelesaikannya?";
}

Tf_StatusPembayaran::Tf_StatusPembayaran(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    // The object name is the same key the screen is registered under.
    setObjectName(ToQString(std::string(kUnknownPaymentsScreen)));
    // Closing the screen, for example through "T&UTUP", deletes the widget.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* header = new QLabel(ToQString(" " + std::string(kUnknownPaymentsTitle) + " "), this);
    header->setObjectName("lblHeader");
    header->setStyleSheet("font-weight: bold; font-size: 14pt;");
    auto* note = new QLabel(
        "Pembayaran di bawah ini terkirim ke server tetapi hasilnya tidak diketahui.\n"
        "Jangan terima uang pelanggan lagi untuk ID ini sebelum statusnya selesai.",
        this);

    sgStatus = new QTableWidget(0, columnCount, this);
    sgStatus->setObjectName("sgStatus");
    sgStatus->setAccessibleName("Daftar Pembayaran Tidak Diketahui");
    sgStatus->setHorizontalHeaderLabels(
        {"WAKTU", "PRODUK", "ID PELANGGAN", "JUMLAH", "STAN", "RRN", "ALASAN"});
    sgStatus->verticalHeader()->hide();
    sgStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgStatus->setSelectionMode(QAbstractItemView::SingleSelection);
    // One width per column, in Column order. A new column needs both a width here and a header
    // label above.
    const int widths[] = {140, 70, 190, 110, 70, 130, 260};
    for (int c = 0; c < columnCount; ++c)
        sgStatus->setColumnWidth(c, widths[c]);
    sgStatus->setMinimumHeight(260);

    txtAlasan = new QLineEdit(this);
    txtAlasan->setObjectName("txtAlasan");
    // Kept short; the journal stores the reason as "manual: " followed by the reason.
    txtAlasan->setMaxLength(60);
    auto* lblAlasan = FieldCaption("Alasan / No. Tiket Helpdesk", txtAlasan, this);

    btnCekServer = NamedButton("btnCekServer", "CEK KE SERVER", this);
    btnManual = NamedButton("btnManual", "SELESAIKAN MANUAL", this);
    btnTutup = NamedButton("btnTutup", "T&UTUP", this);

    auto* reasonRow = new QHBoxLayout;
    reasonRow->addWidget(lblAlasan);
    reasonRow->addWidget(txtAlasan, 1);
    reasonRow->addWidget(btnManual);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCekServer);
    buttons->addStretch(1);
    buttons->addWidget(btnTutup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(note);
    layout->addWidget(sgStatus, 1);
    layout->addLayout(reasonRow);
    layout->addLayout(buttons);
    resize(1000, 520);

    connect(btnCekServer, &QPushButton::clicked, this, &Tf_StatusPembayaran::btnCekServerClick);
    connect(btnManual, &QPushButton::clicked, this, &Tf_StatusPembayaran::btnManualClick);
    connect(btnTutup, &QPushButton::clicked, this, &Tf_StatusPembayaran::btnTutupClick);
    // Filling the list in the constructor means the screen opens with its rows shown and its
    // buttons already enabled or disabled.
    Reload();
}

void Tf_StatusPembayaran::Reload() {
    // open_ is replaced as a whole, so any pointer from Selected is invalid after this.
    open_ = ctx_.journal.OpenUnknown();
    sgStatus->setRowCount(0);
    for (const JournalRecord& r : open_) {
        const int row = sgStatus->rowCount();
        sgStatus->insertRow(row);
        const JournalPayment& p = r.payment;
        const std::string cells[] = {p.time.toString("dd-MM-yyyy hh:mm:ss").toStdString(),
                                     p.productCode,
                                     p.customer,
                                     FormatRupiah(p.amount),
                                     p.stan,
                                     p.rrn,
                                     r.reason};
        for (int c = 0; c < columnCount; ++c) {
            auto* item = new QTableWidgetItem(ToQString(cells[c]));
            if (c == colJumlah) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sgStatus->setItem(row, c, item);
        }
    }
    // Selecting the first row lets either button act without a click.
    if (!open_.empty()) sgStatus->selectRow(0);
    const bool any = !open_.empty();
    // With nothing open, both settling buttons are disabled.
    btnCekServer->setEnabled(any);
    btnManual->setEnabled(any);
}

int Tf_StatusPembayaran::Rows() const {
    return sgStatus->rowCount();
}

std::string Tf_StatusPembayaran::Cell(int row, int column) const {
    const QTableWidgetItem* item = sgStatus->item(row, column);
    // Empty when the cell has no item, for example when the row or column is out of range.
    return item == nullptr ? std::string() : FromQString(item->text());
}

const JournalRecord* Tf_StatusPembayaran::Selected() {
    const int row = sgStatus->currentRow();
    // currentRow is -1 when no row is current. Because the rows mirror open_, the row number
    // indexes open_ directly.
    if (row < 0 || row >= static_cast<int>(open_.size())) {
        Tell("Pilih pembayaran yang akan diselesaikan dari daftar.");
        return nullptr;
    }
    return &open_[static_cast<std::size_t>(row)];
}

void Tf_StatusPembayaran::Tell(const std::string& text, char kind) {
    // kind becomes part of the message code: 'I' by default, and 'W' for the failure warnings.
    ShowOperatorMessage(ctx_.ui, MessageCode(kArea, kind), 100, text);
}

void Tf_StatusPembayaran::btnCekServerClick() {
    const ScreenBusy busy(*this, busy_);
    // The guard tests false when the screen is already busy, so a second press during a settle
    // returns at once.
    if (!busy) return;
    const JournalRecord* selected = Selected();
    if (selected == nullptr) return;
    // A copy, because Reload replaces open_ and every pointer into it.
    const JournalRecord record = *selected;
    const SettleFinding finding = AskHostAbout(ctx_, record);
    // Paid and NotPaid settle the payment and warn if the journal write fails. NoAnswer and
    // CannotTell only warn, which leaves the payment open.
    switch (finding.result) {
        case Settlement::Paid:
            if (!SettlePaid(ctx_, record, finding.message)) {
                Tell(std::string(kSettleJournalFailedText), 'W');
                break;
            }
            Tell(SettledPaidText(record.payment.customer));
            break;
        case Settlement::NotPaid:
            if (!SettleNotPaid(ctx_, record)) {
                Tell(std::string(kSettleJournalFailedText), 'W');
                break;
            }
            Tell(SettledNotPaidText(record.payment.customer));
            break;
        case Settlement::NoAnswer:
            Tell(std::string(kSettleNoAnswerText), 'W');
            break;
        case Settlement::CannotTell:
            Tell(std::string(kSettleCannotTellText), 'W');
            break;
    }
    // Runs after every outcome, so the list matches the journal again.
    Reload();
}

void Tf_StatusPembayaran::btnManualClick() {
    const ScreenBusy busy(*this, busy_);
    if (!busy) return;
    const JournalRecord* selected = Selected();
    if (selected == nullptr) return;
    // A reason made only of spaces trims to empty and is refused.
    const std::string reason = Trim(FromQString(txtAlasan->text()));
    if (reason.empty()) {
        Tell("Isi alasan atau nomor tiket helpdesk terlebih dahulu.");
        txtAlasan->setFocus();
        return;
    }
    const JournalRecord record = *selected;
    // Any answer other than kResultYes cancels without settling.
    if (ShowOperatorMessage(ctx_.ui, MessageCode(kArea, 'C'), 100,
                            "Selesaikan status pembayaran ID " + record.payment.customer +
                                " secara manual?\r\nAlasan: " + reason) != kResultYes)
        return;
    if (!SettleByHand(ctx_, record, "manual: " + reason)) {
        Tell(std::string(kSettleJournalFailedText), 'W');
        return;
    }
    // The reason is cleared only after a successful settle, so a failed attempt keeps it for a
    // retry.
    txtAlasan->clear();
    Tell("STATUS PEMBAYARAN ID " + record.payment.customer + " DISELESAIKAN MANUAL.");
    Reload();
}

void Tf_StatusPembayaran::btnTutupClick() {
    close();
}

}  // namespace tago
