#pragma once
// The small behaviours of the renderer showcase (content/scenes/Showcase.json), the scene that
// stands in for the start scene until the game's screens exist: swinging material properties,
// a spinning box, a pack counter behind a button, a ticking coin label, fill and fade cycles,
// a list that glides until dragged, and an overlay banner.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/material.h"
#include "platform/render/overlay_layer.h"
#include "platform/ui/text.h"

namespace cs {

inline constexpr const char* kShowcaseSceneName = "Showcase";

// Swings one float property of its renderer's material between two values; the renderer gets
// its own copy first, so others sharing the material keep theirs.
class ShowcasePropertySwing : public Component {
  public:
    std::string property;
    float from = 0.0f, to = 1.0f, period = 2.0f;

  protected:
    void Awake() override;
    void Update() override;

  private:
    std::shared_ptr<Material> material_;
};

// Turns its object about the world's up axis.
class ShowcaseSpin : public Component {
  public:
    float degreesPerSecond = 30.0f;

  protected:
    void Update() override;
};

// Counts the packs "opened" with the showcase's button and says so on a label.
class ShowcasePackCounter : public Component {
  public:
    Ref<Text> label;
    int opened = 0;
    void Open();
};

// A label counting up from `start` by `perSecond`, wrapping after `span`: the coin counter.
class ShowcaseCoinTicker : public Component {
  public:
    int start = 200, span = 800;
    float perSecond = 10.0f;

  protected:
    void Update() override;
};

// Runs its image's fill amount from 0 to 1 over and over.
class ShowcaseFillCycle : public Component {
  public:
    float perSecond = 0.25f;

  protected:
    void Update() override;
};

// Fades its group in once, over `seconds` from the start.
class ShowcaseFadeIn : public Component {
  public:
    float seconds = 0.4f;

  protected:
    void Update() override;
};

// Glides its horizontal scroll view back and forth until the player drags it.
class ShowcaseAutoScroll : public Component {
  public:
    float period = 12.0f;

  protected:
    void Update() override;

  private:
    bool stopped_ = false;
};

// A strip along the bottom drawn over everything, where the advertising banner will be; it is
// drawn while the component is enabled.
class ShowcaseBanner : public Component {
  public:
    std::string text = "overlay layer: banner";

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<OverlayLayer> layer_;
};

// Makes the components above known to scene files.
void RegisterShowcaseComponents();

}  // namespace cs
