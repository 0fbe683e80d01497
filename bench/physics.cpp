// One physics step with 200 thin cards lying on the trading table: asleep, carried by the
// turning table (every card moved and awake), and thrown (in flight and landing).
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

// Builds a kinematic table with 200 dynamic cards parented to it and times PhysicsWorld::FixedStep
// alone, without the rest of the engine frame. The sleeping and turning cases first call Lay to
// settle the cards, while the thrown case places them itself and resets them at intervals. Item
// counts are cards, so the rates of the three cases can be compared.
constexpr int kCards = 200;
constexpr float kStep = 0.02f;

struct Table {
    cs::Engine engine;
    cs::GameObject* table = nullptr;
    std::vector<cs::GameObject*> cards;

    Table() {
        table = engine.CreateObject("Table");
        table->AddComponent<cs::BoxCollider>(glm::vec3(20.f, 0.2f, 14.f));
        // Kinematic, so the cards' weight and impacts don't move it; only the turning benchmark
        // does, through its transform.
        table->AddComponent<cs::Rigidbody>().SetKinematic(true);
    }
    cs::GameObject* Card(glm::vec3 at) {
        cs::GameObject* c = engine.CreateObject("Card");
        c->transform().SetPosition(at);
        c->AddComponent<cs::Rigidbody>();
        c->AddComponent<cs::BoxCollider>(glm::vec3(0.63f, 0.01f, 0.88f));
        c->SetParent(table, true);
        cards.push_back(c);
        return c;
    }
    // A grid of cards laid on the table, settled until they sleep.
    void Lay() {
        // Twenty columns by ten rows: card 25 is column 5, row 1, at x = -4.0 and z = -4.3. The
        // spacing of 0.9 by 1.2 exceeds the card's 0.63 by 0.88, so no two overlap. The height is
        // half the table (0.1), half a card (0.005) and a gap of 0.001.
        for (int i = 0; i < kCards; ++i)
            Card(glm::vec3(-8.5f + 0.9f * static_cast<float>(i % 20), 0.106f,
                           -5.5f + 1.2f * static_cast<float>(i / 20)));
        // 400 steps of 0.02 s give the cards 8 simulated seconds to come to rest.
        engine.StepFrames(400, kStep);
    }
    cs::PhysicsWorld& world() { return engine.Service<cs::PhysicsWorld>(); }
};

void BM_StepCardsAsleep(benchmark::State& state) {
    Table t;
    t.Lay();
    for (auto _ : state) t.world().FixedStep();
    state.counters["awake"] = static_cast<double>(t.world().awakeBodyCount());
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_StepCardsAsleep)->Unit(benchmark::kMicrosecond);

void BM_StepCardsOnTurningTable(benchmark::State& state) {
    Table t;
    t.Lay();
    // Half a turn per second: 3.6 degrees a step, so a full circle takes 100 steps.
    const glm::quat turn = glm::angleAxis(glm::radians(180.f * kStep), glm::vec3(0, 1, 0));
    for (auto _ : state) {
        t.table->transform().SetLocalRotation(t.table->transform().localRotation() * turn);
        t.world().FixedStep();
    }
    state.counters["awake"] = static_cast<double>(t.world().awakeBodyCount());
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_StepCardsOnTurningTable)->Unit(benchmark::kMicrosecond);

void BM_StepCardsThrown(benchmark::State& state) {
    // Cards in flight and landing: all awake, fast, swept. Re-thrown every 40 steps.
    Table t;
    // The shared starting point doesn't matter: the first iteration spreads the cards over the
    // grid before any step runs.
    for (int i = 0; i < kCards; ++i) t.Card(glm::vec3(0, 5, 0));
    int step = 0;
    for (auto _ : state) {
        // 40 steps are 0.8 s. Falling 1.4 units at 6 units a second takes about 0.23 s, so each
        // throw covers both flight and landing.
        if (step++ % 40 == 0) {
            state.PauseTiming();
            for (int i = 0; i < kCards; ++i) {
                cs::GameObject* c = t.cards[static_cast<size_t>(i)];
                c->transform().SetPosition(glm::vec3(-8.5f + 0.9f * static_cast<float>(i % 20), 1.5f,
                                                     -5.5f + 1.2f * static_cast<float>(i / 20)));
                c->transform().SetRotation(glm::quat(1, 0, 0, 0));
                auto* rb = c->GetComponent<cs::Rigidbody>();
                rb->SetVelocity(glm::vec3(0.5f, -6.f, 1.f));
                // Clears the spin left from the last landing, so every throw starts from the same
                // state.
                rb->SetAngularVelocity(glm::vec3(0.f));
            }
            state.ResumeTiming();
        }
        t.world().FixedStep();
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}
BENCHMARK(BM_StepCardsThrown)->Unit(benchmark::kMicrosecond);

}  // namespace
