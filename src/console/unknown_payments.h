// Tf_StatusPembayaran ("STATUS PEMBAYARAN TIDAK DIKETAHUI"): the payments whose outcome is
// unknown and still open. "CEK KE SERVER" asks the host about the selected one and settles it
// with the host's word (paid: receipt and what waited on it; not paid: the bill may be paid
// again; no answer: it stays open). "SELESAIKAN MANUAL" settles it by hand with a reason typed
// in (the helpdesk's ticket number), journaled as such.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "core/payment_journal.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tago {

class AppContext;

inline constexpr std::string_view kUnknownPaymentsScreen = "Tf_StatusPembayaran";
inline constexpr std::string_view kUnknownPaymentsTitle = kSettleMenuItem;

// The question the console asks when it opens with unknown payments open.
std::string UnknownPaymentsOfferText(std::size_t open);

class Tf_StatusPembayaran : public QWidget {
    Q_OBJECT
  public:
    enum Column {
        colWaktu,
        colProduk,
        colIdPelanggan,
        colJumlah,
        colStan,
        colRrn,
        colAlasan,
        columnCount
    };

    explicit Tf_StatusPembayaran(AppContext& ctx, QWidget* parent = nullptr);

    // Lists the open unknown outcomes again.
    void Reload();
    void btnCekServerClick();
    void btnManualClick();
    void btnTutupClick();

    int Rows() const;
    std::string Cell(int row, int column) const;

    QTableWidget* sgStatus;
    QLineEdit* txtAlasan;
    QPushButton* btnCekServer;
    QPushButton* btnManual;
    QPushButton* btnTutup;

  private:
    // The selected entry; nothing (the operator told) when no row is selected.
    const JournalRecord* Selected();
    void Tell(const std::string& text, char kind = 'I');

    AppContext& ctx_;
    std::vector<JournalRecord> open_;
    bool busy_ = false;
};

}  // namespace tago
