#pragma once
#include "platform/render/renderer.h"

namespace cs {

// Draws nothing; keeps the size it was given and counts what it was asked to draw.
class HeadlessRenderer : public Renderer {
  public:
    // A renderer without a window, `size` pixels big: it lays out and measures, and draws nothing.
    explicit HeadlessRenderer(glm::ivec2 size) : size_(size) {}

    const char* Name() const override { return "headless"; }
    bool Draws() const override { return false; }
    glm::ivec2 DrawableSize() const override { return size_; }
    // Changes the size the next frames are laid out for.
    void SetDrawableSize(glm::ivec2 size) { size_ = size; }
    void ResizeWindow(glm::ivec2 size) override {
        if (size.x <= 0 || size.y <= 0) return;
        size_ = size;
        events_.push_back({InputEvent::Type::Resized, glm::vec2(size)});
    }
    void PollEvents(std::vector<InputEvent>& out) override {
        // Appended after whatever the caller already holds; clearing the queue afterwards delivers
        // each event once.
        out.insert(out.end(), events_.begin(), events_.end());
        events_.clear();
    }
    void Render(const DrawList& list) override;
    bool Capture(const DrawList& list, Bitmap& out, std::string* error) override;
    glm::vec2 MeasureText(const std::string& text, float pixelSize, bool bold) override;
    Stats LastFrameStats() const override { return stats_; }
    // Frames rendered so far.
    long long FramesRendered() const { return frames_; }

  private:
    glm::ivec2 size_;
    Stats stats_;
    long long frames_ = 0;
    std::vector<InputEvent> events_;
};

}  // namespace cs
