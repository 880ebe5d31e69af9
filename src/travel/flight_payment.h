// Tf_pesawat_payment ("PEMBAYARAN TIKET PESAWAT"): settles a flight booking by its payment
// code. It asks the host what is due, shows the itinerary and the passengers, takes the cash,
// pays once, prints the ticket and buys the travel insurance. Leaving before paying cancels
// the booking once; a paid booking is never cancelled. After a payment whose reply was lost,
// the next payment or cancellation first asks the host again and goes on only while the host
// still shows the amount due.
#pragma once

#include <string>
#include <vector>

#include <QPointer>

#include "context/screens.h"
#include "paykit/product_widgets.h"
#include "travel/booking_wait.h"
#include "travel/flight_records.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QTextBrowser;

namespace tago {

class CashPanel;

class Tf_pesawat_payment : public ProductScreen, public WorkAreaScreen {
    Q_OBJECT
  public:
    // 0 new, 1 inquired, 2 paid or refused, 3 closing, 5 payment unanswered or to be retried.
    enum State { New = 0, Inquired = 1, Done = 2, Closing = 3, Unsettled = 5 };

    // code: the payment code ("" to type one); keptReply: the booking reply (MTI first, "" for
    // none); insuranceList: the insured lines; places: the legs' "from" and "to" names;
    // search: the search screen, closed with this one.
    Tf_pesawat_payment(AppContext& ctx, std::string code, std::string keptReply,
                       std::string insuranceList, std::vector<std::string> places, QWidget* search,
                       QWidget* parent = nullptr);

    // Shows the screen; with a payment code, asks the host at once.
    void Open();

    void btnProsesClick();
    // Enter in "BAYAR Rp.".
    void txtBayarEnter();
    // "BAYAR": the same payment in one press (the change shown first when it is not yet),
    // still behind the print confirmation.
    void btnBayarClick();
    void btnBatalClick();
    void BitBtn2Click();

    int CurrentState() const { return state_; }
    // A booking still waiting here is paid or cancelled on this screen before the console may
    // open another one.
    std::string LeaveRefusal() const override;
    const std::string& InsuranceList() const { return insuranceList_; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    enum class Due { Yes, No, NoAnswer };
    Due Inquire(bool quiet);
    void Pay();
    void SettledNotPaid();
    void ClearAll();
    void Leave();

    std::string keptReply_;
    std::string inquiryReply_;
    std::string insuranceList_;
    std::vector<std::string> places_;
    QPointer<QWidget> search_;
    int state_ = New;
    bool leaving_ = false;
    bool closeSearch_ = false;  // "&TUTUP" closes the search screen too

    QLabel* lblHeader_;
    QLineEdit* txtKode_;
    QPushButton* btnProses_;
    QTextBrowser* brItinerary_;
    QLabel* lblPenumpang_;
    QTableWidget* grdPenumpang_;
    CashPanel* cash_;
    QPushButton* btnBayar_;
    QPushButton* btnBatal_;
    QPushButton* BitBtn2_;
};

}  // namespace tago
