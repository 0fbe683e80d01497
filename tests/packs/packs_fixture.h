#pragma once
// An engine for the pack tests: the shipped catalogue and content files, an in-memory save store,
// the managers a pack reaches (game manager with the shared balance, inventory, repository), and
// pools made of real catalogue records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/sprite_repository.h"
#include "frame/game_manager.h"
#include "inventory/player_inventory.h"
#include "packs/cardpack.h"
#include "packs/cardpack_animation.h"
#include "packs/packs_components.h"
#include "platform/data/scene_files.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/render/render_components.h"
#include "platform/save/save_store.h"
#include "platform/ui/ui_components.h"
#include "presentation/presentation_components.h"
#include "support/harness.h"
#include "support/shipped_content.h"

namespace cs::testing {

using C = SpriteData::Category;

// A pool of blank parts with these weights, in order.
inline Cardpack::Pool Weights(const std::vector<float>& w) {
    Cardpack::Pool p;
    for (float x : w) p.push_back({std::make_shared<SpriteData>(), x});
    return p;
}

class PacksTest : public EngineTest {
  protected:
    SaveStore* store = nullptr;
    std::shared_ptr<ObservableInt> coin;

    void SetUp() override {
        RegisterUiComponents();
        RegisterRenderComponents();
        RegisterFlowComponents();
        RegisterPresentationComponents();
        RegisterPacksComponents();
        store = &engine.SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
        InstallCatalogue(engine, SharedShippedCatalogue());
        InstallSceneFiles(engine, CS_CONTENT_DIR);
        coin = SharedInt(engine.assets(), GameManager::kCoinAsset);
    }

    // The game manager (which loads and saves the balance) and the inventory, started.
    PlayerInventory& StartManagers(int coins) {
        store->Save("Coin", coins);
        Make("GameManager")->AddComponent<GameManager>();
        Make("SpriteRepository")->AddComponent<SpriteRepository>();
        auto& inv = Make("PlayerInventory")->AddComponent<PlayerInventory>();
        Step();
        return inv;
    }

    static SpriteDataPtr Part(C category, int id) {
        SpriteDataPtr p = ShippedCatalogue().Find(category, id);
        EXPECT_TRUE(p) << CategoryName(category) << " " << id << " is not in the shipped catalogue";
        return p;
    }
    static Cardpack::Pool Pool(C category, std::vector<std::pair<int, float>> entries) {
        Cardpack::Pool out;
        for (auto [id, w] : entries) out.push_back({Part(category, id), w});
        return out;
    }
    Cardpack& MakePack(const std::string& name = "Pack") { return Make(name)->AddComponent<Cardpack>(); }
    std::shared_ptr<Template> Tpl(const std::string& name) { return engine.assets().Find<Template>(name); }
};

}  // namespace cs::testing
