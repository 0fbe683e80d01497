#pragma once
// How many of part `id` a saved part map holds (0 when it holds none).
#include "platform/save/save_store.h"

namespace cs::testing {

inline int Count(const IntMap& map, int id) {
    for (auto [k, v] : map)
        if (k == id) return v;
    return 0;
}

}  // namespace cs::testing
