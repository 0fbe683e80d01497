#pragma once
// A material paired with an animation controller. Nothing in the game reads it.
#include <memory>
#include <string>

#include "platform/core/material.h"

namespace cs {

struct MaterialData {
    int id = 0;
    std::shared_ptr<Material> material;
    std::string animatorName;  // animation controller by name
};

}  // namespace cs
