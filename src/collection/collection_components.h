#pragma once
// Makes the collection screens known to scene files, and the persistent managers a screen scene
// holds when it is started on its own. Safe to call again.
namespace cs {
void RegisterCollectionComponents();
}
