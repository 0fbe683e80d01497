#pragma once
// PNG files to and from Bitmap (SDL2_image).
#include <string>

#include "platform/render/render_types.h"

namespace cs {

// Writes the bitmap as a PNG file; false with `error` when it cannot.
bool SavePng(const Bitmap& image, const std::string& path, std::string* error);
// Reads a PNG (or any format SDL2_image reads) into RGBA; false with `error` when it cannot.
bool LoadImageFile(const std::string& path, Bitmap& out, std::string* error);

}  // namespace cs
