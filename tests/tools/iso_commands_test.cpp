// tago-tool iso against bodies worked out by hand.
#include <gtest/gtest.h>

#include <QProcess>

#include "support/fixtures.h"

namespace tago {
namespace {

struct IsoRun {
    int exitCode;
    std::string out;
};

// Runs tago-tool iso with the demo site, feeds the input on stdin and returns the exit code
// together with stdout only.
IsoRun Iso(const QStringList& args, const std::string& input) {
    QProcess p;
    p.start(TAGO_TOOL_PATH,
            QStringList{"--site", QString::fromStdString(test::SourcePath("sim/data/site.ini")),
                        "iso"} +
                args);
    p.write(input.data(), static_cast<qint64>(input.size()));
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString()};
}

// Bitmap 1020000000400000 sets bits 4 (0x10 in byte 1), 11 (0x20 in byte 2) and 42 (0x40 in byte
// 6); field 11 is zero-padded to six digits and field 42 space-padded to fifteen.
const std::string kBody =
    "0200"
    "1020000000400000"
    "123456789012"
    "000012"
    "ABC            ";

TEST(TagoToolIso, PackUnpackDescribe) {
    // The input gives thirteen digits for field 4 but the body keeps the first twelve; a blank
    // line and a CRLF ending are accepted.
    IsoRun r = Iso({"pack", "--kind", "1"}, "4=1234567890123\n\n11=12\r\n42=ABC\n");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kBody + "\n");

    r = Iso({"unpack"}, r.out);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "0=0200\n1=1020000000400000\n4=123456789012\n11=000012\n42=ABC            \n");

    r = Iso({"pack"}, r.out);  // the MTI line packs back; the bitmap line is recomputed
    EXPECT_EQ(r.out, kBody + "\n");

    // Field 70 lies past 64, so the bitmap grows to 32 hex digits with its first bit set; describe
    // masks fields 48 and 61 and shows only their lengths, 9 and 11.
    r = Iso({"pack", "--mti", "0800"}, "61=SECRETTOKEN\n70=001\n48=user|pass\n");
    ASSERT_EQ(r.exitCode, 0);
    r = Iso({"describe"}, r.out);
    EXPECT_EQ(r.out,
              "0 mti: 0800\n"
              "1 bitmap: 80000000000100080400000000000000\n"
              "48 additional data 1 - private: [masked 9]\n"
              "61 Verification ID: [masked 11]\n"
              "70 network manajement: 001\n");
}

TEST(TagoToolIso, RefusesBadInput) {
    EXPECT_EQ(Iso({"pack"}, "x=1\n").exitCode, 1);
    EXPECT_EQ(Iso({"pack"}, "129=1\n").exitCode, 1);
    EXPECT_EQ(Iso({"pack"}, "48=" + std::string(1000, 'x') + "\n").exitCode, 1);
    EXPECT_EQ(Iso({"pack", "--mti"}, "").exitCode, 2);
    EXPECT_EQ(Iso({"frobnicate"}, "").exitCode, 2);
    EXPECT_EQ(Iso({"unpack"}, "").exitCode, 1);
    EXPECT_EQ(Iso({"unpack"}, "08").exitCode, 0);  // garbled text: no crash
}

}  // namespace
}  // namespace tago
