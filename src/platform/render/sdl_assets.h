#pragma once
// SDL-side loading of fonts and pictures into RGBA surfaces (internal to platform/render).
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace cs {

struct SurfaceDeleter {
    // Frees the surface.
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Converts to tightly packed RGBA bytes (SDL_PIXELFORMAT_ABGR8888 on little-endian machines).
SurfacePtr ToRgba(SDL_Surface* s);

// DejaVu Sans (regular, bold) by pixel size, and the colour emoji font. Opened lazily, kept.
class FontLibrary {
  public:
    // Starts SDL_ttf (the fonts open on first use); ok() says whether it started.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // DejaVu Sans (bold or regular) at `pixelSize` (held within 4 to 512), opened once; null when missing.
    TTF_Font* Text(bool bold, int pixelSize);
    // Noto Color Emoji is a bitmap font with a single strike: it opens at 109 and is scaled.
    TTF_Font* Emoji();
    // Whether SDL_ttf started.
    bool ok() const { return ok_; }

  private:
    bool ok_ = false;
    std::map<std::pair<bool, int>, TTF_Font*> text_;
    TTF_Font* emoji_ = nullptr;
    bool emojiTried_ = false;
};

inline constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kFontEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
inline constexpr int kEmojiStrikeSize = 109;

// A picture by name (see picture_source.h) as an RGBA surface; null with a reason on failure.
SurfacePtr LoadPicture(const std::filesystem::path& contentDir, const std::string& name, FontLibrary& fonts,
                       std::string* error);

// White text on transparent, RGBA; wrapWidth > 0 wraps and aligns lines (0 left, 1 centre, 2 right).
SurfacePtr RenderText(FontLibrary& fonts, const std::string& text, bool bold, int pixelSize, int wrapWidth,
                      int align, std::string* error);

}  // namespace cs
