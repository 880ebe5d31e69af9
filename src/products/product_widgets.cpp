/*
 * DigitsEdit is a line edit that takes only digit keys and turns Enter into enterPressed. It
 * pastes only the clipboard's digits; when pasting is blocked it pastes nothing and empties the
 * clipboard instead. MakeButton and the ProductScreen base sit here too. ProductScreen deletes
 * itself when closed. When hidden, it clears the console's product code if that code is still its
 * own.
 */
#include "products/product_widgets.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "context/app_context.h"
#include "core/text.h"

namespace tago {

DigitsEdit::DigitsEdit(QWidget* parent) : QLineEdit(parent) {}

void DigitsEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (control && key == Qt::Key_V) {
        if (!pasteBlocked_) {
            PasteDigits();
        } else {
            QClipboard* clipboard = QApplication::clipboard();
            // When pasting is blocked, Ctrl+V inserts nothing and empties a clipboard that holds
            // text.
            if (clipboard->mimeData() != nullptr && clipboard->mimeData()->hasText())
                clipboard->clear();
        }
        return;
    }
    if (control && key == Qt::Key_X) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (control) return;  // copy, select-all and the like are not keys of this field
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    // A printable key passes only if it is one character from '0' to '9'. Keys with no printable
    // text, such as Backspace, Delete and the arrows, still reach QLineEdit.
    if (printable && !(text.size() == 1 && text.at(0) >= '0' && text.at(0) <= '9')) return;
    QLineEdit::keyPressEvent(event);
}

void DigitsEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (pasteBlocked_) {
        event->accept();
        return;
    }
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste")) continue;
        // The menu's paste action is rewired to PasteDigits, so pasting from the menu filters
        // digits just as Ctrl+V does.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, &DigitsEdit::PasteDigits);
    }
    // popup returns at once, so the menu deletes itself after it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void DigitsEdit::PasteDigits() {
    if (isReadOnly()) return;
    insert(ToQString(DigitsOnly(FromQString(QApplication::clipboard()->text()))));
}

QPushButton* MakeButton(const char* objectName, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(true);
    return button;
}

ProductScreen::ProductScreen(AppContext& ctx, std::string productCode, QWidget* parent)
    : QWidget(parent), ctx_(ctx), productCode_(std::move(productCode)) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void ProductScreen::SendNetworkInfo() {
    ctx_.engine.NetworkInfo("001");
}

void ProductScreen::Log(const std::string& line) const {
    ctx_.log.WriteActivityLog(line);
}

void ProductScreen::hideEvent(QHideEvent* event) {
    // The empty test keeps screens built without a code from clearing the console's code.
    if (!productCode_.empty() && ctx_.console.ProductCode == productCode_)
        ctx_.console.ProductCode.clear();
    QWidget::hideEvent(event);
}

}  // namespace tago
