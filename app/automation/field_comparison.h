#pragma once
// The comparison of an expect-field step: a component field's value, as its field table writes
// it (JSON), against the value the script gives.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace cs::automation {

// Numbers are equal within this relative tolerance: a field kept in single precision (0.9f)
// reads back as 0.8999999762 and still equals the script's 0.9.
inline constexpr double kFieldTolerance = 1e-5;

enum class FieldOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// "==", "!=", "<", "<=", ">", ">="; nullopt for anything else.
std::optional<FieldOp> FieldOpNamed(const std::string& op);
// True when the op orders numbers (the script's value must then be a number).
bool OrdersNumbers(FieldOp op);
// The script's value as a finite number; nullopt when it is not one, as a whole.
std::optional<double> FieldNumber(const std::string& text);

// Whether `actual` op `expected` holds. `expected` is read by the field's type: a number or
// true/false beside a number or a flag, a JSON array or object beside a list or a vector, and
// the text as it is beside a string. False with the reason (the value as read, or why the two
// cannot be compared) in `why`.
bool CompareField(const nlohmann::ordered_json& actual, FieldOp op, const std::string& expected,
                  std::string* why);

}  // namespace cs::automation
