#pragma once
// The trading scene on the headless engine: shipped content, an in-memory save with the player's
// cards, the advertising stand-ins replaying exactly, and frames of 0.02 s (one fixed step each),
// so every wait of the trade falls on a known frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ad_configuration.h"
#include "ads/admob.h"
#include "ads/ads_components.h"
#include "catalogue/sprite_repository.h"
#include "collection/collection_components.h"
#include "inventory/player_inventory.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/data/scene_files.h"
#include "platform/render/render_components.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_components.h"
#include "presentation/card.h"
#include "presentation/presentation_components.h"
#include "support/harness.h"
#include "support/shipped_content.h"
#include "trading/animation_manager.h"
#include "trading/enemy_ai.h"
#include "trading/trade_manager.h"
#include "trading/trade_player_scroll.h"
#include "trading/trade_ui_manager.h"
#include "trading/trading_components.h"

namespace cs::testing {

constexpr float kTradeFrame = 0.02f;

inline CardData OwnedCard(int image, int price, std::string name = "Test card") {
    CardData c;
    c.image = image;
    c.imageMat = 0;
    c.background = 0;
    c.frame = 1;
    c.price = price;
    c.cardName = std::move(name);
    c.skills = std::vector<int>{1, 2};
    return c;
}

class TradeTest : public EngineTest {
  protected:
    LogCapture logs;
    SaveStore* store = nullptr;
    static constexpr const char* kNoMenu = "NoMenuHere";
    TradeManager* tm = nullptr;
    EnemyAI* enemy = nullptr;
    // The player's cards saved before the scene opens (ids 1, 2, ... in this order).
    std::vector<CardData> startingCards{OwnedCard(1, 120), OwnedCard(4, 150), OwnedCard(8, 180)};
    std::string adsOverrides;
    double opened = 0;  // real time of the frame the trade started in

    void SetUp() override {
        ADMob::OnRewardAdComplete.Clear();
        ADMob::OnInterstitialAdComplete.Clear();
        RegisterUiComponents();
        RegisterRenderComponents();
        RegisterAnimComponents();
        RegisterPresentationComponents();
        RegisterCollectionComponents();
        RegisterAdsComponents();
        RegisterTradingComponents();
        store = &engine.SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
        engine.SetService(std::make_unique<ReplaySeed>(ReplaySeed{42}));
        InstallCatalogue(engine, SharedShippedCatalogue());
        InstallSceneFiles(engine, CS_CONTENT_DIR);
        AdsContent ads = LoadAdsContent(CS_CONTENT_DIR);
        ASSERT_TRUE(ads.report.ok());
        AdServiceOptions o;
        o.seed = 9;
        o.settleEachFrame = true;
        o.autoClose = true;
        o.drawOverlay = false;
        o.adsOverrides = adsOverrides;
        std::string why;
        ASSERT_TRUE(InstallAdServices(engine, ads, o, &why)) << why;
    }
    void TearDown() override {
        ADMob::OnRewardAdComplete.Clear();
        ADMob::OnInterstitialAdComplete.Clear();
    }

    // Saves the starting cards and opens the trading scene (its first frame has run).
    void OpenTrade() {
        std::vector<CardData> cards = startingCards;
        for (size_t i = 0; i < cards.size(); ++i) cards[i].cardId = static_cast<int>(i) + 1;
        store->Save("ownCard", cards);
        ASSERT_TRUE(engine.scenes().LoadScene("TradeScene"));
        Frame();  // the scene activates at the end of this frame
        Frame();  // and starts in this one
        opened = Now();
        tm = TradeManager::Instance();
        // Leaving the table would load the main menu and take the table away: these tests look at
        // the table afterwards, so the menu it goes to is one that does not exist.
        tm->mainMenuScene = kNoMenu;
        enemy = tm->enemy.Get();
        ASSERT_NE(enemy, nullptr);
    }
    // Opens the trade and plays the opponent's opening reaction to its end.
    void OpenTradeAndSettle() {
        OpenTrade();
        ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 5.f)) << "the opening reaction never ended";
    }

    void Frame() { engine.Step(kTradeFrame); }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kTradeFrame + 0.5f); i < n; ++i) Frame();
    }
    // Steps until `done` holds (checked after each frame); false after `limit` seconds.
    bool Until(const std::function<bool()>& done, float limit) {
        for (int i = 0, n = static_cast<int>(limit / kTradeFrame + 0.5f); i < n; ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }
    double Now() const { return engine.time().unscaledTimeAsDouble(); }

    GameObject* Find(const std::string& path) { return engine.FindObject(path); }
    Animator* PlayerButton(const std::string& name) {
        return Find("/Canvas/Buttons/" + name)->GetComponent<Animator>();
    }
    Animator* EnemyButton(int i) { return enemy->EnemyButtons[i].Get(); }
    TradePlayerScroll* ShownList() {
        for (const char* name : {"OneStar", "TwoStar", "ThreeStar", "Epic"})
            if (GameObject* g = Find(std::string("/Canvas/Lists/") + name); g && g->activeInHierarchy())
                return g->GetComponent<TradePlayerScroll>();
        return nullptr;
    }
    // The cell of an owned card in the list shown, or null.
    GameObject* Cell(int cardId) {
        TradePlayerScroll* list = ShownList();
        if (!list) return nullptr;
        for (size_t i = 0; i < list->Contents->childCount(); ++i) {
            GameObject* c = list->Contents->child(i);
            if (c->name() == "Card " + std::to_string(cardId) && !IsGone(*c)) return c;
        }
        return nullptr;
    }
    static bool IsGone(GameObject& go) { return !Ref<GameObject>(&go); }
    void Tap(GameObject* cell) { cell->GetComponent<Button>()->onClick.Invoke(); }
    size_t LogCount(const std::string& line) const {
        size_t n = 0;
        for (const LogLine& l : logs.Lines())
            if (l.text == line) ++n;
        return n;
    }
    std::vector<int> OwnedIds() {
        std::vector<int> ids;
        for (const CardData& c : PlayerInventory::Instance()->ownedCards()) ids.push_back(c.cardId);
        return ids;
    }
    std::vector<CardData> SavedCards() {
        return store->Load<std::vector<CardData>>("ownCard").value_or(std::vector<CardData>{});
    }
};

}  // namespace cs::testing
