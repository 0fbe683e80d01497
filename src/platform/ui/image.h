#pragma once
// A picture drawn over the object's rectangle, tinted by `color`, with an optional material
// (a shader with properties; null: the plain sprite shader). A material with no picture draws
// the material alone. `fillAmount` (0 to 1) draws only part of the picture: from the left
// (Horizontal), from the bottom (Vertical) or clockwise from the top (Radial360). The
// component's enabled flag hides it (and stops it receiving the pointer).
#include <memory>
#include <string>

#include "platform/core/material.h"
#include "platform/ui/graphic.h"

namespace cs {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    std::string picture;                 // "art/x.svg", "emoji:...", or empty
    std::shared_ptr<Material> material;  // shared; copy it to change one image alone
    float fillAmount = 1.f;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool preserveAspect = false;

    // Sets how much of the picture shows, held within 0 to 1 (a progress bar).
    void SetFillAmount(float f) { fillAmount = f < 0.f ? 0.f : (f > 1.f ? 1.f : f); }
    // Tints the picture.
    void SetColor(glm::vec4 c) { color = c; }
};

}  // namespace cs
