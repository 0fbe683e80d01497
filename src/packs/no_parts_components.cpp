/*
 * Binds the names that scene files use to the members of the missing-parts prompt and its delayed
 * button. RegisterPacksComponents binds the same two components, so a field or method added here
 * belongs there too. The check looks at the number of pictures only; an entry that names nothing
 * passes it and is logged by ChangeCardpackObj when that kind is asked for.
 */
#include "packs/no_parts_components.h"

#include "packs/no_parts_ui.h"
#include "packs/nothanks.h"
#include "platform/data/component_registry.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/ui/text.h"

namespace cs {

void RegisterNoPartsComponents() {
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
                ctx.Problem("\"cardpackImageObj\" needs 4 pictures (images, effects, backgrounds, frames), not " +
                            std::to_string(prompt.cardpackImageObj.size()));
        });

    RegisterComponent<Nothanks>("Nothanks").Field("NothanksBtn", &Nothanks::NothanksBtn);
}

}  // namespace cs
