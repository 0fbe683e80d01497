#pragma once
// Templates of opponent and scam cards, grouped by pool level.
#include <vector>

#include "catalogue/sprite_data.h"

namespace cs {

struct EnemyCardData {
    int poolLevel = 0;  // not read; the enclosing EnemyCardPoolDatas carries the level
    SpriteDataPtr image;
    // One entry of each is drawn uniformly; a missing or empty list gives id 0.
    SpriteList imageMatList;
    SpriteList backgroundList;
    SpriteList frameList;
};

struct EnemyCardPoolDatas {
    int pool = 0;  // matched against the saved "PoolLevel"
    std::vector<EnemyCardData> datas;
};

}  // namespace cs
