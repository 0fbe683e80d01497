/*
 * Gives a picture its own material copy and writes animated floats into it through a remembered
 * pointer. MakeCopy has to come first: until a copy exists, SetFloat does nothing.
 */
#include "presentation/effect_material.h"

#include "platform/core/game_object.h"
#include "platform/render/picture_renderer.h"
#include "platform/ui/image.h"

namespace cs {

void EffectMaterial::MakeCopy(GameObject& go) {
    slotOwner_ = nullptr;  // a new copy may sit where the old one was
    image = go.GetComponent<Image>();
    spriteRenderer = go.GetComponent<PictureRenderer>();
    if (image) {
        const auto& current = image->material;
        // A picture without a material gets a new one, so the effect still has something to write
        // to.
        copy = current ? Material::CopyOf(*current) : std::make_shared<Material>();
        image->material = copy;
    } else if (spriteRenderer) {
        const auto& current = spriteRenderer->material;
        copy = current ? Material::CopyOf(*current) : std::make_shared<Material>();
        spriteRenderer->material = copy;
    }
}

void EffectMaterial::SetFloat(const std::string& property, float value) {
    if (!copy) return;
    // A change of copy or property forces a new lookup; otherwise the stored address is reused, so
    // it must stay valid as long as the copy lives.
    if (slotOwner_ != copy.get() || property != slotProperty_) {
        slotOwner_ = copy.get();
        slotProperty_ = property;
        slot_ = copy->FloatSlot(property, value);
    }
    *slot_ = value;
}

}  // namespace cs
