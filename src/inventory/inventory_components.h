#pragma once
namespace cs {
// Makes the inventory's components known to scene files.
void RegisterInventoryComponents();
}  // namespace cs
