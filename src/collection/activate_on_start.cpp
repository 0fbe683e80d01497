/*
 * Activates each target still set when the component starts, skipping empty references.
 */
#include "collection/activate_on_start.h"

#include "platform/core/game_object.h"

namespace cs {

void ActivateOnStart::Start() {
    for (auto& target : targets)
        if (target) target->SetActive(true);
}

}  // namespace cs
