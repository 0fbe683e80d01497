#pragma once
// The scene "MainMenu" as the game ships it, on a save file that outlives the engine (a restart is
// a fresh engine on the same file), played by taps through the user-interface input path. Each
// step of the tutorial has a play: the taps a player makes for it, from whatever screen is shown.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_configuration.h"
#include "ads/admob.h"
#include "ads/ads_components.h"
#include "catalogue/sprite_repository.h"
#include "inventory/player_inventory.h"
#include "menu/scene_components.h"
#include "platform/data/scene_files.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/save/save_store.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_automation.h"
#include "support/harness.h"
#include "support/shipped_content.h"
#include "support/temp_dir.h"
#include "tutorial/tutorial_manager.h"

namespace cs::testing {

using Step = TutorialManager::TutorialState;

inline const std::string kOpening = "/Canvas/CardpackScreen/Opening";
inline const std::string kBottom = "/Overlay/BottomBar/Button";

class TutorialGame : public ::testing::Test {
  public:
    test::TempDir dir{"cs-tutorial-game"};
    std::unique_ptr<Engine> engine;
    SaveStore* store = nullptr;
    std::string saveName = "save.db";  // a case that needs a new player names another file
    bool ads = false;                  // the advertising SDK stand-in, closing its videos itself

    void SetUp() override { Boot(); }
    void TearDown() override {
        engine.reset();
        ADMob::OnRewardAdComplete.Clear();
    }

    // Starts the game (again) on the same save file, in the main menu.
    void Boot() {
        engine.reset();
        engine = std::make_unique<Engine>(7);
        RegisterMainMenuComponents();
        store = &engine->SetService(std::make_unique<SaveStore>(dir.File(saveName)));
        InstallCatalogue(*engine, SharedShippedCatalogue());
        InstallSceneFiles(*engine, CS_CONTENT_DIR);
        if (ads) {
            ADMob::OnRewardAdComplete.Clear();
            AdServiceOptions o;
            o.seed = 3;
            o.settleEachFrame = true;
            o.autoClose = true;
            o.drawOverlay = false;
            std::string why;
            ASSERT_TRUE(InstallAdServices(*engine, LoadAdsContent(CS_CONTENT_DIR), o, &why)) << why;
        }
        ASSERT_TRUE(engine->scenes().LoadScene("MainMenu"));
        Frames(3);
        ASSERT_NE(Machine(), nullptr);
    }

    void Frames(int n) { engine->StepFrames(n, kFrame); }
    // Adding 0.5 rounds to the nearest frame, so 0.3 s gives 18 frames even if the float product
    // falls just short.
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 60.f + 0.5f)); }
    // On failure the message is the reason from TapObject. The two frames run before the caller
    // looks at the result.
    void Tap(const std::string& path) {
        std::string why;
        ASSERT_TRUE(TapObject(*engine, path, &why)) << why;
        Frames(2);
    }
    bool Active(const std::string& path) const { return ObjectActive(*engine, path).value_or(false); }
    // Steps until `path` is shown, at most `seconds`.
    bool WaitActive(const std::string& path, float seconds) {
        // Looks before stepping, so a path already shown costs no frame; 3 s allows at most 180
        // frames.
        for (int i = 0; i < seconds * 60.f && !Active(path); ++i) Frames(1);
        return Active(path);
    }

    // Looked up on every call, since a restart builds a new scene; null when the object or its
    // component is absent.
    FlowStateMachine* Machine() const {
        GameObject* go = engine->FindObject("/Tutorial");
        return go ? go->GetComponent<FlowStateMachine>() : nullptr;
    }
    std::string State() const { return Machine() ? Machine()->ActiveStateName() : ""; }
    // Empty on a new save, which callers read as CardPack.
    std::optional<Step> Stored() const { return store->Load<Step>(TutorialManager::kProgressKey); }
    // The tutorial's hints that are shown.
    std::vector<std::string> Hints() const {
        // Direct children only, in child order; a child under a hidden parent does not count.
        std::vector<std::string> shown;
        GameObject* root = engine->FindObject("/Tutorial");
        for (size_t i = 0; root && i < root->childCount(); ++i)
            if (root->child(i)->activeInHierarchy()) shown.push_back(root->child(i)->name());
        return shown;
    }
    Image* ImageAt(const std::string& path) const {
        GameObject* go = engine->FindObject(path);
        return go ? go->GetComponent<Image>() : nullptr;
    }
    PlayerInventory& Inventory() const { return *PlayerInventory::Instance(); }
    // -1 tells a missing key from a balance of zero.
    int Coins() const { return store->Load<int>("Coin").value_or(-1); }

    // ---- the taps of each step ----------------------------------------------------------------

    void OpenPack() {
        Tap(kBottom + "1");
        Wait(0.3f);
    }
    // Taps the open pack and every card until the result list shows.
    void TurnCards() {
        for (int i = 0; i < 12 && !Active("/Canvas/CardpackScreen/Result"); ++i) {
            Tap(kOpening);
            Wait(i == 0 ? 2.8f : 1.2f);
        }
        ASSERT_TRUE(WaitActive("/Canvas/CardpackScreen/Result", 3.f));
    }
    void Collect() {
        Wait(0.6f);  // Collect takes presses a moment after the list shows
        Tap("/Canvas/CardpackScreen/Result/Panel/Collect");
        Wait(0.3f);
    }
    void PlayCardPack() {
        OpenPack();
        TurnCards();
        Collect();
    }
    void PlayExchange() {
        Tap(kBottom + "2");
        Wait(0.3f);
        Tap("/Canvas/MainScreen/ExchangeButton");
        Wait(0.3f);
        Tap("/Canvas/ExchangeScreen/List/Scroll/Viewport/Content/Recipe Background 9/CraftButton");
        Wait(2.f);
    }
    void PlayInventory() {
        Tap(kBottom + "0");
        Wait(0.3f);
        Tap("/Inventory/Tabs/Tab0");
        Wait(0.3f);
    }
    void PlayCardMaker() {
        Tap(kBottom + "3");
        Wait(0.3f);
        // The first part of each kind: whatever the exchange left, one of each is there.
        const std::string lists = "/Canvas/CardMaker/Selection/Lists/List";
        for (int tab = 0; tab < 4; ++tab) {
            if (tab > 0) Tap("/Canvas/CardMaker/Selection/Tabs/Tab" + std::to_string(tab));
            const std::string content = lists + std::to_string(tab) + "/Scroll/Viewport/Content";
            GameObject* list = engine->FindObject(content);
            ASSERT_NE(list, nullptr) << content;
            GameObject* first = nullptr;
            for (size_t i = 0; i < list->childCount() && !first; ++i)
                if (list->child(i)->activeSelf() && !list->child(i)->IsPendingDestroy())
                    first = list->child(i);
            ASSERT_NE(first, nullptr) << content << " is empty";
            Tap(content + "/" + first->name());
        }
        Wait(0.3f);
        Tap("/Canvas/CardMaker/Selection/Finish");
        ASSERT_TRUE(WaitActive("/Canvas/CardMaker/Result/Another", 10.f));
    }
    void PlayCardSell() {
        Tap(kBottom + "4");
        Wait(0.3f);
        Tap("/Canvas/SellScreen/List/Scroll/Viewport/Content/Card 0/SellButton");
        Wait(0.3f);
        Tap("/Canvas/SellScreen/Confirm/Panel/SellButton");
        Wait(1.f);
    }
    void Play(Step step) {
        switch (step) {
            case Step::CardPack:
                return PlayCardPack();
            case Step::Exchange:
                return PlayExchange();
            case Step::Inventory:
                return PlayInventory();
            case Step::CardMaker:
                return PlayCardMaker();
            case Step::CardSell:
                return PlayCardSell();
            case Step::Complete:
                return;
        }
    }
    // Plays every step from the saved one to the end.
    void PlayToTheEnd() {
        for (int guard = 0; guard < 6 && Stored().value_or(Step::CardPack) != Step::Complete; ++guard) {
            const Step at = Stored().value_or(Step::CardPack);
            Play(at);
            if (::testing::Test::HasFatalFailure()) return;
            ASSERT_NE(Stored().value_or(Step::CardPack), at)
                << "step " << TutorialStateName(at) << " did not end";
        }
    }
};

}  // namespace cs::testing
