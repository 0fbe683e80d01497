#pragma once
// Activates objects once the scene's managers have started. A screen scene started on its own
// keeps its screen inactive until then, so that the screen's first showing sees a loaded
// inventory (the managers load theirs at start). Place it after the managers.
#include <vector>

#include "platform/core/component.h"

namespace cs {

class ActivateOnStart : public Component {
public:
    std::vector<Ref<GameObject>> targets;

protected:
    void Start() override;
};

}  // namespace cs
