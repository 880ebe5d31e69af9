/*
 * Gives registered QTableView classes an accessibility tree that lists only shown rows and
 * columns, topped by a header row, and lets Enter and Space act on buttons shown in cells.
 * UseVisibleColumnsTable does four things: it records the view's class name, installs the factory
 * once per process, turns off Tab navigation inside the grid, and adds CellKeys once per view. The
 * factory builds a TableAccessible for recorded classes, which maps visible positions to model
 * rows and columns. It keeps one registered CellAccessible per (model row, model column), reused
 * while alive. A cell stores only a guarded view pointer and its coordinates, with row -1 for the
 * header, and reads the model afresh on every query.
 */
#include "paykit/grid_accessible.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>

namespace tago {
namespace {

// The factory is keyed by class name, so every view of a registered class gets the table
// interface, not only the view that was passed in.
std::set<std::string>& TableClasses() {
    static std::set<std::string> names;
    return names;
}

// Model column numbers that are not hidden, in model order. An accessible column is a position in
// this list. Example: 5 columns with 1 and 3 hidden give {0, 2, 4}, so accessible column 1 is
// model column 2.
std::vector<int> ShownColumns(const QTableView& view) {
    std::vector<int> shown;
    if (view.model() == nullptr) return shown;
    for (int c = 0; c < view.model()->columnCount(view.rootIndex()); ++c)
        if (!view.isColumnHidden(c)) shown.push_back(c);
    return shown;
}

// The same mapping for rows, under the view's root index.
std::vector<int> ShownRows(const QTableView& view) {
    std::vector<int> shown;
    if (view.model() == nullptr) return shown;
    for (int r = 0; r < view.model()->rowCount(view.rootIndex()); ++r)
        if (!view.isRowHidden(r)) shown.push_back(r);
    return shown;
}

// Linear search; -1 when the value is hidden or absent.
int PositionOf(const std::vector<int>& list, int value) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return static_cast<int>(i);
    return -1;
}

QString HeaderText(const QTableView& view, int column) {
    return view.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
}

// Only the top-left corner is mapped to screen coordinates; the size stays as it is.
QRect GlobalRect(const QWidget* widget, const QRect& local) {
    return {widget->mapToGlobal(local.topLeft()), local.size()};
}

// Flags are kept as dynamic properties on the view itself, so nothing here needs per-view storage.
constexpr const char* kOpensRowsProperty = "tagoOpensRows";
constexpr const char* kCellKeysProperty = "tagoCellKeys";

bool OpensRows(const QTableView& view) {
    return view.property(kOpensRowsProperty).toBool();
}

// The button a cell shows in place of a text (book, tick), if any.
QAbstractButton* CellButton(const QTableView& view, const QModelIndex& index) {
    // Only index widgets that are buttons count; any other widget gives null.
    return qobject_cast<QAbstractButton*>(view.indexWidget(index));
}

// The cell's own button, else the row's only button: Enter on a row books or ticks it.
QAbstractButton* RowButton(const QTableView& view, const QModelIndex& index) {
    // A row with two or more shown buttons gives null, so Enter does nothing rather than pick one.
    // Buttons in hidden columns are not counted.
    if (!index.isValid()) return nullptr;
    if (QAbstractButton* own = CellButton(view, index)) return own;
    QAbstractButton* only = nullptr;
    const QAbstractItemModel* model = view.model();
    for (int c = 0; c < model->columnCount(view.rootIndex()); ++c) {
        if (view.isColumnHidden(c)) continue;
        QAbstractButton* button = CellButton(view, model->index(index.row(), c, view.rootIndex()));
        if (button == nullptr) continue;
        if (only != nullptr) return nullptr;
        only = button;
    }
    return only;
}

// Enter and Space act on the current cell the way a click acts on what it shows.
class CellKeys : public QObject {
  public:
    explicit CellKeys(QTableView* view) : QObject(view), view_(view) {}

  protected:
    // Only Return, Enter and Space with no modifier beyond the keypad one are taken; Ctrl+Enter
    // and the like pass through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != view_ || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
        if (static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) return false;
        QAbstractButton* button = RowButton(*view_, view_->currentIndex());
        // With no button the key passes on, so the view's own handling, e.g. activation, still
        // runs.
        if (button == nullptr) return false;
        // A disabled button still consumes the key, so the view does not act on it either.
        if (button->isEnabled()) button->click();
        return true;
    }

  private:
    QTableView* view_;
};

// A header cell (row -1) or a body cell, by its model row and column.
class CellAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
  public:
    CellAccessible(QTableView* view, int row, int column)
        : view_(view), row_(row), column_(column) {}

    // A body cell turns invalid when its row or column is hidden or removed; the header cell (row
    // -1) only needs its column to be shown.
    bool isValid() const override {
        if (!view_ || view_->model() == nullptr) return false;
        const QAbstractItemModel* model = view_->model();
        return column_ < model->columnCount(view_->rootIndex()) &&
               row_ < model->rowCount(view_->rootIndex()) && !view_->isColumnHidden(column_) &&
               (row_ < 0 || !view_->isRowHidden(row_));
    }
    // The cell has no QObject of its own; its window is the table's.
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
        if (!isValid()) return {};
        // A description is given for body cells only, from the model's AccessibleDescriptionRole.
        if (kind == QAccessible::Description && row_ >= 0)
            return view_->model()->data(Index(), Qt::AccessibleDescriptionRole).toString();
        if (kind != QAccessible::Name) return {};
        if (row_ < 0) return HeaderText(*view_, column_);
        const QAbstractItemModel* model = view_->model();
        const QModelIndex index = Index();
        // The button's accessible name wins over its text; the text loses its & mnemonic markers.
        if (const QAbstractButton* button = CellButton(*view_, index)) {
            const QString named = button->accessibleName().trimmed();
            return named.isEmpty() ? QString(button->text()).remove('&').trimmed() : named;
        }
        // The model's AccessibleTextRole first, then its display text.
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
        // The header cell spans its section from its viewport position across the header's full
        // height.
        if (row_ < 0) {
            const QHeaderView* header = view_->horizontalHeader();
            return GlobalRect(header->viewport(),
                              QRect(header->sectionViewportPosition(column_), 0,
                                    header->sectionSize(column_), header->height()));
        }
        return GlobalRect(view_->viewport(), view_->visualRect(Index()));
    }
    // A cell showing a button takes the button's role: CheckBox for a QCheckBox, PushButton for
    // any other button.
    QAccessible::Role role() const override {
        if (row_ < 0) return QAccessible::ColumnHeader;
        if (isValid())
            if (const QAbstractButton* button = CellButton(*view_, Index()))
                return qobject_cast<const QCheckBox*>(button) != nullptr ? QAccessible::CheckBox
                                                                         : QAccessible::PushButton;
        return QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QWidget* area = row_ < 0 ? view_->horizontalHeader()->viewport() : view_->viewport();
        // Invisible when the header or body viewport is hidden, or when the cell's rect misses the
        // viewport's rect, e.g. scrolled out of sight.
        state.invisible = !area->isVisible() || !GlobalRect(area, area->rect()).intersects(rect());
        state.disabled = !view_->isEnabled();
        // Header cells report only visibility and the view's enabled state.
        if (row_ < 0) return state;
        const QModelIndex index = Index();
        const Qt::ItemFlags flags = view_->model()->flags(index);
        if (flags.testFlag(Qt::ItemIsSelectable)) {
            state.selectable = true;
            state.focusable = true;
            state.selected = isSelected();
        }
        if (Checkable(index)) {
            state.checkable = true;
            state.checked = view_->model()->data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        // An item the model disables is reported disabled even in an enabled view.
        if (!flags.testFlag(Qt::ItemIsEnabled)) state.disabled = true;
        // A shown button's enabled and checked state overrides what the model says.
        if (const QAbstractButton* button = CellButton(*view_, index)) {
            state.focusable = true;
            state.disabled = state.disabled || !button->isEnabled();
            if (button->isCheckable()) {
                state.checkable = true;
                state.checked = button->isChecked();
            }
        }
        // Focused only while the view has focus and this is its current index.
        state.focused = view_->hasFocus() && view_->currentIndex() == index;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Header cells offer neither the table-cell nor the action interface.
        if (type == QAccessible::TableCellInterface && row_ >= 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface && row_ >= 0)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // What the cell does: presses the button it shows, turns its tick, or opens its row where
    // the grid opens rows (as Enter or a double click does).
    QStringList actionNames() const override {
        // No actions for invalid, header or disabled cells. A checkable button offers both toggle
        // and press; a plain button offers press only.
        if (!isValid() || row_ < 0 || state().disabled) return {};
        const QModelIndex index = Index();
        if (const QAbstractButton* button = CellButton(*view_, index))
            return button->isCheckable() ? QStringList{toggleAction(), pressAction()}
                                         : QStringList{pressAction()};
        QStringList names;
        if (Checkable(index)) names << toggleAction();
        if (OpensRows(*view_)) names << pressAction();
        return names;
    }
    void doAction(const QString& action) override {
        // The requested action is checked against actionNames first, so a disabled or action-less
        // cell ignores the request.
        if (!actionNames().contains(action)) return;
        const QModelIndex index = Index();
        // A button cell clicks for either action, as a mouse click would.
        if (QAbstractButton* button = CellButton(*view_, index)) {
            button->click();
            return;
        }
        if (action == toggleAction()) {
            const bool checked =
                view_->model()->data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
            // The tick is flipped through setData on the model, which may refuse it.
            view_->model()->setData(index, checked ? Qt::Unchecked : Qt::Checked,
                                    Qt::CheckStateRole);
            return;
        }
        // The press without a button: the cell becomes current and activated is emitted, as Enter
        // or a double click would do.
        view_->setCurrentIndex(index);
        emit view_->activated(index);
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (!actionNames().contains(action)) return {};
        // Space for toggle and Return for press, matching what CellKeys handles.
        return {action == toggleAction() ? QStringLiteral("Space") : QStringLiteral("Return")};
    }

    bool isSelected() const override {
        return isValid() && row_ >= 0 && view_->selectionModel() != nullptr &&
               view_->selectionModel()->isSelected(Index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Positions among the shown columns and rows, so a hidden cell reports -1.
    int columnIndex() const override {
        return view_ ? PositionOf(ShownColumns(*view_), column_) : -1;
    }
    int rowIndex() const override { return view_ ? PositionOf(ShownRows(*view_), row_) : -1; }
    // Always 1: the view's spans are not reported.
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    // Relative to the view's root index, as the shown-row and shown-column lists are.
    QModelIndex Index() const { return view_->model()->index(row_, column_, view_->rootIndex()); }
    // A tick the operator turns: an empty cell of a plain table claims the flag without one.
    bool Checkable(const QModelIndex& index) const {
        // Both the flag and a CheckStateRole value are needed.
        return view_->model()->flags(index).testFlag(Qt::ItemIsUserCheckable) &&
               view_->model()->data(index, Qt::CheckStateRole).isValid();
    }

    // Goes null once the view is destroyed; isValid and parent check it before use.
    QPointer<QTableView> view_;
    const int row_;
    const int column_;
};

class TableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit TableAccessible(QTableView* view) : QAccessibleWidget(view, QAccessible::Table) {}
    // Unregisters the cells still alive; ids whose interfaces Qt has already deleted are skipped.
    ~TableAccessible() override {
        for (const auto& [key, id] : cells_)
            if (QAccessible::accessibleInterface(id) != nullptr)
                QAccessible::deleteAccessibleInterface(id);
    }

    QTableView* View() const { return static_cast<QTableView*>(widget()); }

    // The one interface of a cell, made when first asked for.
    QAccessibleInterface* Cell(int row, int column) const {
        // Cached by model row and column. When the registered interface for an id is gone, a new
        // cell is made and its id replaces the old one.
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
        // One header row plus the shown rows, times the shown columns. Example: 3 shown rows and 4
        // shown columns give 16 children.
        return static_cast<int>((ShownRows(*View()).size() + 1) * columns);
    }
    QAccessibleInterface* child(int index) const override {
        const std::vector<int> columns = ShownColumns(*View());
        const std::vector<int> rows = ShownRows(*View());
        if (index < 0 || columns.empty()) return nullptr;
        // Child row 0 is the header. Example: 4 shown columns and index 9 give child row 2, column
        // 1, which is model row rows[1] in model column columns[1].
        const std::size_t row = static_cast<std::size_t>(index) / columns.size();
        const std::size_t column = static_cast<std::size_t>(index) % columns.size();
        if (row > rows.size()) return nullptr;
        return Cell(row == 0 ? -1 : rows[row - 1], columns[column]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The reverse of child(): a cache lookup, then positions among the shown rows and columns.
        // A cell now hidden gives -1.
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
        // The header is tested first, with the screen point mapped into its viewport;
        // logicalIndexAt gives the model column.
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
        // The table's own name and texts are returned trimmed.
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
        // Table-interface rows count body rows only: row 0 is the first shown row, not the header
        // row that child() counts.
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
        // Selected indexes in hidden rows or columns are left out.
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
    // Columns are never reported selected and cannot be selected through this interface.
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
        // selectedRows lists only rows whose every column is selected; they are returned as
        // positions among the shown rows.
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
        // Translates the position to a model row and selects it through the view.
        View()->selectRow(rows[static_cast<std::size_t>(row)]);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override {
        const std::vector<int> rows = ShownRows(*View());
        QItemSelectionModel* selection = View()->selectionModel();
        if (selection == nullptr || row < 0 || static_cast<std::size_t>(row) >= rows.size())
            return false;
        // Deselects the whole model row, addressed through its column-0 index with the Rows flag.
        selection->select(View()->model()->index(rows[static_cast<std::size_t>(row)], 0),
                          QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return true;
    }
    bool unselectColumn(int) override { return false; }
    // Cells are worked out when asked, so a change of the model leaves nothing stale.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    // Mutable because the const Cell() creates and caches interfaces lazily.
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const {
    // The header cell comes from the parent table's cache; without a TableAccessible parent the
    // list is empty.
    auto* table = dynamic_cast<TableAccessible*>(parent());
    if (table == nullptr || !isValid()) return {};
    return {table->Cell(-1, column_)};
}

QAccessibleInterface* VisibleColumnsFactory(const QString& className, QObject* object) {
    // Returns null for unregistered classes and non-table objects, so Qt falls back to its other
    // factories.
    if (object == nullptr || TableClasses().count(className.toStdString()) == 0) return nullptr;
    auto* view = qobject_cast<QTableView*>(object);
    return view != nullptr ? new TableAccessible(view) : nullptr;
}

}  // namespace

void OpensRowsOnActivate(QTableView* view) {
    // Read by OpensRows: cells without a button then offer a press action that activates their
    // row.
    view->setProperty(kOpensRowsProperty, true);
}

void UseVisibleColumnsTable(QTableView* view) {
    // Installed once per process, although this runs for every view.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&VisibleColumnsFactory); });
    TableClasses().insert(view->metaObject()->className());
    // Tab leaves the grid for the next control (arrows move among the cells), so the keyboard
    // is never held in a list.
    view->setTabKeyNavigation(false);
    // The property keeps repeated calls from stacking filters. CellKeys is parented to the view
    // and goes with it.
    if (!view->property(kCellKeysProperty).toBool()) {
        view->setProperty(kCellKeysProperty, true);
        view->installEventFilter(new CellKeys(view));
    }
    // While the view was being built, assistive tools may have been given the plain table's
    // interface (hidden columns and all): it goes, so the next question gets this one.
    QAccessibleInterface* known = QAccessible::queryAccessibleInterface(view);
    // A TableAccessible already made for this view is kept; only a foreign interface is
    // unregistered.
    if (known != nullptr && dynamic_cast<TableAccessible*>(known) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

}  // namespace tago
