#pragma once
// A layer drawn over everything else (the advertising placeholder and banner). The owner keeps
// it alive; the scene renderer holds it weakly, so a layer that is gone is simply skipped.
#include <glm/glm.hpp>

#include "platform/render/draw_list.h"

namespace cs {

class OverlayLayer {
  public:
    virtual ~OverlayLayer() = default;
    // Appends screen-pass commands (pixels, origin top-left) for this frame.
    virtual void DrawOverlay(DrawList& list, glm::vec2 screenSize) = 0;
};

}  // namespace cs
