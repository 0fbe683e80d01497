#include "presentation/effect_material.h"

#include "platform/core/game_object.h"
#include "platform/render/picture_renderer.h"
#if __has_include("platform/ui/image.h")
#include "platform/ui/image.h"
#define CS_HAVE_UI_IMAGE 1
#endif

namespace cs {

void EffectMaterial::MakeCopy(GameObject& go) {
#ifdef CS_HAVE_UI_IMAGE
    image = go.GetComponent<Image>();
#endif
    spriteRenderer = go.GetComponent<PictureRenderer>();
#ifdef CS_HAVE_UI_IMAGE
    if (image) {
        const auto& current = image->material;
        copy = current ? Material::CopyOf(*current) : std::make_shared<Material>();
        image->material = copy;
    } else
#endif
    if (spriteRenderer) {
        const auto& current = spriteRenderer->material;
        copy = current ? Material::CopyOf(*current) : std::make_shared<Material>();
        spriteRenderer->material = copy;
    }
}

void EffectMaterial::SetFloat(const std::string& property, float value) const {
    if (copy) copy->SetFloat(property, value);
}

}  // namespace cs
