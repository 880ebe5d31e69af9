/*
 * A line edit for a money amount that reformats its own text on every change: the textChanged
 * signal runs Reformat, which strips the text to digits, caps them at fifteen, stores the amount
 * and writes back the rupiah-formatted or bare-digit form. SetNumerik and SetRupiah both go
 * through ShowAmount, which rewrites the text from the stored amount.
 */
#include "core/ui/rupiah_edit.h"

#include <cmath>

#include "core/ui/field_length.h"

namespace tago {

TmmRupiahEdit::TmmRupiahEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LimitTyping(this, 18);
    setText("0");
    connect(this, &QLineEdit::textChanged, this, &TmmRupiahEdit::Reformat);
}

Money TmmRupiahEdit::Numerik() const {
    // Read from the current text rather than amount_, so a value typed but not yet reformatted
    // still counts.
    return static_cast<Money>(std::llround(DigitsToNumber(DigitsOnly(FromQString(text())))));
}

void TmmRupiahEdit::SetNumerik(Money value) {
    amount_ = value;
    ShowAmount();
}

void TmmRupiahEdit::SetRupiah(bool on) {
    rupiah_ = on;
    ShowAmount();
}

void TmmRupiahEdit::ShowAmount() {
    SetWholeText(this, ToQString(rupiah_ ? FormatRupiah(amount_) : std::to_string(amount_)));
}

void TmmRupiahEdit::Reformat(const QString& text) {
    std::string digits = DigitsOnly(FromQString(text));
    // Typing over or deleting everything leaves "0" rather than an empty field, so amount_ becomes
    // 0.
    if (Trim(digits).empty()) digits.assign(1, '0');
    // More digits than an amount holds: keep the first fifteen (up to the trillions).
    if (digits.size() > 15) digits.resize(15);
    amount_ = static_cast<Money>(std::llround(DigitsToNumber(digits)));
    const QString shown = ToQString(rupiah_ ? FormatRupiah(amount_) : digits);
    if (shown != text) SetWholeText(this, shown);  // one more pass, which changes nothing
    // The caret always goes to the end, because rewriting the grouped text would otherwise leave
    // it mid-number.
    setCursorPosition(static_cast<int>(this->text().size()));
}

}  // namespace tago
