// The player inventory with few and many owned cards: loading it, its operations with their
// durable saves, and the inventory screen drawn over it (idle, scrolling, a tap, building the
// card list).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>

#include "catalogue/content_loader.h"
#include "catalogue/sprite_repository.h"
#include "collection/collection_components.h"
#include "collection/inventory_scene.h"
#include "frame/save_keys.h"
#include "inventory/player_inventory.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/scene_files.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_components.h"
#include "platform/render/scene_renderer.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_components.h"
#include "presentation/presentation_components.h"
#include "support/save_fixtures.h"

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
            for (const char* k : save_keys::kPartMaps) store.Save(k, parts);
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

// The inventory screen scene over a save of n owned cards, opened on the card tab.
struct Screen {
    BenchDir dir{"cs-bench-screen"};
    std::string path = dir.File("save.db");
    std::unique_ptr<Engine> engine;
    InventoryScene* scene = nullptr;

    explicit Screen(int n) {
        Log::SetConsoleLevel(LogLevel::Error);
        {
            SaveStore store(path);
            std::vector<CardData> cards = bench::MakeCards(n);
            for (CardData& c : cards) {  // parts and skills the shipped catalogue has
                c.image = 1 + c.cardId % 26;
                c.imageMat = c.cardId % 12;
                c.background = c.cardId % 10;
                c.frame = c.cardId % 10;
                c.skills = std::vector<int>{1 + c.cardId % 6, 11 + c.cardId % 6};
            }
            store.Save(save_keys::kOwnCard, cards);
        }
        RegisterUiComponents();
        RegisterRenderComponents();
        RegisterPresentationComponents();
        RegisterCollectionComponents();
        static const CatalogueLoad* catalogue =
            new CatalogueLoad(LoadCatalogue(CS_CONTENT_DIR));  // outlives every engine
        engine = std::make_unique<Engine>(1);
        engine->SetService(std::make_unique<SaveStore>(path));
        InstallCatalogue(*engine, Catalogue(catalogue->catalogue));  // each engine its own copy
        InstallSceneFiles(*engine, CS_CONTENT_DIR);
        engine->scenes().LoadScene("Inventory");
        engine->StepFrames(3, 1.f / 60.f);
        if (GameObject* go = engine->FindObject("/Canvas/Screen")) scene = go->GetComponent<InventoryScene>();
    }
    // The card list's viewport on screen (pixels, y down).
    UiRect ListRect() const {
        GameObject* go = engine->FindObject("/Canvas/Lists/List5/Scroll/Viewport");
        return go ? go->GetComponent<RectTransform>()->ScreenRect() : UiRect{};
    }
    size_t CardCells() const {
        GameObject* go = engine->FindObject("/Canvas/Lists/List5/Scroll/Viewport/Content");
        return go ? go->childCount() : 0;
    }
};

// Arguments: owned cards.
void BM_InventoryScreenIdleFrame(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    if (s.CardCells() != size_t(state.range(0))) state.SkipWithError("the card list is not built");
    for (auto _ : state) s.engine->Step(1.f / 60.f);
}

// What the interface alone adds to an idle frame: bringing the layout up to date (the input
// step and the end of frame do it).
void BM_InventoryScreenLayoutUpkeep(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state) Canvas::ForceUpdateCanvases(*s.engine);
}

// Building what a window would draw for the idle screen (the canvas pass; headless runs skip it).
void BM_InventoryScreenDrawList(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    auto& renderer = s.engine->Service<SceneRenderer>();
    DrawList list;
    for (auto _ : state) {
        renderer.BuildFrame(list);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.counters["commands"] = double(list.commands.size());
}

// A frame while a finger drags the card list up and down, drawn as a window would.
void BM_InventoryScreenScrollFrame(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    auto& input = s.engine->Service<PointerInput>();
    auto& renderer = s.engine->Service<SceneRenderer>();
    const UiRect list = s.ListRect();
    const glm::vec2 start = list.center();
    input.Press(start);
    s.engine->Step(1.f / 60.f);
    DrawList drawn;
    int frame = 0;
    for (auto _ : state) {
        // 40 frames up, then 40 down: the content keeps moving, never pinned at an edge.
        const int phase = frame++ % 80;
        const float offset = float(phase < 40 ? phase : 80 - phase) * 8.f;
        input.Move(start - glm::vec2(0.f, offset));
        s.engine->Step(1.f / 60.f);
        renderer.BuildFrame(drawn);
    }
}

// A tap's hit test in the middle of the card list.
void BM_InventoryScreenRaycast(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    auto& input = s.engine->Service<PointerInput>();
    const glm::vec2 at = s.ListRect().center();
    if (!input.Raycast(at)) state.SkipWithError("nothing under the tap");
    for (auto _ : state) benchmark::DoNotOptimize(input.Raycast(at));
}

// Opening the card tab: one cell per owned card, laid out in the frame that follows.
void BM_InventoryScreenBuildCardList(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    if (!s.scene) {
        state.SkipWithError("no inventory screen");
        return;
    }
    GameObject* content = s.engine->FindObject("/Canvas/Lists/List5/Scroll/Viewport/Content");
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < content->childCount(); ++i) s.engine->Destroy(*content->child(i));
        s.engine->Step(1.f / 60.f);
        state.ResumeTiming();
        s.scene->LoadPlayerCards();
        s.scene->InventoryButtons(InventoryScene::kCardTab);
        s.engine->Step(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

#define SCREEN_CARDS Arg(100)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_InventoryScreenIdleFrame)->SCREEN_CARDS;
BENCHMARK(BM_InventoryScreenLayoutUpkeep)->SCREEN_CARDS;
BENCHMARK(BM_InventoryScreenDrawList)->SCREEN_CARDS;
BENCHMARK(BM_InventoryScreenScrollFrame)->SCREEN_CARDS;
BENCHMARK(BM_InventoryScreenRaycast)->SCREEN_CARDS;
BENCHMARK(BM_InventoryScreenBuildCardList)->SCREEN_CARDS->Iterations(3);

#define CARD_COUNTS Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_LoadPlayerInventory)->CARD_COUNTS;
BENCHMARK(BM_AddCardtoInventory)->CARD_COUNTS;
BENCHMARK(BM_DeleteCardById)->CARD_COUNTS;
BENCHMARK(BM_AddItemToInventory)->CARD_COUNTS;
BENCHMARK(BM_LinearIdSearch)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cs
