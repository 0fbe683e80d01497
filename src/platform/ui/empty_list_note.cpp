#include "platform/ui/empty_list_note.h"

#include "platform/core/game_object.h"

namespace cs {

bool EmptyListNote::ListIsEmpty() const {
    const GameObject& holder = gameObject();
    // Stops at the first shown cell, so a long list costs one look.
    for (size_t i = 0; i < holder.childCount(); ++i) {
        const GameObject* cell = holder.child(i);
        if (cell->activeSelf() && !cell->IsPendingDestroy()) return false;
    }
    return true;
}

void EmptyListNote::Refresh() {
    if (!note) return;
    const bool empty = ListIsEmpty();
    if (note->activeSelf() != empty) note->SetActive(empty);
}

}  // namespace cs
