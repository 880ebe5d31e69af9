#include "sim/bill_steps.h"

#include "sim/products.h"

namespace tago::sim {

Handler HandlerBefore(const Dispatcher& dispatcher, const char* mti, const char* processingCode) {
    TIsoAJN probe;
    probe.SetBit(0, mti);
    probe.SetBit(3, processingCode);
    const Handler* handler = dispatcher.Find(probe, false);
    return handler != nullptr ? *handler : Handler();
}

void BillRoutes::Take(Dispatcher& dispatcher, Handler inquiry, Handler payment,
                      Handler followUp) {
    inquiryBefore = HandlerBefore(dispatcher, "0200", "380000");
    paymentBefore = HandlerBefore(dispatcher, "0200", "180000");
    followUpBefore = HandlerBefore(dispatcher, "0200", "170000");
    dispatcher.Add({"0200", "380000", "", Scope::Product}, std::move(inquiry));
    dispatcher.Add({"0200", "180000", "", Scope::Product}, std::move(payment));
    dispatcher.Add({"0200", "170000", "", Scope::Product}, std::move(followUp));
}

void PassOn(const Handler& before, const DemoRequest& in, DemoReply& out) {
    if (before) {
        before(in, out);
        return;
    }
    out.message.SetBit(39, "14");
    out.message.SetBit(62, "NOMOR PELANGGAN TIDAK TERDAFTAR");
}

void Refuse(DemoReply& out, const char* code, const std::string& text) {
    out.message.SetBit(39, code);
    out.message.SetBit(62, text);
    out.message.SetBit(63, "");
}

bool DebitDeposit(DemoProducts& products, const DemoRequest& in, Money amount, DemoReply& out) {
    const std::string idPP = Trim(in.message.GetBit(42));
    const DemoBalance* balance = products.BalanceOf(idPP);
    if (balance == nullptr || balance->balance < amount) {
        Refuse(out, "51", "SALDO DEPOSIT TIDAK MENCUKUPI");
        return false;
    }
    DemoBalance lowered = *balance;
    lowered.balance -= amount;
    products.SetBalance(idPP, lowered);
    return true;
}

Money InsurancePurchasePrice(const DemoRequest& in) {
    const std::string& e48 = in.message.GetBit(48);
    const std::string price = Copy(e48, 74, 12);
    const std::string e4 = Trim(in.message.GetBit(4));
    if (e48.size() != 171 || !IsAllDigits(price) || e4.empty() || e4.size() > 15 ||
        !IsAllDigits(e4) || ParseRupiah(e4) != ParseRupiah(price) || ParseRupiah(e4) <= 0)
        return -1;
    return ParseRupiah(e4);
}

std::string InsurancePolicy(const std::string& family, const DemoRequest& in, Money price) {
    const std::string& e48 = in.message.GetBit(48);
    return "CBPOLIS ASURANSI BUNDLING " + family +
           "|"
           "||"
           "LFIDPEL          : " +
           Trim(Copy(e48, 8, 20)) + "|LFNAMA           : " + Trim(Copy(e48, 44, 30)) +
           "|LFNO POLIS       : " + Trim(in.message.GetBit(37)) +
           "|LBPREMI          : Rp " + FormatRupiah(price) +
           "|"
           "||"
           "CNTerima Kasih|";
}

}  // namespace tago::sim
