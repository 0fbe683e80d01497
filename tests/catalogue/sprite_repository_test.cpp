// The repository as a persistent manager filled from the installed catalogue.
#include "catalogue/sprite_repository.h"

#include <gtest/gtest.h>

#include "catalogue/content_loader.h"
#include "support/harness.h"
#include "support/shipped_content.h"

namespace cs::testing {
namespace {

using C = SpriteData::Category;

class Repository : public EngineTest {
  protected:
    const CatalogueLoad* shipped = &ShippedLoad();
};

TEST_F(Repository, InstanceMadeAfterInstallHasEveryList) {
    ASSERT_TRUE(shipped->report.ok());
    InstallCatalogue(engine, SharedShippedCatalogue());
    SpriteRepository* repo = SpriteRepository::Instance();
    ASSERT_NE(repo, nullptr);
    EXPECT_EQ(repo->illustrations().size(), shipped->catalogue.illustrations.size());
    EXPECT_EQ(repo->skills().size(), shipped->catalogue.skills.size());
    // The one loaded catalogue, not a copy of it.
    EXPECT_EQ(&repo->catalogue(), &shipped->catalogue);
    EXPECT_EQ(InstalledCatalogue(engine).get(), &shipped->catalogue);
    EXPECT_EQ(repo->gameObject().scene(), &engine.scenes().persistentScene());
}

TEST_F(Repository, RepositoryPlacedBeforeInstallIsFilledByIt) {
    SpriteRepository& repo = Make("Repository")->AddComponent<SpriteRepository>();
    EXPECT_TRUE(repo.illustrations().empty());
    InstallCatalogue(engine, SharedShippedCatalogue());
    EXPECT_EQ(&repo.catalogue(), &shipped->catalogue);
    EXPECT_EQ(SpriteRepository::Instance(), &repo);
}

TEST_F(Repository, ACatalogueJustLoadedMovesInWithoutACopy) {
    CatalogueLoad load = LoadCatalogue(CS_CONTENT_DIR);
    const SpriteList* lists = &load.catalogue.illustrations;
    const auto* firstList = lists->data();
    InstallCatalogue(engine, std::move(load.catalogue));
    SpriteRepository* repo = SpriteRepository::Instance();
    EXPECT_EQ(repo->illustrations().data(), firstList);  // the same list storage, moved in
    EXPECT_EQ(&repo->catalogue(), InstalledCatalogue(engine).get());
}

TEST_F(Repository, PricesThroughTheManager) {
    InstallCatalogue(engine, SharedShippedCatalogue());
    SpriteRepository& repo = *SpriteRepository::Instance();
    // Blaze Fox (110, Fire) + Ember Glow (30, x1.05 / x1.25, Fire) + Volcano Dusk (30, x1.0 / x1.2, Fire)
    // + Dragon frame (150, x1.2 / x1.45, Fire): 140 * 1.25 = 175; 205 * 1.2 = 246; 396 * 1.45 = 574.2.
    CardData card;
    card.image = 5;
    card.imageMat = 1;
    card.background = 1;
    card.frame = 7;
    EXPECT_EQ(repo.CalculateCardPrice(card), 574);
    EXPECT_EQ(repo.getMonsterName(5), "Blaze Fox");
}

}  // namespace
}  // namespace cs::testing
