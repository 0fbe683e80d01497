#pragma once
// Makes the main menu's components known to scene files. Safe to call again.
namespace cs {
void RegisterMenuComponents();
}
