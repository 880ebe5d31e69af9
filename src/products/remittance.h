// Tf_Remittance: remittances ("PEMBAYARAN REMITTANCE") on the one-bill skeleton: a product from
// the remittance catalogue, the contract number, a fixed or an open amount.
#pragma once

#include "products/open_bill.h"

namespace tago {

class Tf_Remittance : public OpenBillScreen {
    Q_OBJECT
  public:
    static constexpr int kEndpointEntry = 64;

    explicit Tf_Remittance(AppContext& ctx, QWidget* parent = nullptr);
    void cbxProductChange();

  protected:
    std::string InquiryProductCode() const override;
    // Empty or two characters move to the cash while a bill is shown; one is refused.
    bool NumberMovesToCash(std::size_t length) const override { return length != 1; }
    void showEvent(QShowEvent* event) override;

  private:
    bool shown_ = false;
};

}  // namespace tago
