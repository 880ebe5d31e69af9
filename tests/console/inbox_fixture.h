// What the helpdesk and deposit screen tests share: the demo host, a stand-in for the console's
// work area with its strips, the request data the host received, and the checks every window
// passes (each field and button has an accessible name; the window fits the work area of a
// 1366 x 768 display).
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include "support/demo_context.h"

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

// The demo host beside a work area holding the console's bottom strip and shortcut row.
class InboxFixture : public ::testing::Test {
  protected:
    // code: the administrative code whose requests Sent() lists.
    explicit InboxFixture(std::string code) : code_(std::move(code)) {}

    void SetUp() override {
        ASSERT_TRUE(demo.started) << demo.startError;
        area.resize(kWorkAreaWidth, kWorkAreaHeight);
        pBawah = new QWidget(&area);
        pBawah->setObjectName("pBawah");
        pnlMenuAtas = new QWidget(&area);
        pnlMenuAtas->setObjectName("pnlMenuAtas");
        area.show();
    }

    // Element 48 of every request of the code the host received, in order.
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const std::string& body : demo.Received()) {
            TIsoAJN m;
            m.Unpack(body);
            if (m.GetBit(70) == code_) out.push_back(m.GetBit(48));
        }
        return out;
    }

    DemoHostContext demo;
    QWidget area;
    QWidget* pBawah = nullptr;
    QWidget* pnlMenuAtas = nullptr;

  private:
    const std::string code_;
};

}  // namespace tago::test
