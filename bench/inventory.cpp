// The player inventory with few and many owned cards: loading it, and its operations with their
// durable saves.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>

#include "frame/save_keys.h"
#include "support/save_fixtures.h"

#include "inventory/player_inventory.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

using bench::BenchDir;
using bench::MakeCard;

// An engine whose save holds n owned cards and 60 kinds of each part, with the inventory loaded.
struct Loaded {
    BenchDir dir{"cs-bench-inv"};
    std::string path = dir.File("save.db");
    std::unique_ptr<Engine> engine;
    PlayerInventory* inventory = nullptr;

    explicit Loaded(int n) {
        Log::SetConsoleLevel(LogLevel::Error);
        {
            SaveStore store(path);
            std::vector<CardData> cards;
            for (int i = 0; i < n; ++i) cards.push_back(MakeCard(i));
            store.Save(save_keys::kOwnCard, cards);
            IntMap parts;
            for (int i = 0; i < 60; ++i) parts.emplace_back(i, 2);
            for (const char* k : save_keys::kPartMaps)
                store.Save(k, parts);
        }
        engine = std::make_unique<Engine>(1);
        engine->SetService(std::make_unique<SaveStore>(path));
        inventory = &engine->CreateObject("PlayerInventory")->AddComponent<PlayerInventory>();
        engine->Step(1.f / 60.f);
    }
};

void BM_LoadPlayerInventory(benchmark::State& state) {
    Loaded l(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A fresh store each time, as at start-up: nothing read before is cached.
        state.PauseTiming();
        l.engine->SetService(std::make_unique<SaveStore>(l.path));
        state.ResumeTiming();
        l.inventory->LoadPlayerInventory();
        benchmark::DoNotOptimize(l.inventory->ownedCards().data());
    }
}

void BM_AddCardtoInventory(benchmark::State& state) {
    Loaded l(static_cast<int>(state.range(0)));
    PlayerInventory& inv = *l.inventory;
    const int middle = static_cast<int>(inv.ownedCards().size() / 2);
    for (auto _ : state) {
        state.PauseTiming();
        inv.DeleteCardById(middle);  // a gap in the middle, so the id search has work to do
        state.ResumeTiming();
        CardData card = MakeCard(0);
        inv.AddCardtoInventory(card);
        if (card.cardId != middle) state.SkipWithError("wrong id");
    }
}

void BM_DeleteCardById(benchmark::State& state) {
    Loaded l(static_cast<int>(state.range(0)));
    PlayerInventory& inv = *l.inventory;
    const int middle = static_cast<int>(inv.ownedCards().size() / 2);
    for (auto _ : state) {
        inv.DeleteCardById(middle);
        state.PauseTiming();
        CardData card = MakeCard(0);
        inv.AddCardtoInventory(card);
        state.ResumeTiming();
    }
}

void BM_AddItemToInventory(benchmark::State& state) {
    Loaded l(static_cast<int>(state.range(0)));
    SpriteData part;
    part.category = SpriteData::Category::Img;
    part.id = 17;
    for (auto _ : state) l.inventory->AddItemToInventory(part, 1, true);
}

// The literal search for the smallest free id, for comparison with the inventory's.
void BM_LinearIdSearch(benchmark::State& state) {
    std::vector<CardData> cards;
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) cards.push_back(MakeCard(i));
    for (auto _ : state) {
        int id = 0;
        while (std::any_of(cards.begin(), cards.end(), [id](const CardData& c) { return c.cardId == id; }))
            ++id;
        benchmark::DoNotOptimize(id);
    }
}

#define CARD_COUNTS Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_LoadPlayerInventory)->CARD_COUNTS;
BENCHMARK(BM_AddCardtoInventory)->CARD_COUNTS;
BENCHMARK(BM_DeleteCardById)->CARD_COUNTS;
BENCHMARK(BM_AddItemToInventory)->CARD_COUNTS;
BENCHMARK(BM_LinearIdSearch)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cs
