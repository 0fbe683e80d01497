// Catalogue costs: reading the content folder, pricing a card, the lookups a card view makes, and
// the card codec the save store uses.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "catalogue/content_loader.h"
#include "catalogue/pricing.h"

namespace cs {
namespace {

// Measures four catalogue costs: loading the content folder, pricing a card, the lookups for one
// card view, and a card list's trip through JSON. Shipped reads the content on its first call and
// keeps it for the rest of the run, so only the load benchmark times file reading. The other three
// take their card from WorstCard before their loops start.
const Catalogue& Shipped() {
    static const CatalogueLoad load = LoadCatalogue(CS_CONTENT_DIR);
    return load.catalogue;
}

// The last record of each list: the longest scans.
CardData WorstCard() {
    const Catalogue& c = Shipped();
    CardData card;
    card.image = c.illustrations.back()->id;
    card.imageMat = c.illustMats.back()->id;
    card.background = c.backgrounds.back()->id;
    card.frame = c.frames.back()->id;
    // At least two skills are needed: with one, the unsigned size() - 2 wraps round to a huge
    // index. With 12 skills this takes entries 10 and 11.
    card.skills = std::vector<int>{c.skills[c.skills.size() - 2]->id, c.skills.back()->id};
    card.cardName = "Astral Phoenix";
    return card;
}

void BM_LoadCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        // The result lives for one iteration, so the time also covers freeing the previous
        // catalogue.
        CatalogueLoad load = LoadCatalogue(CS_CONTENT_DIR);
        benchmark::DoNotOptimize(load.catalogue.illustrations.data());
    }
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

void BM_CalculateCardPrice(benchmark::State& state) {
    const Catalogue& c = Shipped();
    CardData card = WorstCard();
    for (auto _ : state) {
        card.price = c.CalculateCardPrice(card);
        benchmark::DoNotOptimize(PriceWithSkillBonuses(c, card));
    }
}
BENCHMARK(BM_CalculateCardPrice);

void BM_CardViewLookups(benchmark::State& state) {
    const Catalogue& c = Shipped();
    const CardData card = WorstCard();
    for (auto _ : state) {
        benchmark::DoNotOptimize(&c.getIllustrationByID(card.image));
        benchmark::DoNotOptimize(&c.getIllustMatByID(card.imageMat));
        benchmark::DoNotOptimize(c.getIllustMatEffectScript(card.imageMat));
        benchmark::DoNotOptimize(&c.getBackgroundByID(card.background));
        benchmark::DoNotOptimize(&c.getFrameByID(card.frame));
        benchmark::DoNotOptimize(&c.getFrameMatByID(card.frame));
        // WorstCard always sets skills, so the dereference holds. Its two skills add two lookups
        // each to the six above: ten per iteration.
        for (int id : *card.skills) {
            const SkillDataPtr s = c.getSkillByID(id);
            benchmark::DoNotOptimize(&c.getSkillIcon(s->element));
        }
    }
}
BENCHMARK(BM_CardViewLookups);

void BM_CardListJsonRoundTrip(benchmark::State& state) {
    std::vector<CardData> cards(static_cast<std::size_t>(state.range(0)), WorstCard());
    for (std::size_t i = 0; i < cards.size(); ++i) cards[i].cardId = static_cast<int>(i);
    for (auto _ : state) {
        const std::string text = nlohmann::json(cards).dump();
        auto back = nlohmann::json::parse(text).get<std::vector<CardData>>();
        benchmark::DoNotOptimize(back.data());
    }
    // Counts cards, not lists: 50 iterations over 1000 cards give 50,000 items, each encoded and
    // decoded once.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CardListJsonRoundTrip)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace cs
