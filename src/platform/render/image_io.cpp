/*
 * Moves pictures between Bitmap and files by way of SDL surfaces, reporting failure through a
 * false result and an optional message. Screenshots for every backend are built here from the
 * backend's own Capture followed by SavePng.
 */
#include "platform/render/image_io.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <filesystem>

#include "platform/render/renderer.h"
#include "platform/render/sdl_assets.h"

namespace cs {

bool SavePng(const Bitmap& image, const std::string& path, std::string* error) {
    if (image.Empty()) {
        if (error) *error = "nothing to save";
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code is not examined: if the folder could not be made, the write below fails and
    // reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The surface borrows the bitmap's pixels without copying, so the image must outlive it. On
    // little-endian machines ABGR8888 means the bytes lie in R, G, B, A order.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                    image.height, 32, image.width * 4,
                                                    SDL_PIXELFORMAT_ABGR8888));
    if (!s || IMG_SavePNG(s.get(), path.c_str()) != 0) {
        if (error) *error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool LoadImageFile(const std::string& path, Bitmap& out, std::string* error) {
    SurfacePtr raw(IMG_Load(path.c_str()));
    SurfacePtr s = ToRgba(raw.get());
    if (!s) {
        if (error) *error = "cannot read " + path + ": " + IMG_GetError();
        return false;
    }
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    // Copied row by row because a surface's pitch may exceed width * 4, while Bitmap rows are
    // tightly packed.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * s->w * 4],
                    static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    return true;
}

bool Renderer::SaveScreenshot(const DrawList& list, const std::string& path, std::string* error) {
    Bitmap image;
    if (!Capture(list, image, error)) return false;
    return SavePng(image, path, error);
}

}  // namespace cs
