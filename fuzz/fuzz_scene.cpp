// Scene and template documents through the tree builder, on a fresh engine with the engine's own
// component types and the shipped templates: any text builds, or is refused with problems. What builds is stepped one frame.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/ui/ui_components.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        cs::fuzz::SilenceLog();
        cs::RegisterUiComponents();
        cs::RegisterAnimComponents();
        cs::RegisterFlowComponents();
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        cs::Engine engine(1);
        cs::InstallSceneFiles(engine, cs::fuzz::ContentCopy());
        cs::LoadReport report;
        const bool built = cs::BuildSceneFromText(engine, text, "scenes/Fuzz.json", report);
        if (!built && report.ok()) std::abort();  // refused without saying why
        if (built) engine.Step(1.f / 60.f);
    }
    {
        cs::Engine engine(1);
        cs::InstallSceneFiles(engine, cs::fuzz::ContentCopy());
        cs::LoadReport report;
        auto t = cs::TemplateFromJson("fuzz", text, report);
        if (t) {
            cs::LoadReport built;
            if (cs::Instantiate(engine, *t, nullptr, &built)) engine.Step(1.f / 60.f);
        }
    }
    return 0;
}
