/*
 * Drives the receipt reprint screen: a table whose rows each keep a whole transaction message as
 * user data in a hidden column, filled from either of two tabs and printed again from that stored
 * message. Proses follows the active tab: the customer tab asks the host engine for one day's list
 * and then for each transaction by its index, listing only those answered 00, while the collector
 * tab fetches a day list from the web service or through an admin request and lists all of it.
 * Cetak unpacks every row, prints it as a copy and then empties the table.
 */
#include "collective/cekpelunasan.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "collective/reprint_records.h"
#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/text.h"
#include "core/ui/widgets.h"
#include "host/iso8583.h"
#include "paykit/grid_accessible.h"
#include "web/json_body.h"

namespace tago {
namespace {

// Message code sent with every operator message this screen shows, through Tell.
constexpr const char* kCode = "F20:I-TR";
// The processing window is shown again before every 50 messages of a long collector list.
constexpr size_t kMessagesPerBusyShow = 50;

}  // namespace

// Builds the widgets and wires them; the date range is left to showEvent so it follows the clock
// every time the screen appears, while the collector list is filled here, once per screen.
TF_cekpelunasan::TF_cekpelunasan(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("TF_cekpelunasan");
    setAttribute(Qt::WA_DeleteOnClose);

    auto* header = new QLabel(" CEK PELUNASAN ", this);
    header->setObjectName("lblHeader");
    header->setStyleSheet("font-weight: bold; font-size: 14pt;");

    pcMain = new QTabWidget(this);
    pcMain->setObjectName("pcMain");
    auto* customerTab = new QWidget(pcMain);
    txtKodePembayaran = new QLineEdit(customerTab);
    txtKodePembayaran->setObjectName("txtKodePembayaran");
    txtKodePembayaran->setMaxLength(60);
    auto* customerRow = new QHBoxLayout(customerTab);
    customerRow->addWidget(FieldCaption("Customer ID", txtKodePembayaran, customerTab));
    customerRow->addWidget(txtKodePembayaran, 1);
    pcMain->addTab(customerTab, "Cetak Struk");

    auto* collectorTab = new QWidget(pcMain);
    cbxKolektor = new QComboBox(collectorTab);
    cbxKolektor->setObjectName("cbxKolektor");
    cbxKolektor->setMaxVisibleItems(7);
    cbxKolektor->setMinimumWidth(360);
    auto* collectorRow = new QHBoxLayout(collectorTab);
    collectorRow->addWidget(FieldCaption("Nama Kolektor", cbxKolektor, collectorTab));
    collectorRow->addWidget(cbxKolektor, 1);
    pcMain->addTab(collectorTab, "Cetak Struk ( Kolektif )");

    dtpTanggalTransaksi = new QDateEdit(this);
    dtpTanggalTransaksi->setObjectName("dtpTanggalTransaksi");
    dtpTanggalTransaksi->setCalendarPopup(true);
    dtpTanggalTransaksi->setDisplayFormat("dd/MM/yyyy");
    auto* lblTanggal = FieldCaption("Tanggal Transaksi", dtpTanggalTransaksi, this);
    dxProses = NamedButton("dxProses", "Proses", this);

    sgMulti = new QTableWidget(0, columnCount, this);
    sgMulti->setObjectName("sgMulti");
    sgMulti->setAccessibleName("Daftar Transaksi");
    sgMulti->setHorizontalHeaderLabels({"NO", "ID.PELANGGAN", "NAMA", "TAGIHAN", "ADMIN BANK",
                                        "TOT.TAG", "TGL LUNAS", "Resp Msg (hidden)", "ids",
                                        "BLTH"});
    sgMulti->verticalHeader()->hide();
    sgMulti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgMulti->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgMulti->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* columns = sgMulti->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // Seven widths, one for each visible column: the loop below stops at colRespMsg, index 7, the
    // first of the hidden columns.
    const int widths[] = {40, 200, 260, 120, 110, 120, 100};
    for (int c = 0; c < colRespMsg; ++c)
        sgMulti->setColumnWidth(c, widths[c]);
    columns->setStretchLastSection(false);
    // The three hidden columns hold the stored message, an ids cell that AddRow always leaves
    // empty, and the BLTH value of the row.
    for (int c : {colRespMsg, colIds, colBlth})
        sgMulti->setColumnHidden(c, true);
    // The stored reply and keys stay out of the accessibility tree too.
    UseVisibleColumnsTable(sgMulti);
    sgMulti->setMinimumHeight(260);

    buHapus = NamedButton("buHapus", "&Hapus", this);
    buClear = NamedButton("buClear", "Hapus &Semua", this);
    dxCetak = NamedButton("dxCetak", "&Cetak", this);
    btnTutup = NamedButton("btnTutup", "T&UTUP", this);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(lblTanggal);
    dateRow->addWidget(dtpTanggalTransaksi);
    dateRow->addStretch(1);
    dateRow->addWidget(dxProses);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buHapus);
    buttons->addWidget(buClear);
    buttons->addStretch(1);
    buttons->addWidget(dxCetak);
    buttons->addWidget(btnTutup);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(pcMain);
    layout->addLayout(dateRow);
    layout->addWidget(sgMulti, 1);
    layout->addLayout(buttons);
    resize(1000, 560);

    // Upper-cases what the operator types while keeping the caret in place; setText does not emit
    // textEdited, so this does not run again, and text already in upper case is left alone.
    connect(txtKodePembayaran, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int caret = txtKodePembayaran->cursorPosition();
        txtKodePembayaran->setText(upper);
        txtKodePembayaran->setCursorPosition(caret);
    });
    connect(txtKodePembayaran, &QLineEdit::returnPressed, this, &TF_cekpelunasan::dxProsesClick);
    connect(dxProses, &QPushButton::clicked, this, &TF_cekpelunasan::dxProsesClick);
    connect(buHapus, &QPushButton::clicked, this, &TF_cekpelunasan::buHapusClick);
    connect(buClear, &QPushButton::clicked, this, &TF_cekpelunasan::buClearClick);
    connect(dxCetak, &QPushButton::clicked, this, &TF_cekpelunasan::dxCetakClick);
    connect(btnTutup, &QPushButton::clicked, this, &TF_cekpelunasan::btnTutupClick);

    // The collectors: fetched once per run (kept by the catalogue), every entry but the last.
    const std::vector<std::string> collectors =
        ctx_.catalogue.ListCollectors(ctx_.config.ConfigModeReport);
    // Testing i + 1 < size rather than i < size - 1 cannot wrap round on an empty list; with four
    // entries, three are added.
    for (size_t i = 0; i + 1 < collectors.size(); ++i)
        cbxKolektor->addItem(ToQString(collectors[i]));
    cbxKolektor->setCurrentIndex(-1);
}

void TF_cekpelunasan::showEvent(QShowEvent* event) {
    // The date can run from the first of the current month through today and starts at today; on
    // the 17th, for example, only the 1st to the 17th can be chosen.
    const QDate today = ctx_.clock.Now().date();
    dtpTanggalTransaksi->setDateRange(QDate(today.year(), today.month(), 1), today);
    dtpTanggalTransaksi->setDate(today);
    // The console's bottom strip makes room for the list while this screen shows, and comes
    // back when it is hidden or closed.
    strips_.Hide(*this, {"pBawah"});
    QWidget::showEvent(event);
}

void TF_cekpelunasan::hideEvent(QHideEvent* event) {
    strips_.Restore();
    QWidget::hideEvent(event);
}

void TF_cekpelunasan::Tell(const std::string& text) {
    ShowOperatorMessage(ctx_.ui, kCode, 100, text);
}

std::string TF_cekpelunasan::Cell(int row, int column) const {
    const QTableWidgetItem* item = sgMulti->item(row, column);
    return item == nullptr ? std::string() : FromQString(item->text());
}

// Reads the message from the item's user data, not its text: AddRow leaves the visible cell empty
// and stores the message bytes there.
std::string TF_cekpelunasan::RowMessage(int row) const {
    const QTableWidgetItem* item = sgMulti->item(row, colRespMsg);
    return item == nullptr ? std::string() : item->data(Qt::UserRole).toByteArray().toStdString();
}

void TF_cekpelunasan::SetCell(int row, int column, const std::string& text,
                              Qt::Alignment alignment) {
    // Always a new item, which replaces any item already at that position; read-only but
    // selectable, and vertically centred whatever alignment is asked for.
    auto* item = new QTableWidgetItem(ToQString(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    sgMulti->setItem(row, column, item);
}

void TF_cekpelunasan::AddRow(const ReprintRow& r) {
    const int row = sgMulti->rowCount();
    sgMulti->insertRow(row);
    SetCell(row, colNo, std::to_string(row + 1), Qt::AlignRight);
    SetCell(row, colIdPelanggan, r.customer, Qt::AlignLeft);
    SetCell(row, colNama, r.name, Qt::AlignLeft);
    SetCell(row, colTagihan, r.amount, Qt::AlignRight);
    SetCell(row, colAdminBank, r.adminFee, Qt::AlignRight);
    SetCell(row, colTotTag, r.total, Qt::AlignRight);
    SetCell(row, colTglLunas, r.paidDate, Qt::AlignHCenter);
    // The message cell shows nothing; the whole message goes into its user data for RowMessage and
    // for printing.
    SetCell(row, colRespMsg, {}, Qt::AlignLeft);
    sgMulti->item(row, colRespMsg)->setData(Qt::UserRole, QByteArray::fromStdString(r.message));
    SetCell(row, colIds, {}, Qt::AlignLeft);
    SetCell(row, colBlth, r.blth, Qt::AlignLeft);
}

void TF_cekpelunasan::Renumber() {
    // After a removal the NO column is rewritten so it runs 1..n again; removing row 2 of 4 leaves
    // 1, 2, 3.
    for (int row = 0; row < sgMulti->rowCount(); ++row)
        SetCell(row, colNo, std::to_string(row + 1), Qt::AlignRight);
}

void TF_cekpelunasan::ClearInput() {
    // Clears only the input of the active tab: the ID text on the first tab, the collector choice
    // on the second.
    if (pcMain->currentIndex() == 0)
        txtKodePembayaran->clear();
    else
        cbxKolektor->setCurrentIndex(-1);
}

void TF_cekpelunasan::dxProsesClick() {
    if (pcMain->currentIndex() == 0)
        ProsesCustomer();
    else
        ProsesCollector();
}

void TF_cekpelunasan::ProsesCustomer() {
    // The ID must be non-empty after trimming and pass NormaliseReprintId; the normalised form is
    // what is checked against the table and sent.
    std::string id = Trim(FromQString(txtKodePembayaran->text()));
    if (id.empty()) {
        Tell("\r\r\nSilahkan masukkan \"CustomerID\" terlebih dahulu!");
        return;
    }
    const std::optional<std::string> normalised = NormaliseReprintId(id);
    if (!normalised) {
        Tell("\r\r\nId pelanggan kurang lengkap, periksa id pelanggan kembali.");
        return;
    }
    id = *normalised;
    for (int row = 0; row < sgMulti->rowCount(); ++row) {
        if (Cell(row, colIdPelanggan) == id) {
            Tell("Customer ID : " + id + " sudah terdapat pada list !!!");
            return;
        }
    }

    const QDate day = dtpTanggalTransaksi->date();
    // First request: the customer's list for the chosen day; its bit 48 gives the count and is
    // sent back with each later per-transaction request.
    const std::string response = ctx_.engine.AdminRequest(ReprintDayListData(id, day), kReprintCode);
    // Every exit from here on clears the ID field and puts the cursor back in it, ready for the
    // next customer.
    auto done = [this] {
        txtKodePembayaran->clear();
        txtKodePembayaran->setFocus();
    };
    if (response.empty()) {
        Tell("cetak ulang gagal, coba lagi");
        done();
        return;
    }
    const AdminReply list = ctx_.engine.ReadAdminReply(response, ReplyCheck::ThisPointAndToken);
    if (list.CheckFailed) {
        Tell("GAGAL MEMPROSES RESPONSE");
        done();
        return;
    }
    // A refusal shows the trimmed bit 48 text, or a default when that is blank.
    if (list.ResponseCode != "00") {
        const std::string text = Trim(list.Message.GetBit(48));
        Tell(text.empty() ? std::string("cetak ulang gagal, coba lagi") : text);
        done();
        return;
    }
    const std::string listE48 = list.Message.GetBit(48);
    const int count = ReprintCount(listE48);
    ctx_.log.WriteActivityLog("cetak ulang|" + id + "|" + day.toString("yyyy-MM-dd").toStdString() +
                              "|" + std::to_string(count) + " transaksi");
    std::string skipped;
    for (int k = 1; k <= count; ++k) {
        const std::string one =
            ctx_.engine.AdminRequest(ReprintTransactionData(k, listE48, id, day), kReprintCode);
        // No answer: the host is not answering, and every further request would wait as long.
        if (one.size() <= 2) break;
        // The first two characters of each reply come before the message, which is why a reply of
        // two characters or fewer counts as no answer above.
        const std::string message = one.substr(2);
        TIsoAJN check;
        check.Unpack(message);
        // Only a message of a completed transaction is listed; the others are skipped, and the
        // paid ones after them are still listed.
        if (check.GetBit(39) != "00") {
            // Builds a list such as "KE-2 (RC 05), KE-4 (RC 51)" for the single message shown
            // after the loop.
            skipped += (skipped.empty() ? "" : ", ") + std::string("KE-") + std::to_string(k) +
                       " (RC " + check.GetBit(39) + ")";
            continue;
        }
        AddRow(RowFromMessage(message));
    }
    if (!skipped.empty())
        Tell("TRANSAKSI " + skipped + " BUKAN TRANSAKSI SUKSES,\r\nTIDAK DIMASUKKAN KE DAFTAR.");
    done();
}

std::optional<std::string> TF_cekpelunasan::CollectorDayListText(const std::string& entry) {
    // ConfigModeReport decides the route: "0" takes the JSON web request, any other value the host
    // admin request.
    const QDate day = dtpTanggalTransaksi->date();
    if (ctx_.config.ConfigModeReport == "0") {
        const std::string reply = ctx_.web.PostJson(
            std::string(kCollectorDayListPath),
            CatalogueBody(NewReferenceNumber(12), ctx_.web.Session(),
                          CollectorDayListKeys(entry, day)));
        // A failed request: no text, which the caller reports.
        if (reply.empty()) return std::string();
        // The first two characters are a status: "00ABC" gives "ABC", while "05NO DATA" shows "NO
        // DATA" and a bare "05" shows the default.
        if (reply.compare(0, 2, "00") != 0) {
            const std::string text = reply.size() > 2 ? reply.substr(2) : std::string();
            Tell(text.empty() ? std::string("GAGAL MENGAMBIL DAFTAR CETAK ULANG,\r\nCOBA ULANGI "
                                            "KEMBALI.")
                              : text);
            return std::nullopt;
        }
        return reply.substr(2);
    }
    const AdminReply reply = ctx_.engine.ReadAdminReply(
        ctx_.engine.AdminRequest(CollectorDayListData(entry, day), kCollectorDayListCode),
        ReplyCheck::None);
    if (!reply.Answered) return {};
    if (reply.ResponseCode != "00") {
        Tell(reply.Text.empty()
                 ? std::string("GAGAL MENGAMBIL DAFTAR CETAK ULANG,\r\nCOBA ULANGI KEMBALI.")
                 : reply.Text);
        return std::nullopt;
    }
    // The trimmed reply text is handed to FetchReportFile, and what that returns becomes the list
    // text.
    return ctx_.web.FetchReportFile(Trim(reply.Text));
}

void TF_cekpelunasan::ProsesCollector() {
    // Needs a chosen collector and an empty table; a collector's list is never merged into rows
    // already there.
    const int chosen = cbxKolektor->currentIndex();
    if (chosen < 0) {
        Tell("SILAHKAN PILIH KOLEKTOR YANG ADA DALAM DAFTAR UNTUK MELAKUKAN PROSES CETAK ULANG.");
        return;
    }
    if (sgMulti->rowCount() > 0) {
        Tell("SILAHKAN BERSIHKAN / HAPUS TERLEBIH DAHULU DAFTAR\rNOMOR PELANGGAN YANG ADA DI "
             "TABEL\rUNTUK MELANJUTKAN PROSES CETAK ULANG.");
        return;
    }
    sgMulti->setRowCount(0);
    const std::string entry = FromQString(cbxKolektor->itemText(chosen));
    const std::optional<std::string> reply = CollectorDayListText(entry);
    if (!reply) return;
    const std::string& text = *reply;
    if (text.empty()) {
        Tell("GAGAL MENGAMBIL DAFTAR CETAK ULANG,\r\nCOBA ULANGI KEMBALI.");
        return;
    }
    const CollectorDayList list = SplitCollectorDayList(text);
    // An incomplete list is refused as a whole: no row is added.
    if (!list.complete) {
        Tell("DAFTAR CETAK ULANG YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.");
        return;
    }
    ctx_.log.WriteActivityLog("cetak ulang kolektif|" + Copy(entry, 1, 12) + "|" +
                              std::to_string(list.messages.size()) + " transaksi");
    const BusyHooks& busy = ctx_.web.Busy();
    // The busy window is shown before messages 0, 50, 100 and so on, so 120 messages show it three
    // times before it is hidden once; either hook may be unset, so each is checked.
    for (size_t i = 0; i < list.messages.size(); ++i) {
        if (i % kMessagesPerBusyShow == 0 && busy.show) busy.show();
        AddRow(RowFromMessage(list.messages[i]));
    }
    if (!list.messages.empty() && busy.hide) busy.hide();
}

// Removes the selected row only; an empty table or no selection gets a message instead.
void TF_cekpelunasan::buHapusClick() {
    if (sgMulti->rowCount() == 0) {
        Tell("TIDAK ADA DATA YANG DIHAPUS");
    } else if (sgMulti->currentRow() < 0 || sgMulti->selectedItems().isEmpty()) {
        Tell("Pilih CustumerID yang akan dihapus dari LIST");
    } else {
        sgMulti->removeRow(sgMulti->currentRow());
        Renumber();
    }
    // Runs on every path, including the two that only tell the operator.
    ClearInput();
}

void TF_cekpelunasan::buClearClick() {
    sgMulti->setRowCount(0);
    ClearInput();
}

void TF_cekpelunasan::dxCetakClick() {
    if (sgMulti->rowCount() == 0) {
        Tell("Tidak ada data yang akan dicetak Ulang");
        return;
    }
    // The log line carries the ID field's current text, whichever tab filled the list.
    ctx_.log.WriteActivityLog("siap cetak cek pelunasan: " +
                              FromQString(txtKodePembayaran->text()));
    const QDate today = ctx_.clock.Now().date();
    for (int row = 0; row < sgMulti->rowCount(); ++row) {
        TIsoAJN message;
        message.Unpack(RowMessage(row));
        // Only when the CaId is "QRN" may a row be refused; a refused row is reported and not
        // printed, and the rows after it still print.
        if (ctx_.config.CaId == "QRN") {
            const std::string refusal = QrnReprintRefusal(message, today, ctx_.session.UserId);
            if (!refusal.empty()) {
                Tell(refusal);
                continue;
            }
        }
        ctx_.PrintReceipt(ReprintReceiptText(message), kCopyLabel, message.GetBit(11),
                          message.GetBit(37), Copy(message.GetBit(48), 1, 6));
    }
    Tell("PROSES CETAK ULANG SELESAI");
    // The table is emptied after printing, refused rows included, so a second Cetak finds nothing
    // to print.
    buClearClick();
}

void TF_cekpelunasan::btnTutupClick() {
    // With WA_DeleteOnClose set, closing also deletes the screen, and its destructor gives the
    // strip back.
    close();
}

}  // namespace tago
