#pragma once
// A slider: a value between minValue and maxValue (whole numbers when asked), shown by the
// fill rectangle (its anchorMax along the slider's axis) and the handle (its anchors). The
// player can press and drag it while it is interactable. onValueChanged is told of every
// change of the value, with the new value.
#include "platform/core/object.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace cs {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public PointerTarget {
  public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    // The current value, within minValue and maxValue.
    float value() const { return value_; }
    // Clamped to [min, max] (and rounded for whole numbers); notifies when it changed.
    void SetValue(float v);
    // The same without telling onValueChanged.
    void SetValueWithoutNotify(float v);
    // Sets the lower end; the value is kept within it (and listeners told if it moved).
    void SetMinValue(float v);
    // Sets the upper end; the value is kept within it (and listeners told if it moved).
    void SetMaxValue(float v);
    // Where the value lies between the ends, 0 to 1 (0 when they are equal).
    float normalizedValue() const;
    // Sets the value at fraction `t` of the way from minValue to maxValue.
    void SetNormalizedValue(float t);

    bool WantsPress() const override { return true; }
    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override { FollowPointer(e); }
    void OnDrag(const PointerEvent& e) override { FollowPointer(e); }

    // The value as content files hold it (before clamping).
    float& storedValue() { return value_; }

  protected:
    void Awake() override;

  private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEvent& e);
    float value_ = 0.f;
};

}  // namespace cs
