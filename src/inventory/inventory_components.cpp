#include "inventory/inventory_components.h"

#include "inventory/player_inventory.h"
#include "platform/data/component_registry.h"

namespace cs {

void RegisterInventoryComponents() {
    // Everything it holds comes from the save; a scene only places it.
    RegisterComponent<PlayerInventory>("PlayerInventory");
}

}  // namespace cs
