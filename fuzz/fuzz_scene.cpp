// Scene and template documents through the tree builder, on a fresh engine set up as the game's
// (every component type, the shipped catalogue and templates, a save in memory): any text builds, or is
// refused with problems. What builds dumps to a document that builds again to the same dump (unless objects
// of it moved to the persistent scene, which a scene's dump leaves out), and is stepped one frame.
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "catalogue/content_loader.h"
#include "catalogue/sprite_repository.h"
#include "content_components.h"
#include "fuzz_support.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "platform/save/save_store.h"

namespace {

// The catalogue is read once; every engine shares it, as every screen of one run does.
std::shared_ptr<const cs::Catalogue> SharedCatalogue() {
    static const auto catalogue =
        std::make_shared<const cs::Catalogue>(cs::LoadCatalogue(cs::fuzz::ContentCopy()).catalogue);
    return catalogue;
}

void SetUp(cs::Engine& engine) {
    engine.SetService(std::make_unique<cs::SaveStore>(std::string(cs::SaveStore::kInMemory)));
    cs::InstallCatalogue(engine, SharedCatalogue());
    cs::InstallSceneFiles(engine, cs::fuzz::ContentCopy());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        cs::fuzz::SilenceLog();
        cs::RegisterContentComponents();
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A scene whose objects all stay in it (no persistent managers moved out) dumps whole.
    auto build = [](const std::string& doc, std::string* dump) {
        cs::Engine engine(1);
        SetUp(engine);
        cs::LoadReport report;
        const bool built = cs::BuildSceneFromText(engine, doc, "scenes/Fuzz.json", report);
        if (!built && report.ok()) std::abort();  // refused without saying why
        if (!built) {
            if (std::getenv("CS_FUZZ_KEEP_DUMPS")) std::fprintf(stderr, "%s\n", report.ToString().c_str());
            return false;
        }
        if (dump && engine.scenes().persistentScene().rootCount() == 0)
            *dump = cs::DumpScene(*engine.scenes().activeScene()).dump();
        engine.Step(1.f / 60.f);
        return true;
    };
    std::string first, second;
    if (build(text, &first) && !first.empty()) {
        if (!build(first, &second)) {  // its own dump refused
            if (const char* keep = std::getenv("CS_FUZZ_KEEP_DUMPS"))
                cs::fuzz::WriteFile(std::string(keep) + ".first.json", first);
            std::abort();
        }
        if (second != first) {  // or built into something else
            if (const char* keep = std::getenv("CS_FUZZ_KEEP_DUMPS")) {
                cs::fuzz::WriteFile(std::string(keep) + ".first.json", first);
                cs::fuzz::WriteFile(std::string(keep) + ".second.json", second);
            }
            std::abort();
        }
    }
    {
        cs::Engine engine(1);
        SetUp(engine);
        cs::LoadReport report;
        auto t = cs::TemplateFromJson("fuzz", text, report);
        if (t) {
            cs::LoadReport built;
            if (cs::Instantiate(engine, *t, nullptr, &built)) engine.Step(1.f / 60.f);
        }
    }
    return 0;
}
