// Photos prepared for upload: JPEGs brought to 1024 pixels on their longer side, PNGs turned
// into JPEGs.
#pragma once

#include <string>

namespace tago {

// Scales the JPEG so that its longer side is 1024 pixels (smaller pictures are enlarged) and
// saves it under the same name with the extension ".JPG". False when it cannot be read or
// written.
bool ShrinkJpeg(const std::string& file);

// Saves the PNG file as a JPEG of quality 50 under the same name with its last three
// characters replaced by "jpg". Does nothing unless file is a readable PNG.
bool PngToJpeg(const std::string& file);

// The name ShrinkJpeg saves to.
std::string ShrunkJpegName(const std::string& file);

}  // namespace tago
