/*
 * Turns a tap into an enlarged view of a table card: the click handler asks CardAt for the nearest
 * card on screen and passes its record to Show, which fills the panel and opens it.
 */
#include "trading/table_card_viewer.h"

#include "frame/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/pointer_input.h"
#include "presentation/card.h"
#include "presentation/inventory_prefab.h"

namespace cs {

Card* TableCardViewer::CardAt(glm::vec2 screen) const {
    const Camera* camera = tableCamera.Get();
    GameObject* table = Table.Get();
    if (!camera || !table) return nullptr;
    const glm::vec2 size = engine().Service<PointerInput>().screenSize();
    Card* best = nullptr;
    float bestDistance = pickRadius;
    // bestDistance starts at the pick radius and shrinks with each hit: with 90, cards 40 and 25
    // pixels away leave the second one chosen. At equal distance the later child wins.
    for (size_t i = 0; i < table->childCount(); ++i) {
        GameObject* child = table->child(i);
        Card* card = child->activeInHierarchy() ? child->GetComponent<Card>() : nullptr;
        if (!card || !card->cardData) continue;
        const glm::vec3 at = camera->WorldToScreenPoint(child->transform().position(), size);
        if (at.z <= 0.f) continue;  // behind the camera
        const float d = glm::distance(glm::vec2(at), screen);
        if (d <= bestDistance) {
            bestDistance = d;
            best = card;
        }
    }
    return best;
}

// The price is written after SetupComplete, so it is what the count label ends up showing. The
// panel is activated last, already filled.
void TableCardViewer::Show(const CardData& card) {
    GameObject* panel = viewer.Get();
    if (!panel) return;
    if (auto* view = panel->GetComponent<InventoryPrefab>()) {
        view->SetupComplete(card);
        if (view->quantity) view->quantity->SetText(GameManager::FormatNumber(card.price));
    }
    panel->SetActive(true);
}

void TableCardViewer::OnPointerClick(const PointerEvent& e) {
    // CardAt skips cards without a record, so the dereference needs no check of its own.
    if (Card* card = CardAt(e.position)) Show(*card->cardData);
}

}  // namespace cs
