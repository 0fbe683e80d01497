#pragma once
// A text label drawn inside the object's rectangle. `fontSize` is in canvas units.
#include <string>

#include "platform/ui/alignment.h"
#include "platform/ui/graphic.h"

namespace cs {

using TextAlignment = Alignment;

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }  // labels let taps through to what lies below
    std::string text;
    float fontSize = 40.f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;

    // Replaces the text shown.
    void SetText(std::string t) { text = std::move(t); }
};

}  // namespace cs
