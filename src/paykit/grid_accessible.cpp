#include "paykit/grid_accessible.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>

namespace tago {
namespace {

std::set<std::string>& TableClasses() {
    static std::set<std::string> names;
    return names;
}

std::vector<int> ShownColumns(const QTableView& view) {
    std::vector<int> shown;
    if (view.model() == nullptr) return shown;
    for (int c = 0; c < view.model()->columnCount(view.rootIndex()); ++c)
        if (!view.isColumnHidden(c)) shown.push_back(c);
    return shown;
}

std::vector<int> ShownRows(const QTableView& view) {
    std::vector<int> shown;
    if (view.model() == nullptr) return shown;
    for (int r = 0; r < view.model()->rowCount(view.rootIndex()); ++r)
        if (!view.isRowHidden(r)) shown.push_back(r);
    return shown;
}

int PositionOf(const std::vector<int>& list, int value) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return static_cast<int>(i);
    return -1;
}

QString HeaderText(const QTableView& view, int column) {
    return view.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
}

QRect GlobalRect(const QWidget* widget, const QRect& local) {
    return {widget->mapToGlobal(local.topLeft()), local.size()};
}

// A header cell (row -1) or a body cell, by its model row and column.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    CellAccessible(QTableView* view, int row, int column)
        : view_(view), row_(row), column_(column) {}

    bool isValid() const override {
        if (!view_ || view_->model() == nullptr) return false;
        const QAbstractItemModel* model = view_->model();
        return column_ < model->columnCount(view_->rootIndex()) &&
               row_ < model->rowCount(view_->rootIndex()) && !view_->isColumnHidden(column_) &&
               (row_ < 0 || !view_->isRowHidden(row_));
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* table = parent();
        return table != nullptr ? table->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid() || kind != QAccessible::Name) return {};
        if (row_ < 0) return HeaderText(*view_, column_);
        const QAbstractItemModel* model = view_->model();
        const QModelIndex index = Index();
        QString name = model->data(index, Qt::AccessibleTextRole).toString().trimmed();
        if (name.isEmpty()) name = model->data(index, Qt::DisplayRole).toString().trimmed();
        // A check without a text is read out by its column's caption.
        if (name.isEmpty() && model->data(index, Qt::CheckStateRole).isValid())
            name = HeaderText(*view_, column_);
        return name;
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        if (row_ < 0) {
            const QHeaderView* header = view_->horizontalHeader();
            return GlobalRect(header->viewport(),
                              QRect(header->sectionViewportPosition(column_), 0,
                                    header->sectionSize(column_), header->height()));
        }
        return GlobalRect(view_->viewport(), view_->visualRect(Index()));
    }
    QAccessible::Role role() const override {
        return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QWidget* area = row_ < 0 ? view_->horizontalHeader()->viewport() : view_->viewport();
        state.invisible = !area->isVisible() || !GlobalRect(area, area->rect()).intersects(rect());
        state.disabled = !view_->isEnabled();
        if (row_ < 0) return state;
        const QModelIndex index = Index();
        const Qt::ItemFlags flags = view_->model()->flags(index);
        if (flags.testFlag(Qt::ItemIsSelectable)) {
            state.selectable = true;
            state.focusable = true;
            state.selected = isSelected();
        }
        if (flags.testFlag(Qt::ItemIsUserCheckable)) {
            state.checkable = true;
            state.checked = view_->model()->data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        if (!flags.testFlag(Qt::ItemIsEnabled)) state.disabled = true;
        state.focused = view_->hasFocus() && view_->currentIndex() == index;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface && row_ >= 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override {
        return isValid() && row_ >= 0 && view_->selectionModel() != nullptr &&
               view_->selectionModel()->isSelected(Index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override {
        return view_ ? PositionOf(ShownColumns(*view_), column_) : -1;
    }
    int rowIndex() const override { return view_ ? PositionOf(ShownRows(*view_), row_) : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    QModelIndex Index() const { return view_->model()->index(row_, column_, view_->rootIndex()); }

    QPointer<QTableView> view_;
    const int row_;
    const int column_;
};

class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit TableAccessible(QTableView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    ~TableAccessible() override {
        for (const auto& [key, id] : cells_)
            if (QAccessible::accessibleInterface(id) != nullptr)
                QAccessible::deleteAccessibleInterface(id);
    }

    QTableView* View() const { return static_cast<QTableView*>(widget()); }

    // The one interface of a cell, made when first asked for.
    QAccessibleInterface* Cell(int row, int column) const {
        const auto key = std::make_pair(row, column);
        const auto known = cells_.find(key);
        if (known != cells_.end())
            if (QAccessibleInterface* cell = QAccessible::accessibleInterface(known->second))
                return cell;
        auto* cell = new CellAccessible(View(), row, column);
        cells_[key] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }

    int childCount() const override {
        const std::size_t columns = ShownColumns(*View()).size();
        return static_cast<int>((ShownRows(*View()).size() + 1) * columns);
    }
    QAccessibleInterface* child(int index) const override {
        const std::vector<int> columns = ShownColumns(*View());
        const std::vector<int> rows = ShownRows(*View());
        if (index < 0 || columns.empty()) return nullptr;
        const std::size_t row = static_cast<std::size_t>(index) / columns.size();
        const std::size_t column = static_cast<std::size_t>(index) % columns.size();
        if (row > rows.size()) return nullptr;
        return Cell(row == 0 ? -1 : rows[row - 1], columns[column]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [key, id] : cells_) {
            if (QAccessible::accessibleInterface(id) != child) continue;
            const std::vector<int> columns = ShownColumns(*View());
            const int column = PositionOf(columns, key.second);
            const int row = key.first < 0 ? 0 : PositionOf(ShownRows(*View()), key.first) + 1;
            if (column < 0 || row < 0) return -1;
            return row * static_cast<int>(columns.size()) + column;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QTableView* view = View();
        const QPoint global(x, y);
        const QHeaderView* header = view->horizontalHeader();
        if (header->isVisible()) {
            const QPoint at = header->viewport()->mapFromGlobal(global);
            const int column = header->logicalIndexAt(at.x());
            if (header->viewport()->rect().contains(at) && column >= 0) return Cell(-1, column);
        }
        const QPoint at = view->viewport()->mapFromGlobal(global);
        const QModelIndex index = view->indexAt(at);
        if (view->viewport()->rect().contains(at) && index.isValid())
            return Cell(index.row(), index.column());
        return nullptr;
    }
    QString text(QAccessible::Text kind) const override {
        return QAccessibleWidget::text(kind).trimmed();
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        const std::vector<int> rows = ShownRows(*View());
        const std::vector<int> columns = ShownColumns(*View());
        if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows.size() ||
            static_cast<std::size_t>(column) >= columns.size())
            return nullptr;
        return Cell(rows[static_cast<std::size_t>(row)], columns[static_cast<std::size_t>(column)]);
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        const QTableView* view = View();
        if (view->selectionModel() == nullptr) return cells;
        for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
            if (!view->isColumnHidden(index.column()) && !view->isRowHidden(index.row()))
                cells.append(Cell(index.row(), index.column()));
        return cells;
    }
    QString columnDescription(int column) const override {
        const std::vector<int> columns = ShownColumns(*View());
        if (column < 0 || static_cast<std::size_t>(column) >= columns.size()) return {};
        return HeaderText(*View(), columns[static_cast<std::size_t>(column)]);
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override { return static_cast<int>(ShownColumns(*View()).size()); }
    int rowCount() const override { return static_cast<int>(ShownRows(*View()).size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> selected;
        const QTableView* view = View();
        if (view->selectionModel() == nullptr) return selected;
        const std::vector<int> rows = ShownRows(*view);
        for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
            const int position = PositionOf(rows, index.row());
            if (position >= 0) selected.append(position);
        }
        return selected;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    bool selectRow(int row) override {
        const std::vector<int> rows = ShownRows(*View());
        if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return false;
        View()->selectRow(rows[static_cast<std::size_t>(row)]);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override {
        const std::vector<int> rows = ShownRows(*View());
        QItemSelectionModel* selection = View()->selectionModel();
        if (selection == nullptr || row < 0 || static_cast<std::size_t>(row) >= rows.size())
            return false;
        selection->select(View()->model()->index(rows[static_cast<std::size_t>(row)], 0),
                          QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return true;
    }
    bool unselectColumn(int) override { return false; }
    // Cells are worked out when asked, so a change of the model leaves nothing stale.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const {
    auto* table = dynamic_cast<TableAccessible*>(parent());
    if (table == nullptr || !isValid()) return {};
    return {table->Cell(-1, column_)};
}

QAccessibleInterface* VisibleColumnsFactory(const QString& className, QObject* object) {
    if (object == nullptr || TableClasses().count(className.toStdString()) == 0) return nullptr;
    auto* view = qobject_cast<QTableView*>(object);
    return view != nullptr ? new TableAccessible(view) : nullptr;
}

}  // namespace

void UseVisibleColumnsTable(QTableView* view) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&VisibleColumnsFactory); });
    TableClasses().insert(view->metaObject()->className());
    // While the view was being built, assistive tools may have been given the plain table's
    // interface (hidden columns and all): it goes, so the next question gets this one.
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(view);
    if (known != nullptr && dynamic_cast<TableAccessible*>(known) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

}  // namespace tago
