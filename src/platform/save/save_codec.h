#pragma once
// How a record stored in a saved list is turned into JSON and back.
// The default uses the record's nlohmann to_json / from_json; a record type may specialise
// SaveCodec for a stricter decoding. Decode returns nothing for a value it cannot accept.
// A file that saves or loads a list of records (SaveStore::Save, Load<std::vector<T>>) includes this.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace cs {

template <class T>
struct SaveCodec {
    // The record as JSON (its to_json).
    static nlohmann::json Encode(const T& value) { return nlohmann::json(value); }
    // The record read back; nothing when the JSON does not decode.
    static std::optional<T> Decode(const nlohmann::json& json) {
        try {
            return json.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
};

// A record as the text of a stored list row, and back: nothing when the text does not decode.
template <class T>
struct SavedText {
    // The record as one line of JSON text.
    static std::string Encode(const T& value) { return SaveCodec<T>::Encode(value).dump(); }
    // The record read back from its text; nothing when it does not parse or decode.
    static std::optional<T> Decode(const std::string& text) {
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        return j.is_discarded() ? std::nullopt : SaveCodec<T>::Decode(j);
    }
};

}  // namespace cs
