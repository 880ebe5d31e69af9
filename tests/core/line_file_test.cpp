/*
 * Checks appending one line to a text file and reading its lines back. An append first closes a
 * last line left without an end, can take another line end, and fails where the folder is missing.
 * The reader tells whether the last line was unterminated and whether the file was absent.
 */
#include "core/line_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <iterator>

namespace tago {
namespace {

// Read in binary so "\r\n" ends compare byte for byte.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(LineFile, AppendStartsOnAFreshLineAfterAFragment) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("f.txt").toStdString();
    struct Case {
        std::string before;
        std::string after;
    } cases[] = {
        {"", "new\n"},
        {"old\n", "old\nnew\n"},
        {"ol", "ol\nnew\n"},  // a torn fragment is closed, not glued to
    };
    // An empty file gets no leading line end; "ol" gets one before the new line.
    for (const Case& c : cases) {
        WriteBytes(path, c.before);
        ASSERT_TRUE(AppendFreshLine(path, "new", AppendSync::Disk));
        EXPECT_EQ(ReadBytes(path), c.after) << c.before;
    }
    WriteBytes(path, "a\r\n");
    ASSERT_TRUE(AppendFreshLine(path, "b", AppendSync::None, "\r\n"));
    EXPECT_EQ(ReadBytes(path), "a\r\nb\r\n");
}

TEST(LineFile, ReaderKeepsEveryLineAndMarksAnUnterminatedLast) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("f.txt").toStdString();
    // The empty line after three is not among the lines read, and "\r\n" is stripped like "\n".
    WriteBytes(path, "one\r\ntw\nthree\n\nfou");
    const auto read = ReadAppendedLines(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->lines, (std::vector<std::string>{"one", "tw", "three", "fou"}));
    EXPECT_TRUE(read->lastUnterminated);

    WriteBytes(path, "one\n");
    EXPECT_FALSE(ReadAppendedLines(path)->lastUnterminated);
}

TEST(LineFile, AbsentFileAndUnwritableFolder) {
    QTemporaryDir dir;
    bool absent = false;
    EXPECT_FALSE(ReadAppendedLines(dir.filePath("none.txt").toStdString(), &absent).has_value());
    EXPECT_TRUE(absent);
    EXPECT_FALSE(AppendFreshLine(dir.filePath("no/such/f.txt").toStdString(), "x", AppendSync::Disk));
}

}  // namespace
}  // namespace tago
