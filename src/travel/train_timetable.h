// Tf_kaiBaru ("Request Schedule - ( Cek Jadwal )"): the timetable search of train tickets.
// The operator picks the stations, the dates, one way or return and the passengers, searches,
// picks a train and class for each leg, and goes on to the fare and the booking screen; a
// booking going to payment gets the travel insurance offer and the payment screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "paykit/product_widgets.h"
#include "travel/train_booking.h"
#include "travel/train_payment.h"
#include "travel/train_records.h"
#include "travel/train_steps.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace tago {

class Tf_kaiBaru : public ProductScreen {
    Q_OBJECT
  public:
    enum Column {
        colNo,
        colKereta,
        colBerangkat,
        colTiba,
        colDurasi,
        colHrgDewasa,
        colHrgBayi,
        colPesan,
        colTrainId,
        columnCount
    };

    explicit Tf_kaiBaru(AppContext& ctx, QWidget* parent = nullptr);

    void btnCekJadwalClick();
    void btnBatalClick();
    void BitBtn2Click();
    // "PESAN" on a row of the outbound (kOutbound) or return list.
    void PesanClick(int leg, int row);

    // How the modal windows (booking, seat map, insurance offer) run.
    DialogRunner execDialog = ExecDialog();

    const TrainBooking& Booking() const { return *booking_; }
    // The payment screen opened last, while it is open.
    Tf_KeretaAPI_inquiry* PaymentScreen() const { return payment_.data(); }

  private:
    void FillList(QTableWidget* grid, const std::vector<TrainOffer>& offers, int leg);
    void EmptyLists();
    void ShowList(int leg);
    void FareStep();
    void GoToPayment();
    std::string Station(QComboBox* box) const;

    std::shared_ptr<TrainBooking> booking_;
    std::vector<std::string> stations_;
    Timetable table_;
    QPointer<Tf_KeretaAPI_inquiry> payment_;

    QLabel* lblHeader_;
    QComboBox* cbxDari_;
    QComboBox* cbxKe_;
    QDateEdit* dtPergi_;
    QDateEdit* dtPulang_;
    QRadioButton* rbSekaliJalan_;
    QRadioButton* rbPulangPergi_;
    QSpinBox* spDewasa_;
    QSpinBox* spBayi_;
    QComboBox* cbxKelas_;
    QPushButton* btnCekJadwal_;
    QPushButton* btnBatal_;
    QPushButton* BitBtn2_;
    QLabel* lblDaftar_;
    QTableWidget* gridPergi_;
    QTableWidget* gridPulang_;
};

}  // namespace tago
