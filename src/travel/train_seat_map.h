// Tf_KeretaApiSeatMap ("KAI"): the booking's adults moved to other free seats, wagon by wagon,
// and saved at the host; a return journey leg by leg, outbound first. Saved to the end, the
// booking is marked for payment; closed otherwise, the booking screen cancels it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <QDialog>

#include "travel/train_booking.h"
#include "travel/train_records.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QHBoxLayout;

namespace tago {

class AppContext;

// The seat map of a leg as the host sent it (element 62), or nothing after the operator was
// told why not (area "U03").
bool FetchSeatMap(AppContext& ctx, const TrainBooking& booking, int leg, std::string* text);

class Tf_KeretaApiSeatMap : public QDialog {
    Q_OBJECT
  public:
    enum class SeatState { None, Free, Mine, Taken };

    Tf_KeretaApiSeatMap(AppContext& ctx, TrainBooking& booking, const std::string& caption,
                        const std::string& seatMapText, QWidget* parent = nullptr);

    void SeatClick(int button);  // 1 to 120
    void WagonClick(int wagon);  // 1 first
    void btnSimpanClick();
    void btnBatalClick();

    int Leg() const { return leg_; }
    int CurrentWagon() const { return wagon_; }
    SeatState StateOf(int button) const { return states_[static_cast<std::size_t>(button - 1)]; }
    // Seats the booking needs on this leg and seats held now.
    int Needed() const;
    int Held() const;

  private:
    void LoadMap(const std::string& text);
    void ShowWagon();
    void ShowSummary();
    void Paint(int button);
    const Wagon* Current() const;
    std::vector<int> Adults() const;

    AppContext& ctx_;
    TrainBooking& booking_;
    int leg_ = kOutbound;
    int wagon_ = 1;
    SeatMap map_;
    std::array<SeatState, kSeatButtons> states_{};
    std::array<std::string, kSeatButtons> seatTexts_{};
    bool busy_ = false;

    QLabel* lblCaption_;
    QPlainTextEdit* memoKAI_;
    QWidget* wagonBar_;
    QHBoxLayout* wagonLayout_;
    std::vector<QPushButton*> wagonButtons_;
    std::array<QPushButton*, kSeatButtons> seats_{};
    std::array<QLabel*, kListedPassengers> passengerLabels_{};
    QPushButton* btnSimpan_;
    QPushButton* btnBatal_;
};

}  // namespace tago
