// The bill list of a screen that pays several bills in one run: a numbered grid whose rows keep
// the host's inquiry reply they were built from (never shown), money columns right-aligned, an
// optional check column, and each row's state in the run (open, paid, refused, unknown), so no
// later press pays a row twice.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QTableWidget>

#include "core/text.h"
#include "paykit/column_fit.h"

namespace tago {

enum class RowState { Open, Paid, Refused, Unknown };

struct GridColumn {
    enum Kind { Text, Amount, Check, Response };
    QString header;
    Kind kind = Text;
};

class BillGrid : public QTableWidget {
    Q_OBJECT
  public:
    // Column 0 is the row number; the column of kind Response (one at most) holds the stored
    // reply and is hidden.
    BillGrid(const char* objectName, std::vector<GridColumn> columns, QWidget* parent);

    // A new last row numbered after the others, every cell empty, the check unticked.
    int AddRow();
    std::string Cell(int row, int column) const;
    void SetCell(int row, int column, std::string_view text);
    // Digits of the cell as whole rupiah (0 when there are none).
    Money CellAmount(int row, int column) const;
    Money ColumnSum(int column) const;

    std::string StoredResponse(int row) const;
    void SetStoredResponse(int row, std::string_view response);

    bool Ticked(int row) const;
    // Sets the check without telling rowTicked.
    void SetTicked(int row, bool ticked);
    void SetCheckable(int row, bool checkable);
    // The row has no check at all: its check cell stays empty (and is never ticked).
    void RemoveCheck(int row);

    // A note shown after the row's number and as every cell's tip (empty: none); kept when
    // the rows are numbered again.
    void SetRowNote(int row, std::string_view note);
    std::string RowNote(int row) const;

    RowState State(int row) const;
    void SetState(int row, RowState state);
    bool AnyOpen() const;

    // The first row whose cell, trimmed, equals the text; -1 when none.
    int FindRow(int column, std::string_view text) const;
    // The selected row, -1 when none.
    int SelectedRow() const;
    // Removes a row, moves the later ones up and numbers them again from 1.
    void RemoveBillRow(int row);
    // Back to the header alone, scrolled to its first column.
    void ClearRows();
    int Rows() const { return rowCount(); }

    // Rows added at the end leave the rows already on screen as they are painted; any other
    // change of the rows lays the whole grid out again.
    void doItemsLayout() override;

  signals:
    // The operator ticked or unticked a row's check.
    void rowTicked(int row, bool ticked);

  private:
    QTableWidgetItem* ItemAt(int row, int column);
    // The width the view's delegate asks for the cell, as a header in contents mode measures it.
    int CellWidth(const QModelIndex& index) const;
    void Renumber();

    std::vector<GridColumn> columns_;
    int responseColumn_ = -1;
    int checkColumn_ = -1;
    bool filling_ = false;
    // Owned here, not by the widget: it goes before the model does, and hears nothing of the
    // model's teardown.
    std::unique_ptr<ColumnFit> fit_;
    int laidOutRows_ = 0;   // rows at the last layout
    bool reshaped_ = true;  // rows removed, moved or inserted before the end since then
};

}  // namespace tago
