/*
 * Ties the names used in scene files to the members and methods of the trading components, and
 * adds checks that report an incomplete setup at load. The card pools are registered as a content
 * asset type whose loader resolves part ids through the installed catalogue. The strings are the
 * keys the scene files use, so renaming one here means changing the scenes as well. Members
 * without a key are set in code, as TradePlayerScroll does with its inventory.
 */
#include "trading/trading_components.h"

#include "catalogue/sprite_repository.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_files.h"
#include "platform/physics/physics_components.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "trading/animation_manager.h"
#include "trading/enemy_ai.h"
#include "trading/table_card_viewer.h"
#include "trading/trade_manager.h"
#include "trading/trade_player_scroll.h"
#include "trading/trade_ui_manager.h"
#include "trading/trading_ending_ui.h"
#include "trading/value_slider.h"

namespace cs {

void RegisterTradingComponents() {
    RegisterPhysicsComponents();
    // The loader asks for the catalogue when a pool file is read, not at registration, so the
    // catalogue may be installed after this function runs but must be there before the first pool
    // loads.
    RegisterContentAssetType<TradeCardPools>(kTradePoolFolder, [](Engine& engine, const std::string& name,
                                                                  const Json& doc, const std::string& file,
                                                                  LoadReport& report) {
        auto catalogue = InstalledCatalogue(engine);
        if (!catalogue) {
            report.Add(file, "", "trade-pool", "no catalogue is installed to resolve the pool's part ids");
            // Both returns must have the same type for the lambda's return type to be deduced,
            // hence a typed empty pointer instead of nullptr.
            return std::shared_ptr<TradeCardPools>();
        }
        return TradeCardPools::FromJson(name, doc, *catalogue, file, report);
    });

    // Only the scene's wiring is listed; totals, states, offers and the busy flag are run-time
    // state and start from their defaults. Deny, Nego and Deal take an Animator and SpawnScamCard
    // an object, so a scene call must supply a matching argument, while GoRun and Back take none.
    RegisterComponent<TradeManager>("TradeManager")
        .Field("valueSlider", &TradeManager::valueSlider)
        .Field("animationManager", &TradeManager::animationManager)
        .Field("scamCardPoolDatas", &TradeManager::scamCardPoolDatas)
        .Field("Table", &TradeManager::Table)
        .Field("enemy", &TradeManager::enemy)
        .Field("ScamCard", &TradeManager::ScamCard)
        .Field("ThrowPoint", &TradeManager::ThrowPoint)
        .Field("GroundPoint", &TradeManager::GroundPoint)
        .Field("EndingUI", &TradeManager::EndingUI)
        .Field("scamRevealPosition", &TradeManager::scamRevealPosition)
        .Field("mainMenuScene", &TradeManager::mainMenuScene)
        .Method("Deny", &TradeManager::Deny)
        .Method("Nego", &TradeManager::Nego)
        .Method("Deal", &TradeManager::Deal)
        .Method("SpawnScamCard", &TradeManager::SpawnScamCard)
        .Method("GoRun", &TradeManager::GoRun)
        .Method("Back", &TradeManager::Back)
        .Check([](TradeManager& tm, LoadContext& ctx) {
            // One missing reference is enough for the message, which names all four. The other
            // fields, such as the slider or the ending screen, are not required by this check.
            if (!tm.Table || !tm.enemy || !tm.ThrowPoint || !tm.GroundPoint)
                ctx.Problem("a trade needs its \"Table\", \"enemy\", \"ThrowPoint\" and \"GroundPoint\"");
        });

    RegisterComponent<EnemyAI>("EnemyAI")
        .Field("tradeManager", &EnemyAI::tradeManager)
        .Field("animationManager", &EnemyAI::animationManager)
        .Field("enemyCardPoolDatas", &EnemyAI::enemyCardPoolDatas)
        .Field("EnemyButtons", &EnemyAI::EnemyButtons)
        .Field("ThrowPoint", &EnemyAI::ThrowPoint)
        .Field("GroundPoint", &EnemyAI::GroundPoint)
        .Field("Card", &EnemyAI::Card)
        .Field("endureCount", &EnemyAI::endureCount)
        .Field("AngryEmoji", &EnemyAI::AngryEmoji)
        .Field("SmileEmoji", &EnemyAI::SmileEmoji)
        .Check([](EnemyAI& ai, LoadContext& ctx) {
            // The count must be exactly three, so two or four buttons are both reported. Their
            // order is not tested and has to be kept by the scene.
            if (ai.EnemyButtons.size() != 3)
                ctx.Problem("\"EnemyButtons\" must hold the Deny, Nego and Deal buttons");
            // A separate test, so a scene with a wrong button count and a missing reference gets
            // both messages in one load.
            if (!ai.tradeManager || !ai.Card)
                ctx.Problem("the opponent needs its \"tradeManager\" and its \"Card\"");
        });

    RegisterComponent<AnimationManager>("AnimationManager")
        .Field("PlayerArm", &AnimationManager::PlayerArm)
        .Field("EnemyArm", &AnimationManager::EnemyArm);

    RegisterComponent<TableCardViewer>("TableCardViewer")
        .Field("tableCamera", &TableCardViewer::tableCamera)
        .Field("Table", &TableCardViewer::Table)
        .Field("viewer", &TableCardViewer::viewer)
        .Field("pickRadius", &TableCardViewer::pickRadius);

    // The slider itself has no key, because Start takes it from the component's own object; the
    // two total labels are separate objects and must be wired.
    RegisterComponent<ValueSlider>("ValueSlider")
        .Field("playerTotal", &ValueSlider::playerTotal)
        .Field("enemyTotal", &ValueSlider::enemyTotal)
        .Method("UpdateSliderValue", &ValueSlider::UpdateSliderValue);

    // Each tab's list is this same component with its own price band; a scene that gives no band
    // gets 0 to INT_MAX. The inventory and trade manager have no keys because Rebuild looks them
    // up each time the list is enabled.
    RegisterComponent<TradePlayerScroll>("TradePlayerScroll")
        .Field("Contents", &TradePlayerScroll::Contents)
        .Field("Card", &TradePlayerScroll::Card)
        .Field("Button", &TradePlayerScroll::Button)
        .Field("ThrowPoint", &TradePlayerScroll::ThrowPoint)
        .Field("GroundPoint", &TradePlayerScroll::GroundPoint)
        .Field("minPrice", &TradePlayerScroll::minPrice)
        .Field("maxPrice", &TradePlayerScroll::maxPrice)
        .Field("emptyText", &TradePlayerScroll::emptyText)
        .Field("noCardsText", &TradePlayerScroll::noCardsText)
        .Check([](TradePlayerScroll& s, LoadContext& ctx) {
            // Equal ends are allowed: 300 to 300 lists the cards priced exactly 300, while 400 to
            // 300 could never list one.
            if (s.minPrice > s.maxPrice) ctx.Problem("\"minPrice\" is above \"maxPrice\"");
        });

    // The method names are what the tab buttons call, and Normal, Rare, SuperRare and Epic open
    // the lists in the order of the four fields above them. The trade manager is found in Awake.
    RegisterComponent<TradeUIManager>("TradeUIManager")
        .Field("OneStarScroll", &TradeUIManager::OneStarScroll)
        .Field("TwoStarScroll", &TradeUIManager::TwoStarScroll)
        .Field("ThreeStarScroll", &TradeUIManager::ThreeStarScroll)
        .Field("EpicScroll", &TradeUIManager::EpicScroll)
        .Method("Normal", &TradeUIManager::Normal)
        .Method("Rare", &TradeUIManager::Rare)
        .Method("SuperRare", &TradeUIManager::SuperRare)
        .Method("Epic", &TradeUIManager::Epic);

    // No check is needed for the labels and lists: OnEnable skips a missing label, and a missing
    // list counts as a total of 0.
    RegisterComponent<TradingEndingUI>("TradingEndingUI")
        .Field("RewardPrefab", &TradingEndingUI::RewardPrefab)
        .Field("Content", &TradingEndingUI::Content)
        .Field("GivenContent", &TradingEndingUI::GivenContent)
        .Field("receivedTotal", &TradingEndingUI::receivedTotal)
        .Field("givenTotal", &TradingEndingUI::givenTotal);
}

}  // namespace cs
