#include "paykit/payment_run.h"

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "paykit/product_widgets.h"

namespace tago {
namespace {

// The engine holds a cut-off's restart until the run is over, however it ends.
class EngineRun {
  public:
    explicit EngineRun(TransactionEngine& engine) : engine_(engine) { engine_.BeginRun(); }
    ~EngineRun() { engine_.EndRun(); }
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

  private:
    TransactionEngine& engine_;
};

}  // namespace

RowState RowStateOf(PaymentOutcome outcome) {
    switch (outcome) {
        case PaymentOutcome::Paid:
            return RowState::Paid;
        case PaymentOutcome::Refused:
            return RowState::Refused;
        case PaymentOutcome::Unknown:
            return RowState::Unknown;
        case PaymentOutcome::NotSent:
            break;
    }
    return RowState::Open;
}

RunTally RunPayments(AppContext& ctx, QWidget& screen, bool& taken, const RunRows& rows,
                     const RunOptions& options) {
    RunTally tally;
    const ScreenBusy busy(screen, taken);
    if (!busy) return tally;
    tally.started = true;
    {
        const EngineRun run(ctx.engine);
        for (int row = 0; row < rows.count; ++row) {
            if (rows.open && !rows.open(row)) {
                ++tally.skipped;
                continue;
            }
            if (options.beforeRow && !options.beforeRow(row, tally.paid)) {
                tally.stopped = true;
                break;
            }
            const PaymentOutcome outcome = rows.pay(row);
            if (rows.mark) rows.mark(row, outcome);
            switch (outcome) {
                case PaymentOutcome::Paid:
                    ++tally.paid;
                    break;
                case PaymentOutcome::Refused:
                    ++tally.refused;
                    break;
                case PaymentOutcome::Unknown:
                    ++tally.unknown;
                    break;
                case PaymentOutcome::NotSent:
                    ++tally.notSent;
                    break;
            }
        }
        if (options.refreshBalance) ctx.engine.RefreshBalance();
        if (options.finishedMessage)
            ShowOperatorMessage(ctx.ui, MessageCode(options.area, 'I'), 64, "");
    }
    return tally;
}

RunTally RunPayments(AppContext& ctx, QWidget& screen, bool& taken, BillGrid& grid,
                     const std::function<PaymentOutcome(int row)>& pay, const RunOptions& options) {
    RunRows rows;
    rows.count = grid.Rows();
    rows.open = [&grid](int row) { return grid.State(row) == RowState::Open; };
    rows.pay = pay;
    rows.mark = [&grid](int row, PaymentOutcome outcome) {
        grid.SetState(row, RowStateOf(outcome));
    };
    return RunPayments(ctx, screen, taken, rows, options);
}

}  // namespace tago
