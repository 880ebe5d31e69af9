// A run of payments over a screen's rows: written once so that every screen pays each row at
// most once. The run holds the screen (disabled, a second press does nothing), goes over the
// rows once in order, pays each row that is still open through the screen's own step, marks it
// paid / refused / unknown as it goes, and at the end refreshes the deposit and says
// "TRANSAKSI SELESAI" (catalogue 64), or, when a payment turned unknown in the run, that it
// did (ShowTransactionDone). A closing cut-off during the run refuses the later
// payments and restarts the program only after the run.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "paykit/bill_grid.h"
#include "paykit/payment_outcome.h"
#include "paykit/product_reply.h"

class QWidget;

namespace tago {

class AppContext;
class TransactionEngine;

// Holds a closing cut-off's restart until the payments in its scope are over, however they end:
// the run below, or a screen's single payment with the purchases that follow it.
class EngineRun {
  public:
    explicit EngineRun(TransactionEngine& engine);
    ~EngineRun();
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

  private:
    TransactionEngine& engine_;
};

struct RunTally {
    int paid = 0;
    int refused = 0;
    int unknown = 0;
    int notSent = 0;
    int skipped = 0;       // rows already done before this run
    bool stopped = false;  // the operator ended the run before its last row
    // false: another run (or exchange) held the screen, or the working folder cannot be written
    bool started = false;
};

struct RunOptions {
    std::string_view area = kProductArea;
    bool refreshBalance = true;
    bool finishedMessage = true;  // ShowTransactionDone at the end
    // Asked before an open row is paid, with the row and how many rows this run has paid
    // already; false ends the run there (the rows left stay open).
    std::function<bool(int row, int paidSoFar)> beforeRow;
};

// The rows as the run sees them: how many, which are still open, how one is paid, and where
// its outcome is kept.
struct RunRows {
    int count = 0;
    std::function<bool(int row)> open;
    std::function<PaymentOutcome(int row)> pay;
    std::function<void(int row, PaymentOutcome outcome)> mark;
};

// A listed row whose customer key has an open unknown payment gets the note "STATUS TIDAK
// DIKETAHUI" before the cashier takes cash (the payment itself is held back by PayOnce).
// True when the row was marked.
bool MarkOpenUnknown(const AppContext& ctx, BillGrid& grid, int row, std::string_view customerKey);

// screen and taken: the screen held for the run (see ScreenBusy).
RunTally RunPayments(AppContext& ctx, QWidget& screen, bool& taken, const RunRows& rows,
                     const RunOptions& options = {});

// The same over a bill grid, whose row states say which rows are open and keep the outcomes.
RunTally RunPayments(AppContext& ctx, QWidget& screen, bool& taken, BillGrid& grid,
                     const std::function<PaymentOutcome(int row)>& pay,
                     const RunOptions& options = {});

// Groups of rows paid with one request each (a customer's months, a bill's parts): every row of
// a group takes the group's outcome, and a group with a row no longer open is not paid again.
RunTally RunPayments(AppContext& ctx, QWidget& screen, bool& taken, BillGrid& grid,
                     const std::vector<std::vector<int>>& groups,
                     const std::function<PaymentOutcome(const std::vector<int>& rows)>& pay,
                     const RunOptions& options = {});

// The rows sharing each value of a grid's group column, in the order the groups were listed.
std::vector<std::vector<int>> RowGroups(const BillGrid& grid, int groupColumn);

RowState RowStateOf(PaymentOutcome outcome);

}  // namespace tago
