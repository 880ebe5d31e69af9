// Tf_pesawat ("PEMESANAN TIKET PESAWAT"): the flight search. The host answers a search in
// polls, one offer a reply, until its state says it is done; the polls run one after another
// from the event loop, so the window keeps working and the operator can stop the search
// between two polls (the poll in flight always ends first). A chosen offer goes on to the
// booking screen, the insurance offer and the payment screen.
#pragma once

#include <memory>
#include <string>

#include <QPointer>

#include "paykit/product_widgets.h"
#include "travel/flight_payment.h"
#include "travel/flight_records.h"
#include "travel/train_steps.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace tago {

class Tf_pesawat : public ProductScreen {
    Q_OBJECT
  public:
    enum Column {
        colNo,
        colMaskapai,
        colNoPenerbangan,
        colBerangkat,
        colTiba,
        colWktTempuh,
        colKelas,
        colTransit,
        colHarga,
        colMsg,
        colTime1,
        colTime2,
        columnCount
    };

    explicit Tf_pesawat(AppContext& ctx, QWidget* parent = nullptr);

    // "CEK &JADWAL", and "&SUDAHI PENCARIAN" while the search runs.
    void btnCekJadwalClick();
    void BitBtn2Click();
    // An outbound row chosen: the return rows of its key, and the combined rows.
    void grdPergiClick(int row);
    void grdPulangClick(int row);
    // Double-click on a row of grdData: the offer goes to the booking screen.
    void grdDataDblClick(int row);

    bool Searching() const { return run_ != nullptr; }
    // Milliseconds between two polls (the window handles its events meanwhile).
    int pollInterval = 200;
    // How the modal windows (booking, insurance offer) run.
    DialogRunner execDialog = ExecDialog();
    Tf_pesawat_payment* PaymentScreen() const { return payment_.data(); }

  private:
    void Poll();
    void FinishSearch();
    void AddOffer(const std::string& offer, const std::string& message);
    void EmptyGrids();
    void FillCombined(int outboundRow, int returnRow);
    QTableWidget* VisibleList() const;
    bool ReturnJourney() const;
    std::string Entry(QComboBox* box) const;
    FlightType Type() const;
    void OpenPayment(const std::string& code, const std::string& reply,
                     const std::string& insurance, const Itinerary& itinerary);

    std::unique_ptr<FlightSearchRun> run_;
    bool returnSearch_ = false;
    FlightSearch search_;
    int pergiRow_ = -1;
    QPointer<Tf_pesawat_payment> payment_;

    QLabel* lblHeader_;
    QComboBox* cbbAsal_;
    QComboBox* cbbTujuan_;
    QComboBox* cbbMaskapai_;
    QDateEdit* dtPergi_;
    QCheckBox* chkPulang_;
    QDateEdit* dtPulang_;
    QSpinBox* spDewasa_;
    QSpinBox* spAnak_;
    QSpinBox* spBayi_;
    QComboBox* cbbJenis_;
    QPushButton* btnCekJadwal_;
    QPushButton* BitBtn2_;
    QLabel* lblCatatan_;
    QTableWidget* grdData_;
    QTableWidget* grdPergi_;
    QTableWidget* grdPulang_;
};

}  // namespace tago
