#pragma once
// The saves of one pack opening (coins, "PoolLevel", the part maps) as one action on the
// installed save store: they commit together when the outermost scope ends. Without a store
// there is nothing to commit.
#include <optional>

#include "platform/core/engine.h"
#include "platform/save/save_store.h"

namespace cs {

class PurchaseScope {
  public:
    explicit PurchaseScope(Engine& engine) : store_(engine.FindService<SaveStore>()) {
        // UNFINISHED: becomes `if (store_) scope_.emplace(*store_);` once SaveScope is on main.
    }
    PurchaseScope(const PurchaseScope&) = delete;
    PurchaseScope& operator=(const PurchaseScope&) = delete;

  private:
    SaveStore* store_;
};

}  // namespace cs
