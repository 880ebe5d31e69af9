// Screen tests look at a screen the way the operator does: shown and active, its controls found
// by their names.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace tago::test {

// Shows the screen as the console's work area does and waits until it is the active window.
inline void ShowActive(QWidget& screen) {
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
}

// The control of that name inside the screen; a failure (and nullptr) when there is none.
template <typename T>
T* Control(const QWidget& screen, const char* name) {
    T* widget = screen.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

}  // namespace tago::test

#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAccessible>
#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>

namespace tago::test {

// A cashier's screen: 1366 by 768 pixels.
inline QRect CashierScreen() {
    return {0, 0, 1366, 768};
}

// The widget's frame lies inside the screen rectangle.
inline ::testing::AssertionResult InsideScreen(const QWidget& widget,
                                               const QRect& screen = CashierScreen()) {
    const QRect frame = widget.isWindow() ? widget.frameGeometry()
                                          : QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    if (screen.contains(frame)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << widget.objectName().toStdString() << " at " << frame.x() << "," << frame.y()
           << " size " << frame.width() << "x" << frame.height() << " is not inside "
           << screen.width() << "x" << screen.height();
}

// The shown columns of a table whose header section is not wholly inside the table's viewport
// (the operator would have to scroll to read it).
inline std::vector<std::string> ClippedColumns(const QTableView& table) {
    std::vector<std::string> clipped;
    const QHeaderView* header = table.horizontalHeader();
    const int width = table.viewport()->width();
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        const int left = header->sectionViewportPosition(c);
        if (left < 0 || left + header->sectionSize(c) > width)
            clipped.push_back(
                table.model()->headerData(c, Qt::Horizontal).toString().toStdString());
    }
    return clipped;
}

namespace probe_detail {

inline bool IsInput(const QAccessibleInterface& node) {
    switch (node.role()) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::SpinBox:
        case QAccessible::EditableText:
        case QAccessible::Slider:
        case QAccessible::Dial:
        case QAccessible::ButtonDropDown:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropGrid:
        case QAccessible::HotkeyField:
            return true;
        case QAccessible::Cell:
            return node.state().checkable;
        default:
            return false;
    }
}

inline std::string Describe(const QAccessibleInterface& node) {
    std::string where;
    if (const QObject* object = node.object())
        where = " (" + object->objectName().toStdString() + ")";
    return "role " + std::to_string(static_cast<int>(node.role())) + " '" +
           node.text(QAccessible::Name).toStdString() + "'" + where;
}

template <typename Visit>
void Walk(QAccessibleInterface* node, const Visit& visit, int depth = 0) {
    if (node == nullptr || !node->isValid() || depth > 64) return;
    if (node->state().invisible) return;
    visit(*node);
    const int children = node->childCount();
    for (int i = 0; i < children; ++i)
        Walk(node->child(i), visit, depth + 1);
}

}  // namespace probe_detail

// Walks the accessibility tree under the widget as a screen reader does (shown nodes only) and
// lists every enabled input or button whose name is blank or carries outer blanks, and every
// grid cell or column header whose name carries outer blanks.
inline std::vector<std::string> UnnamedControls(QWidget& root) {
    std::vector<std::string> unnamed;
    probe_detail::Walk(
        QAccessible::queryAccessibleInterface(&root), [&](QAccessibleInterface& node) {
            const QString name = node.text(QAccessible::Name);
            const bool padded = name != name.trimmed();
            const bool cell =
                node.role() == QAccessible::Cell || node.role() == QAccessible::ColumnHeader;
            if (cell && padded && !probe_detail::IsInput(node)) {
                unnamed.push_back(probe_detail::Describe(node));
                return;
            }
            if (!probe_detail::IsInput(node) || node.state().disabled) return;
            if (name.trimmed().isEmpty() || padded) unnamed.push_back(probe_detail::Describe(node));
        });
    return unnamed;
}

// Tables under the widget that report a hidden column to assistive tools: more columns than
// show, or a column header that is not one of the shown columns'.
inline std::vector<std::string> HiddenColumnsReported(QWidget& root) {
    std::vector<std::string> reported;
    probe_detail::Walk(
        QAccessible::queryAccessibleInterface(&root), [&](QAccessibleInterface& node) {
            auto* table = qobject_cast<QTableView*>(node.object());
            QAccessibleTableInterface* cells = node.tableInterface();
            if (table == nullptr || cells == nullptr) return;
            const std::string name = table->objectName().toStdString();
            const QHeaderView* header = table->horizontalHeader();
            QStringList shown;
            for (int c = 0; c < header->count(); ++c)
                if (!table->isColumnHidden(c))
                    shown << table->model()->headerData(c, Qt::Horizontal).toString().trimmed();
            if (cells->columnCount() != shown.size())
                reported.push_back(name + ": " + std::to_string(cells->columnCount()) +
                                   " columns reported, " + std::to_string(shown.size()) + " shown");
            for (int i = 0; i < node.childCount(); ++i) {
                QAccessibleInterface* child = node.child(i);
                if (child == nullptr || child->role() != QAccessible::ColumnHeader) continue;
                const QString caption = child->text(QAccessible::Name).trimmed();
                if (!shown.contains(caption))
                    reported.push_back(name + ": header '" + caption.toStdString() + "'");
            }
        });
    return reported;
}

namespace probe_detail {

inline std::string Named(const QObject* object) {
    return object->objectName().toStdString();
}

// The caption a choice box should be read by: the name set on it, else its label's text.
inline QString CaptionOf(const QComboBox& box) {
    if (!box.accessibleName().trimmed().isEmpty()) return box.accessibleName().trimmed();
    for (const QLabel* label : box.window()->findChildren<QLabel*>())
        if (label->buddy() == &box) return QString(label->text()).remove('&').trimmed();
    return {};
}

inline std::vector<int> Shown(const QTableView& view, bool rows) {
    std::vector<int> shown;
    const QAbstractItemModel* model = view.model();
    const int count =
        rows ? model->rowCount(view.rootIndex()) : model->columnCount(view.rootIndex());
    for (int i = 0; i < count; ++i)
        if (!(rows ? view.isRowHidden(i) : view.isColumnHidden(i))) shown.push_back(i);
    return shown;
}

// Visits each shown cell of each shown table under the widget with its node in the tree.
template <typename Visit>
void EachCell(QWidget& root, const Visit& visit) {
    for (QTableView* view : root.findChildren<QTableView*>()) {
        if (!view->isVisible() || view->model() == nullptr) continue;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
        QAccessibleTableInterface* cells = table != nullptr ? table->tableInterface() : nullptr;
        if (cells == nullptr) continue;
        const std::vector<int> rows = Shown(*view, true);
        const std::vector<int> columns = Shown(*view, false);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < columns.size(); ++c)
                visit(*view, view->model()->index(rows[r], columns[c], view->rootIndex()),
                      cells->cellAt(static_cast<int>(r), static_cast<int>(c)));
    }
}

inline std::string CellPlace(const QTableView& view, const QModelIndex& index) {
    return Named(&view) + " row " + std::to_string(index.row() + 1) + " column '" +
           view.model()->headerData(index.column(), Qt::Horizontal).toString().toStdString() + "'";
}

inline bool Coloured(const QVariant& brush) {
    return brush.isValid() && brush.value<QBrush>().style() != Qt::NoBrush;
}

}  // namespace probe_detail

// Choice boxes under the widget that a tool cannot find by their caption or cannot choose
// from: named otherwise than by their caption (or by their shown entry), entries not all in the
// tree, or an enabled entry without the "press" action.
inline std::vector<std::string> ChoosersNotByCaption(QWidget& root) {
    std::vector<std::string> wrong;
    for (QComboBox* box : root.findChildren<QComboBox*>()) {
        if (!box->isVisible()) continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
        const std::string where = probe_detail::Named(box) + ": ";
        if (node == nullptr) {
            wrong.push_back(where + "not in the tree");
            continue;
        }
        const QString name = node->text(QAccessible::Name);
        const QString caption = probe_detail::CaptionOf(*box);
        if (caption.isEmpty() || name != caption)
            wrong.push_back(where + "named '" + name.toStdString() + "', caption '" +
                            caption.toStdString() + "'");
        if (node->childCount() != box->count())
            wrong.push_back(where + std::to_string(node->childCount()) + " entries in the tree, " +
                            std::to_string(box->count()) + " in the box");
        if (!box->isEnabled()) continue;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* entry = node->child(i);
            if (entry == nullptr || entry->state().disabled) continue;
            QAccessibleActionInterface* actions = entry->actionInterface();
            if (actions == nullptr ||
                !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
                wrong.push_back(where + "entry '" + entry->text(QAccessible::Name).toStdString() +
                                "' cannot be chosen");
                break;
            }
        }
    }
    return wrong;
}

// Grid cells that act (a button shown in the cell, a tick the operator turns) but offer no
// action to assistive tools, or no name.
inline std::vector<std::string> CellsWithoutAction(QWidget& root) {
    std::vector<std::string> wrong;
    probe_detail::EachCell(root, [&](const QTableView& view, const QModelIndex& index,
                                     QAccessibleInterface* cell) {
        const auto* button = qobject_cast<const QAbstractButton*>(view.indexWidget(index));
        const bool acts = (button != nullptr && button->isEnabled()) ||
                          (view.model()->flags(index).testFlag(Qt::ItemIsUserCheckable) &&
                           view.model()->data(index, Qt::CheckStateRole).isValid());
        if (!acts) return;
        QAccessibleActionInterface* actions = cell != nullptr ? cell->actionInterface() : nullptr;
        if (actions == nullptr || actions->actionNames().isEmpty() ||
            cell->text(QAccessible::Name).trimmed().isEmpty())
            wrong.push_back(probe_detail::CellPlace(view, index));
    });
    return wrong;
}

// States shown by colour alone: a coloured grid cell without a description of its state, and
// enabled buttons that differ from their enabled siblings only by a background colour, without
// a description.
inline std::vector<std::string> StatesByColourOnly(QWidget& root) {
    std::vector<std::string> wrong;
    probe_detail::EachCell(
        root, [&](const QTableView& view, const QModelIndex& index, QAccessibleInterface* cell) {
            const QAbstractItemModel* model = view.model();
            if (!probe_detail::Coloured(model->data(index, Qt::BackgroundRole)) &&
                !probe_detail::Coloured(model->data(index, Qt::ForegroundRole)))
                return;
            if (cell == nullptr || cell->text(QAccessible::Description).trimmed().isEmpty())
                wrong.push_back(probe_detail::CellPlace(view, index));
        });
    std::map<const QObject*, std::set<QString>> looks;
    const auto styled = [](const QAbstractButton* b) {
        return b->isVisible() && b->isEnabled() && !b->isCheckable() &&
               b->styleSheet().contains("background");
    };
    const QList<QAbstractButton*> buttons = root.findChildren<QAbstractButton*>();
    for (const QAbstractButton* b : buttons)
        if (styled(b)) looks[b->parent()].insert(b->styleSheet());
    for (QAbstractButton* b : buttons) {
        if (!styled(b) || looks[b->parent()].size() < 2) continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(b);
        if (node == nullptr || node->text(QAccessible::Description).trimmed().isEmpty())
            wrong.push_back(probe_detail::Named(b) + " '" + b->text().toStdString() + "'");
    }
    return wrong;
}

}  // namespace tago::test
