#pragma once
// Makes the missing-parts prompt's components known to scene files. Safe to call again.
namespace cs {
void RegisterNoPartsComponents();
}
