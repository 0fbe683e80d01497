#pragma once
// Makes the user-interface components known to scene files (with their field tables).
// Safe to call more than once.
namespace cs {
void RegisterUiComponents();
}
