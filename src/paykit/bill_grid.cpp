/*
 * Keeps each bill row's data in its items and draws the grid's layout and sums from helpers.
 * Methods raise filling_ around their changes so the itemChanged handler can tell them from the
 * operator's ticks. AddRow creates every cell item before the setters run. SetState colours a row,
 * describes it in words and locks its check once it leaves Open. Column widths and amount sums go
 * to ColumnFit, fed by CellWidth and CellAmount, and doItemsLayout avoids a full relayout while
 * rows are only appended.
 */
#include "paykit/bill_grid.h"

#include <QBrush>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include "paykit/grid_accessible.h"

namespace tago {
namespace {

// The item in column 0 keeps the row's state and note; the item in the hidden response column
// keeps the reply.
constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kResponseRole = Qt::UserRole;
constexpr int kNoteRole = Qt::UserRole + 2;

// What a row's colour says, in words for those who do not see the colour.
QString StateText(RowState state) {
    // Open has no words, so an open row carries an empty description.
    switch (state) {
        case RowState::Paid:
            return QStringLiteral("LUNAS");
        case RowState::Refused:
            return QStringLiteral("DITOLAK");
        case RowState::Unknown:
            return QStringLiteral("STATUS TIDAK DIKETAHUI");
        case RowState::Open:
            break;
    }
    return {};
}

}  // namespace

BillGrid::BillGrid(const char* objectName, std::vector<GridColumn> columns, QWidget* parent)
    : QTableWidget(0, static_cast<int>(columns.size()), parent), columns_(std::move(columns)) {
    setObjectName(objectName);
    QStringList headers;
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        headers << columns_[static_cast<std::size_t>(c)].header;
        // A later column of the same kind replaces an earlier one as the response or check column.
        if (columns_[static_cast<std::size_t>(c)].kind == GridColumn::Response) responseColumn_ = c;
        if (columns_[static_cast<std::size_t>(c)].kind == GridColumn::Check) checkColumn_ = c;
    }
    setHorizontalHeaderLabels(headers);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    if (responseColumn_ >= 0) setColumnHidden(responseColumn_, true);
    std::vector<bool> summed;
    // ColumnFit keeps sums only for Amount columns.
    for (const GridColumn& column : columns_)
        summed.push_back(column.kind == GridColumn::Amount);
    fit_ = std::make_unique<ColumnFit>(
        *this, [this](const QModelIndex& index) { return CellWidth(index); },
        [this](const QModelIndex& index) { return CellAmount(index.row(), index.column()); },
        std::move(summed));
    QAbstractItemModel* rows = model();
    connect(rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // Rows appended at the end leave the layout valid. With 10 rows, one row inserted
                // at 10 gives first 10, which equals 11 - 1; one inserted at 3 marks the grid
                // reshaped.
                if (first != rowCount() - (last - first + 1)) reshaped_ = true;
            });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] { reshaped_ = true; });
    connect(rows, &QAbstractItemModel::layoutChanged, this, [this] { reshaped_ = true; });
    connect(rows, &QAbstractItemModel::rowsRemoved, this, [this] { reshaped_ = true; });
    connect(rows, &QAbstractItemModel::rowsMoved, this, [this] { reshaped_ = true; });
    connect(rows, &QAbstractItemModel::columnsInserted, this, [this] { reshaped_ = true; });
    connect(rows, &QAbstractItemModel::columnsRemoved, this, [this] { reshaped_ = true; });
    setAccessibleName(QStringLiteral("Daftar tagihan"));
    // A screen reader sees the columns that show, never the stored reply.
    UseVisibleColumnsTable(this);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Changes made while filling_ is set, and changes to other columns, are not the operator's
        // tick.
        if (filling_ || item == nullptr || item->column() != checkColumn_) return;
        emit rowTicked(item->row(), item->checkState() == Qt::Checked);
    });
}

QTableWidgetItem* BillGrid::ItemAt(int row, int column) {
    QTableWidgetItem* it = item(row, column);
    if (it != nullptr) return it;
    // Cells are created on demand, selectable but not editable, with amount cells right-aligned.
    it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const GridColumn::Kind kind = columns_[static_cast<std::size_t>(column)].kind;
    if (kind == GridColumn::Amount) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    filling_ = true;
    setItem(row, column, it);
    filling_ = false;
    return it;
}

int BillGrid::AddRow() {
    const int row = rowCount();
    filling_ = true;
    insertRow(row);
    filling_ = false;
    for (int c = 0; c < columnCount(); ++c)
        ItemAt(row, c);
    if (checkColumn_ >= 0) {
        filling_ = true;
        QTableWidgetItem* check = item(row, checkColumn_);
        // The check cell gets an explicit Unchecked state so that a box is drawn.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Unchecked);
        filling_ = false;
    }
    // Row 0 is numbered 1, and SetState then gives every new row an explicit state and a plain
    // background.
    SetCell(row, 0, std::to_string(row + 1));
    SetState(row, RowState::Open);
    return row;
}

void BillGrid::doItemsLayout() {
    // Listing a batch adds one row per host reply: repainting every row on screen for each
    // one made listing cost more per row the fuller the grid was. Rows added at the end widen
    // the scroll range and repaint only the part of the view below the rows laid out before.
    if (!reshaped_ && rowCount() >= laidOutRows_) {
        // Bottom edge of the last row laid out before, in viewport pixels; five unscrolled rows of
        // 30 pixels give 150.
        const int top = laidOutRows_ == 0
                            ? 0
                            : rowViewportPosition(laidOutRows_ - 1) + rowHeight(laidOutRows_ - 1);
        laidOutRows_ = rowCount();
        updateGeometries();
        // When that edge lies below the viewport, the new rows are off-screen and only the scroll
        // range changes.
        if (top < viewport()->height())
            viewport()->update(0, std::max(top - 1, 0), viewport()->width(),
                               viewport()->height() - std::max(top - 1, 0));
        return;
    }
    // Any other change lays out the whole grid again and makes the current count the new base.
    reshaped_ = false;
    laidOutRows_ = rowCount();
    QTableWidget::doItemsLayout();
}

int BillGrid::CellWidth(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return itemDelegateForIndex(index)->sizeHint(option, index).width();
}

std::string BillGrid::Cell(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    return it == nullptr ? std::string() : FromQString(it->text());
}

void BillGrid::SetCell(int row, int column, std::string_view text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    filling_ = true;
    ItemAt(row, column)->setText(ToQString(text));
    filling_ = false;
}

Money BillGrid::CellAmount(int row, int column) const {
    // Only digits are kept, so "1.250.000" reaches ParseRupiah as "1250000"; more than 18 digits
    // reads as 0.
    const std::string digits = DigitsOnly(Cell(row, column));
    if (digits.empty() || digits.size() > 18) return 0;
    return ParseRupiah(digits);
}

Money BillGrid::ColumnSum(int column) const {
    // For a column that ColumnFit sums, the answer comes from its running sum; other columns are
    // added up row by row.
    if (fit_->Summed(column)) return fit_->Sum(column);
    Money sum = 0;
    for (int row = 0; row < rowCount(); ++row)
        sum += CellAmount(row, column);
    return sum;
}

std::string BillGrid::StoredResponse(int row) const {
    if (responseColumn_ < 0) return {};
    const QTableWidgetItem* it = item(row, responseColumn_);
    // The reply is kept as bytes in a data role, not as the cell's text.
    return it == nullptr ? std::string() : it->data(kResponseRole).toByteArray().toStdString();
}

void BillGrid::SetStoredResponse(int row, std::string_view response) {
    if (responseColumn_ < 0 || row < 0 || row >= rowCount()) return;
    filling_ = true;
    ItemAt(row, responseColumn_)
        ->setData(kResponseRole, QByteArray(response.data(), static_cast<int>(response.size())));
    filling_ = false;
}

bool BillGrid::Ticked(int row) const {
    if (checkColumn_ < 0) return false;
    const QTableWidgetItem* it = item(row, checkColumn_);
    // A missing item, or a check removed by RemoveCheck, reads as unticked.
    return it != nullptr && it->checkState() == Qt::Checked;
}

void BillGrid::SetTicked(int row, bool ticked) {
    if (checkColumn_ < 0 || row < 0 || row >= rowCount()) return;
    filling_ = true;
    ItemAt(row, checkColumn_)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
}

void BillGrid::SetCheckable(int row, bool checkable) {
    if (checkColumn_ < 0 || row < 0 || row >= rowCount()) return;
    filling_ = true;
    QTableWidgetItem* it = ItemAt(row, checkColumn_);
    Qt::ItemFlags flags = it->flags();
    flags.setFlag(Qt::ItemIsUserCheckable, checkable);
    it->setFlags(flags);
    filling_ = false;
}

void BillGrid::RemoveCheck(int row) {
    if (checkColumn_ < 0 || row < 0 || row >= rowCount()) return;
    filling_ = true;
    QTableWidgetItem* it = ItemAt(row, checkColumn_);
    // Clearing the check-state data, rather than setting Unchecked, leaves the cell with no box at
    // all.
    it->setData(Qt::CheckStateRole, QVariant());
    it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
    filling_ = false;
}

RowState BillGrid::State(int row) const {
    const QTableWidgetItem* it = item(row, 0);
    // A row without an item in column 0 reads as Open.
    return it == nullptr ? RowState::Open : static_cast<RowState>(it->data(kStateRole).toInt());
}

void BillGrid::SetState(int row, RowState state) {
    if (row < 0 || row >= rowCount()) return;
    filling_ = true;
    ItemAt(row, 0)->setData(kStateRole, static_cast<int>(state));
    // A row that is done shows it, and its check can no longer change what is paid.
    const char* colour = state == RowState::Paid      ? "#d8f0d8"
                         : state == RowState::Unknown ? "#ffd9a0"
                         : state == RowState::Refused ? "#f6d0d0"
                                                      : nullptr;
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* it = ItemAt(row, c);
        it->setBackground(colour == nullptr ? QBrush() : QBrush(QColor(colour)));
        it->setData(Qt::AccessibleDescriptionRole, StateText(state));
    }
    filling_ = false;
    // Setting the row back to Open does not make its check usable again; that takes SetCheckable.
    if (state != RowState::Open) SetCheckable(row, false);
}

bool BillGrid::AnyOpen() const {
    for (int row = 0; row < rowCount(); ++row)
        if (State(row) == RowState::Open) return true;
    return false;
}

int BillGrid::FindRow(int column, std::string_view text) const {
    // Only the cell is trimmed, so the text must come without blanks around it.
    for (int row = 0; row < rowCount(); ++row)
        if (Trim(Cell(row, column)) == text) return row;
    return -1;
}

int BillGrid::SelectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    // Single selection mode leaves at most one selected row.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void BillGrid::RemoveBillRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    filling_ = true;
    // rowsRemoved marks the grid reshaped, so the next layout is a full one.
    removeRow(row);
    filling_ = false;
    Renumber();
}

void BillGrid::Renumber() {
    for (int r = 0; r < rowCount(); ++r) {
        const std::string note = RowNote(r);
        // For example, the third row with the note "X" shows "3 X".
        SetCell(r, 0, std::to_string(r + 1) + (note.empty() ? "" : " " + note));
    }
}

void BillGrid::SetRowNote(int row, std::string_view note) {
    if (row < 0 || row >= rowCount()) return;
    filling_ = true;
    // The note is kept as data on column 0 and as every cell's tip; Renumber then shows it after
    // the number.
    ItemAt(row, 0)->setData(kNoteRole, ToQString(note));
    for (int c = 0; c < columnCount(); ++c)
        ItemAt(row, c)->setToolTip(ToQString(note));
    filling_ = false;
    Renumber();
}

std::string BillGrid::RowNote(int row) const {
    const QTableWidgetItem* it = item(row, 0);
    return it == nullptr ? std::string() : FromQString(it->data(kNoteRole).toString());
}

void BillGrid::ClearRows() {
    filling_ = true;
    // Every item goes, with its state, note and stored reply, and the removal also marks the grid
    // reshaped.
    setRowCount(0);
    filling_ = false;
    horizontalScrollBar()->setValue(0);
}

}  // namespace tago
