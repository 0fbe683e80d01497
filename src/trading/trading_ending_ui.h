#pragma once
// The ending screen of a completed trade: one cell per card the opponent gave, in throw order.
#include <memory>

#include "platform/core/component.h"
#include "platform/data/template.h"

namespace cs {

class TradingEndingUI : public Component {
  public:
    std::shared_ptr<Template> RewardPrefab;  // a result cell (InventoryPrefab)
    Ref<GameObject> Content;

  protected:
    void OnEnable() override;
};

}  // namespace cs
