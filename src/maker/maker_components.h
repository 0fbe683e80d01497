#pragma once
// Makes the card maker known to scene files (with the inventory screen it builds on). Safe to call
// again.
namespace cs {
void RegisterMakerComponents();
}
