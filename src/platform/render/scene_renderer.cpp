/*
 * Turns the live scenes into one draw list per frame and passes it to the backend when the picture
 * has to change. Render and both capture calls share BuildFrame and the same list object, so a
 * capture shows what a window would. Render also compares the list with the one last shown and,
 * once a first frame is out, gives the picture prefetch its turn. The camera and overlay lists
 * hold weak references, so entries are checked for life before use.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_pass.h"
#include "platform/render/image_io.h"
#include "platform/render/world_pass.h"

namespace cs {

// Starting with a headless backend means `backend_` is never null, which the other methods rely
// on. Cameras that exist already are collected here.
SceneRenderer::SceneRenderer(Engine& engine) : engine_(engine), backend_(CreateHeadlessRenderer({540, 960})) {
    for (Camera* c : engine.FindObjectsOfType<Camera>()) cameras_.push_back(c);
}

void SceneRenderer::SetBackend(std::unique_ptr<Renderer> backend) {
    // A null backend, as from a failed creation, is ignored and the current one stays.
    if (backend) backend_ = std::move(backend);
}

glm::vec2 SceneRenderer::ScreenSize() const {
    return glm::vec2(backend_->DrawableSize());
}

Camera* SceneRenderer::MainCamera() const {
    Camera* best = nullptr;
    bool tie = false;
    for (const Ref<Camera>& r : cameras_) {
        Camera* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // A lower depth clears an earlier tie: depths 0, 0, -1 end with the third camera and no
        // tie, while 1, 0, 0 end in a tie and go to the search below.
        if (!best || c->depth < best->depth)
            best = c, tie = false;
        else if (c->depth == best->depth)
            tie = true;
    }
    if (!tie) return best;
    // Equal depths: the first in hierarchy order, as a search of the scenes finds it.
    best = nullptr;
    for (Camera* c : engine_.FindObjectsOfType<Camera>())
        if (!best || c->depth < best->depth) best = c;
    return best;
}

void SceneRenderer::BuildFrame(DrawList& out) {
    out.Clear();
    out.time = engine_.time().unscaledTimeAsDouble();
    glm::vec2 screen = ScreenSize();
    Camera* camera = MainCamera();
    out.clearColor = camera ? camera->backgroundColor : glm::vec4(0.08f, 0.08f, 0.1f, 1.0f);
    // Without a camera both world passes are skipped, but the interface and the overlays are still
    // drawn on the dark fallback colour.
    if (camera) AppendWorldPass(engine_, *camera, screen, out);
    out.Add(BeginScreen{});
    AppendCanvasPass(engine_, *backend_, screen, out);
    if (camera) AppendWorldPass(engine_, *camera, screen, out, WorldLayer::OverInterface);
    std::erase_if(overlays_, [](const std::weak_ptr<OverlayLayer>& w) { return w.expired(); });
    // Iterating over a copy keeps the loop valid when the list changes; a layer added during it
    // first shows in the next frame.
    auto layers = overlays_;  // a layer may add or remove layers while drawing
    for (auto& weak : layers)
        if (auto layer = weak.lock()) {
            out.Add(BeginScreen{});
            layer->DrawOverlay(out, screen);
        }
}

void SceneRenderer::Render() {
    if (!backend_->Draws() || !drawEveryFrame_ || !backend_->Shown()) return;
    // Not before the first frame is on screen: the window shows something as early as it can.
    const bool shownBefore = framesDrawn_ > 0;
    BuildFrame(frame_);
    // Taken before the test, not inside it: `||` would skip the call when the list has changed,
    // and the leftover flag would force a needless redraw later.
    const bool exposed = backend_->TakeExposed();
    if (onScreen_.Update(frame_, backend_->DrawableSize(), *backend_) || exposed) {
        backend_->Render(frame_);
        ++framesDrawn_;
    }
    if (shownBefore) prefetch_.Step(engine_, *backend_);
}

// A capture draws into the window's buffers too, so what the window shows is unknown after it.
bool SceneRenderer::Capture(Bitmap& out, std::string* error) {
    BuildFrame(frame_);
    onScreen_.Forget();
    return backend_->Capture(frame_, out, error);
}

bool SceneRenderer::SaveScreenshot(const std::string& path, std::string* error) {
    BuildFrame(frame_);
    onScreen_.Forget();
    return backend_->SaveScreenshot(frame_, path, error);
}

void SceneRenderer::AddOverlay(std::shared_ptr<OverlayLayer> layer) {
    if (layer) overlays_.push_back(layer);
}

// Removes each entry of `layer`, since adding it twice lists it twice, and drops dead entries on
// the way.
void SceneRenderer::RemoveOverlay(const OverlayLayer* layer) {
    std::erase_if(overlays_, [&](const std::weak_ptr<OverlayLayer>& w) {
        auto l = w.lock();
        return !l || l.get() == layer;
    });
}

}  // namespace cs
