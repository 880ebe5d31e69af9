#include "core/ui/field_length.h"

#include <algorithm>

#include <QLineEdit>
#include <QVariant>

namespace tago {
namespace {

constexpr const char* kLimitProperty = "tagoTypingLimit";

// The edit's own limit follows the text: never below what it holds, so nothing is cut.
void FitLimit(QLineEdit* edit) {
    const QVariant limit = edit->property(kLimitProperty);
    const int wanted = std::max(limit.isValid() ? limit.toInt() : edit->maxLength(),
                                static_cast<int>(edit->text().size()));
    if (edit->maxLength() == wanted) return;
    // Changing the limit puts the text in again, which moves the cursor to the end.
    const int cursor = edit->cursorPosition();
    edit->setMaxLength(wanted);
    edit->setCursorPosition(cursor);
}

}  // namespace

void LimitTyping(QLineEdit* edit, int length) {
    edit->setProperty(kLimitProperty, length);
    FitLimit(edit);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { FitLimit(edit); });
}

void SetWholeText(QLineEdit* edit, const QString& text) {
    if (text.size() > edit->maxLength()) edit->setMaxLength(static_cast<int>(text.size()));
    edit->setText(text);
    FitLimit(edit);
}

}  // namespace tago
