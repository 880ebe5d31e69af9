/*
 * Builds the messages shown to the operator and hands them to an OperatorUi. The kind of a message
 * comes from position 4 of its eight-character code, and its catalogue letter from position 6.
 * ComposeOperatorMessage looks up a fixed text by catalogue and number, while
 * ComposeResponseMessage picks a text by the number inside a host response code. The Show
 * functions compose the message with the payment point and user held by the OperatorUi and return
 * the result of the button that closed the window.
 */
#include "core/operator_messages.h"

#include "core/text.h"

namespace tago {
namespace {

// Traced through the code, position 4 here is 'W', giving Warning, and position 6 is 'T', so a
// code of any other length still reads the T catalogue.
constexpr std::string_view kFallbackCode = "F00:W-TR";

MessageKind KindOf(std::string_view code) {
    // The code is always eight characters here, because both compose functions substitute the
    // fallback first, so index 4 exists. Any letter other than I, E or C gives Warning.
    switch (code[4]) {
        case 'I':
            return MessageKind::Information;
        case 'E':
            return MessageKind::Error;
        case 'C':
            return MessageKind::Confirmation;
        default:
            return MessageKind::Warning;
    }
}

std::string DefaultTitle(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return "Informasi";
        case MessageKind::Error:
            return "Error";
        case MessageKind::Confirmation:
            return "Konfirmasi";
        case MessageKind::Warning:
            break;
    }
    return "Peringatan";
}

std::string ReplaceMark(std::string_view pattern, std::string_view value) {
    return ReplaceAll(pattern, "%s", value);
}

// Numbers missing from a catalogue, and catalogue letters other than 'T' and 'D', return the
// caller's text unchanged. D 0 and D 10 name the payment point and user handed in from the
// OperatorUi rather than taking them from text.
std::string CatalogueText(char catalogue, int number, std::string_view text,
                          std::string_view paymentPointId, std::string_view userId) {
    if (catalogue == 'T') {
        switch (number) {
            case 13:
                return ReplaceMark("Uang yang di bayar kurang dari jumlah tagihan %s", text);
            case 16:
                return ReplaceMark("Input %s harus diisi !", text);
            case 51:
                return ReplaceMark("Data Laporan %s Tidak Ada !", text);
            case 61:
                return "Pilihan Bulan Laporan Tidak Ada !";
            case 64:
                return "\r\nTRANSAKSI SELESAI\r\n";
            case 99:
                return ReplaceMark("Ada kegagalan proses sistem\rPenyebab --> %s", text);
            default:
                break;
        }
    } else if (catalogue == 'D') {
        switch (number) {
            case 0:
                return "User " + std::string(text) + " Tidak terdaftar di Payment Point " +
                       std::string(paymentPointId);
            case 10:
                return "Password User : \"" + std::string(userId) +
                       "\"\rSUDAH EXPIRED !!!\r\rGanti segera untuk keamanan Loket Anda !!!\r\r"
                       "[Menu Penggantian Password ->\rMenu Utility - Seting Keamanan]";
            case 21:
                return ReplaceMark("Data %s tidak ada !", text);
            case 40:
                return "Yakin proses booking data ?";
            case 41:
                return "Yakin membatalkan proses booking data ?\r\r[BOOKING AKAN DIBATALKAN !!!]";
            case 42:
                return "Yakin membatalkan semua proses ?\r\r[PELUNASAN AKAN DIBATALKAN !!!]";
            case 100:
                return "[DB] :: " + std::string(text);
            default:
                break;
        }
    }
    return std::string(text);
}

}  // namespace

OperatorMessage ComposeOperatorMessage(std::string_view code, int number, std::string_view text,
                                       std::string_view title, std::string_view paymentPointId,
                                       std::string_view userId) {
    OperatorMessage m;
    // A code that is not exactly eight characters is replaced whole, so the later indexing at
    // positions 4 and 6 stays inside it.
    m.code = code.size() == 8 ? std::string(code) : std::string(kFallbackCode);
    m.number = number;
    m.kind = KindOf(m.code);
    m.text = CatalogueText(m.code[6], number, text, paymentPointId, userId);
    // The number goes through ZeroLeftPad with width 2 before it is joined to the code; the
    // response label below joins its number without this.
    m.codeLabel = m.code + ":" + ZeroLeftPad(std::to_string(number), 2);
    m.title = title.empty() ? DefaultTitle(m.kind) : std::string(title);
    return m;
}

OperatorMessage ComposeResponseMessage(std::string_view code, std::string_view responseCode,
                                       std::string_view text, std::string_view title) {
    OperatorMessage m;
    m.code = code.size() == 8 ? std::string(code) : std::string(kFallbackCode);
    // The number is read from the response code from position 3 on. Numbers 0, 20 and 53 replace
    // the caller's text with fixed texts, and any other number keeps the caller's text.
    m.number = ToIntOrZero(Copy(responseCode, 3, static_cast<int>(responseCode.size())));
    m.kind = KindOf(m.code);
    switch (m.number) {
        case 0:
            m.text = "Unknown error !";
            break;
        case 20:
            m.text = "Data Pelanggan tidak ditemukan di server\rCek Id Pelanggan !";
            break;
        case 53:
            m.text = "Data Pelanggan yang Dicari Tidak Ada !";
            break;
        default:
            m.text = std::string(text);
            break;
    }
    m.codeLabel = m.code + ":" + std::to_string(m.number);
    m.title = title.empty() ? DefaultTitle(m.kind) : std::string(title);
    return m;
}

int ShowOperatorMessage(OperatorUi& ui, std::string_view code, int number, std::string_view text,
                        std::string_view title) {
    return ui.Present(
        ComposeOperatorMessage(code, number, text, title, ui.PaymentPointId(), ui.UserId()));
}

// The title is left empty so the kind's default title is used; keepClear is set after composing
// because ComposeOperatorMessage leaves it empty.
int ShowOperatorMessageBeside(OperatorUi& ui, std::string_view code, int number,
                              std::string_view text, const QRect& keepClear) {
    OperatorMessage message =
        ComposeOperatorMessage(code, number, text, {}, ui.PaymentPointId(), ui.UserId());
    message.keepClear = keepClear;
    return ui.Present(message);
}

int ShowResponseMessage(OperatorUi& ui, std::string_view code, std::string_view responseCode,
                        std::string_view text, std::string_view title) {
    return ui.Present(ComposeResponseMessage(code, responseCode, text, title));
}

// Example: text "a|b|c" with n 2 gives "b"; n 0 or n 4 gives an empty string, which a field that
// is itself empty also gives.
std::string PipeField(std::string_view text, int n) {
    if (n < 1) return {};
    const TExplodeArray fields = Explode("|", text);
    if (static_cast<size_t>(n) > fields.size()) return {};
    return fields[static_cast<size_t>(n) - 1];
}

}  // namespace tago
