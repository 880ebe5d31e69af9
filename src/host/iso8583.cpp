/*
 * Packs and parses ISO 8583 messages written as printable text: a four-character MTI, a hex bitmap
 * of 16 or 32 digits, then the present elements in ascending order. Elements live in a 129-slot
 * array indexed by element number; the layout fields come from the field table loaded by TIsoAJN,
 * while SetBit and Unpack fill Value and Present. Pack uses the layout to size and write each
 * element behind a two-byte frame header, and Unpack uses the same layout to find where each
 * element ends.
 */
#include "host/iso8583.h"

#include <algorithm>

#include "core/activity_log.h"

namespace tago {
namespace {

constexpr std::string_view kHex = "0123456789ABCDEF";

// Present means at least one byte above space; blanks and control characters alone count as empty.
bool HasContent(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ') return true;
    return false;
}

// -1 for anything but an upper-case hex digit (the host writes bitmaps in upper case).
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A length prefix: plain decimal digits, anything else reads as 0.
std::size_t PrefixValue(std::string_view digits) {
    // At most nine digits, so the value cannot overflow; empty, longer or non-digit prefixes give
    // 0, which Unpack reads as an empty element.
    if (digits.empty() || digits.size() > 9) return 0;
    std::size_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

// The largest length a prefix of that many digits can state: 2 gives 99, 3 gives 999; above 18
// digits the power of ten would overflow, so the limit becomes the maximum size_t.
std::size_t PrefixLimit(int digits) {
    if (digits > 18) return static_cast<std::size_t>(-1);
    std::size_t limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    return limit - 1;
}

std::string_view Slice(std::string_view text, std::size_t position, std::size_t count) {
    if (position >= text.size()) return {};
    return text.substr(position, count);
}

struct FieldRow {
    int element;
    std::string_view name;
    int length;
    std::uint8_t padSide;
    char padChar;
};

// Elements 0 and 1 have length 0 because Pack writes the MTI and bitmap itself; element numbers
// absent here keep the default undefined layout.
constexpr FieldRow kFieldTable[] = {
    {0, "mti", 0, 0, '0'},
    {1, "bitmap", 0, 0, '0'},
    {2, "pan", -2, 0, '0'},
    {3, "processing code", 6, 0, '0'},
    {4, "transaction amount", 12, 0, '0'},
    {5, "Settlement amount", 12, 0, '0'},
    {7, "transmisi date-time", 10, 0, '0'},
    {11, "stan", 6, 0, '0'},
    {12, "local time", 6, 0, '0'},
    {13, "local date", 4, 0, '0'},
    {14, "expired date", 4, 0, '0'},
    {15, "settlement date", 4, 0, '0'},
    {18, "merchant type", 4, 0, '0'},
    {22, "pin logon", 3, 0, '0'},
    {24, "NII", 3, 0, '0'},
    {28, "Admin fee", 8, 0, '0'},
    {32, "CA Code", -2, 0, '0'},
    {35, "track 2 data", -2, 1, '0'},
    {37, "RRN", 12, 0, '0'},
    {39, "response code", 2, 0, '0'},
    {40, "Service restriction code", 3, 0, '0'},
    {41, "Terminal ID", 8, 0, '0'},
    {42, "Terminal Code", 15, 1, ' '},
    {43, "Terminal Location", 40, 0, '0'},
    {45, "Track 1 data", -2, 0, '0'},
    {46, "additional data 0 - private", -3, 0, '0'},
    {47, "additional data 0 - private", -3, 0, '0'},
    {48, "additional data 1 - private", -3, 0, '0'},
    {49, "currency code", 3, 0, '0'},
    {55, "Reserved ISO", -3, 0, '0'},
    {56, "Reserved ISO", -3, 0, '0'},
    {60, "OriSTAN Settle", -3, 0, '0'},
    {61, "Verification ID", -3, 0, '0'},
    {62, "Screen&Receipt Fmt", -3, 0, '0'},
    {63, "S/W Format Code", -3, 0, '0'},
    {70, "network manajement", 3, 0, '0'},
    {90, "ori data element", 42, 0, '0'},
    {92, " \tFile security code", 2, 0, '0'},
    {102, "source account", -2, 0, '0'},
    {103, "destination account", -3, 0, '0'},
    {119, "private-0", -3, 0, '0'},
    {120, "private-1", -3, 0, '0'},
    {121, "private-2", -3, 0, '0'},
    {122, "private-3", -3, 0, '0'},
    {123, "private-4", -3, 0, '0'},
    {124, "private-5", -3, 0, '0'},
    {125, "private-6", -3, 0, '0'},
    {127, "authentication", -3, 0, '0'},
};

const std::string kEmpty;
TBitElement gNoElement;

}  // namespace

std::string_view TIso8583::MtiOfKind(int kind) {
    // Unknown kinds give "9994"; several kinds share one MTI, e.g. 1 and 3 both give "0200".
    switch (kind) {
        case 1:
            return "0200";
        case 2:
            return "0210";
        case 3:
            return "0200";
        case 4:
            return "0242";
        case 5:
            return "0400";
        case 6:
            return "0401";
        case 7:
            return "0410";
        case 8:
            return "0600";
        case 9:
            return "0601";
        case 10:
            return "0201";
        case 11:
            return "0800";
        case 12:
            return "0810";
        case 13:
            return "0500";
        case 14:
            return "0510";
        case 15:
            return "0320";
        case 16:
            return "0330";
        case 17:
            return "0420";
        case 18:
            return "0421";
        case 19:
            return "0330";
        case 20:
            return "0220";
        case 21:
            return "0221";
        case 99:
            return "0682";
        default:
            return "9994";
    }
}

void TIso8583::SetBit(int element, std::string_view text) {
    // Out-of-range numbers are ignored. Only Value and Present change and the layout stays, so "
    // " is stored but leaves the element absent.
    if (element < 0 || element > MaxBit) return;
    TBitElement& e = elements_[static_cast<std::size_t>(element)];
    e.Value.assign(text);
    e.Present = HasContent(text);
}

const std::string& TIso8583::GetBit(int element) const {
    if (element < 0 || element > MaxBit) return kEmpty;
    return elements_[static_cast<std::size_t>(element)].Value;
}

bool TIso8583::IsPresent(int element) const {
    return element >= 0 && element <= MaxBit &&
           elements_[static_cast<std::size_t>(element)].Present;
}

const TBitElement& TIso8583::Element(int element) const {
    if (element < 0 || element > MaxBit) return gNoElement;
    return elements_[static_cast<std::size_t>(element)];
}

TBitElement& TIso8583::Element(int element) {
    // Out-of-range numbers get a shared dummy that is wiped on each such call, so writes through
    // it never reach the message.
    if (element < 0 || element > MaxBit) {
        gNoElement = TBitElement{};
        return gNoElement;
    }
    return elements_[static_cast<std::size_t>(element)];
}

void TIso8583::ResetElements() {
    for (TBitElement& e : elements_)
        e = TBitElement{};
    rawMessage_.clear();
}

std::string TIso8583::Pack(int kind, std::string_view mti, const ActivityLog* log) const {
    packError_.clear();
    const std::string_view type = mti.empty() ? MtiOfKind(kind) : mti;

    // First pass: sizes, the bitmap and the limits.
    std::uint64_t words[2] = {0, 0};  // bits 1..64 and 65..128, most significant first
    std::size_t dataSize = 0;
    // Starts at 2 because the MTI and bitmap are not ordinary elements; bit 1 is set below only
    // when a secondary bitmap is needed.
    for (int k = 2; k <= MaxBit; ++k) {
        const TBitElement& e = elements_[static_cast<std::size_t>(k)];
        if (!e.Present) continue;
        // Bit k sits in word (k-1)/64 at position 63-(k-1)%64, so element 2 sets
        // 0x4000000000000000 in word 0 and element 65 sets the top bit of word 1.
        words[(k - 1) / 64] |= std::uint64_t{1} << (63 - (k - 1) % 64);
        if (e.Length > 0) {
            dataSize += static_cast<std::size_t>(e.Length);
        } else {
            const int digits = -e.Length;
            // Length 0 elements have no prefix and skip this limit; a 100-character value in an
            // LLVAR element exceeds 99, stops the pass and leaves packError_ set.
            if (digits > 0 && e.Value.size() > PrefixLimit(digits)) {
                packError_ = "element " + std::to_string(k) + " holds " +
                             std::to_string(e.Value.size()) + " characters, more than " +
                             std::to_string(PrefixLimit(digits));
                break;
            }
            // Variable elements cost their prefix digits plus the value, e.g. 2 + 16 for a
            // 16-digit LLVAR PAN.
            dataSize += static_cast<std::size_t>(digits) + e.Value.size();
        }
    }
    // Any element above 64 forces the secondary bitmap, flagged by bit 1, and doubles the bitmap
    // to 32 hex digits.
    const bool secondary = words[1] != 0;
    if (secondary) words[0] |= std::uint64_t{1} << 63;
    const std::size_t bitmapDigits = secondary ? 32 : 16;
    const std::size_t bodySize = type.size() + bitmapDigits + dataSize;
    if (packError_.empty() && bodySize > MaxBody)
        packError_ = "body of " + std::to_string(bodySize) + " characters, more than " +
                     std::to_string(MaxBody);
    if (!packError_.empty()) {
        if (log != nullptr) log->WriteActivityLog("[ISO] pack refused: " + packError_);
        return {};
    }

    const std::size_t frameSize = bodySize + 2;
    std::string out(frameSize, '\0');
    char* p = out.data();
    *p++ = static_cast<char>(frameSize / 256);
    *p++ = static_cast<char>(frameSize % 256);
    p = std::copy(type.begin(), type.end(), p);
    // Each 64-bit word becomes 16 upper-case hex digits, high nibble first; with only element 3
    // present the bitmap reads "2000000000000000".
    for (std::size_t w = 0; w < bitmapDigits / 16; ++w)
        for (int shift = 60; shift >= 0; shift -= 4)
            *p++ = kHex[(words[w] >> shift) & 0xF];
    for (int k = 2; k <= MaxBit; ++k) {
        const TBitElement& e = elements_[static_cast<std::size_t>(k)];
        if (!e.Present) continue;
        const std::string& v = e.Value;
        if (e.Length > 0) {
            const std::size_t width = static_cast<std::size_t>(e.Length);
            // Longer values keep their first width characters; shorter ones are padded with
            // PadChar on the side PadSide names.
            if (v.size() >= width) {
                p = std::copy_n(v.begin(), width, p);
            } else if (e.PadSide == 0) {
                p = std::fill_n(p, width - v.size(), e.PadChar);
                p = std::copy(v.begin(), v.end(), p);
            } else {
                p = std::copy(v.begin(), v.end(), p);
                p = std::fill_n(p, width - v.size(), e.PadChar);
            }
        } else {
            std::size_t n = v.size();
            // The length is written right to left into the prefix slots, so a 7-character LLLVAR
            // value gets "007"; a zero-digit undefined layout writes the value bare.
            for (int d = -e.Length - 1; d >= 0; --d) {
                p[d] = static_cast<char>('0' + n % 10);
                n /= 10;
            }
            p += -e.Length;
            p = std::copy(v.begin(), v.end(), p);
        }
    }
    return out;
}

void TIso8583::Unpack(std::string_view text) {
    rawMessage_.assign(text);
    const std::string_view mti = Slice(text, 0, 4);
    const int first = text.size() > 4 ? HexValue(text[4]) : -1;
    // A first bitmap digit of 0 to 7 has bit 1 clear, so the bitmap is 16 digits; 8 to F, a
    // non-hex character or a text of four characters or fewer means 32.
    const std::size_t bitmapDigits = (first >= 0 && first < 8) ? 16 : 32;
    const std::string_view bitmap = Slice(text, 4, bitmapDigits);
    std::size_t position = 4 + bitmapDigits;

    // Bit k is the k-th character of the bit string; digits that are not hex add no bits.
    bool bits[MaxBit + 1] = {};
    // Bits are numbered from 1, so 32 hex digits fill bits 1 to 128, exactly up to the array's
    // last index.
    int bitCount = 0;
    for (char c : bitmap) {
        const int value = HexValue(c);
        if (value < 0) continue;
        for (int i = 3; i >= 0; --i)
            bits[++bitCount] = (value >> i) & 1;
    }

    // The MTI and bitmap are stored only when a bitmap was read; elements whose bit is clear keep
    // whatever value they held before.
    if (!bitmap.empty()) {
        TBitElement& m = elements_[0];
        m.Value.assign(mti);
        m.Length = static_cast<int>(mti.size());
        m.Present = HasContent(mti);
        TBitElement& b = elements_[1];
        b.Value.assign(bitmap);
        b.Length = static_cast<int>(bitmap.size());
        b.Present = HasContent(bitmap);
    }

    for (int k = 2; k <= bitCount; ++k) {
        if (!bits[k]) continue;
        TBitElement& e = elements_[static_cast<std::size_t>(k)];
        std::string_view value;
        // Length below 1 includes undefined (0) layouts, which read zero prefix digits and so take
        // an empty value without moving.
        if (e.Length < 1) {
            const std::size_t digits = static_cast<std::size_t>(-e.Length);
            // Example: an LLVAR prefix "12" takes the next 12 characters; a non-digit prefix gives
            // 0, so only the prefix is consumed.
            const std::size_t n = PrefixValue(Slice(text, position, digits));
            value = Slice(text, position + digits, n);
            position += digits + n;
        } else {
            const std::size_t width = static_cast<std::size_t>(e.Length);
            value = Slice(text, position, width);
            position += width;
        }
        // Clamped so that a truncated message leaves later elements empty instead of reading past
        // the end.
        if (position > text.size()) position = text.size();
        e.Value.assign(value);
        e.Present = HasContent(value);
    }
}

// Copies each field-table row into its element's layout; values stay empty until SetBit or Unpack
// fills them.
TIsoAJN::TIsoAJN() {
    for (const FieldRow& row : kFieldTable) {
        TBitElement& e = elements_[static_cast<std::size_t>(row.element)];
        e.Name = row.name;
        e.Length = row.length;
        e.PadSide = row.padSide;
        e.PadChar = row.padChar;
    }
}

}  // namespace tago
