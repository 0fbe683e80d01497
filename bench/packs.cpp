// Card packs: one weighted draw from pools of 10, 1,000 and 100,000 entries (the walk is linear:
// see ns_per_entry), and one frame of the opening sequence with 10 stacked cards while the pack
// spins (the frame step plus building its draw list).
#include <benchmark/benchmark.h>

#include <memory>

#include "catalogue/content_loader.h"
#include "catalogue/sprite_repository.h"
#include "packs/cardpack.h"
#include "packs/cardpack_animation.h"
#include "packs/packs_components.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_components.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_components.h"
#include "presentation/presentation_components.h"

namespace {

using namespace cs;

// Times a weighted draw from a synthetic pool, then a frame of the opening animation built in a
// small scene by hand. The draw needs only a Cardpack and a seeded engine, while the animation
// needs the registered components, the catalogue, the scene files and a canvas. The opening is
// restarted with the clock paused whenever its frame budget runs out, so the timed frames all come
// from a running sequence.
void BM_WeightedDraw(benchmark::State& state) {
    Engine engine(42);
    Cardpack& pack = engine.CreateObject("Pack")->AddComponent<Cardpack>();
    const auto entries = static_cast<int>(state.range(0));
    auto record = std::make_shared<SpriteData>();
    Cardpack::Pool pool;
    // Weights cycle from 1 to 7: entry 6 gets 7 and entry 7 gets 1 again. The entries share one
    // record, so a large pool costs only its own array.
    for (int i = 0; i < entries; ++i) pool.push_back({record, 1.f + static_cast<float>(i % 7)});
    for (auto _ : state) benchmark::DoNotOptimize(pack.DrawCardFromSpecificPool(pool));
    // The rate is entries times iterations over the elapsed time, and the inversion turns it into
    // seconds per entry. A draw of 2 microseconds from 1000 entries gives 2e-9, printed with a
    // nano suffix.
    state.counters["ns_per_entry"] = benchmark::Counter(
        entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WeightedDraw)->Arg(10)->Arg(1000)->Arg(100000);

constexpr float kFrame = 1.f / 60.f;

void BM_OpeningFrame(benchmark::State& state) {
    Engine engine(7);
    RegisterUiComponents();
    RegisterRenderComponents();
    RegisterFlowComponents();
    RegisterPresentationComponents();
    RegisterPacksComponents();
    const CatalogueLoad load = LoadCatalogue(CS_CONTENT_DIR);
    InstallCatalogue(engine, std::make_shared<const Catalogue>(load.catalogue));
    InstallSceneFiles(engine, CS_CONTENT_DIR);

    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* spawn = engine.CreateObject("SpawnPoint");
    // Staged first, so that the components and their fields are filled in before Place puts the
    // object under the canvas.
    GameObject* seq = engine.CreateStaged("Opening");
    auto& fsm = seq->AddComponent<FlowStateMachine>();
    fsm.SetGraph(std::shared_ptr<const FlowGraph>(
        ParseFlowGraphText(R"({"start": "Idle", "states": {"Idle": {}}})", "bench").graph));
    seq->AddComponent<RectTransform>();
    seq->AddComponent<Button>();
    auto& anim = seq->AddComponent<CardpackAnimation>();
    anim.contentPrefab = engine.assets().Find<Template>("CardpackCard");
    anim.CardPackSpawnPoint = spawn;
    anim.stackOffset = {10.f, -12.f};
    seq->SetActive(false);
    engine.Place(seq, canvas);
    engine.Step(kFrame);

    SpriteList parts;
    // Indexes without a check, so the catalogue must have at least ten illustrations.
    for (int i = 0; i < 10; ++i) parts.push_back(load.catalogue.illustrations[static_cast<size_t>(i)]);
    auto& renderer = engine.Service<SceneRenderer>();
    DrawList list;
    // Zero makes the first iteration set up a run before anything is timed.
    int framesLeft = 0;
    for (auto _ : state) {
        if (framesLeft == 0) {  // a fresh run: ten cards stacked, the pack spinning for two seconds
            state.PauseTiming();
            seq->SetActive(false);
            // The previous run is ended and a frame stepped before the next one starts, so its
            // leftovers don't add to the new run's frames.
            anim.EndCardPack();
            engine.Step(kFrame);
            StartOpening(anim, std::make_shared<SpriteList>(parts),
                         engine.assets().Find<Template>("ClosedPackStarter"));
            engine.Step(kFrame);
            anim.OpenCardPackAnim();
            // 110 frames at 1/60 s are about 1.83 s, so the restart comes before the two-second
            // spin is over.
            framesLeft = 110;
            state.ResumeTiming();
        }
        engine.Step(kFrame);
        renderer.BuildFrame(list);
        benchmark::DoNotOptimize(list.commands.size());
        --framesLeft;
    }
}
BENCHMARK(BM_OpeningFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
