#pragma once
// Makes the card-pack screen's components and the missing-parts prompt known to scene files, and
// pack files (content/packs) a content asset that a pack's "definition" names. Safe to call again.
namespace cs {
void RegisterPacksComponents();
}
