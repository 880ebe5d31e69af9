/*
 * Text, number and encoding helpers shared across the client: rupiah formatting and Indonesian
 * amount words, number parsing that returns 0 on bad input, 1-based Copy and FindFrom, padding,
 * hex and bit strings, splitting and trimming, reference numbers, timestamp parsing, a keyed
 * scrambler with its inverse, and conversion between bytes and QString through Windows-1252. One
 * random generator is shared: RandomBelow draws from it, NewReferenceNumber reseeds it, and
 * ScrambleText's filler therefore depends on both.
 */
#include "core/text.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <QUuid>

#ifndef TAGO_VERSION_TEXT
// ProgramVersion returns this text when the build does not define TAGO_VERSION_TEXT.
#define TAGO_VERSION_TEXT "0.0.0.0"
#endif

namespace tago {
namespace {

// DigitWord indexes this table with c - '0', so it must be given '0' to '9'.
const char* const kDigitWords[10] = {"NOL",  "SATU", "DUA",   "TIGA",    "EMPAT",
                                     "LIMA", "ENAM", "TUJUH", "DELAPAN", "SEMBILAN"};
// Scale words by group position 3 to 7.
const char* const kScaleWords[5] = {"RIBU", "JUTA", "MILLIAR", "TRILLIYUN", "BILLIUN"};
// Index 0 is empty so that a month number indexes the table directly; MonthNameUpper guards the
// range.
const char* const kMonthUpper[13] = {"",        "JANUARI",  "FEBRUARI", "MARET",   "APRIL",
                                     "MEI",     "JUNI",     "JULI",     "AGUSTUS", "SEPTEMBER",
                                     "OKTOBER", "NOVEMBER", "DESEMBER"};
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
// Keys must use only these 62 characters; the characters a key leaves unused become the
// scrambler's filler.
constexpr std::string_view kScramblerAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Caps what RepeatChar returns, and so the padding that LeftPad, RightPad and CenterText can add.
constexpr int kRepeatCap = 160;

// The unsigned cast keeps bytes 0x80 and above from counting as control characters, so Trim strips
// spaces, tabs, CR, LF and NUL but no high bytes.
bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Seeded once from the steady clock on first use.
std::mt19937& RandomGenerator() {
    static std::mt19937 generator(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

// Uniform integer in 0 .. n-1, and 0 when n is 0.
int RandomBelow(int n) {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(RandomGenerator());
}

const char* DigitWord(char c) {
    return kDigitWords[c - '0'];
}

// Indonesian words of one group of one to three digits; empty for "000".
std::string GroupWords(const std::string& g) {
    std::vector<std::string> pieces;
    auto tensAndUnits = [&pieces](char tens, char units) {
        // Ten and eleven have their own words; 12 to 19 become a digit word followed by "BELAS".
        if (tens == '1') {
            if (units == '0')
                pieces.emplace_back("SEPULUH");
            else if (units == '1')
                pieces.emplace_back("SEBELAS");
            else
                pieces.push_back(std::string(DigitWord(units)) + " BELAS");
        } else {
            if (tens != '0') pieces.push_back(std::string(DigitWord(tens)) + " PULUH");
            if (units != '0') pieces.emplace_back(DigitWord(units));
        }
    };
    // For example, "115" gives "SERATUS LIMA BELAS" and "250" gives "DUA RATUS LIMA PULUH".
    if (g.size() == 1) {
        pieces.emplace_back(DigitWord(g[0]));
    } else if (g.size() == 2) {
        tensAndUnits(g[0], g[1]);
    } else {
        if (g[0] == '1')
            pieces.emplace_back("SERATUS");
        else if (g[0] != '0')
            pieces.push_back(std::string(DigitWord(g[0])) + " RATUS");
        tensAndUnits(g[1], g[2]);
    }
    std::string out;
    for (const auto& p : pieces) {
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

}  // namespace

const char* const MonthNames[13] = {"",        "Januari",  "Februari", "Maret",   "April",
                                    "Mei",     "Juni",     "Juli",     "Agustus", "September",
                                    "Oktober", "November", "Desember"};

std::string FormatRupiah(Money amount) {
    return GroupThousands(std::to_string(amount));
}

// Leading zeros are dropped, then dots go in every three digits from the right: "0001234567" gives
// "1.234.567". Empty or all-zero text gives "0".
std::string GroupThousands(std::string_view text) {
    std::string t = Trim(text);
    size_t firstNonZero = t.find_first_not_of('0');
    if (firstNonZero == std::string::npos)
        t = t.empty() ? "" : "0";
    else
        t = t.substr(firstNonZero);
    if (t.empty()) return "0";
    std::string out;
    const size_t n = t.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += '.';
        out += t[i];
    }
    return out;
}

// Dots are removed first, so " 1.500 " gives 1500. A leading plus is accepted; any other leftover
// character, or a value out of range, gives 0.
Money ParseRupiah(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != '.') s += c;
    std::string t = Trim(s);
    if (t.empty()) return 0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (*first == '+') ++first;
    Money value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return 0;
    return value;
}

std::string DigitsOnly(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

bool IsAllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Built as a double, so very long digit strings lose precision; empty or non-digit text gives 0.
double DigitsToNumber(std::string_view text) {
    if (text.empty() || !IsAllDigits(text)) return 0;
    double value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return value;
}

// Only leading spaces are skipped: "  -42" gives -42, while "42 " gives 0 because the space is not
// a digit.
std::int32_t ToIntOrZero(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string_view rest = text.substr(i);
    if (rest.empty()) return 0;
    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty() || !IsAllDigits(rest)) return 0;
    std::int64_t value = 0;
    for (char c : rest) {
        value = value * 10 + (c - '0');
        // The limit 2147483648 lets "-2147483648" through; a positive 2147483648 then fails the
        // range check below.
        if (value > 2147483648LL) return 0;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return 0;
    return static_cast<std::int32_t>(value);
}

// Empty or all-zero text gives an empty string, unlike GroupThousands, which gives "0".
std::string StripLeadingZeros(std::string_view text) {
    size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// Only bases 2 to 16 are allowed; any other base aborts. For example, 255 with width 4 in base 16
// gives "00FF".
std::string IntToBase(std::uint32_t value, int minWidth, int base) {
    if (base > 16 || base < 2) {
        std::fputs("Assertion failed: Base <= 16\n", stderr);
        std::abort();
    }
    std::string digits;
    do {
        digits.insert(digits.begin(), kHexDigits[value % static_cast<unsigned>(base)]);
        value /= static_cast<unsigned>(base);
    } while (value != 0);
    if (static_cast<int>(digits.size()) < minWidth)
        digits.insert(0, static_cast<size_t>(minWidth) - digits.size(), '0');
    return digits;
}

// The sign is dropped. Digits are grouped in threes from the right: 1250000 gives "1","250","000",
// which read as "SATU JUTA DUA RATUS LIMA PULUH RIBU"; the all-zero group adds nothing.
std::string AmountInWords(Money amount) {
    std::string digits = std::to_string(amount < 0 ? -amount : amount);
    std::vector<std::string> groups;
    size_t head = digits.size() % 3;
    if (head != 0) groups.push_back(digits.substr(0, head));
    for (size_t i = head; i < digits.size(); i += 3)
        groups.push_back(digits.substr(i, 3));

    const int g = static_cast<int>(groups.size());
    std::string out;
    for (int i = 0; i < g; ++i) {
        // The last group gets position 0. The group before it gets 3, so RIBU; the one before that
        // 4, so JUTA, and so on up to 7.
        const int position = (i == g - 1) ? 0 : g + 1 - i;
        std::string words = GroupWords(groups[static_cast<size_t>(i)]);
        if (words.empty()) continue;
        // A lone "1" in the thousands position reads SERIBU, but 1000000 still reads "SATU JUTA".
        if (position == 3 && groups[static_cast<size_t>(i)] == "1") {
            words = "SERIBU";
        } else if (position >= 3 && position <= 7) {
            words += ' ';
            words += kScaleWords[position - 3];
        }
        if (!out.empty()) out += ' ';
        out += words;
    }
    return Trim(out);
}

std::string RepeatChar(char fill, int count) {
    if (count < 1) return {};
    return std::string(static_cast<size_t>(std::min(count, kRepeatCap)), fill);
}

// Text shorter than the width is padded on the left. Longer text is cut to its first width
// characters, as in RightPad and CenterText.
std::string LeftPad(char fill, std::string_view text, int width) {
    const int length = static_cast<int>(text.size());
    if (length < width) return RepeatChar(fill, width - length) + std::string(text);
    return std::string(text.substr(0, static_cast<size_t>(std::max(width, 0))));
}

std::string RightPad(char fill, std::string_view text, int width) {
    const int length = static_cast<int>(text.size());
    if (length < width) return std::string(text) + RepeatChar(fill, width - length);
    return std::string(text.substr(0, static_cast<size_t>(std::max(width, 0))));
}

// For "abc" at width 10: 5 - 1 = 4 spaces go in front, then 3 behind, for 10 characters in all.
std::string CenterText(std::string_view text, int width) {
    const int length = static_cast<int>(text.size());
    if (length >= width)
        return std::string(text.substr(0, static_cast<size_t>(std::max(width, 0))));
    std::string out = RepeatChar(' ', width / 2 - length / 2) + std::string(text);
    return out + RepeatChar(' ', width - static_cast<int>(out.size()));
}

// Only upper-case hex digits are accepted: 'A' gives "1010", while 'a' gives an empty string, so
// HexToBits silently drops such characters.
std::string HexDigitToBits(char digit) {
    size_t value = kHexDigits.find(digit);
    if (value == std::string_view::npos) return {};
    std::string bits(4, '0');
    for (int i = 0; i < 4; ++i)
        if (value & (8u >> i)) bits[static_cast<size_t>(i)] = '1';
    return bits;
}

std::string BitsToHexDigit(std::string_view bits) {
    if (bits.size() != 4) return {};
    unsigned value = 0;
    for (char c : bits) {
        if (c != '0' && c != '1') return {};
        value = value * 2 + static_cast<unsigned>(c - '0');
    }
    return std::string(1, kHexDigits[value]);
}

std::string HexToBits(std::string_view hex) {
    std::string out;
    out.reserve(hex.size() * 4);
    for (char c : hex)
        out += HexDigitToBits(c);
    return out;
}

// Empty pieces are kept: "a,,b," split on "," gives "a", "", "b", "". Empty text gives one empty
// piece.
TExplodeArray Explode(std::string_view separator, std::string_view text) {
    TExplodeArray pieces;
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// Matches are found left to right without overlap, and inserted text is not searched again:
// replacing "aa" with "b" in "aaa" gives "ba".
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

// start and the result are 1-based, with 0 meaning not found. FindFrom("b", "abcb", 3, true) gives
// 4. Case folding only covers ASCII letters.
int FindFrom(std::string_view needle, std::string_view text, int start, bool caseSensitive) {
    if (start < 1) start = 1;
    if (needle.empty() || text.empty() || static_cast<int>(text.size()) < start ||
        needle.size() > text.size())
        return 0;
    auto fold = [caseSensitive](char c) {
        return (!caseSensitive && c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    };
    for (size_t i = static_cast<size_t>(start - 1); i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && fold(text[i + k]) == fold(needle[k]))
            ++k;
        if (k == needle.size()) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string Trim(std::string_view text) {
    return TrimLeft(TrimRight(text));
}

std::string TrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && IsBlankOrControl(text[end - 1]))
        --end;
    return std::string(text.substr(0, end));
}

std::string TrimLeft(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && IsBlankOrControl(text[begin]))
        ++begin;
    return std::string(text.substr(begin));
}

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// position is 1-based and clamped to at least 1, and a count past the end is cut short:
// Copy("abcdef", 5, 10) gives "ef".
std::string Copy(std::string_view text, int position, int count) {
    if (position < 1) position = 1;
    if (count <= 0 || position > static_cast<int>(text.size())) return {};
    return std::string(text.substr(static_cast<size_t>(position - 1), static_cast<size_t>(count)));
}

// The reference is the decimal text of the UUID's fields joined together, or a timestamp if the
// UUID is null. It is topped up with random 0 to 99 values when too short, then cut to length; a
// length of zero or less gives an empty string.
std::string NewReferenceNumber(int length) {
    std::string digits;
    const QUuid guid = QUuid::createUuid();
    if (!guid.isNull()) {
        digits += std::to_string(guid.data1);
        digits += std::to_string(guid.data2);
        digits += std::to_string(guid.data3);
        for (unsigned char b : guid.data4)
            digits += std::to_string(b);
    } else {
        digits = QDateTime::currentDateTime().toString("yyyyMMddhhmmsszzz").toStdString();
    }
    if (static_cast<int>(digits.size()) < length) {
        // This reseeds the shared generator, which also changes the filler that later ScrambleText
        // calls draw.
        RandomGenerator().seed(
            static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
        while (static_cast<int>(digits.size()) < length)
            digits += std::to_string(RandomBelow(100));
    }
    return digits.substr(0, static_cast<size_t>(std::max(length, 0)));
}

std::string ProgramVersion() {
    return TAGO_VERSION_TEXT;
}

std::string CurrentYearMonth(const QDateTime& now) {
    return now.toString("yyyyMM").toStdString();
}

// Reads the fixed layout yyyy-MM-dd hh:mm, with year, month, day, hour and minute at positions 1,
// 6, 9, 12 and 15. Unreadable parts become 0, which leads to an invalid date and a null QDateTime.
QDateTime ParseTimestamp(std::string_view text) {
    auto part = [text](int position, int count) {
        return ToIntOrZero(Copy(text, position, count));
    };
    const int secondPos = static_cast<int>(text.size()) - 1;
    const QDate date(part(1, 4), part(6, 2), part(9, 2));
    // Seconds are read from the last two characters of the text, wherever they fall.
    const QTime time(part(12, 2), part(15, 2), secondPos >= 1 ? part(secondPos, 2) : 0);
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

std::string MonthNameUpper(int month) {
    return (month >= 1 && month <= 12) ? kMonthUpper[month] : "";
}

// A usable key has at least 16 characters, all from the 62-character alphabet, with no character
// used twice.
bool IsUsableScrambleKey(std::string_view key) {
    if (key.size() < 16) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        if (kScramblerAlphabet.find(key[i]) == std::string_view::npos) return false;
        if (key.find(key[i], i + 1) != std::string_view::npos) return false;
    }
    return true;
}

// Each byte becomes two key characters, the low nibble first and then the high one, looked up in a
// copy of the key that rotates right by one after every character. Random filler characters go
// before and after each emitted character.
std::string ScrambleText(std::string_view text, std::string_view key, int minFill, int maxFill) {
    // Fill bounds given in the wrong order are swapped, and a negative minimum becomes 0.
    if (maxFill < minFill) std::swap(minFill, maxFill);
    if (minFill < 0) minFill = 0;
    if (!IsUsableScrambleKey(key)) return {};

    std::string filler;
    // Filler never shares a character with the key, which lets UnscrambleText drop it by
    // membership alone. A key that uses all 62 characters leaves no filler.
    for (char c : kScramblerAlphabet)
        if (key.find(c) == std::string_view::npos) filler += c;

    std::string k(key);
    auto rotateRight = [&k] { std::rotate(k.rbegin(), k.rbegin() + 1, k.rend()); };
    std::string emitted;
    emitted.reserve(text.size() * 2);
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Only the first 16 positions of the rotating key are ever used: byte 0x41 emits k[1],
        // then k[4] after one rotation.
        emitted += k[b & 15u];
        rotateRight();
        emitted += k[b >> 4];
        rotateRight();
    }

    // A pick draws without putting back, so it can hold at most the whole filler alphabet.
    auto pick = [&filler](int n) {
        std::string pool = filler;
        std::string out;
        n = std::min(n, static_cast<int>(pool.size()));
        for (int i = 0; i < n; ++i) {
            const int at = RandomBelow(static_cast<int>(pool.size()));
            out += pool[static_cast<size_t>(at)];
            pool.erase(static_cast<size_t>(at), 1);
        }
        return out;
    };
    // maxFill is capped at 100. When spread is zero or less, RandomBelow gives 0, so each gap
    // holds exactly minFill characters, limited by the filler's size.
    const int spread = std::min(maxFill, 100) - minFill;
    // The leading gap draws one character more than a later gap with the same random draw.
    std::string out = pick(minFill + RandomBelow(spread) + 1);
    for (char c : emitted) {
        out += c;
        out += pick(minFill + RandomBelow(spread));
    }
    return out;
}

// Characters outside the key are skipped as filler, and characters outside the alphabet make the
// result nullopt. The key is rotated exactly as ScrambleText rotates it, so both sides index the
// same positions.
std::optional<std::string> UnscrambleText(std::string_view scrambled, std::string_view key) {
    if (!IsUsableScrambleKey(key)) return std::nullopt;
    std::string k(key);
    auto rotateRight = [&k] { std::rotate(k.rbegin(), k.rbegin() + 1, k.rend()); };
    std::string keyChars;
    for (char c : scrambled) {
        if (key.find(c) != std::string_view::npos)
            keyChars += c;
        else if (kScramblerAlphabet.find(c) == std::string_view::npos)
            return std::nullopt;
    }
    // Every byte needs a pair of key characters, so an odd count cannot be decoded.
    if (keyChars.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < keyChars.size(); i += 2) {
        const size_t low = k.find(keyChars[i]);
        rotateRight();
        const size_t high = k.find(keyChars[i + 1]);
        rotateRight();
        // An index above 15 names a key position that ScrambleText never emits, so the text is
        // rejected.
        if (low > 15 || high > 15) return std::nullopt;
        out += static_cast<char>((high << 4) | low);
    }
    return out;
}

namespace {
// Windows-1252 code points for bytes 0x80..0x9F; the rest equals Latin-1.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

// Bytes 0x80 to 0x9F map through the table, and every other byte maps to the code point of the
// same value.
QString ToQString(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

// Reverses ToQString: characters below 0x80 or from 0xA0 to 0xFF map to the same byte, table
// entries map back to 0x80 to 0x9F, and anything else becomes '?'.
std::string FromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u) mapped = static_cast<char>(0x80 + i);
        out += mapped;
    }
    return out;
}

}  // namespace tago
