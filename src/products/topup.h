// Tf_EMoney (electronic money top-up) and Tf_Streaming (streaming subscriptions) on the
// one-bill skeleton: a product from the catalogue, either with a code of its own or with a box of
// sub-products ("NOMINAL") whose codes decide the endpoint (e-money) or the account's length
// (streaming).
#pragma once

#include "products/open_bill.h"
#include "web/catalogue.h"

namespace tago {

// E-money: the service-list entry and the number's caption by the selection code's prefix.
struct EmoneyRoute {
    int entry;
    const char* caption;
};
EmoneyRoute EmoneyRouteOf(std::string_view selectionCode);
// Streaming: the account's length by the last character of a code ("2" 40, "3" 60, else 20).
int StreamingAccountLength(std::string_view code);

class TopUpScreen : public OpenBillScreen {
    Q_OBJECT
  public:
    enum class Kind { Emoney, Streaming };
    TopUpScreen(AppContext& ctx, Kind kind, QWidget* parent);
    void cbxProductChange();
    // Refills the sub-product box from the catalogue line of a product and chooses the first.
    void changeSubMenu(int product);

  protected:
    std::string InquiryProductCode() const override;
    std::string CustomerData(const std::string& number) const override;
    bool AcceptNumber(const std::string& number) override;
    // Empty or two characters move to the cash while a bill is shown; one is refused.
    bool NumberMovesToCash(std::size_t length) const override { return length != 1; }
    void AfterPaid(const ProductReply& reply) override;
    void ShowRefusal(const ProductReply& reply) override;
    std::string ShortNumberText() const override;
    void showEvent(QShowEvent* event) override;

  private:
    bool OwnCode() const;
    const Kind kind_;
    TextLines catalogue_;
    bool shown_ = false;
};

class Tf_EMoney : public TopUpScreen {
    Q_OBJECT
  public:
    explicit Tf_EMoney(AppContext& ctx, QWidget* parent = nullptr)
        : TopUpScreen(ctx, Kind::Emoney, parent) {}
};

class Tf_Streaming : public TopUpScreen {
    Q_OBJECT
  public:
    explicit Tf_Streaming(AppContext& ctx, QWidget* parent = nullptr)
        : TopUpScreen(ctx, Kind::Streaming, parent) {}
};

}  // namespace tago
