// The trading table: a headless frame of "TradeScene" with 13 cards lying on the table, and one
// physics step of the scene with its 13 cards falling onto it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ads/ad_configuration.h"
#include "ads/ads_components.h"
#include "catalogue/content_loader.h"
#include "catalogue/sprite_repository.h"
#include "collection/collection_components.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_components.h"
#include "platform/save/save_store.h"
#include "platform/ui/ui_components.h"
#include "presentation/presentation_components.h"
#include "trading/trade_manager.h"
#include "trading/trading_components.h"

namespace {

// Times the trading scene in two ways: a whole engine frame with the cards settled, and a physics
// step alone with the cards falling. Both start from a TradeTable, whose constructor registers
// components, installs services, loads the scene and then steps it until the cards have been
// thrown. The benchmarks share no table, so one cannot disturb the other's cards. Both report the
// number of awake bodies after the last step, which shows how much was still moving.
constexpr float kStep = 0.02f;
constexpr int kCards = 13;

// The scene after its opening (one opponent card), with twelve more cards thrown and settled.
struct TradeTable {
    cs::Engine engine{7};
    cs::TradeManager* tm = nullptr;
    // Plain pointers to objects living in the engine's scene; the table does not own them.
    std::vector<cs::GameObject*> cards;

    TradeTable() {
        cs::Log::SetConsoleLevel(cs::LogLevel::Error);
        // Component types have to be registered before LoadScene, which builds the scene's objects
        // from them.
        cs::RegisterUiComponents();
        cs::RegisterRenderComponents();
        cs::RegisterAnimComponents();
        cs::RegisterPresentationComponents();
        cs::RegisterCollectionComponents();
        cs::RegisterAdsComponents();
        cs::RegisterTradingComponents();
        // Kept in memory, so a run neither reads nor leaves a save file.
        engine.SetService(std::make_unique<cs::SaveStore>(std::string(cs::SaveStore::kInMemory)));
        engine.SetService(std::make_unique<cs::ReplaySeed>(cs::ReplaySeed{7}));
        // Static, so the content is parsed once even when the table is built repeatedly; const, so
        // the tables can share it.
        static const auto catalogue =
            std::make_shared<const cs::Catalogue>(cs::LoadCatalogue(CS_CONTENT_DIR).catalogue);
        cs::InstallCatalogue(engine, catalogue);
        cs::InstallSceneFiles(engine, CS_CONTENT_DIR);
        cs::AdServiceOptions o;
        o.seed = 7;
        o.settleEachFrame = true;
        o.drawOverlay = false;
        std::string why;
        cs::InstallAdServices(engine, cs::LoadAdsContent(CS_CONTENT_DIR), o, &why);
        engine.scenes().LoadScene("TradeScene");
        // 200 steps of 0.02 s are 4 s of scene time.
        engine.StepFrames(200, kStep);  // the opening reaction ends; its card rests
        tm = cs::TradeManager::Instance();
        for (const auto& c : tm->EnemyCards) cards.push_back(c.Get());
        auto card = engine.assets().Find<cs::Template>("TradeCard");
        // Counts the cards already on the table: with one from the opening, twelve are thrown.
        while (static_cast<int>(cards.size()) < kCards) {
            cs::GameObject* c = cs::Instantiate(card, nullptr);
            tm->ThrowOntoTable(*c, tm->ThrowPoint->transform().position(),
                               tm->GroundPoint->transform().position(), 4.f);
            cards.push_back(c);
            // 15 steps, or 0.3 s, let a card leave the throw point before the next one starts
            // there.
            engine.StepFrames(15, kStep);
        }
        // Another 6 s for the last cards to come to rest.
        engine.StepFrames(300, kStep);
    }
    cs::PhysicsWorld& world() { return engine.Service<cs::PhysicsWorld>(); }
};

void BM_TradeSceneFrame13Cards(benchmark::State& state) {
    TradeTable t;
    for (auto _ : state) t.engine.Step(kStep);
    state.counters["cards"] = static_cast<double>(t.cards.size());
    state.counters["awake"] = static_cast<double>(t.world().awakeBodyCount());
}
BENCHMARK(BM_TradeSceneFrame13Cards)->Unit(benchmark::kMicrosecond);

void BM_TradePhysicsStep13Falling(benchmark::State& state) {
    // Every card dropped again from above the table every 25 steps; each step is timed.
    TradeTable t;
    // Starting at 0 makes the first round drop the cards; later drops come at steps 25, 50 and so
    // on.
    int step = 0;
    for (auto _ : state) {
        if (step++ % 25 == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < t.cards.size(); ++i) {
                cs::GameObject* c = t.cards[i];
                // Five cards to a row, each 0.3 higher than the one before, so they do not land
                // together. Card 7 gets x = -4 + 2 * 2 = 0, y = 2 + 2.1 = 4.1 and z = -3 + 3 * 1 =
                // 0.
                c->transform().SetPosition(glm::vec3(-4.f + 2.f * static_cast<float>(i % 5),
                                                     2.f + 0.3f * static_cast<float>(i),
                                                     -3.f + 3.f * static_cast<float>(i / 5)));
                auto* rb = c->GetComponent<cs::Rigidbody>();
                // Replaces whatever speed was left from the previous fall.
                rb->SetVelocity(glm::vec3(0, -2, 0));
                // A body that came to rest may be asleep, and a sleeping body is not simulated.
                rb->WakeUp();
            }
            state.ResumeTiming();
        }
        // Advances physics only, leaving out the rest of the engine's frame.
        t.world().FixedStep();
    }
    state.counters["awake"] = static_cast<double>(t.world().awakeBodyCount());
}
BENCHMARK(BM_TradePhysicsStep13Falling)->Unit(benchmark::kMicrosecond);

}  // namespace
