#pragma once
// A card: made by the card maker or the trading table, owned cards are saved whole.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace cs {

struct CardData {
    int cardId = 0;  // unique among owned cards; 0 until owned
    int image = 0;
    int imageMat = 0;
    int background = 0;
    int frame = 0;
    int price = 0;  // parts plus skill bonuses, fixed when the card is made
    std::string cardName;
    // Skill ids by ascending power, at most two. Absent until the skills are drawn.
    std::optional<std::vector<int>> skills;

    bool operator==(const CardData&) const = default;
};

// One JSON object per card with the field names above; absent skills are written as null.
void to_json(nlohmann::json& j, const CardData& card);
// Throws nlohmann::json::exception on a missing field, a wrong type or an int out of range.
void from_json(const nlohmann::json& j, CardData& card);

// Non-throwing reading: the card, or nothing with the reason in *error.
std::optional<CardData> CardDataFromJson(const nlohmann::json& j, std::string* error = nullptr);

}  // namespace cs
