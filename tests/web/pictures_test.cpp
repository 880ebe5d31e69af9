/*
 * Checks the picture helpers on real files in a temporary folder. ShrinkJpeg scales a JPEG so its
 * longer side becomes 1024, enlarging small pictures as well, and the test reads the result under
 * the upper-case .JPG name. PngToJpeg converts one named PNG into a .jpg beside it, and the test
 * checks that it fails and writes nothing for a missing or unreadable input.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "support/fixtures.h"
#include "web/pictures.h"

namespace tago {
namespace {

class PicturesTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    std::string Path(const std::string& name) const {
        return dir.path().toStdString() + "/" + name;
    }
    // Writes a flat, half-transparent picture of the given size in the given format; a failed save
    // stops the helper through its ASSERT.
    void Make(const std::string& name, int width, int height, const char* format) {
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(QColor(200, 40, 40, 128));
        ASSERT_TRUE(picture.save(QString::fromStdString(Path(name)), format));
    }
    // QImage yields an empty size for a missing or unreadable file, so a missing output fails the
    // size comparison instead of crashing.
    static QSize SizeOf(const std::string& path) {
        return QImage(QString::fromStdString(path)).size();
    }
};

TEST_F(PicturesTest, ShrinkJpegBringsTheLongerSideTo1024) {
    const struct {
        int width, height;
        QSize expected;
    } cases[] = {
        {2048, 1536, {1024, 768}},
        {800, 600, {1024, 768}},   // smaller pictures are enlarged
        {600, 800, {768, 1024}},   // taller than wide: the height decides
        {1000, 333, {1024, 341}},  // 340.99 rounds
    };
    for (const auto& c : cases) {
        Make("photo.jpg", c.width, c.height, "JPEG");
        ASSERT_TRUE(ShrinkJpeg(Path("photo.jpg")));
        // The result is read from photo.JPG, not photo.jpg; each round writes photo.jpg afresh
        // before shrinking it.
        EXPECT_EQ(SizeOf(Path("photo.JPG")), c.expected) << c.width << "x" << c.height;
    }
    // The dot in the folder name "a.b" is not taken as an extension, so ".JPG" is appended after
    // "photo".
    EXPECT_EQ(ShrunkJpegName("/a.b/photo"), "/a.b/photo.JPG");
    EXPECT_FALSE(ShrinkJpeg(Path("missing.jpg")));
}

TEST_F(PicturesTest, PngToJpegConvertsTheGivenFileOnly) {
    Make("ktp.png", 40, 30, "PNG");
    ASSERT_TRUE(PngToJpeg(Path("ktp.png")));
    EXPECT_EQ(SizeOf(Path("ktp.jpg")), QSize(40, 30));

    // Another PNG in the folder does not make a missing or non-PNG file convertible.
    EXPECT_FALSE(PngToJpeg(Path("missing.png")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("missing.jpg"))));
    test::WriteFile(Path("fake.png"), "not a picture");
    EXPECT_FALSE(PngToJpeg(Path("fake.png")));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("fake.jpg"))));
}

}  // namespace
}  // namespace tago
