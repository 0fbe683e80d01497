#pragma once
// Shared by the save and inventory benchmarks: a scratch folder and made-up owned cards.
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/card_data.h"

namespace cs::bench {

class BenchDir {
public:
    explicit BenchDir(const char* prefix) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
    }
    ~BenchDir() { std::filesystem::remove_all(path_); }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline CardData MakeCard(int id) {
    CardData c;
    c.cardId = id;
    c.image = id % 40;
    c.imageMat = id % 7;
    c.background = id % 9;
    c.frame = id % 5;
    c.price = 100 + id % 900;
    c.cardName = fmt::format("Monster {}", id % 40);
    c.skills = std::vector<int>{id % 13, id % 17};
    return c;
}

inline std::vector<CardData> MakeCards(int n) {
    std::vector<CardData> cards;
    cards.reserve(n);
    for (int i = 0; i < n; ++i) cards.push_back(MakeCard(i));
    return cards;
}

}  // namespace cs::bench
