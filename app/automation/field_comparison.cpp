/*
 * Decides whether a component field's JSON value satisfies an operator and a value written as
 * script text. CompareField is the way in: ordering operators turn both sides into doubles, while
 * == and != first read the text according to the field's own kind and then compare the two JSON
 * values in depth. Both paths share one tolerance, so a number that counts as equal is never also
 * strictly less or greater.
 */
#include "automation/field_comparison.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace cs::automation {
namespace {

using Json = nlohmann::ordered_json;

// The tolerance grows with the larger magnitude but never drops below 1e-5, so values near zero
// get an absolute margin: 0 and 0.000005 are equal, and at 1000000 a difference of 10 still is.
bool Near(double a, double b) {
    return std::abs(a - b) <= kFieldTolerance * std::max({1.0, std::abs(a), std::abs(b)});
}

// Structural equality, numbers within the tolerance.
bool SameValue(const Json& a, const Json& b) {
    // Numbers go first, so an integer 1 equals a floating 1.0.
    if (a.is_number() && b.is_number()) return Near(a.get<double>(), b.get<double>());
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameValue(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        // With equal sizes, finding each key of `a` in `b` proves the key sets are the same; the
        // order of the keys does not matter. contains must come before the const operator[], which
        // requires the key to exist.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !SameValue(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

// The script's value read as the field's kind; nullopt when it cannot be.
std::optional<Json> ExpectedAs(const Json& actual, const std::string& text) {
    // A string field takes the text unparsed, so true or 12 needs no JSON quotes.
    if (actual.is_string()) return Json(text);
    if (actual.is_number()) {
        if (auto v = FieldNumber(text)) return Json(*v);
        return std::nullopt;
    }
    // Exceptions are off: malformed JSON comes back as a discarded value, which becomes nullopt.
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

const char* KindOf(const Json& j) {
    if (j.is_number()) return "a number";
    if (j.is_boolean()) return "true or false";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return "null";
}

}  // namespace

std::optional<double> FieldNumber(const std::string& text) {
    // strtod would skip leading white space by itself, so it is refused beforehand.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, which refuses "1.5x". The finite test
    // refuses "inf", "nan" and overflows such as "1e999".
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<FieldOp> FieldOpNamed(const std::string& op) {
    if (op == "==") return FieldOp::Equal;
    if (op == "!=") return FieldOp::NotEqual;
    if (op == "<") return FieldOp::Less;
    if (op == "<=") return FieldOp::LessOrEqual;
    if (op == ">") return FieldOp::Greater;
    if (op == ">=") return FieldOp::GreaterOrEqual;
    return std::nullopt;
}

bool OrdersNumbers(FieldOp op) {
    return op != FieldOp::Equal && op != FieldOp::NotEqual;
}

bool CompareField(const Json& actual, FieldOp op, const std::string& expected, std::string* why) {
    const std::string shown = actual.dump();
    if (OrdersNumbers(op)) {
        const std::optional<double> limit = FieldNumber(expected);
        if (!actual.is_number() || !limit) {
            *why = fmt::format("the field is {} ({}): only numbers are ordered", KindOf(actual), shown);
            return false;
        }
        const double v = actual.get<double>();
        bool holds = false;
        // The strict operators leave out the tolerance band and the others include it. With the
        // field at 0.999995 and a limit of 1 the difference is 0.000005, so >= 1 holds and < 1
        // does not.
        switch (op) {
            case FieldOp::Less:
                holds = v < *limit && !Near(v, *limit);
                break;
            case FieldOp::LessOrEqual:
                holds = v < *limit || Near(v, *limit);
                break;
            case FieldOp::Greater:
                holds = v > *limit && !Near(v, *limit);
                break;
            // Only GreaterOrEqual arrives here, since OrdersNumbers has already kept out Equal and
            // NotEqual.
            default:
                holds = v > *limit || Near(v, *limit);
                break;
        }
        if (!holds) *why = "the field is " + shown;
        return holds;
    }
    const std::optional<Json> want = ExpectedAs(actual, expected);
    // Text that cannot be read as the field's kind fails != as well as ==: "abc" against a number
    // is an error, not a difference.
    if (!want) {
        *why = fmt::format("the field is {} ({}); \"{}\" is not", KindOf(actual), shown, expected);
        return false;
    }
    const bool same = SameValue(actual, *want);
    const bool holds = op == FieldOp::Equal ? same : !same;
    if (!holds) *why = "the field is " + shown;
    return holds;
}

}  // namespace cs::automation
