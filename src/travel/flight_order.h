// Tf_pesawat_order (".:: TIKET PESAWAT - PROSES BOOKING ::."): the booker and the passengers
// of a chosen flight offer, checked and booked; the host's payment code comes back.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "travel/flight_records.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace tago {

class AppContext;

struct FlightOrderSetup {
    std::string keptReply;  // the chosen offer's message, MTI first
    Itinerary itinerary;
    int adults = 1;
    int children = 0;
    int infants = 0;
    QDateTime departure;  // of the first leg
    std::string originCode;
    std::string destinationCode;
    bool insuranceTicked = false;
};

class Tf_pesawat_order : public QDialog {
    Q_OBJECT
  public:
    Tf_pesawat_order(AppContext& ctx, FlightOrderSetup setup, QWidget* parent = nullptr);

    void btnBookingClick();
    void btnBatalClick();
    void chkSamaPemesanClick();

    // After a booking: the payment code, the host's reply (MTI first) and the insurance lines
    // of the insured passengers (each ending in "|").
    const std::string& PaymentCode() const { return paymentCode_; }
    const std::string& Reply() const { return reply_; }
    const std::string& InsuranceList() const { return insurance_; }

  private:
    struct Block {
        PassengerKind kind = PassengerKind::Adult;
        QComboBox* title = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* identity = nullptr;
        QDateEdit* birth = nullptr;
        QLineEdit* phone = nullptr;
        QCheckBox* insured = nullptr;
    };
    FlightBooker Booker() const;
    std::vector<FlightPassenger> Passengers() const;
    void CopyBooker();

    AppContext& ctx_;
    FlightOrderSetup setup_;
    std::string paymentCode_;
    std::string reply_;
    std::string insurance_;
    bool busy_ = false;

    QTextBrowser* brItinerary_;
    QComboBox* cbxTitelPemesan_;
    QLineEdit* txtNamaPemesan_;
    QLineEdit* txtEmailPemesan_;
    QLineEdit* txtTelpPemesan_;
    QDateEdit* dtLahirPemesan_;
    QCheckBox* chkSamaPemesan_ = nullptr;
    std::vector<Block> blocks_;
    QPushButton* btnBooking_;
    QPushButton* btnBatal_;
};

}  // namespace tago
