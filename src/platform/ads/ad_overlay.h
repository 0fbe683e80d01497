#pragma once
// The advertising SDK on screen: a full-screen ad over the whole game (its format, a countdown,
// a close button once allowed), the banner strip, and short toasts. While a full-screen ad shows
// it takes every pointer event; a banner takes the presses on its strip.
#include <glm/glm.hpp>
#include <memory>

#include "platform/render/overlay_layer.h"
#include "platform/render/render_types.h"
#include "platform/ui/pointer_input.h"

namespace cs {
class Engine;
}

namespace cs::ads {

class AdSdk;

class AdOverlay : public OverlayLayer, public PointerCapture {
  public:
    // Draws what `sdk` shows on `engine`'s screen.
    AdOverlay(Engine& engine, AdSdk& sdk) : engine_(engine), sdk_(sdk) {}

    struct Layout {
        RectF panel, close, banner, toast;
    };
    // Where the full-screen panel, its close button, the banner and the toast go on a screen of that size.
    static Layout LayoutFor(glm::vec2 screen);

    void DrawOverlay(DrawList& list, glm::vec2 screenSize) override;
    bool Covers(glm::vec2 screen) const override;
    void OnCapturedPointer(Phase phase, glm::vec2 screen) override;

  private:
    glm::vec2 Screen() const;
    Engine& engine_;
    AdSdk& sdk_;
    bool pressOnClose_ = false;
};

// Draws the SDK over the game and hands it the pointer; the SDK keeps the overlay alive.
void InstallAdOverlay(Engine& engine, AdSdk& sdk);

}  // namespace cs::ads
