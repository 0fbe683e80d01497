/*
 * Converts cards to and from JSON for saving. nlohmann finds to_json and from_json by argument
 * type, so j.get<CardData>() in CardDataFromJson ends up in from_json, and its exceptions become
 * an empty result there.
 */
#include "catalogue/card_data.h"

#include <nlohmann/json.hpp>

#include "platform/data/json.h"

namespace cs {
namespace {

using PlainJson = nlohmann::json;

// Once JsonInt has refused a value, the integer test picks the error: 2.5 is a type error, while
// 3000000000 is an integer too large for int and so out of range.
int ToInt(const PlainJson& v, const std::string& what) {
    if (const std::optional<int> n = JsonInt(v)) return *n;
    if (!v.is_number_integer()) {
        throw PlainJson::type_error::create(302, what + " must be an integer", &v);
    }
    throw PlainJson::out_of_range::create(406, what + " is out of range", &v);
}

int ReadInt(const PlainJson& j, const char* key) {
    return ToInt(j.at(key), std::string("field \"") + key + "\"");
}

}  // namespace

void to_json(PlainJson& j, const CardData& card) {
    j = PlainJson{{"cardId", card.cardId},         {"image", card.image}, {"imageMat", card.imageMat},
                  {"background", card.background}, {"frame", card.frame}, {"price", card.price},
                  {"cardName", card.cardName}};
    if (card.skills)
        j["skills"] = *card.skills;
    else
        j["skills"] = nullptr;
}

void from_json(const PlainJson& j, CardData& card) {
    if (!j.is_object()) throw PlainJson::type_error::create(302, "a card must be a JSON object", &j);
    // Filled aside and moved into `card` last, so a throw halfway leaves the caller's card
    // unchanged.
    CardData c;
    c.cardId = ReadInt(j, "cardId");
    c.image = ReadInt(j, "image");
    c.imageMat = ReadInt(j, "imageMat");
    c.background = ReadInt(j, "background");
    c.frame = ReadInt(j, "frame");
    c.price = ReadInt(j, "price");
    const PlainJson& name = j.at("cardName");
    if (!name.is_string())
        throw PlainJson::type_error::create(302, "field \"cardName\" must be a string", &name);
    c.cardName = name.get<std::string>();
    const auto it = j.find("skills");
    // A missing key and null both mean skills not drawn yet; an empty list is different and stays
    // a present, empty vector.
    if (it != j.end() && !it->is_null()) {
        if (!it->is_array())
            throw PlainJson::type_error::create(302, "field \"skills\" must be a list", &*it);
        std::vector<int> ids;
        for (const PlainJson& s : *it) ids.push_back(ToInt(s, "a skill id"));
        c.skills = std::move(ids);
    }
    card = std::move(c);
}

// Only JSON exceptions are caught, and *error is written only on failure.
std::optional<CardData> CardDataFromJson(const PlainJson& j, std::string* error) {
    try {
        return j.get<CardData>();
    } catch (const PlainJson::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace cs
