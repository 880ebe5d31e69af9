/*
 * Turns a host receipt text and the counter's printer settings into the lines to print and, for
 * dot-matrix printing, the bytes of the job. ComposeReceipt picks the paper and the column layout.
 * It formats each "|"-ended piece by its two-letter prefix through FormatLine, adds the header and
 * verification lines, pads to the paper's line count, and chooses the route: ink, a raw line job
 * or a spooled file. The check code is built from the stamp's prefix and suffix, which
 * ReadReceiptCheckTexts reads from the site profile.
 */
#include "print/receipt_composer.h"

#include <algorithm>

#include "core/digest.h"
#include "core/site_profile.h"
#include "core/text.h"

namespace tago {
namespace {

// Separates the main part from the stub part of the host text. Only the two-column layout of paper
// "3" splits on it; the other layouts delete it.
constexpr std::string_view kPartMarker = "[*-*]";
// A product code that, once trimmed, suppresses the header, reference and check-code lines.
constexpr std::string_view kNoReceiptProduct = "000000";
// Column widths in characters: the main column, the stub column beside it, the narrow papers, and
// the centred header.
constexpr int kMainWidth = 85;
constexpr int kStubWidth = 34;
constexpr int kNarrowWidth = 40;
constexpr int kHeaderWidth = 82;

std::string Esc(std::string_view rest) {
    return "\x1b" + std::string(rest);
}
// n goes out as one raw byte, so EscN('3', 27) is the three bytes 1B 33 1B.
std::string EscN(char command, int n) {
    return std::string{'\x1b', command, static_cast<char>(n)};
}
const std::string SI = "\x0f";

bool IsNoReceiptProduct(const ReceiptInput& input) {
    return Trim(input.productCode) == kNoReceiptProduct;
}

// What the formatting of one line depends on.
struct LineStyle {
    bool dotMatrix = false;
    bool lx = false;
    std::string paper;
    bool narrow = false;
    bool stub = false;  // the stub column of a two-part receipt
    int width = kMainWidth;
};

// "LB" on a dot-matrix printer, before padding.
std::string LargeBold(std::string_view text, const LineStyle& style) {
    const std::string t(text);
    // On paper "2", a STROOM text with a colon keeps everything up to the first colon inside ESC E
    // and ESC F. The value after the colon is also wrapped in ESC w1 ESC W1 and ESC W0 ESC w0.
    // Without a colon, the text falls through to the paper "2" rule below.
    if (style.paper == "2" && t.find("STROOM") != std::string::npos) {
        const size_t colon = t.find(':');
        if (colon != std::string::npos)
            return Esc("E") + t.substr(0, colon + 1) + Esc("w1") + Esc("W1") + t.substr(colon + 1) +
                   Esc("W0") + Esc("w0") + Esc("F");
    }
    // LX models get shorter sequences: on papers "1", "2" and "3" they drop the ESC E/ESC F pair,
    // and on other papers they get no codes at all.
    if (style.paper == "1" || style.paper == "2")
        return style.lx ? Esc("g") + t + Esc("M") : Esc("E") + Esc("g") + t + Esc("M") + Esc("F");
    if (style.paper == "3")
        return style.lx ? Esc("W1") + t + Esc("W0")
                        : Esc("W1") + Esc("E") + t + Esc("F") + Esc("W0");
    return style.lx ? t : Esc("E") + t + Esc("F");
}

std::string FormatLine(std::string_view piece, const LineStyle& style) {
    const std::string line = Trim(piece);
    // The first two characters select the format, and rest is the text after them. For example,
    // "RGRp 10.000." loses its final dot and is right-aligned in 82 columns (85 − 3), or in the
    // full width on narrow paper.
    const std::string prefix = line.substr(0, std::min<size_t>(2, line.size()));
    std::string rest = line.size() > 2 ? line.substr(2) : std::string();
    const int width = style.width;
    // Ink printing marks bold with <b> tags; dot-matrix printing uses escape codes or nothing.
    const bool ink = !style.dotMatrix;

    if (prefix == "CN") return CenterText(rest, width);
    if (prefix == "LF") return SpaceRightPad(rest, width);
    if (prefix == "RG") {
        if (!rest.empty() && rest.back() == '.') rest.pop_back();
        return SpaceLeftPad(rest, style.narrow ? width : width - 3);
    }
    if (prefix == "LB") {
        if (ink) return "<b>" + SpaceRightPad(rest, width) + "</b>";
        if (style.narrow) return SpaceRightPad(rest, width);
        return SpaceRightPad(LargeBold(rest, style), width);
    }
    if (prefix == "CB") {
        if (ink) return "<b>" + CenterText(rest, width) + "</b>";
        if (style.narrow || style.lx) return CenterText(rest, width);
        return CenterText(Esc("E") + rest + Esc("F"), width);
    }
    // A line without a known prefix is kept whole, prefix letters included. Only in the stub
    // column is it padded, so the main column starts at the same place.
    return style.stub ? SpaceRightPad(line, width) : line;
}

// Every "|"-ended piece of a part; what follows the last "|" is not printed.
std::vector<std::string> ReceiptPieces(std::string_view text) {
    TExplodeArray pieces = Explode("|", text);
    // The last element is the text after the final "|"; "A|B|x" gives A and B.
    pieces.pop_back();
    return pieces;
}

std::string StartSequence(const std::string& paper, bool lx, bool pln) {
    // Every start sequence begins with ESC @. Any paper other than "0", "1", "2", "4" and "5"
    // takes the final branch, which ComposeReceipt lets happen only for "3".
    const std::string reset = Esc("@");
    if (paper == "0" || paper == "4" || paper == "5") {
        std::string s = reset + EscN('3', 27) + Esc("g");
        if (lx) s += Esc("U1") + EscN('!', 1);
        return s;
    }
    if (paper == "1") return reset + SI + EscN('3', 26) + Esc("M") + (lx ? Esc("U1") : "");
    if (paper == "2") {
        if (lx)
            return pln ? reset + EscN('3', 23) + Esc("M") + Esc("U1")
                       : reset + SI + EscN('3', 22) + Esc("M") + Esc("U1");
        return pln ? reset + Esc("jA") + EscN('3', 23) + Esc("M")
                   : reset + Esc("jA") + SI + EscN('3', 23) + Esc("M");
    }
    // "3"
    return lx ? reset + SI + EscN('3', 22) + Esc("M") + Esc("U1")
              : reset + Esc("jA") + EscN('3', 25) + Esc("g");
}

std::string FinalFeed(const std::string& paper, bool lx, bool pln) {
    // The count goes out as the n of ESC J. For example, paper "2" on an LX model with a PLN
    // product gives ESC J 89.
    int n = 54;
    if (paper == "1") n = 64;
    if (paper == "2") n = lx ? (pln ? 89 : 22) : (pln ? 61 : 60);
    if (paper == "3") n = lx ? 22 : 34;
    if (paper == "4" && lx) n = 28;
    if (paper == "5" && lx) n = 22;
    return EscN('J', n);
}

void FillTo(std::vector<std::string>& lines, size_t count) {
    while (lines.size() < count)
        lines.emplace_back();
}

// The length must match exactly and only ASCII A to Z is allowed, so an empty or lower-case value
// fails.
bool IsUpperLetters(const std::string& text, size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

bool IsBlank(const std::string& line) {
    return Trim(line).empty();
}

// Paper "3": half a form when the receipt fits in 24 lines, otherwise a full form of 48.
// offset: lines that do not count towards the form.
void FillForm(std::vector<std::string>& lines, size_t offset) {
    // Only lines after offset are counted. 20 counted lines are padded to 24 and stop there; 30
    // are padded to 48. When 24 lines end in text and the 23rd is blank, the text moves up a line,
    // freeing the last line and keeping the half form. If the 23rd also has text, the form grows
    // to 48.
    const size_t counted = lines.size() - offset;
    FillTo(lines, 24 + offset);
    const size_t n = lines.size();
    if (!lines[n - 1].empty() && IsBlank(lines[n - 2])) {
        lines[n - 2] = lines[n - 1];
        lines[n - 1].clear();
    }
    if (counted <= 24 && lines.back().empty()) return;
    FillTo(lines, 48 + offset);
}

}  // namespace

bool IsLxFamily(std::string_view printerModel) {
    return printerModel == "LX-300" || printerModel == "LX-800";
}

bool IsPlnProduct(std::string_view productCode) {
    const std::string code = Trim(productCode);
    return code == "100301" || code == "100302" || code == "100311";
}

int ReceiptFontSize(std::string_view configPaper, bool dotMatrixMode) {
    if (configPaper == "0") return 10;
    if (configPaper == "1") return 8;
    if (configPaper == "2") return 6;
    if (configPaper == "3") return 4;
    if (configPaper == "4") return dotMatrixMode ? 4 : 8;
    if (configPaper == "5") return 10;
    return -1;
}

std::string ReceiptHeader(const ReceiptInput& input, const ReceiptStamp& stamp) {
    if (IsNoReceiptProduct(input)) return {};
    const std::string label = input.copyLabel.empty() ? "ASLI" : input.copyLabel;
    return "*** " + label + "/" + stamp.printTime.toString("yyyyMMddHHmmss").toStdString() + "/" +
           stamp.version + " ***";
}

std::string ReceiptReferenceText(const ReceiptInput& input, const ReceiptStamp& stamp) {
    if (IsNoReceiptProduct(input)) return {};
    return input.reference1 + "/" + input.reference2 + "/" + stamp.userId;
}

std::string ReceiptCheckCode(const ReceiptInput& input, const ReceiptStamp& stamp) {
    if (IsNoReceiptProduct(input)) return {};
    // The digest input is the reference text wrapped in the site letters. For example, prefix AB,
    // suffix WXYZ, references R1 and R2 and user U give the digest of "ABR1/R2/UWXYZ".
    return Md5HexUpper(stamp.checkPrefix + input.reference1 + "/" + input.reference2 + "/" +
                       stamp.userId + stamp.checkSuffix);
}

bool ReadReceiptCheckTexts(const SiteProfile& site, ReceiptStamp& stamp, std::string* error) {
    // The prefix is checked first, so only the first problem is reported. The stamp changes only
    // when both pass, and error must point to a string.
    const std::string prefix = site.Value("receipt", "check_prefix");
    const std::string suffix = site.Value("receipt", "check_suffix");
    if (!IsUpperLetters(prefix, 2)) {
        *error = "[receipt] check_prefix must be two upper-case letters";
        return false;
    }
    if (!IsUpperLetters(suffix, 4)) {
        *error = "[receipt] check_suffix must be four upper-case letters";
        return false;
    }
    stamp.checkPrefix = prefix;
    stamp.checkSuffix = suffix;
    return true;
}

ComposedReceipt ComposeReceipt(const ReceiptInput& input, const ReceiptSettings& settings,
                               const ReceiptStamp& stamp) {
    ComposedReceipt out;
    const std::string& setting = settings.configPaper;
    // Only a single character from '0' to '5' is accepted; "", "6" or "10" fall back to "0" and
    // set paperReplaced.
    const bool knownPaper = setting.size() == 1 && setting[0] >= '0' && setting[0] <= '5';
    out.paper = knownPaper ? setting : "0";
    out.paperReplaced = !knownPaper;
    const std::string& paper = out.paper;
    const bool dotMatrix = settings.dotMatrixMode;
    const bool lx = IsLxFamily(settings.configTypePrinter);
    const bool pln = IsPlnProduct(input.productCode);
    const bool noReceipt = IsNoReceiptProduct(input);

    // Papers "4" and "5" are always narrow. Paper "3" has two columns only when the text carries
    // the part marker; anything else is one column.
    if (paper == "4" || paper == "5")
        out.layout = ReceiptLayout::Narrow;
    else if (paper == "3" && input.text.find(kPartMarker) != std::string::npos)
        out.layout = ReceiptLayout::TwoColumns;
    else
        out.layout = ReceiptLayout::OneColumn;

    const std::string header = ReceiptHeader(input, stamp);
    const std::string references = ReceiptReferenceText(input, stamp);
    const std::string checkCode = ReceiptCheckCode(input, stamp);
    const std::string verification = noReceipt ? std::string() : references + "/" + checkCode;

    LineStyle style;
    style.dotMatrix = dotMatrix;
    style.lx = lx;
    style.paper = paper;

    std::vector<std::string>& lines = out.lines;
    // The start sequence becomes the first line, so it travels with the lines and is counted by
    // the fill targets below unless noted.
    if (dotMatrix) lines.push_back(StartSequence(paper, lx, pln));

    switch (out.layout) {
        case ReceiptLayout::OneColumn: {
            // One column puts "." on its own line before the header; the other layouts put it on
            // the header line itself.
            lines.push_back(".");
            lines.push_back(CenterText(header, kHeaderWidth));
            for (const std::string& piece : ReceiptPieces(ReplaceAll(input.text, kPartMarker, "")))
                lines.push_back(FormatLine(piece, style));
            lines.push_back(noReceipt ? std::string() : CenterText(verification, kMainWidth));
            break;
        }
        case ReceiptLayout::TwoColumns: {
            const size_t at = input.text.find(kPartMarker);
            const std::string mainText = input.text.substr(0, at);
            // Further markers, if any, are not part of the stub's text.
            const std::string stubText = ReplaceAll(
                std::string_view(input.text).substr(at + kPartMarker.size()), kPartMarker, "");
            // A stub with fewer "|" than the main part is given the missing ones, so text after
            // its last "|" still prints beside the main line of the same index.
            const auto bars = [](const std::string& t) {
                return std::count(t.begin(), t.end(), '|');
            };
            // For example, main "A|B|C|" and stub "x|y" give stub pieces x, y and an empty one, so
            // y prints beside B.
            const std::string paddedStub =
                stubText +
                std::string(std::max<std::ptrdiff_t>(0, bars(mainText) - bars(stubText)), '|');
            std::vector<std::string> main = ReceiptPieces(mainText);
            std::vector<std::string> stub = ReceiptPieces(paddedStub);
            // The shorter part is lengthened with empty lines, so no line of either is lost.
            main.resize(std::max(main.size(), stub.size()));
            stub.resize(main.size());

            lines.push_back(SpaceRightPad(".", kStubWidth) + CenterText(header, kHeaderWidth));
            LineStyle stubStyle = style;
            stubStyle.stub = true;
            stubStyle.width = kStubWidth;
            // Each line is the stub piece padded to 34 columns, a space, then the main piece in
            // full width.
            for (size_t i = 0; i < main.size(); ++i)
                lines.push_back(FormatLine(stub[i], stubStyle) + " " + FormatLine(main[i], style));
            lines.push_back(noReceipt ? std::string()
                                      : RepeatChar(' ', kStubWidth) +
                                            CenterText(verification, kMainWidth));
            break;
        }
        case ReceiptLayout::Narrow: {
            style.narrow = true;
            style.width = kNarrowWidth;
            lines.push_back("." + CenterText(header, kNarrowWidth - 1));
            for (const std::string& piece : ReceiptPieces(ReplaceAll(input.text, kPartMarker, "")))
                lines.push_back(FormatLine(piece, style));
            // Narrow paper prints the reference text and the check code on separate lines instead
            // of the joined verification line.
            lines.push_back(noReceipt ? std::string() : CenterText(references, kNarrowWidth));
            lines.push_back(noReceipt ? std::string() : CenterText(checkCode, kNarrowWidth));
            break;
        }
    }

    if (!dotMatrix) {
        // Ink receipts are padded to 38 lines on narrow layouts and 41 otherwise. Dot-matrix
        // papers use their own counts and end with the ESC J feed.
        FillTo(lines, out.layout == ReceiptLayout::Narrow ? 38 : 41);
    } else {
        if (paper == "0") FillTo(lines, 41);
        if (paper == "1") FillTo(lines, 27);
        if (paper == "2") FillTo(lines, pln && lx ? 21 : 25);
        if (paper == "3") FillForm(lines, out.layout == ReceiptLayout::TwoColumns && lx ? 1 : 0);
        if (paper == "4") FillTo(lines, 42);  // the start sequence does not count here
        // Paper "5" is not padded to a fixed count; it only gets three extra empty lines.
        if (paper == "5") lines.insert(lines.end(), 3, std::string());
        lines.push_back(FinalFeed(paper, lx, pln));
    }

    if (!dotMatrix) {
        out.route = ReceiptRoute::Ink;
    } else if (paper == "5") {
        out.route = ReceiptRoute::SpoolFile;
        for (const std::string& line : lines)
            out.bytes += line + "\r\n";
    } else {
        out.route = ReceiptRoute::RawLines;
        // Two-column receipts and paper "2" use condensed pitch. The bytes are built as
        // RawPrintLines sends the same lines and pitch, so they match the printed job.
        out.pitch = out.layout == ReceiptLayout::TwoColumns || paper == "2"
                        ? TRawFontPitch::rfpCondensed
                        : TRawFontPitch::rfpNormal;
        out.bytes = RawReceiptJobBytes(lines, out.pitch);
    }
    // The paper here is always "0" to "5", so ReceiptFontSize never returns -1 at this point.
    out.inkFontSize = ReceiptFontSize(paper, dotMatrix);
    return out;
}

}  // namespace tago
