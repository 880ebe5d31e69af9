/*
 * Keeps each column of a QTableView as wide as its widest cell and its header, and keeps a running
 * rupiah sum for flagged columns, by following the model's signals instead of re-measuring. For
 * each column it stores each row's width and amount, plus a width→row-count map whose highest key
 * is the widest cell. A written cell replaces its old entry in both, and the header section is
 * resized only when that highest key changes. Inserted rows start at width 0 until written;
 * removed rows are subtracted. Other reshaping and any font or style change fall back to Refit,
 * which rebuilds everything.
 */
#include "paykit/column_fit.h"

#include <algorithm>

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

namespace tago {
namespace {

// Roles that can change how wide a cell must be; a colour, a tooltip or a stored reply cannot.
bool ChangesSize(const QList<int>& roles) {
    // An empty roles list is Qt's way of saying any role may have changed, so it counts as a size
    // change.
    if (roles.isEmpty()) return true;
    for (const int role : roles)
        switch (role) {
            case Qt::DisplayRole:
            case Qt::DecorationRole:
            case Qt::CheckStateRole:
            case Qt::FontRole:
            case Qt::SizeHintRole:
                return true;
            default:
                break;
        }
    return false;
}

bool ChangesText(const QList<int>& roles) {
    // Amounts are read again only when the display or edit text may have changed, or when no roles
    // are given.
    return roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
}

// Drops one row from the count for a width and erases the key when it reaches zero, so the highest
// key is always a width some row still has. Example: {0:3, 40:1} forgetting 40 gives {0:3}. An
// absent width is ignored.
void Forget(std::map<int, int>& widths, int width) {
    const auto at = widths.find(width);
    if (at != widths.end() && --at->second == 0) widths.erase(at);
}

int Widest(const std::map<int, int>& widths) {
    // 0 when the column has no rows.
    return widths.empty() ? 0 : widths.rbegin()->first;
}

}  // namespace

ColumnFit::ColumnFit(QTableView& view, std::function<int(const QModelIndex&)> measure,
                     std::function<Money(const QModelIndex&)> amount, std::vector<bool> summed)
    : view_(view), measure_(std::move(measure)), amount_(std::move(amount)) {
    // The summed flags set up here survive Refit, which resizes columns_ to the model's column
    // count; columns beyond the given flags are not summed.
    columns_.resize(summed.size());
    for (std::size_t c = 0; c < summed.size(); ++c)
        columns_[c].summed = summed[c];
    // The sections follow the cells from here; the operator cannot drag them either.
    Header().setSectionResizeMode(QHeaderView::Fixed);

    // The connections go to the model the view holds now; a model set on the view later is not
    // followed.
    QAbstractItemModel* model = view_.model();
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) {
                // A colour-only change returns early. A text-only change updates the sums without
                // calling measure_.
                const bool size = ChangesSize(roles);
                const bool text = ChangesText(roles);
                if (!size && !text) return;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
                        Measure(row, column, text, size);
            });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { RowsInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { RowsRemoved(first, last); });
    // A reshaped or reordered model is measured again as a whole.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { Refit(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { Refit(); });
    connect(model, &QAbstractItemModel::rowsMoved, this, [this] { Refit(); });
    connect(model, &QAbstractItemModel::columnsInserted, this, [this] { Refit(); });
    connect(model, &QAbstractItemModel::columnsRemoved, this, [this] { Refit(); });
    // Both the view and its header are watched, so a font or style change on either one refits.
    view_.installEventFilter(this);
    Header().installEventFilter(this);
    // The first full measurement, so the sections fit the rows already in the model.
    Refit();
}

QHeaderView& ColumnFit::Header() const {
    return *view_.horizontalHeader();
}

bool ColumnFit::Summed(int column) const {
    return column >= 0 && column < static_cast<int>(columns_.size()) &&
           columns_[static_cast<std::size_t>(column)].summed;
}

Money ColumnFit::Sum(int column) const {
    return Summed(column) ? columns_[static_cast<std::size_t>(column)].sum : 0;
}

void ColumnFit::Refit() {
    const QAbstractItemModel* model = view_.model();
    const int rows = model->rowCount();
    columns_.resize(static_cast<std::size_t>(std::max(model->columnCount(), 0)));
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        Column& col = columns_[static_cast<std::size_t>(c)];
        // Each row starts at width 0 and is counted under widths[0], so Measure's Forget finds the
        // old entry. Example: 3 rows give {0:3}; measuring 40, 55, 40 ends at {40:2, 55:1}, widest
        // 55.
        col.width.assign(static_cast<std::size_t>(rows), 0);
        col.widths.clear();
        if (rows > 0) col.widths[0] = rows;
        col.amount.assign(col.summed ? static_cast<std::size_t>(rows) : 0, 0);
        col.sum = 0;
        // -1 matches no real size, so the closing Apply always sets the section.
        col.applied = -1;
        for (int row = 0; row < rows; ++row)
            Measure(row, c, true, true);
        // Needed even when no cell widened, e.g. an empty model, where Measure never calls Apply.
        Apply(c);
    }
}

void ColumnFit::Measure(int row, int column, bool text, bool size) {
    // Cells outside what is tracked are ignored: columns beyond columns_, and rows the tracking
    // has not been told of.
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    Column& col = columns_[static_cast<std::size_t>(column)];
    if (row < 0 || row >= static_cast<int>(col.width.size())) return;
    const auto at = static_cast<std::size_t>(row);
    const QModelIndex index = view_.model()->index(row, column);
    if (text && col.summed) {
        const Money amount = amount_(index);
        // Corrected by the difference: the old amount 5000 replaced by 7500 adds 2500 to the sum.
        col.sum += amount - col.amount[at];
        col.amount[at] = amount;
    }
    if (!size) return;
    const int width = measure_(index);
    if (width == col.width[at]) return;
    const int before = Widest(col.widths);
    Forget(col.widths, col.width[at]);
    ++col.widths[width];
    col.width[at] = width;
    // Example: with {40:2, 55:1}, the 55 row shrinking to 30 gives {30:1, 40:2}, widest 40, and
    // the section is resized. A 40 row growing to 45 leaves the widest at 55 and costs no resize.
    if (Widest(col.widths) != before) Apply(column);
}

void ColumnFit::RowsInserted(int first, int last) {
    // Qt gives last >= first; an empty or reversed range changes nothing.
    const int count = last - first + 1;
    if (count <= 0) return;
    for (Column& col : columns_) {
        // A new row has no cells yet; its cells are measured as they are written.
        const auto pos =
            static_cast<std::size_t>(std::clamp(first, 0, static_cast<int>(col.width.size())));
        col.width.insert(col.width.begin() + static_cast<std::ptrdiff_t>(pos),
                         static_cast<std::size_t>(count), 0);
        col.widths[0] += count;
        if (col.summed)
            col.amount.insert(col.amount.begin() + static_cast<std::ptrdiff_t>(pos),
                              static_cast<std::size_t>(count), 0);
    }
}

void ColumnFit::RowsRemoved(int first, int last) {
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        Column& col = columns_[static_cast<std::size_t>(c)];
        // Rows past the tracked end are clipped; a range entirely outside is skipped for that
        // column.
        const int end = std::min(last + 1, static_cast<int>(col.width.size()));
        if (first < 0 || first >= end) continue;
        const int before = Widest(col.widths);
        for (int row = first; row < end; ++row) {
            Forget(col.widths, col.width[static_cast<std::size_t>(row)]);
            // The removed rows' amounts leave the sum along with their widths.
            if (col.summed) col.sum -= col.amount[static_cast<std::size_t>(row)];
        }
        col.width.erase(col.width.begin() + first, col.width.begin() + end);
        if (col.summed) col.amount.erase(col.amount.begin() + first, col.amount.begin() + end);
        if (Widest(col.widths) != before) Apply(c);
    }
}

void ColumnFit::Apply(int column) {
    Column& col = columns_[static_cast<std::size_t>(column)];
    QHeaderView& header = Header();
    // As a header in contents mode would size it: the wider of its caption and its widest cell
    // (and the grid line), within the header's bounds.
    int width = Widest(col.widths);
    // Example: widest cell 80 with the grid shown gives 81. A header hint of 95 then wins, and the
    // result is clamped to the header's minimum and maximum. With no rows the width stays 0, so no
    // grid pixel is added.
    if (width > 0 && view_.showGrid()) ++width;
    width = std::max(width, header.sectionSizeHint(column));
    width = std::clamp(width, header.minimumSectionSize(), header.maximumSectionSize());
    // Skips resizeSection when the outcome is the size already set.
    if (width == col.applied) return;
    col.applied = width;
    header.resizeSection(column, width);
}

bool ColumnFit::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
            // Text is measured in the font in force; the new one may be wider or narrower.
            Refit();
            break;
        default:
            break;
    }
    // The filter only watches; it never consumes an event.
    return QObject::eventFilter(watched, event);
}

}  // namespace tago
