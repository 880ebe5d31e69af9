/*
 * Prepares photos with Qt: ShrinkJpeg rescales a JPEG and writes it under the name ShrunkJpegName
 * gives, and PngToJpeg flattens a PNG onto white and writes it as a JPEG beside the original.
 */
#include "web/pictures.h"

#include <cmath>

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>

namespace tago {
namespace {

// File names reach Qt through the local 8-bit encoding.
QString Q(const std::string& path) {
    return QString::fromLocal8Bit(path.c_str());
}

}  // namespace

std::string ShrunkJpegName(const std::string& file) {
    // The extension is the text from the last "." of the file name part.
    const size_t slash = file.find_last_of("/\\");
    const size_t dot = file.rfind('.');
    // "a/b.jpeg" gives "a/b.JPG"; in "C:\dir.x\photo" the dot lies before the last separator, so
    // the result is "C:\dir.x\photo.JPG".
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? file.substr(0, dot) : file) + ".JPG";
}

bool ShrinkJpeg(const std::string& file) {
    QImageReader reader(Q(file), "jpeg");
    // The EXIF orientation is not applied, so the stored pixel layout is kept as it is.
    reader.setAutoTransform(false);
    QImage picture = reader.read();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return false;
    const int longer = picture.height() > picture.width() ? picture.height() : picture.width();
    // A 2048 x 1536 picture gives scale 0.5 and 1024 x 768. For 3000 x 1 the height rounds to 0
    // and is raised to 1.
    const double scale = 1024.0 / longer;
    const int width = std::max(1, static_cast<int>(std::lround(picture.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(picture.height() * scale)));
    const QImage scaled =
        picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.save(Q(ShrunkJpegName(file)), "JPEG", 90);
}

bool PngToJpeg(const std::string& file) {
    if (file.size() < 3 || !QFileInfo(Q(file)).isFile()) return false;
    QImageReader reader(Q(file), "png");
    const QImage picture = reader.read();
    if (picture.isNull()) return false;
    // Transparent parts become white, as on a fresh bitmap.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    // The size check above keeps this substr in range; "photo.png" becomes "photo.jpg".
    const std::string target = file.substr(0, file.size() - 3) + "jpg";
    return flat.save(Q(target), "JPEG", 50);
}

}  // namespace tago
