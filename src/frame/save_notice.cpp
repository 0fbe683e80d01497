/*
 * Shows the save store's troubles in a panel. Start subscribes to later write failures, then
 * checks what the store already holds, with an unread failure taking precedence over the read-only
 * note. Close records what was read in two shared integers, which the next scene's Start compares
 * with the store so that a closed message does not return. showingReadOnly_ tells Close which kind
 * of message is open.
 */
#include "frame/save_notice.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/observable_int.h"
#include "platform/data/component_registry.h"
#include "platform/ui/text.h"

namespace cs {

std::string SaveNotice::ForFailure(const SaveStore::WriteFailure& failure) {
    using Cause = SaveStore::WriteFailure::Cause;
    // Stands for any cause that the two tests below do not match.
    std::string why = "the save file could not be written";
    if (failure.cause == Cause::DiskFull) why = "the disk is full";
    if (failure.cause == Cause::NotPermitted) why = "the save file may not be written";
    // A lone save (the tutorial's step, say) may come without the player doing anything.
    return "Could not save: " + why + "." +
           (failure.action ? " Your last action was undone." : " The last change was not kept.");
}

std::string SaveNotice::ForReadOnly(SaveStore::ReadOnlyCause cause) {
    using C = SaveStore::ReadOnlyCause;
    constexpr const char* kKept = " Your progress is shown, but changes will not be kept.";
    switch (cause) {
        case C::NewerFormat:
            return std::string("This save comes from a newer version of Cardsmith.") + kKept;
        case C::DiskFull:
            return std::string("The disk is full.") + kKept;
        case C::CannotWrite:
            return std::string("The save file cannot be written now.") + kKept;
        case C::NotWritable:
            return std::string("The save file may not be written.") + kKept;
        case C::None:
        case C::Requested:
            break;
    }
    // The empty text tells Start that there is nothing to show.
    return {};
}

void SaveNotice::Start() {
    SaveStore* store = engine().FindService<SaveStore>();  // none: nothing is written to tell of
    if (!store) return;
    store->OnWriteFailed.Subscribe(*this, [this](const SaveStore::WriteFailure& failure) {
        // The failure text replaces a read-only note that may be open, so closing it must not mark
        // that note as read.
        showingReadOnly_ = false;
        Show(ForFailure(failure));
    });
    // What happened on another screen, or before this scene, and was not closed yet.
    const int closed = SharedInt(engine().assets(), kClosedFailuresAsset)->Value();
    // With two failures closed and a count of 2 nothing opens; a third makes 3 > 2 and the latest
    // one is shown.
    if (store->LastWriteFailure() && store->WriteFailureCount() > closed) {
        Show(ForFailure(*store->LastWriteFailure()));
    } else if (const std::string note = ForReadOnly(store->ReadOnlyReason());
               !note.empty() && SharedInt(engine().assets(), kReadOnlyClosedAsset)->Value() == 0) {
        showingReadOnly_ = true;
        Show(note);
    }
}

void SaveNotice::Show(const std::string& text) {
    if (message) message->text = text;
    if (panel) panel->SetActive(true);
}

void SaveNotice::Close() {
    if (panel) panel->SetActive(false);
    // Takes the store's whole count, so failures whose text was replaced by a later one count as
    // read too.
    if (SaveStore* store = engine().FindService<SaveStore>())
        SharedInt(engine().assets(), kClosedFailuresAsset)->SetValue(store->WriteFailureCount());
    // The read-only note is marked only if it was the open message; the flag is cleared afterwards
    // for the next one.
    if (showingReadOnly_) SharedInt(engine().assets(), kReadOnlyClosedAsset)->SetValue(1);
    showingReadOnly_ = false;
}

bool SaveNotice::Shown() const {
    return panel && panel->activeSelf();
}

void RegisterSaveNotice() {
    RegisterComponent<SaveNotice>("SaveNotice")
        .Field("panel", &SaveNotice::panel)
        .Field("message", &SaveNotice::message)
        .Method("Close", &SaveNotice::Close)
        .Check([](SaveNotice& notice, LoadContext& ctx) {
            // Show and Close skip a missing object silently, so an incomplete notice is reported
            // when it is checked here.
            if (!notice.panel) ctx.Problem("\"panel\" names no object");
            if (!notice.message) ctx.Problem("\"message\" names no text");
        });
}

}  // namespace cs
