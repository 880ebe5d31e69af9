/*
 * Pins down ComposeReceipt and its helpers against hand-worked golden files and small made-up
 * receipts, all built at one fixed stamp so that headers and verification codes stay the same.
 * Each case passes receipt text and a product code, and settings of dot-matrix flag, paper code
 * and printer model. The composer chooses a route (ink lines, raw lines or a spool file), a
 * layout, a pitch and a font size. The tests then read either the joined lines or the raw bytes,
 * whichever that route prints. The smaller tests trace single rules: paper fallback, half and full
 * forms on paper "3", two-column receipts, and the model and product tables.
 */
#include <gtest/gtest.h>

#include "print/receipt_composer.h"
#include "print/receipt_fixtures.h"

namespace tago {
namespace {

using test::FixedStamp;
using test::Golden;
using test::Receipt;

// Independently computed: md5sum of "TG000123/RRN456789012/KASIR01STRK".
constexpr const char* kCheckCode = "0D8F2B4B4E71C771A2090CEAF167754C";

// One golden file with the inputs that must reproduce it; text points at a shared fixture string
// so that several rows can reuse one body.
struct GoldenCase {
    const char* file;
    const std::string* text;
    bool dotMatrix;
    const char* paper;
    const char* model;
    const char* product;
    ReceiptRoute route;
};

// A one-line body: centred text ending in the bar that ends a line, used where the body itself
// does not matter.
const std::string kTerimaKasih = "CNTerima Kasih|";

TEST(ReceiptComposer, MatchesTheHandWorkedGoldenFiles) {
    using R = ReceiptRoute;
    const GoldenCase cases[] = {
        {"p0-ink-terima-kasih.txt", &kTerimaKasih, false, "0", "PRINTER_TINTA", "999999", R::Ink},
        {"p0-std.bin", &test::kReceiptText, true, "0", "OTHER_PRINTER", "999999", R::RawLines},
        {"p0-lx.bin", &test::kReceiptText, true, "0", "LX-300", "999999", R::RawLines},
        {"p0-000000.bin", &kTerimaKasih, true, "0", "LX-300+", "000000", R::RawLines},
        {"p1-std.bin", &test::kReceiptText, true, "1", "LX-300+", "999999", R::RawLines},
        {"p2-pln-std.bin", &test::kTokenText, true, "2", "LX-300+II", "100302", R::RawLines},
        {"p2-pln-lx.bin", &test::kTokenText, true, "2", "LX-800", "100302", R::RawLines},
        {"p2-other-std.bin", &test::kTokenText, true, "2", "OTHER_PRINTER", "999999", R::RawLines},
        {"p2-other-lx.bin", &test::kTokenText, true, "2", "LX-300", "999999", R::RawLines},
        {"p3-one-std.bin", &test::kReceiptText, true, "3", "OTHER_PRINTER", "999999", R::RawLines},
        {"p3-two-std.bin", &test::kTwoPartText, true, "3", "OTHER_PRINTER", "999999", R::RawLines},
        {"p3-two-lx.bin", &test::kTwoPartText, true, "3", "LX-300", "999999", R::RawLines},
        {"p3-two-stub-open-std.bin", &test::kOpenStubText, true, "3", "OTHER_PRINTER", "999999",
         R::RawLines},
        {"p4-std.bin", &test::kReceiptText, true, "4", "OTHER_PRINTER", "999999", R::RawLines},
        {"p5-std.bin", &test::kReceiptText, true, "5", "OTHER_PRINTER", "999999", R::SpoolFile},
        {"p5-lx.bin", &test::kReceiptText, true, "5", "LX-800", "999999", R::SpoolFile},
        {"p4-ink.txt", &test::kReceiptText, false, "4", "PRINTER_TINTA", "999999", R::Ink},
    };
    // SCOPED_TRACE tags every failure in the loop with the golden file's name, and the
    // empty-golden assert stops a missing file from passing as an empty comparison.
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string golden = Golden(c.file);
        ASSERT_FALSE(golden.empty());
        const ComposedReceipt r = ComposeReceipt(Receipt(*c.text, c.product),
                                                 {c.dotMatrix, c.paper, c.model}, FixedStamp());
        // The golden rows show the routing: a non-dot-matrix printer goes to Ink, paper "5" on dot
        // matrix goes to SpoolFile, and every other dot-matrix paper goes to RawLines.
        EXPECT_EQ(r.route, c.route);
        EXPECT_FALSE(r.paperReplaced);
        // Ink receipts are compared as lines joined with newlines, and the other routes as the
        // exact byte string sent to the printer.
        if (c.route == ReceiptRoute::Ink)
            EXPECT_EQ(test::JoinLines(r.lines), golden);
        else
            EXPECT_EQ(r.bytes, golden);
    }
}

// Condensed pitch is chosen for paper "2", and for paper "3" only when the text has two parts; the
// same single-part text on paper "3" stays normal.
TEST(ReceiptComposer, PitchIsCondensedForTwoColumnsAndPaperTwo) {
    struct {
        const std::string* text;
        const char* paper;
        TRawFontPitch pitch;
    } cases[] = {
        {&test::kReceiptText, "0", TRawFontPitch::rfpNormal},
        {&test::kReceiptText, "1", TRawFontPitch::rfpNormal},
        {&test::kReceiptText, "2", TRawFontPitch::rfpCondensed},
        {&test::kReceiptText, "3", TRawFontPitch::rfpNormal},
        {&test::kTwoPartText, "3", TRawFontPitch::rfpCondensed},
        {&test::kReceiptText, "4", TRawFontPitch::rfpNormal},
    };
    for (const auto& c : cases) {
        const ComposedReceipt r =
            ComposeReceipt(Receipt(*c.text), {true, c.paper, "LX-300+"}, FixedStamp());
        EXPECT_EQ(r.pitch, c.pitch) << c.paper;
    }
}

TEST(ReceiptComposer, VerificationCodeIsTheDigestOfReferencesUserAndSiteTexts) {
    // The body "x" plays no part in the digest, so any receipt text at the fixed stamp gives the
    // same code.
    EXPECT_EQ(ReceiptCheckCode(Receipt("x"), FixedStamp()), kCheckCode);
    const ComposedReceipt r = ComposeReceipt(Receipt(kTerimaKasih), {false, "0", ""}, FixedStamp());
    EXPECT_NE(r.lines[3].find(std::string("000123/RRN456789012/KASIR01/") + kCheckCode),
              std::string::npos);
}

TEST(ReceiptComposer, HeaderNamesTheCopyAndProductZeroPrintsNeitherLine) {
    ReceiptInput copy = Receipt(kTerimaKasih);
    copy.copyLabel = "COPY";
    // Header shape: the copy label, print time and site address joined by slashes between
    // asterisks. The original gets the label "ASLI", as the bare-text test shows.
    EXPECT_EQ(ReceiptHeader(copy, FixedStamp()), "*** COPY/20240305140709/1.2.3.4 ***");
    // The product code is trimmed before it is judged.
    for (const char* zero : {"000000", " 000000 "}) {
        const ReceiptInput input = Receipt(kTerimaKasih, zero);
        EXPECT_EQ(ReceiptHeader(input, FixedStamp()), "");
        EXPECT_EQ(ReceiptReferenceText(input, FixedStamp()), "");
        const ComposedReceipt narrow = ComposeReceipt(input, {false, "4", ""}, FixedStamp());
        EXPECT_EQ(narrow.lines[0], "." + std::string(39, ' '));
        EXPECT_EQ(narrow.lines[2], "");
        EXPECT_EQ(narrow.lines[3], "");
        EXPECT_EQ(narrow.lines.size(), 38u);
    }
}

TEST(ReceiptComposer, UnknownPaperPrintsAsPaperZero) {
    // No trimming or numeric reading is applied to the paper code: " 0" and "00" are replaced just
    // like "6" or "-1", and only an exact known code is kept.
    for (const char* paper : {"-1", "", "6", "00", " 0"}) {
        const ComposedReceipt r = ComposeReceipt(Receipt(test::kReceiptText),
                                                 {true, paper, "OTHER_PRINTER"}, FixedStamp());
        EXPECT_TRUE(r.paperReplaced) << paper;
        EXPECT_EQ(r.paper, "0");
        // A replaced paper prints byte for byte as paper "0", and paperReplaced lets the caller
        // report the substitution.
        EXPECT_EQ(r.bytes, Golden("p0-std.bin")) << paper;
    }
    const ComposedReceipt ink =
        ComposeReceipt(Receipt(test::kReceiptText), {false, "-1", ""}, FixedStamp());
    // On ink a bad paper also takes paper "0"'s font size, 10, even though ReceiptFontSize itself
    // gives -1 for "-1".
    EXPECT_EQ(ink.inkFontSize, 10);
}

TEST(ReceiptComposer, TextWithoutBarPrintsOnlyHeaderAndVerification) {
    const ComposedReceipt r =
        ComposeReceipt(Receipt("CNno line end"), {false, "0", ""}, FixedStamp());
    // With no bar the text never completes a line, so only ".", the header and the verification
    // remain, and blanks pad the receipt to 41 lines.
    ASSERT_EQ(r.lines.size(), 41u);
    EXPECT_EQ(r.lines[0], ".");
    EXPECT_NE(r.lines[1].find("*** ASLI/"), std::string::npos);
    EXPECT_NE(r.lines[2].find(kCheckCode), std::string::npos);
    for (size_t i = 3; i < r.lines.size(); ++i)
        EXPECT_EQ(r.lines[i], "");
}

// Paper "3": half a form (24 lines) when the receipt fits, else a full form (48).
TEST(ReceiptComposer, PaperThreeFillsHalfOrFullForm) {
    // Builds n body lines each closed by a bar; with lastBlank the last one is a bare "|", an
    // empty line.
    auto body = [](int lines, bool lastBlank) {
        std::string text;
        for (int i = 1; i <= lines; ++i)
            text += (i == lines && lastBlank) ? "|" : "LFLINE " + std::to_string(i) + "|";
        return text;
    };
    const ReceiptSettings paper3{true, "3", "OTHER_PRINTER"};
    // 3 head lines + 20 body lines + verification = 24; the blank line before the verification
    // takes it, so the last line is empty: half a form.
    ComposedReceipt r = ComposeReceipt(Receipt(body(20, true)), paper3, FixedStamp());
    // 24 form lines plus a final line of control bytes. Rows 0 to 2 are the head, 3 to 21 the 19
    // printed body lines, 22 the verification and 23 the blank.
    ASSERT_EQ(r.lines.size(), 25u);
    EXPECT_NE(r.lines[22].find(kCheckCode), std::string::npos);
    EXPECT_EQ(r.lines[23], "");
    EXPECT_EQ(r.lines[24], "\x1bJ\x22");
    // The same height without a blank line before the verification: a full form.
    r = ComposeReceipt(Receipt(body(20, false)), paper3, FixedStamp());
    // 48 form lines plus the control line; with no blank to take over, the verification falls on
    // row 23.
    ASSERT_EQ(r.lines.size(), 49u);
    EXPECT_NE(r.lines[23].find(kCheckCode), std::string::npos);
    // One line more than half a form: a full form.
    r = ComposeReceipt(Receipt(body(21, true)), paper3, FixedStamp());
    EXPECT_EQ(r.lines.size(), 49u);
    // Longer than a full form: nothing is cut.
    r = ComposeReceipt(Receipt(body(60, false)), paper3, FixedStamp());
    // 60 body lines give 64 lines with no padding, so the full form is a minimum length and not a
    // cap.
    EXPECT_EQ(r.lines.size(), 1u + 2u + 60u + 1u + 1u);
}

TEST(ReceiptComposer, TwoPartReceiptKeepsEveryLineOfTheLongerPart) {
    const ReceiptSettings paper3{false, "3", "PRINTER_TINTA"};
    // Stub shorter than the main part: blank stub cells.
    ComposedReceipt r = ComposeReceipt(Receipt("LFM1|LFM2|LFM3|[*-*]LFS1|"), paper3, FixedStamp());
    EXPECT_EQ(r.layout, ReceiptLayout::TwoColumns);
    // The part after the marker is the stub and prints on the left in a 34-character cell. A space
    // separates it from the 85-character main cell.
    EXPECT_EQ(r.lines[1], "S1" + std::string(32, ' ') + " M1" + std::string(83, ' '));
    EXPECT_EQ(r.lines[3], std::string(34, ' ') + " M3" + std::string(83, ' '));
    // Stub longer than the main part: its extra lines print beside empty main cells.
    r = ComposeReceipt(Receipt("LFM1|[*-*]LFS1|LFS2|LFS3|"), paper3, FixedStamp());
    // Past the end of the main part the line stops after the separating space, and the main cell
    // is not padded.
    EXPECT_EQ(r.lines[2], "S2" + std::string(32, ' ') + " ");
    EXPECT_EQ(r.lines[3], "S3" + std::string(32, ' ') + " ");
    EXPECT_NE(r.lines[4].find(kCheckCode), std::string::npos);
}

TEST(ReceiptComposer, OtherPapersPrintBothPartsAsOneWithoutTheMarker) {
    for (const char* paper : {"0", "4"}) {
        const ComposedReceipt r =
            ComposeReceipt(Receipt("LFM1|[*-*]LFS1|"), {false, paper, ""}, FixedStamp());
        // The marker is removed, and the stub lines follow the main lines as ordinary padded
        // lines.
        EXPECT_NE(r.layout, ReceiptLayout::TwoColumns);
        const std::string all = test::JoinLines(r.lines);
        EXPECT_EQ(all.find("[*-*]"), std::string::npos) << paper;
        EXPECT_NE(all.find("\nS1 "), std::string::npos) << paper;
    }
}

TEST(ReceiptComposer, StroomRuleNeedsTheColon) {
    const ComposedReceipt r = ComposeReceipt(Receipt("LBSTROOM TANPA TITIK DUA|"),
                                             {true, "2", "OTHER_PRINTER"}, FixedStamp());
    // A "LB" line without a colon gets only the fixed control sequences around its text. The whole
    // line, codes included, is padded to 85 bytes.
    EXPECT_EQ(r.lines[3].substr(0, 30),
              "\x1b"
              "E\x1bgSTROOM TANPA TITIK DUA\x1bM\x1b"
              "F");
    EXPECT_EQ(r.lines[3].size(), 85u);
}

TEST(ReceiptComposer, FontSizeAndModelFamilyTables) {
    const struct {
        const char* paper;
        bool dotMatrix;
        int size;
    } sizes[] = {{"0", false, 10}, {"1", false, 8},   {"2", true, 6},
                 {"3", false, 4},  {"4", true, 4},    {"4", false, 8},
                 {"5", true, 10},  {"-1", false, -1}, {"", true, -1}};
    for (const auto& s : sizes)
        EXPECT_EQ(ReceiptFontSize(s.paper, s.dotMatrix), s.size) << s.paper;

    // Model matching is exact and case-sensitive: "LX-300+" and lower-case "lx-300" fall outside
    // the family.
    for (const char* lx : {"LX-300", "LX-800"})
        EXPECT_TRUE(IsLxFamily(lx));
    for (const char* other :
         {"LX-300+", "LX-300+II", "OTHER_PRINTER", "PRINTER_TINTA", "lx-300", ""})
        EXPECT_FALSE(IsLxFamily(other)) << other;
    // Product codes are trimmed (" 100311" counts) but must otherwise match exactly, so "1003011"
    // does not.
    for (const char* pln : {"100301", "100302", "100311", " 100311"})
        EXPECT_TRUE(IsPlnProduct(pln));
    for (const char* other : {"100303", "", "1003011"})
        EXPECT_FALSE(IsPlnProduct(other));
}

}  // namespace
}  // namespace tago
