/*
 * Builds command-line validators that parse an option's text themselves and return an empty string
 * to accept it or a message to refuse it, which is how CLI11 reads the result. Each lambda
 * captures its limits and wording by value, because it runs after the function that made it has
 * returned. The numeric ones word their range once, for both the refusal and the help text.
 */
#include "cli_checks.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/core/number_text.h"

namespace cs {
namespace {

template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Parsing stops at the first character that does not fit, so "12x" leaves ptr short of the end
    // and is refused; empty text and overflow come back as an error code.
    return ec == std::errc() && ptr == end;
}

}  // namespace

CLI::Validator WholeNumberFrom(long long low, long long high) {
    const std::string range = fmt::format("{} to {}", low, high);
    return CLI::Validator(
        [low, high, range](std::string& text) -> std::string {
            long long v = 0;
            if (ParseWhole(text, v) && v >= low && v <= high) return {};
            return fmt::format("{} is not a whole number from {}", text, range);
        },
        "whole number from " + range);
}

CLI::Validator SeedNumber() {
    const std::string range = fmt::format("0 to {}", std::numeric_limits<std::uint64_t>::max());
    return CLI::Validator(
        [range](std::string& text) -> std::string {
            // With an unsigned target from_chars takes no minus sign, so "-1" fails instead of
            // wrapping.
            std::uint64_t v = 0;
            if (ParseWhole(text, v)) return {};
            return fmt::format("{} is not a whole number from {}", text, range);
        },
        "whole number from " + range);
}

CLI::Validator NumberFrom(double low, double high, bool aboveLow) {
    const std::string range = fmt::format("{} {:g} {} {:g}", aboveLow ? "above" : "from", low,
                                          aboveLow ? "and at most" : "to", high);
    return CLI::Validator(
        [low, high, aboveLow, range](std::string& text) -> std::string {
            const std::optional<double> n = ParseFiniteNumber(text);
            // With low 0 and aboveLow set, "0" is refused and the range reads "above 0 and at most
            // ...".
            if (n && (aboveLow ? *n > low : *n >= low) && *n <= high) return {};
            return fmt::format("{} is not a number {}", text, range);
        },
        "number " + range);
}

CLI::Validator NotEmpty(const std::string& what) {
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            return text.empty() ? "needs " + what + ", not an empty text" : "";
        },
        "");  // nothing to add to the option's line in --help
}

}  // namespace cs
