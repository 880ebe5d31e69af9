// Columns as wide as their widest cell and their header, and the sums of the money columns,
// kept as the cells change. A grid of a collective batch holds hundreds of rows: re-measuring
// every row of a column whenever one cell is written (what a header in contents mode does)
// makes listing and paying such a batch quadratic and freezes the screen between payments.
// Here a written cell costs one measurement and one sum correction; a header section moves only
// when its column's widest cell changes, and a row's colour never touches the widths.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QObject>

#include "core/text.h"

class QHeaderView;
class QModelIndex;
class QTableView;

namespace tago {

// Its owner deletes it before the view and its model go.
class ColumnFit : public QObject {
  public:
    // measure: the width a cell needs (the view's delegate hint); amount: a cell's rupiah.
    // summed[c] says whether column c is kept summed.
    ColumnFit(QTableView& view, std::function<int(const QModelIndex&)> measure,
              std::function<Money(const QModelIndex&)> amount, std::vector<bool> summed);

    bool Summed(int column) const;
    Money Sum(int column) const;
    // Measures and sums every cell again: after a change of font or style, or of the model's
    // shape that the incremental steps do not follow.
    void Refit();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Column {
        std::vector<int> width;     // per row
        std::map<int, int> widths;  // width -> rows that need it
        std::vector<Money> amount;  // per row, summed columns only
        Money sum = 0;
        bool summed = false;
        int applied = -1;  // the section size last set
    };

    void Measure(int row, int column, bool text, bool size);
    void RowsInserted(int first, int last);
    void RowsRemoved(int first, int last);
    void Apply(int column);
    QHeaderView& Header() const;

    QTableView& view_;
    std::function<int(const QModelIndex&)> measure_;
    std::function<Money(const QModelIndex&)> amount_;
    std::vector<Column> columns_;
};

}  // namespace tago
