// The cash panel of a bill screen: the amount due, the cash the customer hands over and the
// change, each with its caption attached, and the keys the cashier uses on them.
#pragma once

#include <string>
#include <string_view>

#include <QWidget>

#include "core/text.h"
#include "paykit/product_reply.h"

class QLabel;

namespace tago {

class OperatorUi;
class TmmRupiahEdit;

class CashPanel : public QWidget {
    Q_OBJECT
  public:
    struct Captions {
        QString total = "TOTAL TAGIHAN Rp.";
        QString cash = "BAYAR Rp.";
        QString change = "KEMBALIAN Rp.";
    };
    explicit CashPanel(QWidget* parent, const Captions& captions);
    explicit CashPanel(QWidget* parent) : CashPanel(parent, Captions{}) {}

    Money Total() const;
    void SetTotal(Money total);
    void AddToTotal(Money delta) { SetTotal(Total() + delta); }
    Money Cash() const;
    void SetCash(Money cash);
    void SetChange(Money change);
    // All three amounts 0, disarmed.
    void Clear();
    // The focus in the cash field with the caret at the end.
    void FocusCash();
    std::string TotalText() const;

    // Cash against the total, as a bill screen checks it before paying: true when the cash
    // covers it; otherwise the operator is told and the focus goes back to the cash.
    bool CashCovers(OperatorUi& ui, std::string_view area = kProductArea);

    // The two-press payment of the screens that show the change first: the first press that
    // finds the cash enough writes the change and arms; the second press pays. Changing the
    // cash or the total disarms. FirstPress is false (and the operator told) when the total is 0 or the
    // cash too little.
    bool Armed() const { return armed_; }
    void Disarm() { armed_ = false; }
    bool FirstPress(OperatorUi& ui, std::string_view area = kProductArea);

    // Screens whose cash must be typed: a paste into the cash field is refused (Ctrl+V and
    // Shift+Insert swallowed, the clipboard emptied when it holds text), and the field has no
    // context menu, no middle-button paste and takes no drop.
    void SetPasteRefused(bool refused);

    TmmRupiahEdit* txtTotal;
    TmmRupiahEdit* txtBayar;
    TmmRupiahEdit* txtKembali;
    QLabel* lblTotal;
    QLabel* lblBayar;
    QLabel* lblKembali;

  signals:
    // Enter in the cash field.
    void payRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool armed_ = false;
    bool pasteRefused_ = false;
};

}  // namespace tago
