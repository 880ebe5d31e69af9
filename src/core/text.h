// Text, number and date helpers shared by every layer.
// All texts are single-byte (Windows-1252) byte strings; positions in contracts count from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDateTime>
#include <QString>

namespace tago {

// Whole rupiah. Never a floating-point number.
using Money = std::int64_t;

using TExplodeArray = std::vector<std::string>;

// Amounts and numbers.
std::string FormatRupiah(Money amount);
std::string GroupThousands(std::string_view text);
Money ParseRupiah(std::string_view text);
std::string DigitsOnly(std::string_view text);
bool IsAllDigits(std::string_view text);
double DigitsToNumber(std::string_view text);
std::int32_t ToIntOrZero(std::string_view text);
std::string StripLeadingZeros(std::string_view text);
std::string IntToBase(std::uint32_t value, int minWidth, int base);
inline std::string IntToHexWidth(std::uint32_t value, int minWidth) {
    return IntToBase(value, minWidth, 16);
}
std::string AmountInWords(Money amount);

// Padding family.
std::string RepeatChar(char fill, int count);
std::string LeftPad(char fill, std::string_view text, int width);
std::string RightPad(char fill, std::string_view text, int width);
inline std::string ZeroLeftPad(std::string_view text, int width) {
    return LeftPad('0', text, width);
}
inline std::string SpaceLeftPad(std::string_view text, int width) {
    return LeftPad(' ', text, width);
}
inline std::string SpaceRightPad(std::string_view text, int width) {
    return RightPad(' ', text, width);
}
std::string CenterText(std::string_view text, int width);

// Bit strings of the message bitmap (upper-case hex only).
std::string HexDigitToBits(char digit);
std::string BitsToHexDigit(std::string_view bits);
std::string HexToBits(std::string_view hex);

// Texts.
TExplodeArray Explode(std::string_view separator, std::string_view text);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
int FindFrom(std::string_view needle, std::string_view text, int start, bool caseSensitive);
std::string Trim(std::string_view text);  // blanks and control characters at both ends
std::string TrimRight(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string UpperCase(std::string_view text);  // ASCII letters only
// Substring by 1-based position and count, clamped like the host's layouts expect.
std::string Copy(std::string_view text, int position, int count);

// Identifiers, version, dates.
std::string NewReferenceNumber(int length);
std::string ProgramVersion();
std::string CurrentYearMonth(const QDateTime& now);
// Invalid QDateTime when the text does not hold a possible date and time.
QDateTime ParseTimestamp(std::string_view text);
std::string MonthNameUpper(int month);
extern const char* const MonthNames[13];  // index 1 to 12; [0] is empty

// The keyed text scrambler of the activity log.
std::string ScrambleText(std::string_view text, std::string_view key, int minFill, int maxFill);
// Reverses ScrambleText: filler characters are those outside the key.
std::optional<std::string> UnscrambleText(std::string_view scrambled, std::string_view key);
bool IsUsableScrambleKey(std::string_view key);

// Windows-1252 bytes <-> QString, used only at the widget edge.
QString ToQString(std::string_view bytes);
std::string FromQString(const QString& text);
}  // namespace tago
