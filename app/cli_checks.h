#pragma once
// Checks of command-line values with messages a person can read ("--frames: 0 is not a whole
// number from 1 to 10000000"). Each parses the text itself, so a value too large for its type
// is refused instead of wrapping.
#include <CLI/CLI.hpp>
#include <string>

namespace cs {

// A whole number from `low` to `high`.
CLI::Validator WholeNumberFrom(long long low, long long high);
// A finite number from `low` (or above it, when `aboveLow`) to `high`.
CLI::Validator NumberFrom(double low, double high, bool aboveLow = false);
// A seed: a whole number from 0 to 2^64 - 1 (a negative one would wrap round to another seed).
CLI::Validator SeedNumber();
// Any text but the empty one; `what` names it in the message ("a file name").
CLI::Validator NotEmpty(const std::string& what);

}  // namespace cs
