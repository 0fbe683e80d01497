#pragma once
// An engine with the shipped content: catalogue installed, scene and template files, the
// component tables, an in-memory save store, and the three managers of a screen scene.
#include <memory>
#include <string>

#include "catalogue/content_loader.h"
#include "catalogue/sprite_repository.h"
#include "collection/collection_components.h"
#include "inventory/player_inventory.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "platform/render/render_components.h"
#include "platform/save/save_disk_limit.h"
#include "platform/save/save_store.h"
#include "platform/ui/ui_components.h"
#include "prepared_save.h"
#include "presentation/presentation_components.h"
#include "support/harness.h"
#include "support/shipped_content.h"
#include "support/temp_dir.h"

namespace cs::testing {

class ScreenTest : public EngineTest {
  protected:
    SaveStore* store = nullptr;

    void SetUp() override {
        RegisterUiComponents();
        RegisterRenderComponents();
        RegisterPresentationComponents();
        RegisterCollectionComponents();
        store = &engine.SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
        InstallCatalogue(engine, SharedShippedCatalogue());
        InstallSceneFiles(engine, CS_CONTENT_DIR);
    }
    std::shared_ptr<Template> Tpl(const std::string& name) { return engine.assets().Find<Template>(name); }
    // The persistent managers, started so that the inventory has loaded the store.
    PlayerInventory& StartManagers() {
        Make("SpriteRepository")->AddComponent<SpriteRepository>();
        auto& inv = Make("PlayerInventory")->AddComponent<PlayerInventory>();
        Step();
        return inv;
    }
    // The disk under every file store of this program: unlimited unless a test sets its free space,
    // and made once so that it outlives every store.
    static SaveDiskLimit& Disk() {
        static SaveDiskLimit disk;
        return disk;
    }
    // Puts a store on a fresh file of the limited disk in place of the in-memory one.
    void UseFileOnLimitedDisk() {
        Disk().SetFreeBytes(SaveDiskLimit::kUnlimited);
        fileDir_ = std::make_unique<test::TempDir>();
        savePath = fileDir_->File("save.db");
        store = &engine.SetService(std::make_unique<SaveStore>(savePath));
    }
    void TearDown() override { Disk().SetFreeBytes(SaveDiskLimit::kUnlimited); }
    std::string savePath;
    // Puts a store on a copy of the prepared save in place of the in-memory one.
    void UsePreparedSave() {
        prepared_ = std::make_unique<PreparedSaveCopy>();
        store = &engine.SetService(std::make_unique<SaveStore>(prepared_->Path()));
    }

  private:
    std::unique_ptr<PreparedSaveCopy> prepared_;
    std::unique_ptr<test::TempDir> fileDir_;
};

}  // namespace cs::testing
