#pragma once
// The engine's rendering system: at the end of every frame it walks the live scenes into a draw
// list (world pass through the main camera, then the UI canvases in hierarchy order, then the
// world objects marked to show over the interface, then the overlay layers) and hands it to the
// backend. With the headless backend nothing is built. A frame is drawn only when it looks
// different from the one on screen (anything a component changes shows in the list, see
// frame_change.h) or the window lost its pixels; a minimised or hidden window gets nothing. The
// engine steps as usual either way. Each frame in a window also loads one picture of the scenes
// ahead of its first showing (picture_prefetch.h).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/render/draw_list.h"
#include "platform/render/frame_change.h"
#include "platform/render/overlay_layer.h"
#include "platform/render/picture_prefetch.h"
#include "platform/render/renderer.h"

namespace cs {

class Camera;
class Engine;

class SceneRenderer : public EngineSystem {
  public:
    // The frame's drawing for `engine`, headless until a backend is set.
    explicit SceneRenderer(Engine& engine);

    // The backend; headless at 540 x 960 until one is set.
    void SetBackend(std::unique_ptr<Renderer> backend);
    // The backend frames are drawn by.
    Renderer& backend() { return *backend_; }
    // The size of the picture in pixels (the backend's drawable size).
    glm::vec2 ScreenSize() const;

    void Render() override;
    // Whether Render draws every changed frame (a window) or only captures draw (headless runs).
    void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    // Frames handed to the backend by Render (captures not counted).
    long long FramesDrawn() const { return framesDrawn_; }

    // The frame as it would be drawn now.
    void BuildFrame(DrawList& out);
    // Draws the frame as it is now into `out`; false with `error` when the backend cannot.
    bool Capture(Bitmap& out, std::string* error);
    // Draws the frame as it is now into a PNG file; false with `error` when it cannot.
    bool SaveScreenshot(const std::string& path, std::string* error);

    // Draws `layer` over every frame while it lives (held weakly).
    void AddOverlay(std::shared_ptr<OverlayLayer> layer);
    // Stops drawing `layer`.
    void RemoveOverlay(const OverlayLayer* layer);

    // The active camera of lowest depth; null when there is none.
    Camera* MainCamera() const;

  private:
    friend class Camera;
    std::vector<Ref<Camera>> cameras_;  // enabled cameras, in the order they were enabled
    Engine& engine_;
    std::unique_ptr<Renderer> backend_;
    DrawList frame_;
    FrameChange onScreen_;
    PicturePrefetch prefetch_;  // in a window only: captures load what they draw
    std::vector<std::weak_ptr<OverlayLayer>> overlays_;
    bool drawEveryFrame_ = true;
    long long framesDrawn_ = 0;
};

}  // namespace cs
