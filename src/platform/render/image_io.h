#pragma once
// PNG files to and from Bitmap (SDL2_image).
#include <string>

#include "platform/render/render_types.h"

namespace cs {

bool SavePng(const Bitmap& image, const std::string& path, std::string* error);
bool LoadImageFile(const std::string& path, Bitmap& out, std::string* error);

}  // namespace cs
