/*
 * Opens fonts and turns pictures and text into 32-bit RGBA surfaces for the renderer. LoadPicture
 * takes either an emoji name, drawn as text with the emoji font, or a file resolved under the
 * content folder; RenderText draws wrapped text with a cached font. Both hold the intermediate
 * surface in a SurfacePtr and pass it through ToRgba, so callers get one pixel format whatever the
 * source was. The fonts belong to the FontLibrary that is passed in, which must outlive the calls.
 */
#include "platform/render/sdl_assets.h"

#include <SDL2/SDL_image.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/picture_source.h"

namespace cs {

// The result is a new surface owned by the caller; s is only read and stays with its owner. A
// failed conversion comes back as null, like a null input.
SurfacePtr ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0));
}

FontLibrary::FontLibrary() {
    ok_ = TTF_Init() == 0;  // reference counted; balanced in the destructor
    if (!ok_) Log::Error(fmt::format("Cannot start SDL_ttf: {}", TTF_GetError()));
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last, and only
    // when TTF_Init succeeded.
    for (auto& [key, font] : text_) TTF_CloseFont(font);
    if (emoji_) TTF_CloseFont(emoji_);
    if (ok_) TTF_Quit();
}

TTF_Font* FontLibrary::Text(bool bold, int pixelSize) {
    // The clamp comes before the key is built, so requests outside the range share one entry:
    // sizes 600 and 900 both use the font opened at 512.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(bold, pixelSize);
    auto it = text_.find(key);
    if (it != text_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, pixelSize);
    if (!f)
        Log::Error(fmt::format("Cannot open font {}: {}", bold ? kFontBold : kFontRegular, TTF_GetError()));
    // A failed open is cached as null too, so the same face and size is neither tried nor logged
    // again.
    text_[key] = f;
    return f;
}

TTF_Font* FontLibrary::Emoji() {
    if (!emojiTried_) {
        // Set before the attempt, so a missing font file is reported once and later calls return
        // null at once.
        emojiTried_ = true;
        emoji_ = TTF_OpenFont(kFontEmoji, kEmojiStrikeSize);
        if (!emoji_) Log::Error(fmt::format("Cannot open the emoji font {}: {}", kFontEmoji, TTF_GetError()));
    }
    return emoji_;
}

SurfacePtr LoadPicture(const std::filesystem::path& contentDir, const std::string& name, FontLibrary& fonts,
                       std::string* error) {
    if (pictures::IsEmoji(name)) {
        std::string text = pictures::EmojiText(name);
        if (text.empty()) {
            if (error) *error = "picture \"" + name + "\": malformed emoji name";
            return nullptr;
        }
        TTF_Font* font = fonts.Emoji();
        if (!font) {
            if (error) *error = std::string("picture \"") + name + "\": the emoji font is unavailable";
            return nullptr;
        }
        SurfacePtr raw(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!raw) {
            if (error) *error = "picture \"" + name + "\": " + TTF_GetError();
            return nullptr;
        }
        return ToRgba(raw.get());
    }
    auto path = pictures::ResolveFile(contentDir, name, error);
    if (!path) return nullptr;
    SurfacePtr raw;
    if (path->extension() == ".svg" || path->extension() == ".SVG") {
        // Rasterise large enough to stay sharp when a card fills the screen.
        SDL_RWops* rw = SDL_RWFromFile(path->c_str(), "rb");
        if (rw) {
            SurfacePtr natural(IMG_LoadSVG_RW(rw));
            // The first decode has consumed the stream; the second one, at the larger size, must
            // start from the beginning again.
            SDL_RWseek(rw, 0, RW_SEEK_SET);
            if (natural) {
                int longest = std::max(natural->w, natural->h);
                // Only small drawings are enlarged, with their proportions kept: 128 by 64 gives k
                // = 4 and is rasterised at 512 by 256. A longest side of 512 or more keeps k at 1
                // and reuses the first decode.
                float k = longest > 0 && longest < 512 ? 512.0f / static_cast<float>(longest) : 1.0f;
                if (k > 1.0f)
                    raw.reset(IMG_LoadSizedSVG_RW(rw, static_cast<int>(natural->w * k),
                                                  static_cast<int>(natural->h * k)));
                else
                    raw = std::move(natural);
            }
            SDL_RWclose(rw);
        }
    } else {
        raw.reset(IMG_Load(path->c_str()));
    }
    if (!raw) {
        if (error)
            *error = "picture \"" + name + "\": cannot decode " + path->string() + ": " + IMG_GetError();
        return nullptr;
    }
    return ToRgba(raw.get());
}

SurfacePtr RenderText(FontLibrary& fonts, const std::string& text, bool bold, int pixelSize, int wrapWidth,
                      int align, std::string* error) {
    TTF_Font* font = fonts.Text(bold, pixelSize);
    if (!font) {
        if (error) *error = "no text font";
        return nullptr;
    }
    SDL_Color white{255, 255, 255, 255};
    // Wrapped rendering with width 0 still breaks at newlines.
    TTF_SetFontWrappedAlign(font, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT);
    // A negative width is raised to 0 first, because the cast to Uint32 would turn it into a huge
    // wrap width. The alignment set above stays on the shared cached font, so it has to be set
    // again before each rendering.
    SurfacePtr raw(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                  static_cast<Uint32>(std::max(0, wrapWidth))));
    if (!raw) {
        if (error) *error = TTF_GetError();
        return nullptr;
    }
    return ToRgba(raw.get());
}

}  // namespace cs
