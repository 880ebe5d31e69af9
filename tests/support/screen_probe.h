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

#include <string>
#include <vector>

#include <QAccessible>
#include <QHeaderView>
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

}  // namespace tago::test
