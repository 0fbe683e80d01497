#pragma once
// The private material an animated effect works on, shared by the three effect components.
#include <memory>
#include <string>

#include "platform/core/material.h"
#include "platform/core/object.h"

namespace cs {

class GameObject;
class Image;
class PictureRenderer;

struct EffectMaterial {
    Ref<Image> image;                     // user-interface image on the effect's object, if any
    Ref<PictureRenderer> spriteRenderer;  // picture renderer on the effect's object, if any
    std::shared_ptr<Material> copy;       // the private copy, null when there was nothing to copy

    // Finds the image or picture renderer on go and gives it a fresh copy of the material it
    // draws with (the image wins when both are present). Without either, nothing is copied.
    void MakeCopy(GameObject& go);
    // Writes one float property of the private copy. The copy is what the image or renderer draws
    // with unless someone has replaced its material since; the replacement (often a catalogue
    // material shared by every card) is then left alone. An effect writes the same property every
    // frame of its animation: its place in the copy is looked up once.
    void SetFloat(const std::string& property, float value);

  private:
    std::string slotProperty_;
    const Material* slotOwner_ = nullptr;
    float* slot_ = nullptr;  // slotProperty_'s value in slotOwner_
};

}  // namespace cs
