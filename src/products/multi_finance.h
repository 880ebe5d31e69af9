// Tf_MultiFinance: instalments to consumer-finance companies on the one-bill skeleton. Each
// product has its own endpoint; one company offers payment kinds (instalment or penalty); a
// motor insurance may be bought with the instalment and is paid in its own request right after
// it.
#pragma once

#include <optional>

#include "products/insurance_records.h"
#include "products/open_bill.h"

class QCheckBox;

namespace tago {

// The service-list entry of a multi-finance product (entry 9 for any code not listed).
int MultiFinanceEndpoint(std::string_view productCode);

// A payment kind of the host's element 63: name and three amounts.
struct PaymentKind {
    std::string name;
    Money first = 0;
    Money second = 0;
    Money third = 0;
    // False when the record's amounts are not whole numbers: the kind keeps its place in the
    // list (the host knows kinds by their position) but cannot be chosen.
    bool readable = true;
    std::vector<std::string> texts;  // the three amounts as they came
};
// The kinds of element 63: records cut at "#" (the piece after the last "#" unused), each cut
// at "|", every record in its place.
std::vector<PaymentKind> ParsePaymentKinds(std::string_view element63);
// The kind box's entry: name + " Rp." + first + 150 blanks + " Rp." + second + " Rp." + third
// (an unreadable kind shows its texts as they came).
std::string PaymentKindEntry(const PaymentKind& kind);
inline constexpr std::string_view kChooseKindEntry = "PILIH JENIS PEMBAYARAN";
inline constexpr std::string_view kUnreadableKindText =
    "JENIS PEMBAYARAN INI TIDAK DAPAT DIPILIH:\r\nNOMINAL DARI SERVER TIDAK SAH (BUKAN ANGKA).";

class Tf_MultiFinance : public OpenBillScreen {
    Q_OBJECT
  public:
    static constexpr const char* kKindsProduct = "212351";
    static constexpr const char* kOpenProduct = "212121";

    explicit Tf_MultiFinance(AppContext& ctx, QWidget* parent = nullptr);

    void cbxProductChange();
    void cbxJenisPembayaranChange();
    void chkAsbakBeliClick();
    Money InsurancePrice() const { return insurancePrice_; }

  protected:
    std::string InquiryProductCode() const override;
    bool NumberMovesToCash(std::size_t length) const override { return length != 1; }
    bool AcceptNumber(const std::string& number) override;
    void AfterInquiry(const ProductReply& reply) override;
    bool ReadyToPay() override;
    void ShapePayment(PaymentAsk& ask) override;
    Money AmountDue() const override;
    void AfterPaid(const ProductReply& reply) override;
    void Reset() override;
    void showEvent(QShowEvent* event) override;

  private:
    bool KindsShown() const;
    // Whether the kind at this place of the box (0: "PILIH JENIS PEMBAYARAN") can be paid.
    bool KindReadable(int index) const;
    void DropInsurance();
    void BuyInstalmentInsurance(const std::string& contract);
    void SetDetailLine(int k, const std::string& line);

    QCheckBox* chkAsbakBeli;
    std::string contractNumber_;
    std::string remembered_;          // details line 10 while a kind is chosen
    std::vector<bool> kindReadable_;  // per kind of the host's list, in its order
    Money insurancePrice_ = 0;
    std::optional<InsuredPerson> chosen_;
    bool shown_ = false;
};

}  // namespace tago
