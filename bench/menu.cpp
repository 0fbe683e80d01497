// One headless frame of the scene "MainMenu": idle on the main screen with the prepared
// inventory, and with the exchange screen listing 200 recipes; one frame of the still main screen
// in a window (the draw list built and compared, nothing drawn); looking through the scene for
// the pictures to load ahead.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/ad_configuration.h"
#include "ads/ads_components.h"
#include "catalogue/monster_data.h"
#include "catalogue/sprite_repository.h"
#include "collection/prepared_save.h"
#include "menu/scene_components.h"
#include "menu/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/scene_files.h"
#include "platform/render/picture_prefetch.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/save/save_store.h"
#include "support/shipped_content.h"

namespace cs {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kRecipes = 200;

// The shipped catalogue with `extra` more illustrations, each exchanged for 2 of illustration 1
// and 1 of illustration 2, and listed in their uses.
std::shared_ptr<const Catalogue> WithRecipes(int extra) {
    auto cat = std::make_shared<Catalogue>(testing::ShippedCatalogue());
    auto findImage = [&](int id) -> SpriteDataPtr& {
        for (auto& p : cat->illustrations)
            if (p->id == id) return p;
        return cat->illustrations.front();
    };
    auto copyOf = [](const SpriteDataPtr& p) -> std::shared_ptr<SpriteData> {
        if (auto m = std::dynamic_pointer_cast<const MonsterData>(p))
            return std::make_shared<MonsterData>(*m);
        return std::make_shared<SpriteData>(*p);
    };
    auto one = copyOf(findImage(1));
    auto two = copyOf(findImage(2));
    const SpriteDataPtr model = findImage(5);
    for (int i = 0; i < extra; ++i) {
        auto result = copyOf(model);
        result->id = 1000 + i;
        result->exchangeData.ingredients = {{one, 2}, {two, 1}};
        result->usageList.clear();
        one->usageList.push_back(result);
        cat->illustrations.push_back(result);
    }
    findImage(1) = one;
    findImage(2) = two;
    return cat;
}

// A window whose frames cost nothing to show: what remains is building and comparing the draw
// list. Text is measured as the headless backend does.
class NullWindow final : public Renderer {
  public:
    long long shown = 0;
    const char* Name() const override { return "null window"; }
    bool Draws() const override { return true; }
    glm::ivec2 DrawableSize() const override { return measure_->DrawableSize(); }
    void Render(const DrawList&) override { ++shown; }
    bool Capture(const DrawList&, Bitmap&, std::string*) override { return false; }
    glm::vec2 MeasureText(const std::string& text, float px, bool bold) override {
        return measure_->MeasureText(text, px, bold);
    }
    Stats LastFrameStats() const override { return {}; }

  private:
    std::unique_ptr<Renderer> measure_ = CreateHeadlessRenderer({540, 960});
};

enum class Collection { Prepared, NoCards };

struct Menu {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(1);

    explicit Menu(std::shared_ptr<const Catalogue> catalogue, Collection collection = Collection::Prepared,
                  std::unique_ptr<Renderer> window = nullptr) {
        Log::SetConsoleLevel(LogLevel::Error);
        testing::RegisterMainMenuComponents();
        auto& store = engine->SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
        testing::PreparedInventory prepared(testing::ShippedCatalogue());
        if (collection == Collection::NoCards) prepared.cards.clear();
        prepared.WriteTo(store);
        if (window) {
            engine->Service<SceneRenderer>().SetBackend(std::move(window));
            store.Save("TutorialProgress", 5);  // the hint's pulsing icon would move
        }
        // The ad manager of the managers template, with the simulated SDK as a headless run has it.
        AdServiceOptions ads;
        ads.settleEachFrame = true;
        ads.drawOverlay = false;
        InstallAdServices(*engine, LoadAdsContent(CS_CONTENT_DIR), ads, nullptr);
        InstallCatalogue(*engine, std::move(catalogue));
        InstallSceneFiles(*engine, CS_CONTENT_DIR);
        engine->scenes().LoadScene("MainMenu");
        engine->StepFrames(60, kFrame);  // the coin count and the first layouts are over
    }
};

void BM_MainScreenFrame(benchmark::State& state) {
    Menu m(testing::SharedShippedCatalogue());
    for (auto _ : state) m.engine->Step(kFrame);
}
BENCHMARK(BM_MainScreenFrame)->Unit(benchmark::kMicrosecond);

// The main screen in a window, tutorial done: with no cards nothing moves and no frame is
// shown; with the prepared cards the best three's effects change every frame. "shown" is the
// share of frames handed to the window.
void BM_MainScreenWindowFrame(benchmark::State& state) {
    auto window = std::make_unique<NullWindow>();
    NullWindow* shown = window.get();
    Menu m(testing::SharedShippedCatalogue(), state.range(0) ? Collection::NoCards : Collection::Prepared,
           std::move(window));
    m.engine->StepFrames(60, kFrame);
    const long long before = shown->shown;
    for (auto _ : state) m.engine->Step(kFrame);
    state.counters["shown"] =
        static_cast<double>(shown->shown - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MainScreenWindowFrame)->ArgName("noCards")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What a window's frame adds when the scenes changed: every object of the main menu (each
// screen, shown or not) looked through for its pictures. "pictures": how many it found.
void BM_PicturePrefetchScan(benchmark::State& state) {
    // Takes every picture offered without loading it: the scan alone is measured.
    class TakingWindow final : public Renderer {
      public:
        const char* Name() const override { return "taking window"; }
        bool Draws() const override { return true; }
        glm::ivec2 DrawableSize() const override { return {540, 960}; }
        void Render(const DrawList&) override {}
        bool Capture(const DrawList&, Bitmap&, std::string*) override { return false; }
        glm::vec2 MeasureText(const std::string&, float px, bool) override { return {px, px}; }
        Stats LastFrameStats() const override { return {}; }
        bool PrefetchPicture(const std::string&) override { return true; }
    } window;
    Menu m(testing::SharedShippedCatalogue());
    size_t found = 0;
    for (auto _ : state) {
        PicturePrefetch prefetch;
        prefetch.Step(*m.engine, window);
        found = prefetch.Pending() + 1;  // one was taken
    }
    state.counters["pictures"] = static_cast<double>(found);
}
BENCHMARK(BM_PicturePrefetchScan)->Unit(benchmark::kMicrosecond);

void BM_ExchangeListFrame(benchmark::State& state) {
    Menu m(WithRecipes(kRecipes));
    UIManager::Instance()->TouchExchangeButton();
    m.engine->StepFrames(10, kFrame);
    const GameObject* list = m.engine->FindObject("/Canvas/ExchangeScreen/List/Scroll/Viewport/Content");
    if (!list || list->childCount() < kRecipes) state.SkipWithError("the exchange list is not shown");
    state.counters["recipes"] = list ? static_cast<double>(list->childCount()) : 0;
    for (auto _ : state) m.engine->Step(kFrame);
}
BENCHMARK(BM_ExchangeListFrame)->Unit(benchmark::kMicrosecond);

// Building the list of 200 recipes: the screen shown once.
void BM_ExchangeListBuild(benchmark::State& state) {
    Menu m(WithRecipes(kRecipes));
    GameObject* screen = m.engine->FindObject("/Canvas/ExchangeScreen");
    for (auto _ : state) {
        screen->SetActive(true);
        state.PauseTiming();
        screen->SetActive(false);
        m.engine->Step(kFrame);  // the cleared cells go at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExchangeListBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cs
