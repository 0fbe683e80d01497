// The catalogue loader and the content check. The first byte picks one catalogue file of a copy
// of the shipped content; the rest of the input replaces that file. Any text gives a report, and
// a catalogue without problems answers its lookups.
#include <array>
#include <cstdlib>
#include <string>

#include "catalogue/content_loader.h"
#include "fuzz_support.h"

namespace {

constexpr std::array<const char*, 9> kFiles = {
    "materials.json",   "skills.json", "skill_icons.json", "illustrations.json", "effects.json",
    "backgrounds.json", "frames.json", "extra_items.json", "recipes.json",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (cs::fuzz::SilenceLog(), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::filesystem::path file =
        cs::fuzz::ContentCopy() / "catalogue" / kFiles[data[0] % kFiles.size()];
    static std::array<std::string, kFiles.size()> originals;
    std::string& original = originals[data[0] % kFiles.size()];
    if (original.empty()) {
        std::ifstream in(file, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    cs::fuzz::WriteFile(file, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    cs::CatalogueLoad load = cs::LoadCatalogue(cs::fuzz::ContentCopy());
    if (load.report.ok()) {
        const cs::Catalogue& c = load.catalogue;
        cs::CardData card;
        if (!c.illustrations.empty()) card.image = c.illustrations.front()->id;
        if (!c.frames.empty()) card.frame = c.frames.front()->id;
        (void)c.CalculateCardPrice(card);
        (void)c.CardProblems(card);
        for (int category = 0; category < 5; ++category)
            for (const auto& record : c.ListOf(static_cast<cs::SpriteData::Category>(category)))
                if (c.Find(static_cast<cs::SpriteData::Category>(category), record->id) == nullptr)
                    std::abort();
    }
    cs::fuzz::WriteFile(file, original);
    return 0;
}
