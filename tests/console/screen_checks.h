// Checks every console window passes: each field and button has an accessible name, and the
// window fits the work area of a 1366 x 768 display.
#pragma once

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace tago::test {

// The work area of the console on a 1366 x 768 display: right of the menu column, below the
// status line and the header.
inline constexpr int kWorkAreaWidth = 1366 - 215;
inline constexpr int kWorkAreaHeight = 690;

// Object names of the fields and buttons under root whose accessible name is blank.
inline std::vector<std::string> Unnamed(QWidget* root) {
    std::vector<std::string> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) == nullptr && qobject_cast<QLineEdit*>(w) == nullptr &&
            qobject_cast<QPlainTextEdit*>(w) == nullptr &&
            qobject_cast<QAbstractItemView*>(w) == nullptr)
            continue;
        // A grid's headers and corner button are parts of the grid, not fields of their own.
        if (qobject_cast<QHeaderView*>(w) != nullptr) continue;
        if (w->parentWidget() != nullptr && qobject_cast<QAbstractItemView*>(w->parentWidget()) &&
            qobject_cast<QAbstractButton*>(w) != nullptr && w->objectName().isEmpty())
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (a == nullptr || a->text(QAccessible::Name).trimmed().isEmpty())
            out.push_back(w->objectName().toStdString() + " (" + w->metaObject()->className() +
                          ")");
    }
    return out;
}

inline bool FitsWorkArea(const QWidget& window) {
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    return window.width() <= kWorkAreaWidth && window.height() <= kWorkAreaHeight &&
           least.width() <= window.width() && least.height() <= window.height();
}

}  // namespace tago::test
