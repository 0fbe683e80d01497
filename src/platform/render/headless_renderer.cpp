/*
 * A backend with no output: rendering only updates counters, and text size comes from arithmetic
 * instead of a loaded font, so layout still gets usable numbers.
 */
#include "platform/render/headless_renderer.h"

namespace cs {

std::unique_ptr<Renderer> CreateHeadlessRenderer(glm::ivec2 size) {
    return std::make_unique<HeadlessRenderer>(size);
}

void HeadlessRenderer::Render(const DrawList& list) {
    stats_ = {0, 0, static_cast<int>(list.commands.size())};
    ++frames_;
}

bool HeadlessRenderer::Capture(const DrawList& list, Bitmap& out, std::string* error) {
    // Counted like an ordinary frame, so the statistics and frame total advance even though the
    // capture itself fails.
    Render(list);
    out = Bitmap{};
    if (error) *error = "the headless renderer draws nothing, so there is no picture to capture";
    return false;
}

glm::vec2 HeadlessRenderer::MeasureText(const std::string& text, float pixelSize, bool bold) {
    // Close to DejaVu Sans' average advance; counts code points, not bytes.
    size_t glyphs = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so "é" (C3 A9) counts once; at 20 px,
    // regular, it measures 11.6 by 23.4.
    for (unsigned char c : text) glyphs += (c & 0xC0) != 0x80;
    float advance = pixelSize * (bold ? 0.63f : 0.58f);
    return {advance * static_cast<float>(glyphs), pixelSize * 1.17f};
}

}  // namespace cs
