/*
 * Pays a list of rows once, in order, through caller-supplied callbacks, and counts each outcome
 * in a RunTally. The core overload works from a RunRows; the two grid overloads build one from a
 * BillGrid's row states, with one row or one group of rows per payment. The run first holds the
 * screen and checks the working folder, then keeps an EngineRun alive around the loop, the balance
 * refresh and the closing message. RowGroups builds the groups that the grouped overload takes.
 */
#include "paykit/payment_run.h"

#include <algorithm>
#include <unordered_map>

#include "context/app_context.h"
#include "core/operator_messages.h"
#include "paykit/folder_gate.h"
#include "paykit/product_widgets.h"

namespace tago {

// BeginRun here and EndRun in the destructor pair up however the scope is left, including a break
// or an exception from a pay step.
EngineRun::EngineRun(TransactionEngine& engine) : engine_(engine) {
    engine_.BeginRun();
}

EngineRun::~EngineRun() {
    engine_.EndRun();
}

// NotSent falls through to Open, so a row that was never sent can be paid in a later run.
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
    // When busy tests false, started stays false and every count is zero.
    const ScreenBusy busy(screen, taken);
    if (!busy) return tally;
    // Nothing is paid that could not leave its receipt and journal behind; the rows stay open.
    if (!WorkingFolderReady(ctx, options.area)) return tally;
    // Set only after both guards pass, so a caller can tell a run that never began from one where
    // every row was skipped.
    tally.started = true;
    const UnknownWatch watch(ctx);
    // A receipt that did not print is told after the run's own result, never in front of it.
    const ReceiptNoticeHold notices(*ctx.printer);
    {
        // The inner scope destroys the EngineRun before notices and watch, which were declared
        // earlier and so outlive it.
        const EngineRun run(ctx.engine);
        for (int row = 0; row < rows.count; ++row) {
            // A null open callback treats every row as open.
            if (rows.open && !rows.open(row)) {
                ++tally.skipped;
                continue;
            }
            // paidSoFar counts only Paid outcomes, e.g. 2 after Paid, Refused, Paid; false leaves
            // this row and the rest untouched, and the refresh and message below still run.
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
        // Runs whenever the run started, even if it was stopped or skipped every row.
        if (options.refreshBalance) ctx.engine.RefreshBalance();
        if (options.finishedMessage) ShowTransactionDone(ctx, options.area, watch);
    }
    return tally;
}

RunTally RunPayments(AppContext& ctx, QWidget& screen, bool& taken, BillGrid& grid,
                     const std::function<PaymentOutcome(int row)>& pay, const RunOptions& options) {
    RunRows rows;
    rows.count = grid.Rows();
    // Only Open rows are paid; rows that an earlier run left Paid, Refused or Unknown count as
    // skipped.
    rows.open = [&grid](int row) { return grid.State(row) == RowState::Open; };
    rows.pay = pay;
    rows.mark = [&grid](int row, PaymentOutcome outcome) {
        grid.SetState(row, RowStateOf(outcome));
    };
    return RunPayments(ctx, screen, taken, rows, options);
}

RunTally RunPayments(AppContext& ctx, QWidget& screen, bool& taken, BillGrid& grid,
                     const std::vector<std::vector<int>>& groups,
                     const std::function<PaymentOutcome(const std::vector<int>& rows)>& pay,
                     const RunOptions& options) {
    RunRows run;
    run.count = static_cast<int>(groups.size());
    // A group is open only when all its rows are Open.
    run.open = [&](int g) {
        for (const int row : groups[static_cast<std::size_t>(g)])
            if (grid.State(row) != RowState::Open) return false;
        return true;
    };
    run.pay = [&](int g) { return pay(groups[static_cast<std::size_t>(g)]); };
    // Every row of the group takes the same state.
    run.mark = [&](int g, PaymentOutcome outcome) {
        for (const int row : groups[static_cast<std::size_t>(g)])
            grid.SetState(row, RowStateOf(outcome));
    };
    return RunPayments(ctx, screen, taken, run, options);
}

// The note is always written, so an empty note clears an earlier mark once the unknown payment is
// no longer open.
bool MarkOpenUnknown(const AppContext& ctx, BillGrid& grid, int row, std::string_view customerKey) {
    const bool open = HasOpenUnknown(ctx, customerKey);
    grid.SetRowNote(row, open ? kOpenUnknownMark : std::string_view());
    return open;
}

std::vector<std::vector<int>> RowGroups(const BillGrid& grid, int groupColumn) {
    // Each group's place by its value: a batch of a thousand single-row groups stays linear.
    std::unordered_map<std::string, std::size_t> places;
    std::vector<std::vector<int>> groups;
    for (int row = 0; row < grid.Rows(); ++row) {
        // A new cell value gets the next group index; for cells "A", "B", "A", rows 0 and 2 form
        // group 0 and row 1 forms group 1.
        const auto [at, added] = places.try_emplace(grid.Cell(row, groupColumn), groups.size());
        if (added)
            groups.push_back({row});
        else
            groups[at->second].push_back(row);
    }
    return groups;
}

}  // namespace tago
