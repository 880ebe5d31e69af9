// Tf_KeretaApi_Booking (".:: TIKET KERETA API - PROSES BOOKING ::."): the fare, the booker and
// the passengers, the booking at the host, and the way on: to the seat map, to payment, or
// back with the booking cancelled.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "travel/train_booking.h"
#include "travel/train_records.h"
#include "travel/train_steps.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace tago {

class AppContext;

// The fare summary the booking screen opens with.
std::string FareSummaryText(const TrainBooking& booking, const Fare& fare);
// "20 Mei 2024".
std::string TravelDateText(const QDate& date);

class Tf_KeretaApi_Booking : public QDialog {
    Q_OBJECT
  public:
    // The default e-mail of the booker, which the counter does not ask for.
    static constexpr const char* kDefaultEmail = "pemesan@loket.id";

    struct PassengerFields {
        QComboBox* title = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* identity = nullptr;  // adults only
        QLineEdit* phone = nullptr;     // adults only
        QDateEdit* birth = nullptr;     // hidden
        bool adult = true;
        int number = 0;  // 1 first, within its kind
    };

    Tf_KeretaApi_Booking(AppContext& ctx, TrainBooking& booking, const std::string& fareSummary,
                         DialogRunner runner, QWidget* parent = nullptr);

    void btnBookingClick();
    void btnPilihKursiClick();
    void btnBatalClick();
    void reject() override;

    const std::vector<PassengerFields>& Passengers() const { return passengers_; }

  private:
    void AddPassengerBlock(QWidget* holder, bool adult, int number, int column, int row);
    void FollowBooker();
    bool CheckEntries();
    void StoreEntries();
    void ShowBooked(const BookingReply& reply);
    void Tell(const std::string& text);

    AppContext& ctx_;
    TrainBooking& booking_;
    DialogRunner runner_;
    bool busy_ = false;
    bool booked_ = false;

    QLabel* lblTarif_;
    QScrollArea* scroll_;
    QComboBox* cbxTitlePemesan_;
    QLineEdit* txtNamaPemesan_;
    QLineEdit* txtTelpPemesan_;
    QDateEdit* dtLahirPemesan_;
    QLineEdit* txtEmailPemesan_;
    QCheckBox* chkSamaPemesan_ = nullptr;
    std::vector<PassengerFields> passengers_;
    QPlainTextEdit* txtRingkasan_;
    QPushButton* btnBooking_;
    QPushButton* btnPilihKursi_;
    QPushButton* btnBatal_;
};

}  // namespace tago
