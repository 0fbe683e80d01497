#pragma once
// The notice that tells the player their progress is not being kept: an action whose saves did not
// reach the disk (memory went back to what the file holds, so the action is undone), or a save
// that is shown but not written (a newer version's file, a disk with no room at start). It lies
// over every screen until its button closes it; a later failure brings it back.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/save/save_store.h"

namespace cs {

class GameObject;
class Text;

class SaveNotice : public Component {
  public:
    // Remembers across scene loads which failures the player has closed, and the read-only note.
    static constexpr const char* kClosedFailuresAsset = "SaveNoticeClosedFailures";
    static constexpr const char* kReadOnlyClosedAsset = "SaveNoticeReadOnlyClosed";

    Ref<GameObject> panel;  // shown with a message
    Ref<Text> message;

    // The player's message for a write that failed: why, and whether an action was undone or a lone change
    // lost.
    static std::string ForFailure(const SaveStore::WriteFailure& failure);
    // Empty for a store that writes its file, or one opened read-only on purpose.
    static std::string ForReadOnly(SaveStore::ReadOnlyCause cause);

    // Opens the panel with `text`.
    void Show(const std::string& text);
    // Closes the panel and remembers, for later scenes, that the player has read the failures so far.
    void Close();
    // Whether the panel is open.
    bool Shown() const;

  protected:
    void Start() override;

  private:
    bool showingReadOnly_ = false;
};

// Makes "SaveNotice" and its fields known to scene files.
void RegisterSaveNotice();

}  // namespace cs
