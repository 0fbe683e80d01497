#pragma once

namespace cs {

// Makes the trading table's components known to scene files (with the physics components its
// cards need) and the card pool files (content/trading) a content asset kind. Safe to call again.
void RegisterTradingComponents();

}  // namespace cs
