#pragma once
#include "platform/render/renderer.h"

namespace cs {

// Draws nothing; keeps the size it was given and counts what it was asked to draw.
class HeadlessRenderer : public Renderer {
public:
    explicit HeadlessRenderer(glm::ivec2 size) : size_(size) {}

    const char* Name() const override { return "headless"; }
    bool Draws() const override { return false; }
    glm::ivec2 DrawableSize() const override { return size_; }
    void SetDrawableSize(glm::ivec2 size) { size_ = size; }
    void Render(const DrawList& list) override;
    bool Capture(const DrawList& list, Image& out, std::string* error) override;
    glm::vec2 MeasureText(const std::string& text, float pixelSize, bool bold) override;
    Stats LastFrameStats() const override { return stats_; }
    long long FramesRendered() const { return frames_; }

private:
    glm::ivec2 size_;
    Stats stats_;
    long long frames_ = 0;
};

}  // namespace cs
