#pragma once
// PNG files to and from Image (SDL2_image).
#include <string>

#include "platform/render/render_types.h"

namespace cs {

bool SavePng(const Image& image, const std::string& path, std::string* error);
bool LoadImageFile(const std::string& path, Image& out, std::string* error);

}  // namespace cs
