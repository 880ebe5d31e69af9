// Tf_Televisi (internet and subscription TV) and Tf_Donasi (zakat and donations) on the
// one-bill skeleton. The TV screen picks each product's endpoint by its provider and offers
// packages, from the catalogue or from the host's reply; the donation screen offers the
// institution's amounts, each with a product code of its own.
#pragma once

#include "products/open_bill.h"
#include "web/catalogue.h"

class QLabel;

namespace tago {

// The TV catalogue's service-list entry by provider (entry 25 for any other).
int TvProviderEndpoint(std::string_view provider);

class Tf_Televisi : public OpenBillScreen {
    Q_OBJECT
  public:
    explicit Tf_Televisi(AppContext& ctx, QWidget* parent = nullptr);
    void SelectTvProduct();
    void cbxKodeVoucerChange();

  protected:
    std::string InquiryProductCode() const override;
    bool AcceptNumber(const std::string& number) override;
    void AfterInquiry(const ProductReply& reply) override;
    bool ReadyToPay() override;
    void ShapePayment(PaymentAsk& ask) override;
    void Reset() override;
    void showEvent(QShowEvent* event) override;

  private:
    // Product "550031": its packages come from the host, each with a code and a price.
    bool PackageProduct() const;
    TextLines catalogue_;
    QLabel* Label1;  // the chosen package of product "550031", sent with its payment
    bool shown_ = false;
};

class Tf_Donasi : public OpenBillScreen {
    Q_OBJECT
  public:
    static constexpr int kEndpointEntry = 65;
    explicit Tf_Donasi(AppContext& ctx, QWidget* parent = nullptr);
    void SelectDonationProduct();

  protected:
    std::string InquiryProductCode() const override;
    void AfterInquiry(const ProductReply& reply) override;
    void Reset() override;
    void showEvent(QShowEvent* event) override;

  private:
    std::string details_;  // the catalogue's records "NAME|AMOUNTS|CODES|CAPTION#…"
    bool shown_ = false;
};

}  // namespace tago
