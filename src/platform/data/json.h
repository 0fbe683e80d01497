#pragma once
// Scene and template files keep their keys in file order, so dumps read like the files.
#include <nlohmann/json.hpp>

namespace cs {

using Json = nlohmann::ordered_json;

// Parses content text; comments are allowed. Returns false with the parser's message.
bool ParseContentJson(const std::string& text, Json& out, std::string* error);

}  // namespace cs
