// The screens that pay one bill per inquiry for a product chosen from a catalogue list:
// internet and TV, donations, multi-finance, e-money, streaming and remittance. They share one
// skeleton: the product box, the customer number, "PROSES", an optional second box (packages,
// amounts, sub-products), the host's details, the amounts (a fixed total, or an open amount the
// customer chooses between a minimum and a maximum), "&BAYAR". A member says what differs in
// its looks and in a few hooks.
#pragma once

#include <string>
#include <vector>

#include "paykit/open_amount.h"
#include "paykit/payment_outcome.h"
#include "paykit/product_widgets.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tago {

class TmmRupiahEdit;

struct OpenBillLooks {
    const char* objectName = "";
    const char* header = "";
    QString numberCaption = "NO PELANGGAN";
    int numberLength = 20;
    bool digitsOnly = true;  // the number field takes digits only
    int shortestNumber = 6;  // shorter numbers are refused with shortNumberText
    std::string shortNumberText = "NOMOR PELANGGAN YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.";
    QString subCaption;  // the second box's caption; empty: no second box
    QString openAdmin = "Min Bayar";
    QString openTotal = "Mak Bayar";
    QString fixedAdmin = "Admin Bank";
    QString fixedTotal = "Total Rp.";
    bool productInResponseLog = true;  // "Inquiry Resp id.N pc.CODE …" or without " pc.CODE"
    // The fee column read leniently (blank or not digits: 0); it is shown, never paid.
    bool lenientFee = false;
};

inline constexpr std::string_view kZeroBillText = "Jumlah tagihan NOL, tidak dapat dicetak!";
inline constexpr std::string_view kChooseProductText = "SILAHKAN PILIH PRODUK TERLEBIH DAHULU";

class OpenBillScreen : public ProductScreen {
    Q_OBJECT
  public:
    OpenBillScreen(AppContext& ctx, const OpenBillLooks& looks, QWidget* parent);

    void btnInqPostpaidClick();
    void buBayarSmartClick();
    void buClearClick();
    void BitBtn2Click();
    // The label states of an open bill (minimum, maximum, no change) and of a fixed one.
    void SetOpenPaymentLabels(bool open);
    bool OpenPayment() const { return open_; }

  protected:
    // The product code the inquiry is sent for.
    virtual std::string InquiryProductCode() const = 0;
    // Element 48's customer data: the number blank-padded to 20, then "00".
    virtual std::string CustomerData(const std::string& number) const;
    // The amounts of a good inquiry: by default from the column record in element 48 (open or
    // fixed); nothing (the operator told) refuses the bill.
    virtual std::optional<BillAmounts> ReadAmounts(const ProductReply& reply);
    // A number of this length, too short to ask for, moves the focus to the cash when a priced
    // bill is on screen: by default only an empty one.
    virtual bool NumberMovesToCash(std::size_t length) const { return length == 0; }
    // False (and the operator told) for a number the inquiry could not carry whole.
    virtual bool AcceptNumber(const std::string& number);
    // After a good inquiry has been shown (packages, payment kinds, insurance box).
    virtual void AfterInquiry(const ProductReply& reply);
    // Checks of the member before the cash is checked; false ends the press.
    virtual bool ReadyToPay();
    // The payment as the member sends it (amount, element 120).
    virtual void ShapePayment(PaymentAsk& ask);
    // After a paid bill's receipt: by default the balance and "TRANSAKSI SELESAI".
    virtual void AfterPaid(const ProductReply& reply);
    // A refused payment: element 62 with "|" as CR LF.
    virtual void ShowRefusal(const ProductReply& reply);
    // What the bill itself asks for, without what the member adds on top of it (insurance).
    virtual Money AmountDue() const;
    // The product code of the payment's log line: the product entry's last six characters.
    virtual std::string LoggedProductCode() const;
    // Back to an empty screen; members add their own state.
    virtual void Reset();
    // What a number too short to send is told.
    virtual std::string ShortNumberText() const { return looks_.shortNumberText; }

    std::string ProductEntry() const;
    std::string Details() const;
    void AddDetailLine(const std::string& line);
    void RemoveLastDetailLine();
    void SetDetailLines(const std::vector<std::string>& lines);
    const std::string& StoredResponse() const { return response_; }

    const OpenBillLooks looks_;
    QLabel* lblHeader;
    QLabel* lblProduct;
    QComboBox* cbxProduct;
    QLabel* lblIdpel;
    QLineEdit* txtIdpel;
    QLabel* lblSub;
    QComboBox* cbxSub;
    QPushButton* btnInqPostpaid;
    QPlainTextEdit* txtInfoDetail;
    QLabel* lblAdmin;
    TmmRupiahEdit* txtAdminFee;
    QLabel* lblTotal;
    TmmRupiahEdit* txtTotal;
    QLabel* lblInfoAdmin;
    QLabel* lblBayar;
    TmmRupiahEdit* txtBayar;
    QLabel* lblKembali;
    TmmRupiahEdit* txtKembali;
    QPushButton* buBayarSmart;
    QPushButton* buClear;
    QPushButton* BitBtn2;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void InquireOpenBill(const std::string& number);
    PaymentOutcome PayBill();

    std::string response_;  // the good inquiry's reply, MTI first; empty: nothing to pay
    bool open_ = false;
};

}  // namespace tago
