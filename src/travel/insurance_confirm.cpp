/*
 * Shows the travel insurance offer as a modal table, one row per passenger line with a "YA" tick
 * box, and turns the ticked rows back into one text. The constructor builds the label from
 * InsuranceOfferText, keeps at most kRows of the given lines in lines_ and fills the rows. The
 * list is rebuilt only when "&KE PEMBAYARAN" is pressed; the dialog is then accepted. Row n of the
 * table and lines_[n] always describe the same passenger.
 */
#include "travel/insurance_confirm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "paykit/grid_accessible.h"
#include "paykit/product_widgets.h"
#include "travel/train_records.h"

namespace tago {

std::string InsuranceOfferText(Money premium, bool tickedByDefault) {
    // Only the premium and the last sentence vary: ticked by default, the operator is told to
    // untick; otherwise to tick.
    return "PEMBELIAN TIKET INGIN DITAMBAHKAN DENGAN ASURANSI PERJALANAN ?\r\n"
           "PREMI RP." + FormatRupiah(premium) + ",- PER ORANG\r\n"
           "PERTANGGUNGAN RP.100.000.000,- PER ORANG\r\n"
           "MASA PERLINDUNGAN 8 HARI SEJAK TANGGAL KEBERANGKATAN\r\n" +
           (tickedByDefault ? "HAPUS CENTANG JIKA TIDAK INGIN DITAMBAHKAN ASURANSI PERJALANAN"
                            : "SILAHKAN CENTANG JIKA INGIN DITAMBAHKAN ASURANSI PERJALANAN");
}

Tf_asuransiConfirm::Tf_asuransiConfirm(const InsuranceOffer& offer, QWidget* parent)
    : QDialog(parent) {
    setObjectName("Tf_asuransiConfirm");
    setWindowTitle(".:: KONFIRMASI PEMBELIAN ASURANSI ::.");
    setModal(true);
    // The offer text uses "\r\n" line ends, so they become "\n" before going into the plain-text
    // label.
    lblInfo_ = new QLabel(ToQString(ReplaceAll(InsuranceOfferText(offer.premium,
                                                                  offer.tickedByDefault),
                                               "\r\n", "\n")),
                          this);
    lblInfo_->setObjectName("lblInfo");
    lblInfo_->setTextFormat(Qt::PlainText);
    lblInfo_->setWordWrap(true);

    sgAsuransi_ = new QTableWidget(0, columnCount, this);
    sgAsuransi_->setObjectName("sgAsuransi");
    sgAsuransi_->setAccessibleName("DAFTAR ASURANSI");
    sgAsuransi_->setHorizontalHeaderLabels({"NO", "KODE TIKET", "NAMA", "TUJUAN", "ASURANSI ?"});
    sgAsuransi_->verticalHeader()->hide();
    sgAsuransi_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgAsuransi_->setSelectionMode(QAbstractItemView::NoSelection);
    // Lines past the fourth are dropped, and lines_ keeps only the shown ones, so row indices stay
    // valid in btnKePembayaranClick.
    for (const std::string& line : offer.lines) {
        if (static_cast<int>(lines_.size()) == kRows) break;
        lines_.push_back(line);
        const std::vector<std::string> fields = InsuranceFields(line);
        const int row = sgAsuransi_->rowCount();
        sgAsuransi_->insertRow(row);
        const auto cell = [&](int column, const std::string& text) {
            auto* item = new QTableWidgetItem(ToQString(text));
            sgAsuransi_->setItem(row, column, item);
        };
        cell(colNo, std::to_string(row + 1));
        cell(colKodeTiket, offer.ticketCode);
        cell(colNama, Copy(fields.empty() ? std::string() : fields[0], 1, 23));
        // Index 5 is the destination in the field order the offer's lines carry; a line with fewer
        // fields shows an empty cell.
        cell(colTujuan, fields.size() > 5 ? fields[5] : std::string());
        auto* box = new QCheckBox("YA", sgAsuransi_);
        box->setObjectName(ToQString("cbxYa" + std::to_string(row + 1)));
        box->setAccessibleName(
            ToQString("ASURANSI PENUMPANG " + std::to_string(row + 1) + ": " +
                      Trim(Copy(fields.empty() ? std::string() : fields[0], 1, 23))));
        box->setChecked(offer.tickedByDefault);
        sgAsuransi_->setCellWidget(row, colAsuransi, box);
    }
    QHeaderView* header = sgAsuransi_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(colNama, QHeaderView::Stretch);
    // With kRows of 4 the table is at least 180 pixels high, room for every row the dialog can
    // show.
    sgAsuransi_->setMinimumHeight(60 + 30 * kRows);
    // The ticks are in the tree as the rows' check boxes; Space on a row turns its tick.
    UseVisibleColumnsTable(sgAsuransi_);

    btnKePembayaran_ = MakeButton("btnKePembayaran", "&KE PEMBAYARAN", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnKePembayaran_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo_);
    layout->addWidget(sgAsuransi_, 1);
    layout->addLayout(buttons);
    resize(720, 420);
    connect(btnKePembayaran_, &QPushButton::clicked, this,
            &Tf_asuransiConfirm::btnKePembayaranClick);
}

void Tf_asuransiConfirm::btnKePembayaranClick() {
    accepted_.clear();
    // Unticked rows, and rows without a check box, are skipped, so the result keeps the row order.
    for (int row = 0; row < static_cast<int>(lines_.size()); ++row) {
        const auto* box = qobject_cast<QCheckBox*>(sgAsuransi_->cellWidget(row, colAsuransi));
        if (box == nullptr || !box->isChecked()) continue;
        std::string line = lines_[static_cast<std::size_t>(row)];
        // A trailing "|" is stripped before one is appended, so each line ends in exactly one:
        // "X|" and "X" both give "X|".
        if (!line.empty() && line.back() == '|') line.pop_back();
        accepted_ += line + "|";
    }
    accept();
}

}  // namespace tago
