#pragma once
// Makes the card presentation components known to scene and template files. Safe to call again.
namespace cs {
void RegisterPresentationComponents();
}
