// ISO 8583 in printable ASCII: the message object the engine fills and the screens unpack.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tago {

class ActivityLog;

// One data element. Layout fields come from the field table; Value is the content.
struct TBitElement {
    bool Present = false;
    std::string_view Name = "not defined";  // display label, always a static text
    std::string Value;
    // >0 fixed length; <0 variable with |Length| prefix digits (-2 LLVAR, -3 LLLVAR); 0 undefined.
    int Length = 0;
    std::uint8_t PadSide = 0;  // 0 pad on the left, 1 on the right (fixed elements only)
    char PadChar = '0';
};

class TIso8583 {
  public:
    static constexpr int MaxBit = 128;
    // The longest body a two-byte length header can frame (it counts itself).
    static constexpr std::size_t MaxBody = 65533;

    TIso8583() = default;
    virtual ~TIso8583() = default;

    // Present exactly when the text has something besides blanks and control characters.
    void SetBit(int element, std::string_view text);
    const std::string& GetBit(int element) const;
    bool IsPresent(int element) const;

    // Two length bytes + MTI + hex bitmap + elements. A non-empty mti wins over the kind.
    // Refused (empty result, reason in PackError and on the log when given) when a variable
    // element outgrows its length prefix or the body outgrows the length header.
    std::string Pack(int kind, std::string_view mti = {}, const ActivityLog* log = nullptr) const;
    // Parses a text that begins with the MTI. Never fails: missing text reads as empty.
    void Unpack(std::string_view text);
    void ResetElements();

    const TBitElement& Element(int element) const;
    TBitElement& Element(int element);
    const std::string& RawMessage() const { return rawMessage_; }
    const std::string& PackError() const { return packError_; }

    static std::string_view MtiOfKind(int kind);

  protected:
    std::array<TBitElement, MaxBit + 1> elements_{};

  private:
    std::string rawMessage_;
    mutable std::string packError_;
};

// The host's message: the field table loaded.
class TIsoAJN : public TIso8583 {
  public:
    TIsoAJN();
};

}  // namespace tago
