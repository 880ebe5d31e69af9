// Tf_asuransiConfirm (".:: KONFIRMASI PEMBELIAN ASURANSI ::."): the travel insurance offered
// with a ticket, one row per insurable passenger (four at most), each with its box "YA". Train
// and flight bookings use it alike: they give the lines, the ticket's code and the premium.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "core/text.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tago {

struct InsuranceOffer {
    // " # "-separated lines, each ending in "|": name, identity number, birth date, travel
    // date, phone, destination, departure time.
    std::vector<std::string> lines;
    std::string ticketCode;  // booking code, or a flight's payment code
    Money premium = 0;       // per person
    bool tickedByDefault = false;
};

// The information text above the rows.
std::string InsuranceOfferText(Money premium, bool tickedByDefault);

class Tf_asuransiConfirm : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kRows = 4;
    enum Column { colNo, colKodeTiket, colNama, colTujuan, colAsuransi, columnCount };

    Tf_asuransiConfirm(const InsuranceOffer& offer, QWidget* parent = nullptr);

    // The ticked lines of the rows shown, in order, each ending in "|"; empty until
    // "&KE PEMBAYARAN" was pressed (a window closed otherwise buys nothing).
    const std::string& AcceptedList() const { return accepted_; }
    void btnKePembayaranClick();

  private:
    std::vector<std::string> lines_;
    std::string accepted_;
    QLabel* lblInfo_;
    QTableWidget* sgAsuransi_;
    QPushButton* btnKePembayaran_;
};

}  // namespace tago
