/*
 * Lets scene files describe the tutorial and refer to catalogue parts by category and id. The part
 * record type converts in both directions, from a reference to shared part data and back, and the
 * tutorial's card pack list is read through it.
 */
#include "tutorial/tutorial_components.h"

#include "catalogue/content_refs.h"
#include "catalogue/sprite_repository.h"
#include "packs/cardpack_animation.h"
#include "platform/data/component_registry.h"
#include "platform/data/record_types.h"
#include "platform/fsm/flow_state_machine.h"
#include "tutorial/tutorial_manager.h"

namespace cs {

namespace {
void RegisterPartRecords() {
    RecordType<SpriteDataPtr> parts;
    parts.resolve = [](Engine& engine, const std::string& category, int id, SpriteDataPtr& out,
                       std::string* why) {
        const auto c = ParseCategory(category);
        // The comma expression stores the reason and then returns false. `why` is written without
        // a test, so callers must pass a valid string.
        if (!c) return *why = "no part category \"" + category + "\"", false;
        const auto catalogue = InstalledCatalogue(engine);
        if (!catalogue) return *why = "no catalogue is installed", false;
        out = Resolve(*catalogue, SpriteRef{*c, id});
        if (!out) return *why = "no " + category + " " + std::to_string(id) + " in the catalogue", false;
        return true;
    };
    parts.describe = [](const SpriteDataPtr& p) -> std::pair<std::string, int> {
        // An empty entry is described as no category and id 0, which avoids reading through a null
        // part.
        if (!p) return {"", 0};
        return {std::string(CategoryName(p->category)), p->id};
    };
    RecordTypes::Global().Register(std::move(parts));
}
}  // namespace

void RegisterTutorialComponents() {
    // Registered ahead of the component whose "tutorialCardpack" field holds such records.
    RegisterPartRecords();
    // The accessor hands out the list behind tutorialCardpack by reference, so that pointer must
    // be set before the field is loaded.
    RegisterComponent<TutorialManager>("TutorialManager")
        .Field("fsm", &TutorialManager::fsm)
        .Field("CardpackPrefab", &TutorialManager::CardpackPrefab)
        .Accessor<SpriteList, RecordListCodec<SpriteDataPtr>>(
            "tutorialCardpack", [](TutorialManager& t) -> SpriteList& { return *t.tutorialCardpack; })
        .Field("cardpackAnimation", &TutorialManager::cardpackAnimation)
        .Field("partTab", &TutorialManager::partTab)
        .Field("cardMakerButton", &TutorialManager::cardMakerButton)
        .Field("cardPanel", &TutorialManager::cardPanel)
        .Check([](TutorialManager& t, LoadContext& ctx) {
            if (!t.fsm) ctx.Problem("\"fsm\" names no state machine: nothing would call the tutorial");
        });
}

}  // namespace cs
