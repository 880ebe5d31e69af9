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
};
// The kinds of element 63: records cut at "#" (the piece after the last "#" unused), each cut
// at "|"; a record without its three amounts is left out.
std::vector<PaymentKind> ParsePaymentKinds(std::string_view element63);
// The kind box's entry: name + " Rp." + first + 150 blanks + " Rp." + second + " Rp." + third.
std::string PaymentKindEntry(const PaymentKind& kind);
inline constexpr std::string_view kChooseKindEntry = "PILIH JENIS PEMBAYARAN";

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
    void AfterPaid(const ProductReply& reply) override;
    void Reset() override;
    void showEvent(QShowEvent* event) override;

  private:
    bool KindsShown() const;
    void DropInsurance();
    void BuyInstalmentInsurance(const std::string& contract);
    void SetDetailLine(int k, const std::string& line);

    QCheckBox* chkAsbakBeli;
    std::string contractNumber_;
    std::string remembered_;  // details line 10 while a kind is chosen
    Money insurancePrice_ = 0;
    std::optional<InsuredPerson> chosen_;
    bool shown_ = false;
};

}  // namespace tago
