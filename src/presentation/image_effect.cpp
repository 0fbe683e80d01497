/*
 * Drives one float property of the private material copy with a tween built from an EffectSettings
 * record. Initialize stores the settings, copies the material and then starts the tween. The
 * Restart kind also starts itself again from the tween's completion, through a delay in the base
 * class; the other kinds rely on the tween's loops alone.
 */
#include "presentation/image_effect.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace cs {

namespace {

LoopType LoopTypeOf(EffectSettings::LoopKind kind) {
    switch (kind) {
        case EffectSettings::LoopKind::Restart:
            return LoopType::Restart;
        case EffectSettings::LoopKind::Incremental:
            return LoopType::Incremental;
        case EffectSettings::LoopKind::BackAndForth:
            break;
    }
    return LoopType::Yoyo;
}

}  // namespace

ImageEffect* FindLiveImageEffect(GameObject& go) {
    // A component waiting to be destroyed can still be listed, and a caller that reused it would
    // lose its effect shortly after.
    for (ImageEffect* e : go.GetComponents<ImageEffect>())
        if (!e->IsPendingDestroy()) return e;
    return nullptr;
}

void ImageEffect::OnEnable() {
    // Placed in content with its settings filled in; one added by code waits for Initialize.
    if (effectSettings) Initialize(effectSettings);
}

void ImageEffect::Initialize(std::shared_ptr<const EffectSettings> settings) {
    effectSettings = std::move(settings);
    CopyMaterial();
    if (!effectSettings) {
        Log::Warning("ImageEffect on " + gameObject().name() +
                     ": the effect settings record is not assigned; default values are used");
        return;
    }
    StartAnimation();
}

void ImageEffect::StartAnimation() {
    StopAnimation();
    const EffectSettings s = effectSettings ? *effectSettings : EffectSettings{};
    // The start value is written before the enabled check, so the copy has it even when no tween
    // follows.
    if (sharedMaterial) sharedMaterial->SetFloat(s.propertyName, s.startValue);
    if (!isActiveAndEnabled()) return;  // a tween or restart would outlive the disabled effect

    TweenValue from, to;
    from.x = s.startValue;
    to.x = s.endValue;
    auto& tweens = engine().Service<TweenSystem>();
    // The tween calls this accessor with write true to store a value and with write false to read
    // the current one.
    effectTween = tweens.Create(
        TweenValueKind::Float,
        [this, property = s.propertyName](bool write, TweenValue& v) {
            if (write)
                WriteProperty(property, v.x);
            else
                v.x = sharedMaterial ? sharedMaterial->GetFloat(property) : 0.f;
        },
        from, to, false, s.duration, this);
    effectTween.SetEase(Ease::SineOut).SetLoops(s.loopCount, LoopTypeOf(s.loopType));
    if (s.loopType == EffectSettings::LoopKind::Restart) {
        // The delay is captured by value because the settings copy is gone by the time the tween
        // completes.
        const float delay = s.delayAfterAnimation;
        effectTween.OnComplete(*this, [this, delay] { RestartAfter(delay, [this] { StartAnimation(); }); });
    }
}

void ImageEffect::SetValue(float value) {
    if (effectSettings) WriteProperty(effectSettings->propertyName, value);
}

}  // namespace cs
