#include "game_setup.h"

#include <fmt/format.h>

#include <iostream>

#include "ads/ad_configuration.h"
#include "ads/ads_components.h"
#include "automation/script_runner.h"
#include "build_info.h"
#include "catalogue/content_loader.h"
#include "catalogue/sprite_repository.h"
#include "content_components.h"
#include "packs/cardpack_definition.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/data/scene_files.h"
#include "platform/save/save_store.h"
#include "trading/trade_card_pools.h"

namespace cs {

std::optional<Catalogue> LoadGameContent(const std::string& content) {
    CatalogueLoad load = LoadCatalogue(content);
    // The packs name catalogue records: they are checked against what was read.
    load.report.Merge(LoadCardpacks(content, load.catalogue).report);
    // The trading pools likewise.
    if (load.report.ok()) load.report.Merge(ValidateTradePools(content, load.catalogue));
    if (load.report.ok()) return std::move(load.catalogue);
    std::vector<std::string> lines = load.report.Lines();
    for (size_t i = 0; i < lines.size() && i < 10; ++i) std::cerr << lines[i] << '\n';
    std::cerr << fmt::format(
        "cardsmith: the content in {} is broken ({} problem{}); the game does not start. "
        "See cardsmith validate-content.\n",
        content, lines.size(), lines.size() == 1 ? "" : "s");
    return std::nullopt;
}

void SayTheSaveIsInUse(const std::string& savePath) {
    std::cerr << "cardsmith: " << SaveLock::kInUseMessage << " (" << savePath << "); nothing was written\n";
}

bool SetUpEngine(Engine& engine, const AppOptions& o, Catalogue&& catalogue) {
    // The game's managers find the store through engine.Require<SaveStore>(): it must be in
    // place before the first scene makes them.
    SaveStore& store =
        engine.SetService(std::make_unique<SaveStore>(o.save.empty() ? SaveStore::DefaultPath() : o.save));
    if (store.HeldElsewhere()) {
        SayTheSaveIsInUse(store.Path());
        return false;
    }
    store.RecordGameVersion(BuildVersion());
    engine.time().SetTimeScale(o.timeScale);
    // A given seed makes the whole run replay, clock-seeded generators included.
    if (o.seed) engine.SetService(std::make_unique<ReplaySeed>(ReplaySeed{*o.seed}));
    RegisterContentComponents();
    // The catalogue every view and rule reads, in place before a scene's repository is made.
    InstallCatalogue(engine, std::move(catalogue));
    // Every scene, the showcase too, is content/scenes/<name>.json.
    InstallSceneFiles(engine, o.content);
    return true;
}

int SetUpAds(Engine& engine, const AppOptions& o, std::uint64_t seed, bool headless) {
    AdsContent content = LoadAdsContent(o.content);
    if (!content.report.ok()) {
        for (const std::string& line : content.report.Lines()) std::cerr << line << '\n';
        std::cerr << "cardsmith: the advertising file in " << o.content
                  << " is broken; the game does not start.\n";
        return automation::kExitBrokenContent;
    }
    AdServiceOptions ads;
    ads.seed = seed;
    ads.adsOverrides = o.ads;
    ads.analyticsOverride = o.analytics;
    ads.settleEachFrame = headless;
    ads.autoClose = headless;
    if (std::string why; !InstallAdServices(engine, content, ads, &why)) {
        std::cerr << "cardsmith: " << why << '\n';
        return automation::kExitUsage;
    }
    return 0;
}

std::string StartScene(const AppOptions& o) {
    return o.scene.empty() ? std::string(kStartSceneName) : o.scene;
}

}  // namespace cs
