// The water (Tf_pdam, "PEMBAYARAN PDAM") and telecom (Tf_Telkomunikasi, "PEMBAYARAN
// TELEKOMUNIKASI") bill screens: one skeleton. The operator picks the utility or product, types
// the customer number, and each inquiry adds the bill to the list; a first press of "BAYAR"
// shows the change, a second pays. Water bills come one row per month, in pages when there are
// many, and each customer's months are paid together in one payment (a customer group) with the
// bundled insurance after it; telecom bills are one row each, each paid on its product's own
// service entry.
#pragma once

#include <string>
#include <vector>

#include "paykit/payment_outcome.h"
#include "paykit/product_widgets.h"
#include "products/water_telecom_records.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tago {

class BillGrid;
class CashPanel;
struct ProductReply;

// What sets the two screens apart.
struct WaterTelecomMember {
    const char* screenName;  // the class name the console opens
    const char* header;
    const char* picture;
    const char* productCode;  // the code the console sets
    int endpointEntry;        // the service entry the console selects
    const char* boxCaption;
    const char* periodHeader;  // column 3: the month of a water row, the sheets of a telecom one
    int numberLength;
    bool water;  // months, pages, customer groups, insurance, "&SET DEFAULT" and "&HAPUS"
};
extern const WaterTelecomMember kWaterMember;
extern const WaterTelecomMember kTelecomMember;

class WaterTelecomScreen : public ProductScreen {
    Q_OBJECT
  public:
    static constexpr const char* kWaterInsuranceCode = "900051";

    // Columns of sgPerorangan. A telecom list hides the water-only ones.
    enum Column {
        colNo,
        colCustomerId,
        colNama,
        colPeriode,  // "PERIODE" / "LEMBAR"
        colTagihan,
        colDenda,
        colAdmin,
        colAsuransi,
        colBiayaAsuransi,
        colTotTagihan,
        colResponse,
        colGroup,  // the customer group (hidden)
        colEntry,  // the service entry the row was asked on and is paid on (hidden)
        columnCount
    };

    WaterTelecomScreen(AppContext& ctx, const WaterTelecomMember& member,
                       QWidget* parent = nullptr);

    const WaterTelecomMember& Member() const { return member_; }

    void btnProsesClick();
    void btnSetDefaultClick();
    void btnHapusClick();
    void buClearClick();
    void btnBayarClick();
    void BitBtn2Click();
    void cbxProdukChange();

    // Water: the months of a customer, page after page. Telecom: the customer's bill.
    void InquirePdam(const std::string& number, const std::string& code);
    void InquireTelecom(const std::string& number, const std::string& code);
    void DeleteRow(int row);
    void TogglePdamInsurance(int row, bool ticked);

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool AddPdamRows(const ProductReply& reply, bool nextPage);
    void AddTelecomRow(const ProductReply& reply, const std::string& code);
    bool Listed(const std::string& number) const;
    int GroupOf(int row) const;
    bool InsuranceOffered() const;
    Money InsurancePrice() const;
    std::string PaidEndpoint() const;
    void PayWater();
    void PayTelecom();
    PaymentOutcome PayWaterGroup(const std::vector<int>& rows);
    PaymentOutcome PayTelecomRow(int row);
    void ClearIdpel();

    const WaterTelecomMember& member_;
    std::vector<PdamUtility> utilities_;
    int groupCounter_ = 0;  // GroupCounter: the group the next customer gets
    int productEntry_ = 0;  // the entry the product box chose last (telecom)
    bool pilot_ = false;

    QLabel* imgProduk_;
    QComboBox* cbxProduk_;
    QLineEdit* txtIdpel_;
    QPushButton* btnProses_;
    QPushButton* btnSetDefault_;
    BillGrid* sgPerorangan_;
    QPushButton* btnHapus_;
    QPushButton* buClear_;
    CashPanel* cash_;
    QPushButton* btnBayar_;
    QPushButton* BitBtn2_;
};

}  // namespace tago
