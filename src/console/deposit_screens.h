// Deposit top-up by bank transfer: the ticket screen in the console's work area
// (Tf_tiketdeposit: entry, transfer and details panels, the countdown to the deadline) and the
// deposit information picture the console shows when the plafon is empty (Tf_PopUpDeposit).
#pragma once

#include <array>
#include <string>

#include <QDateTime>
#include <QDialog>
#include <QWidget>

#include "console/deposit_records.h"
#include "console/work_area.h"

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace tago {

class AppContext;
class TmmRupiahEdit;
struct AdminReply;

class Tf_tiketdeposit : public QWidget {
    Q_OBJECT
  public:
    // Asks the host for the payment point's pending ticket at once.
    Tf_tiketdeposit(AppContext& ctx, QWidget* parent);

    void PresetClick(int index);
    void btnBayarSekarangClick();
    void btnBatalClick();
    void CopyAccount(int index);
    // The countdown's tick.
    void Timer1Timer();
    // Whether the host failed to hand out the pending ticket when the screen opened.
    bool FetchFailed() const { return fetchFailed_; }

    QStackedWidget* panels;
    // Entry.
    QWidget* pnlthp1;
    std::array<QToolButton*, 8> imgButton;
    std::array<QFrame*, 4> imgBingkai;  // the frame around the chosen preset
    TmmRupiahEdit* txtNominalSetor;
    QPushButton* btnBayarSekarang;
    QPushButton* btnTutup;
    // Transfer.
    QWidget* pnlthp2;
    QLabel* lblIdTiket;
    QLabel* lblNominal;
    QLabel* lblReqTiket;
    QLabel* Label14;
    QLabel* lblKadaluarsaTiket;
    QLabel* lblTotalSetor;
    std::array<QLabel*, 4> lblBank;
    std::array<QLabel*, 4> lblRekening;
    std::array<QLabel*, 4> lblNamaRekening;
    std::array<QLabel*, 4> lblBiayaAdmin;
    std::array<QPushButton*, 4> lnkCopy;
    QLabel* lblStatus;
    QPushButton* btnDetailPembayaran;
    // Details.
    QWidget* pnlthp3;
    QLabel* lblNominalDtl;
    QLabel* lblTiketDtl;
    QLabel* lblTotalDtl;
    QLabel* lblStatusDtl;
    QPushButton* btnKembali;
    QPushButton* btnBatal;
    QPushButton* btnTutupDtl;

    QTimer* Timer1;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    AdminReply Ask(const std::string& data);
    void ShowTicket(const DepositTicket& ticket, QWidget* panel);
    void StopCountdown();
    void HideFrame();

    AppContext& ctx_;
    bool fetchFailed_ = false;
    QDateTime requested_;
    QDateTime deadline_;
    HiddenStrip bottomStrip_;
    HiddenStrip menuStrip_;
};

// The host's deposit information picture. The address is asked for once per run; the picture
// is kept in the working folder.
class Tf_PopUpDeposit : public QDialog {
    Q_OBJECT
  public:
    Tf_PopUpDeposit(AppContext& ctx, QWidget* parent = nullptr);

    // What showing the window does: ask (once per run), fetch the picture when it is not kept
    // yet, show it and place the window on that screen. False when there is no picture.
    bool LoadPicture(const QRect& screen);

    QLabel* imgDeposit;
    QLabel* lblInfo;  // shown instead when there is no picture
    QPushButton* buTutup;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    AppContext& ctx_;
    bool loaded_ = false;
};

// Where the information window goes for a window of this size on this screen.
QPoint DepositPopupPlacement(const QSize& window, const QRect& screen);

}  // namespace tago
