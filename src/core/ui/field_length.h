// The length limit of a one-line field holds for what the operator types or pastes. Text the
// program puts in (a stored setting, a value from the host) is shown whole: a field never cuts
// the value it was given, so what is saved or compared later is that value.
#pragma once

#include <QString>

class QLineEdit;

namespace tago {

// Typing and pasting stop at `length` characters (or at the text's own length while the
// field holds a longer text the program put there).
void LimitTyping(QLineEdit* edit, int length);

// Puts text into a field whole, whatever the field's limit.
void SetWholeText(QLineEdit* edit, const QString& text);

}  // namespace tago
