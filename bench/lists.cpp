// The list screens of the real main menu over saves of 0 to 20,000 owned cards, drawn as a
// window would (engine step, then the draw list with the world pass through the menu's camera):
// opening each list, its idle frame, a frame of scrolling, a sale, loading the trade scene, and
// making one list cell.
// Peak memory is measured in a child process per card count; run each BM_PeakMemory size in a
// process of its own (--benchmark_filter=BM_PeakMemory/5000/), as the child starts from its
// parent's resident pages.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/ad_configuration.h"
#include "ads/ads_components.h"
#include "collection/inventory_scene.h"
#include "collection/sell_ui.h"
#include "frame/save_keys.h"
#include "menu/scene_components.h"
#include "menu/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "platform/render/draw_list.h"
#include "platform/render/scene_renderer.h"
#include "platform/save/save_store.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "support/save_fixtures.h"
#include "support/shipped_content.h"
#include "trading/trade_player_scroll.h"
#include "trading/trading_components.h"

namespace cs {
namespace {

constexpr float kFrame = 1.f / 60.f;

// The main menu on a save of n cards and every part of the catalogue, settled on the main screen.
struct Menu {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(1);
    DrawList drawn;

    explicit Menu(int n) {
        Log::SetConsoleLevel(LogLevel::Error);
        testing::RegisterMainMenuComponents();
        RegisterTradingComponents();
        auto& store = engine->SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
        bench::WriteCollection(store, testing::ShippedCatalogue(), n);
        AdServiceOptions ads;
        ads.settleEachFrame = true;
        ads.drawOverlay = false;
        InstallAdServices(*engine, LoadAdsContent(CS_CONTENT_DIR), ads, nullptr);
        InstallCatalogue(*engine, testing::SharedShippedCatalogue());
        InstallSceneFiles(*engine, CS_CONTENT_DIR);
        engine->scenes().LoadScene("MainMenu");
        Frames(60);  // the coin count and the first layouts are over
    }

    // One frame as a window has it.
    void Frame() {
        engine->Step(kFrame);
        engine->Service<SceneRenderer>().BuildFrame(drawn);
        benchmark::DoNotOptimize(drawn.commands.data());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    template <class T>
    T* Find() const {
        return engine->FindObjectOfType<T>(true);
    }
    InventoryScene* Inventory() const {
        // The first InventoryScene that is exactly that (the sell and maker screens derive from it).
        for (InventoryScene* s : engine->FindObjectsOfType<InventoryScene>(true))
            if (typeid(*s) == typeid(InventoryScene)) return s;
        return nullptr;
    }
};

// The list screens, each opened from the main screen and closed back to it.
struct ListScreen {
    const char* name;
    std::function<void(Menu&)> open;
    // The viewport that a finger drags, once the screen is open.
    std::function<RectTransform*(Menu&)> viewport;
};

RectTransform* ViewportOf(GameObject* content) {
    GameObject* view = content ? content->parent() : nullptr;
    return view ? view->GetComponent<RectTransform>() : nullptr;
}

const ListScreen kScreens[] = {
    {"inventory cards", [](Menu&) { UIManager::Instance()->TouchInventoryButton(); },
     [](Menu& m) {
         InventoryScene* s = m.Inventory();
         return s ? ViewportOf(s->scrollViewContents[InventoryScene::kCardTab].Get()) : nullptr;
     }},
    {"inventory parts",
     [](Menu& m) {
         UIManager::Instance()->TouchInventoryButton();
         m.Frame();
         if (InventoryScene* s = m.Inventory()) s->InventoryButtons(0);
     },
     [](Menu& m) {
         InventoryScene* s = m.Inventory();
         return s ? ViewportOf(s->scrollViewContents[0].Get()) : nullptr;
     }},
    {"sell", [](Menu&) { UIManager::Instance()->TouchSellButton(); },
     [](Menu& m) {
         SellUI* s = m.Find<SellUI>();
         return s ? ViewportOf(s->scrollViewContents[0].Get()) : nullptr;
     }},
};

void Close(Menu& m) {
    UIManager::Instance()->TouchMainButton();
    m.Frames(3);
}

// Arguments: the screen (index into kScreens), the owned cards.
void BM_OpenList(benchmark::State& state) {
    const ListScreen& screen = kScreens[state.range(0)];
    state.SetLabel(screen.name);
    Menu m(int(state.range(1)));
    for (auto _ : state) {
        screen.open(m);
        m.Frames(2);  // the tap's frame and the first one laid out
        state.PauseTiming();
        Close(m);
        state.ResumeTiming();
    }
}

void BM_ListIdleFrame(benchmark::State& state) {
    const ListScreen& screen = kScreens[state.range(0)];
    state.SetLabel(screen.name);
    Menu m(int(state.range(1)));
    screen.open(m);
    m.Frames(10);
    for (auto _ : state) m.Frame();
}

// A finger dragging the list up and down, never pinned at an edge.
void BM_ListScrollFrame(benchmark::State& state) {
    const ListScreen& screen = kScreens[state.range(0)];
    state.SetLabel(screen.name);
    Menu m(int(state.range(1)));
    screen.open(m);
    m.Frames(10);
    RectTransform* view = screen.viewport(m);
    if (!view) {
        state.SkipWithError("the list has no viewport");
        return;
    }
    auto& input = m.engine->Service<PointerInput>();
    const glm::vec2 start = view->ScreenRect().center();
    input.Press(start);
    m.Frame();
    int frame = 0;
    for (auto _ : state) {
        const int phase = frame++ % 80;
        const float offset = float(phase < 40 ? phase : 80 - phase) * 12.f;
        input.Move(start - glm::vec2(0.f, offset));
        m.Frame();
    }
}

// Selling the most expensive card and drawing the frame after; the card comes back between sales.
// The save has already written the list in the screen's order once this run (see BM_FirstSale).
void BM_Sale(benchmark::State& state) {
    Menu m(int(state.range(0)));
    UIManager::Instance()->TouchSellButton();
    m.Frames(10);
    SellUI* sell = m.Find<SellUI>();
    auto* inventory = PlayerInventory::Instance();
    if (!sell || !inventory || inventory->ownedCards().empty()) {
        state.SkipWithError("no card to sell");
        return;
    }
    inventory->DeleteCardById(-1);  // deleting no card saves the list as sorted
    for (auto _ : state) {
        CardData card = inventory->ownedCards().front();
        sell->EnableSellCardUI(card);
        sell->SellThisCard(card);
        m.Frame();
        state.PauseTiming();
        inventory->AddCardtoInventory(card);
        sell->ResetAllSetting();
        // The sort moves the card back to the front; that move reaches the save here (deleting
        // no card saves the list), not in the next sale.
        inventory->DeleteCardById(-1);
        m.Frames(2);
        state.ResumeTiming();
    }
}

// The first sale of a run, on a save whose cards are not yet in price order: the save reads the
// stored list once to compare with it and writes the sorted order.
void BM_FirstSale(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<Menu>(int(state.range(0)));
        UIManager::Instance()->TouchSellButton();
        m->Frames(10);
        SellUI* sell = m->Find<SellUI>();
        auto* inventory = PlayerInventory::Instance();
        if (!sell || !inventory || inventory->ownedCards().empty()) {
            state.SkipWithError("no card to sell");
            return;
        }
        const CardData card = inventory->ownedCards().front();
        state.ResumeTiming();
        sell->EnableSellCardUI(card);
        sell->SellThisCard(card);
        m->Frame();
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
}

// From the trade button to the first frame drawn of the trading table with its card list.
void BM_TradeSceneLoad(benchmark::State& state) {
    Menu m(int(state.range(0)));
    for (auto _ : state) {
        UIManager::Instance()->TradeButton();
        m.Frames(2);  // the load happens at the end of the first; the lists fill in the second
        state.PauseTiming();
        if (!m.Find<TradePlayerScroll>()) state.SkipWithError("the trade scene did not load");
        m.engine->scenes().LoadScene("MainMenu");
        m.Frames(30);
        state.ResumeTiming();
    }
}

// One list cell made from its template (destroyed between iterations, outside the timing). The
// template was decoded when the menu loaded, so this is a copy built from the decoded tree.
void BM_MakeCell(benchmark::State& state) {
    static const char* const kCells[] = {"InventoryCell", "InventoryCardCell", "SellCell"};
    state.SetLabel(kCells[state.range(0)]);
    Menu m(0);
    const std::shared_ptr<Template> cell = m.engine->assets().Find<Template>(kCells[state.range(0)]);
    if (!cell) {
        state.SkipWithError("no such template");
        return;
    }
    for (auto _ : state) {
        GameObject* made = Instantiate(*m.engine, *cell, nullptr);
        benchmark::DoNotOptimize(made);
        state.PauseTiming();
        if (made) m.engine->Destroy(*made);
        m.engine->Step(kFrame);
        state.ResumeTiming();
    }
}

void BM_TradeListIdleFrame(benchmark::State& state) {
    Menu m(int(state.range(0)));
    UIManager::Instance()->TradeButton();
    m.Frames(200);
    for (auto _ : state) m.Frame();
}

// Everything above once, in a child process; its peak resident size, in megabytes.
double PeakMegabytes(int cards) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        {
            Menu m(cards);
            for (const ListScreen& screen : kScreens) {
                screen.open(m);
                m.Frames(10);
                Close(m);
            }
            UIManager::Instance()->TouchSellButton();
            m.Frames(3);
            if (SellUI* sell = m.Find<SellUI>())
                if (!PlayerInventory::Instance()->ownedCards().empty())
                    sell->SellThisCard(PlayerInventory::Instance()->ownedCards().front());
            m.Frames(3);
            UIManager::Instance()->TradeButton();
            m.Frames(30);
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long kilobytes = usage.ru_maxrss;
        (void)!write(fds[1], &kilobytes, sizeof kilobytes);
        _exit(0);
    }
    close(fds[1]);
    long kilobytes = -1024;
    if (read(fds[0], &kilobytes, sizeof kilobytes) != sizeof kilobytes) kilobytes = -1024;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return double(kilobytes) / 1024.0;
}

void BM_PeakMemory(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) peak = PeakMegabytes(int(state.range(0)));
    if (peak < 0) state.SkipWithError("the child process failed");
    state.counters["peak_MB"] = peak;
}

void ScreensAndCards(benchmark::internal::Benchmark* b) {
    for (int screen = 0; screen < 3; ++screen)
        for (int cards : {0, 100, 1000, 5000, 20000}) b->Args({screen, cards});
}
void Cards(benchmark::internal::Benchmark* b) {
    for (int cards : {0, 100, 1000, 5000, 20000}) b->Arg(cards);
}

BENCHMARK(BM_OpenList)->Apply(ScreensAndCards)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListIdleFrame)->Apply(ScreensAndCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListScrollFrame)->Apply(ScreensAndCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sale)->Apply(Cards)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSale)->Apply(Cards)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradeSceneLoad)->Apply(Cards)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradeListIdleFrame)->Apply(Cards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeCell)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakMemory)->Apply(Cards)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cs
