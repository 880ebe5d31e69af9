// Tf_KeretaAPI_inquiry ("PEMBAYARAN TIKET KERETA API"): settles a booking. It asks the host
// what is due, takes the cash, pays once, prints the ticket and its further sheet, buys the
// travel insurance the operator accepted, and goes back to the timetable. Leaving unpaid
// cancels the booking. After a payment whose outcome is unknown, the next "&BAYAR" or
// "&TUTUP" first asks the host again what is due: it pays or cancels only while the host still
// shows an amount due.
#pragma once

#include <memory>
#include <string>

#include <QPointer>

#include "context/screens.h"
#include "core/text.h"
#include "paykit/product_widgets.h"
#include "travel/booking_wait.h"
#include "travel/train_booking.h"

class QLabel;
class QPlainTextEdit;

namespace tago {

class CashPanel;
class TmmRupiahEdit;

class Tf_KeretaAPI_inquiry : public ProductScreen, public WorkAreaScreen {
    Q_OBJECT
  public:
    // booking: the booking being paid, shared with the timetable; insuranceList: the insured
    // lines the operator accepted, each ending in "|"; timetable: shown again on leaving.
    Tf_KeretaAPI_inquiry(AppContext& ctx, std::shared_ptr<TrainBooking> booking,
                         std::string insuranceList, QWidget* timetable, QWidget* parent = nullptr);

    // Shows the screen with the booking code and asks the host what is due.
    void Open();

    void btnInqPostpaidClick();
    void buBayarSmartClick();
    void BitBtn2Click();
    void buClearClick();

    // The payment's outcome was unknown and the host has not been asked since.
    bool OutcomeUnknown() const { return outcomeUnknown_; }
    // A booking still waiting here is paid or cancelled on this screen before the console may
    // open another one: only "&TUTUP" (or closing it) cancels.
    std::string LeaveRefusal() const override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Due { Yes, No, NoAnswer };
    // The payment inquiry; the screen shows what the host answered.
    Due Inquire();
    std::string InfoLine(int index) const;
    void ClearAmounts();
    void BuyInsurance(const std::string& bookingCode);
    // Cancels an unpaid booking (asking the host first after an unknown outcome) and leaves.
    void Leave(bool clear);

    std::shared_ptr<TrainBooking> booking_;
    std::string insuranceList_;
    QPointer<QWidget> timetable_;
    std::string keptReply_;
    std::string insuranceReference_;
    bool outcomeUnknown_ = false;
    bool leaving_ = false;

    QLabel* lblHeader_;
    DigitsEdit* txtIdpel_;
    QPlainTextEdit* txtInfoDetail_;
    TmmRupiahEdit* txtAdminFee_;
    CashPanel* cash_;
    QPushButton* btnInqPostpaid_;
    QPushButton* buBayarSmart_;
    QPushButton* BitBtn2_;
    QPushButton* buClear_;
};

}  // namespace tago
