/*
 * Converts cards to and from JSON. Reading is strict: each number passes through ToInt, whose
 * exceptions name the offending field, and CardDataFromJson turns those exceptions into an empty
 * result with a message.
 */
#include "catalogue/card_data.h"

#include <nlohmann/json.hpp>

#include "platform/data/json.h"

namespace cs {
namespace {

using json = nlohmann::json;

int ToInt(const json& v, const std::string& what) {
    // When no int comes back, the value's own type picks the error: a string is a type error,
    // while 3000000000 is an integer and so is reported as out of range.
    if (const std::optional<int> n = JsonInt(v)) return *n;
    if (!v.is_number_integer()) {
        throw json::type_error::create(302, what + " must be an integer", &v);
    }
    throw json::out_of_range::create(406, what + " is out of range", &v);
}

int ReadInt(const json& j, const char* key) {
    return ToInt(j.at(key), std::string("field \"") + key + "\"");
}

}  // namespace

void to_json(json& j, const CardData& card) {
    j = json{{"cardId", card.cardId},         {"image", card.image}, {"imageMat", card.imageMat},
             {"background", card.background}, {"frame", card.frame}, {"price", card.price},
             {"cardName", card.cardName}};
    if (card.skills)
        j["skills"] = *card.skills;
    else
        j["skills"] = nullptr;
}

void from_json(const json& j, CardData& card) {
    if (!j.is_object()) throw json::type_error::create(302, "a card must be a JSON object", &j);
    // The fields are gathered in a local card, so an exception halfway leaves the caller's card
    // unchanged.
    CardData c;
    c.cardId = ReadInt(j, "cardId");
    c.image = ReadInt(j, "image");
    c.imageMat = ReadInt(j, "imageMat");
    c.background = ReadInt(j, "background");
    c.frame = ReadInt(j, "frame");
    c.price = ReadInt(j, "price");
    const json& name = j.at("cardName");
    if (!name.is_string()) throw json::type_error::create(302, "field \"cardName\" must be a string", &name);
    c.cardName = name.get<std::string>();
    // A missing key and null both leave the skills absent, while [] gives a present but empty
    // list. This keeps the two states apart across a save and a load.
    const auto it = j.find("skills");
    if (it != j.end() && !it->is_null()) {
        if (!it->is_array()) throw json::type_error::create(302, "field \"skills\" must be a list", &*it);
        std::vector<int> ids;
        for (const json& s : *it) ids.push_back(ToInt(s, "a skill id"));
        c.skills = std::move(ids);
    }
    card = std::move(c);
}

std::optional<CardData> CardDataFromJson(const json& j, std::string* error) {
    try {
        return j.get<CardData>();
    } catch (const json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace cs
