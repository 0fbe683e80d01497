/*
 * Ties the names used in scene and pack files to C++ types, members and methods, so that screens
 * can be built from data. One function does it all: it calls the registrations of the managers,
 * the inventory and the ads, adds the pack file type, then describes the components of the pack
 * screen and the missing-parts prompt. The quoted strings are the contract with the content: a C++
 * member can be renamed freely, while a changed string no longer matches the files that use it.
 * The Check functions look at a component's fields and report gaps as load problems.
 */
#include "packs/packs_components.h"

#include "ads/ads_components.h"
#include "catalogue/sprite_repository.h"
#include "frame/game_manager.h"
#include "inventory/inventory_components.h"
#include "packs/balance_watcher.h"
#include "packs/button_tint.h"
#include "packs/cardpack.h"
#include "packs/cardpack_animation.h"
#include "packs/cardpack_definition.h"
#include "packs/cardpack_odds_ui.h"
#include "packs/cardpack_result_ui.h"
#include "packs/no_parts_ui.h"
#include "packs/nothanks.h"
#include "packs/rarity_look.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_files.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "presentation/inventory_prefab.h"

namespace cs {

// Takes no engine, because it only describes types; work that needs one waits in the pack loader's
// lambda, which receives it as an argument.
void RegisterPacksComponents() {
    // The persistent managers a screen scene places (content/templates/Managers.json).
    RegisterGameManager();
    RegisterInventoryComponents();
    // Registered only while the name is free, so an entry made earlier elsewhere stays in place.
    if (!ComponentRegistry::Global().Find("SpriteRepository"))
        RegisterComponent<SpriteRepository>("SpriteRepository");
    RegisterAdsComponents();

    RegisterContentAssetType<CardpackDefinition>(
        kCardpackFolder,
        [](Engine& engine, const std::string& name, const Json& doc, const std::string& file,
           LoadReport& report) -> std::shared_ptr<CardpackDefinition> {
            // Looked up when a pack is loaded, not captured at registration, so the catalogue has
            // to be installed in the engine before a pack file is read.
            auto catalogue = engine.assets().Find<Catalogue>(kCatalogueAsset);
            if (!catalogue) {
                report.Add(file, "", "catalogue",
                           "no catalogue is installed to check the pack's entries against");
                // Nothing is parsed in this case, since the entries could not be checked; the null
                // result goes with the problem reported above.
                return nullptr;
            }
            // Problems in the entries go to `report`, yet the pointer is non-null even when there
            // were some, so the pointer alone does not tell whether the pack was read without
            // problems.
            return std::make_shared<CardpackDefinition>(
                ParseCardpackDefinition(doc, name, file, *catalogue, report));
        });

    RegisterComponent<Cardpack>("Cardpack")
        .Field("coin", &Cardpack::coin)
        .Field("CardpackPrefab", &Cardpack::CardpackPrefab)
        .Field("ImgCnt", &Cardpack::ImgCnt)
        .Field("EffectCnt", &Cardpack::EffectCnt)
        .Field("BackgroundCnt", &Cardpack::BackgroundCnt)
        .Field("FrameCnt", &Cardpack::FrameCnt)
        .Field("FromAllCnt", &Cardpack::FromAllCnt)
        .Field("cost", &Cardpack::cost)
        .Field("poolLevel", &Cardpack::poolLevel)
        .Field("cardpackAnimation", &Cardpack::cardpackAnimation)
        .Field("definition", &Cardpack::definition)
        .Method("CardPackButton", &Cardpack::CardPackButton)
        .Method("RewardADCardpack", &Cardpack::RewardADCardpack)
        .Method("RewardButton", &Cardpack::RewardButton)
        .Check([](Cardpack& p, LoadContext& ctx) {
            // Only these two references are reported when missing. An empty `definition` or
            // `CardpackPrefab` gives no message here.
            if (!p.coin) ctx.Problem("\"coin\" names no shared balance");
            if (!p.cardpackAnimation) ctx.Problem("\"cardpackAnimation\" names no opening sequence");
        });

    RegisterComponent<CardpackAnimation>("CardpackAnimation")
        .Field("contentPrefab", &CardpackAnimation::contentPrefab)
        .Field("resultPrefab", &CardpackAnimation::resultPrefab)
        .Field("cardpackPrefab", &CardpackAnimation::cardpackPrefab)
        .Field("CardPackSpawnPoint", &CardpackAnimation::CardPackSpawnPoint)
        .Field("stackOffset", &CardpackAnimation::stackOffset)
        .Method("CheckCard", &CardpackAnimation::CheckCard)
        .Method("EmptyContentObj", &CardpackAnimation::EmptyContentObj)
        .Method("EndCardPack", &CardpackAnimation::EndCardPack)
        .Check([](CardpackAnimation& a, LoadContext& ctx) {
            // The card template is the one reference checked here; a missing `resultPrefab`,
            // `cardpackPrefab` or spawn point is not reported by this check.
            if (!a.contentPrefab) ctx.Problem("\"contentPrefab\" names no card template");
        });

    RegisterComponent<CardpackResultUI>("CardpackResultUI")
        .Field("cardpackAnim", &CardpackResultUI::cardpackAnim)
        .Field("ResultPrefab", &CardpackResultUI::ResultPrefab)
        .Field("Content", &CardpackResultUI::Content)
        .Field("Scroll", &CardpackResultUI::Scroll)
        .Field("collect", &CardpackResultUI::collect)
        .Field("collectDelay", &CardpackResultUI::collectDelay);

    // No check is needed for the glow, badge and tag: RarityLook::Show tests each reference and
    // skips those that are empty. The band last shown is run-time state, so it is not a field.
    RegisterComponent<RarityLook>("RarityLook")
        .Field("glow", &RarityLook::glow)
        .Field("badge", &RarityLook::badge)
        .Field("tag", &RarityLook::tag)
        .Field("rareColor", &RarityLook::rareColor)
        .Field("veryRareColor", &RarityLook::veryRareColor)
        .Field("rareText", &RarityLook::rareText)
        .Field("veryRareText", &RarityLook::veryRareText);

    RegisterComponent<OddsRow>("OddsRow")
        .Field("cell", &OddsRow::cell)
        .Field("icon", &OddsRow::icon)
        .Field("label", &OddsRow::label)
        .Field("chance", &OddsRow::chance);
    // ShowOdds and Close are registered by name as well, which lets content refer to them like the
    // fields.
    RegisterComponent<CardpackOddsUI>("CardpackOddsUI")
        .Field("title", &CardpackOddsUI::title)
        .Field("Content", &CardpackOddsUI::Content)
        .Field("Scroll", &CardpackOddsUI::Scroll)
        .Field("SectionPrefab", &CardpackOddsUI::SectionPrefab)
        .Field("RowPrefab", &CardpackOddsUI::RowPrefab)
        .Method("ShowOdds", &CardpackOddsUI::ShowOdds)
        .Method("Close", &CardpackOddsUI::Close);

    RegisterComponent<ButtonTint>("ButtonTint")
        .Field("button", &ButtonTint::button)
        .Field("graphic", &ButtonTint::graphic)
        .Field("disabledColor", &ButtonTint::disabledColor);

    RegisterComponent<BalanceWatcher>("BalanceWatcher")
        .Field("value", &BalanceWatcher::value)
        .Field("label", &BalanceWatcher::label)
        .Field("fsm", &BalanceWatcher::fsm)
        .Field("eventName", &BalanceWatcher::eventName);

    // The missing-parts prompt of the main menu, which offers a pack.
    RegisterComponent<NoPartsUI>("NoPartsUI")
        .Field("description", &NoPartsUI::description)
        .Field("cardpackImageObj", &NoPartsUI::cardpackImageObj)
        .Field("cardpackList", &NoPartsUI::cardpackList)
        .Field("noParts", &NoPartsUI::noParts)
        .Method("ChangeDescription", &NoPartsUI::ChangeDescription)
        .Method("ChangeCardpackObj", &NoPartsUI::ChangeCardpackObj)
        .Method("OpenButton", &NoPartsUI::OpenButton)
        .Check([](NoPartsUI& prompt, LoadContext& ctx) {
            // One picture and one pack per missing kind.
            if (prompt.cardpackImageObj.size() != 4)
                ctx.Problem(
                    "\"cardpackImageObj\" needs 4 pictures (images, effects, backgrounds, frames), not " +
                    std::to_string(prompt.cardpackImageObj.size()));
            // Tested apart from the pictures, so 3 pictures and 5 machines give two messages in
            // one load. Only the counts are compared: an empty reference inside a list of 4
            // passes.
            if (prompt.cardpackList.size() != 4)
                ctx.Problem(
                    "\"cardpackList\" needs 4 pack machines (images, effects, backgrounds, frames), not " +
                    std::to_string(prompt.cardpackList.size()));
        });

    // The delay is the constant Nothanks::kDelaySeconds and not a field, so a scene file cannot
    // change it.
    RegisterComponent<Nothanks>("Nothanks").Field("NothanksBtn", &Nothanks::NothanksBtn);
}

}  // namespace cs
