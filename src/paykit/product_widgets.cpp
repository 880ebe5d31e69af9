/*
 * Implements the widgets product screens share. DigitsEdit admits only digits, and it sends every
 * paste route (Ctrl+V, the context menu's Paste and the middle button) through PasteDigits, or
 * refuses the paste when pasting is blocked. ScreenBusy works with a bool the screen owns (busy_):
 * only the guard that found it false disables the screen, and later restores it and clears the
 * flag. ProductScreen clears the console's product code on hide only while that code is still its
 * own.
 */
#include "paykit/product_widgets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "context/app_context.h"
#include "core/text.h"

namespace tago {

DigitsEdit::DigitsEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);  // a dropped text would skip the digit rule
}

void DigitsEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit enterPressed();
        return;
    }
    // When pasting is blocked the key never reaches QLineEdit. A clipboard holding text is
    // emptied; an empty or non-text clipboard is left as it is.
    if (event->matches(QKeySequence::Paste)) {
        if (!pasteBlocked_) {
            PasteDigits(QClipboard::Clipboard);
        } else {
            QClipboard* clipboard = QApplication::clipboard();
            if (clipboard->mimeData() != nullptr && clipboard->mimeData()->hasText())
                clipboard->clear();
        }
        return;
    }
    // Cut only removes text from the field, so the base handling can stay.
    if (event->matches(QKeySequence::Cut)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Copy, select-all, undo and the like are not keys of this field.
    if (event->modifiers().testFlag(Qt::ControlModifier)) return;
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    // A printable key passes only as a single ASCII digit: '7' is inserted and 'a' is dropped.
    // Non-printable keys such as Backspace, Delete and the arrows go on to QLineEdit.
    if (printable && !(text.size() == 1 && text.at(0) >= '0' && text.at(0) <= '9')) return;
    QLineEdit::keyPressEvent(event);
}

void DigitsEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Accepting the event shows no menu and keeps it from reaching the parent.
    if (pasteBlocked_) {
        event->accept();
        return;
    }
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste")) continue;
        // The stock paste handler is disconnected so that only PasteDigits runs when Paste is
        // chosen.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this] { PasteDigits(QClipboard::Clipboard); });
    }
    // The menu is made anew for each event and owned by the caller, so it deletes itself once
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The middle button pastes the selection on desktops that have one: digits only as well.
void DigitsEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // The release is accepted even when nothing is pasted, so QLineEdit's own selection paste
    // never runs.
    if (!pasteBlocked_ && QApplication::clipboard()->supportsSelection())
        PasteDigits(QClipboard::Selection);
    event->accept();
}

void DigitsEdit::PasteDigits(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    // A read-only field takes nothing. insert puts the clipboard text, reduced by DigitsOnly, at
    // the caret in place of any selection.
    insert(ToQString(DigitsOnly(FromQString(QApplication::clipboard()->text(mode)))));
}

QPushButton* MakeButton(const char* objectName, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // With autoDefault, Enter presses the button while it has focus.
    button->setAutoDefault(true);
    return button;
}

void FitProductBox(QComboBox* box, int visibleCharacters) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(visibleCharacters);
    box->view()->setTextElideMode(Qt::ElideRight);
    box->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

ScreenBusy::ScreenBusy(QWidget& screen, bool& taken)
    : screen_(screen), taken_(taken), acquired_(!taken) {
    if (!acquired_) return;
    taken_ = true;
    // The prior state is kept, so a screen that was already disabled stays disabled afterwards.
    wasEnabled_ = screen_.isEnabled();
    screen_.setEnabled(false);
}

ScreenBusy::~ScreenBusy() {
    if (!acquired_) return;
    screen_.setEnabled(wasEnabled_);
    taken_ = false;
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
    // An empty productCode_ never clears the code. Neither does a code that another screen has set
    // since.
    if (!productCode_.empty() && ctx_.console.ProductCode == productCode_)
        ctx_.console.ProductCode.clear();
    QWidget::hideEvent(event);
}

}  // namespace tago
