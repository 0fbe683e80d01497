#pragma once
// One weighted entry of a card pack's pool. Cardpack names it as its nested CardPackContent.
#include "catalogue/sprite_data.h"

namespace cs {

struct CardPackContent {
    SpriteDataPtr content;
    float probability = 0.0f;  // relative weight within the list drawn from
};

}  // namespace cs
