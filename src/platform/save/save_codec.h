#pragma once
// How a record stored in a saved list is turned into JSON and back.
// The default uses the record's nlohmann to_json / from_json; a record type may specialise
// SaveCodec for a stricter decoding. Decode returns nothing for a value it cannot accept.
#include <nlohmann/json.hpp>
#include <optional>

namespace cs {

template <class T>
struct SaveCodec {
    static nlohmann::json Encode(const T& value) { return nlohmann::json(value); }
    static std::optional<T> Decode(const nlohmann::json& json) {
        try {
            return json.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
};

}  // namespace cs
