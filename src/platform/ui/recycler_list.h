#pragma once
// A list that builds only the cells it shows. It sits on a scroll view's content holder, next to
// the layout group: the group lays out `count` items (so the scroll range is that of the whole
// list), and the list keeps a cell for each item that meets the viewport, plus `margin` items
// on either side, shown by the source's bind. The cells in the margin are built but inactive, so
// nothing out of view draws or animates. Cells that scroll away are bound again to the items
// that come into view, so scrolling makes no objects once the view is full; cells a shorter list
// no longer needs are destroyed.
//
// The cells are the holder's children in item order; each is named by the source.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cs {

class LayoutGroup;
class ScrollView;

class RecyclerList : public Component {
  public:
    struct Source {
        // A new cell as the last child of `holder`; null when it cannot be made (logged by it).
        std::function<GameObject*(GameObject& holder)> make;
        // Shows item `item` in `cell` (also names it); a cell is bound again for every new item.
        std::function<void(GameObject& cell, size_t item)> bind;
    };

    // Items built beyond the viewport on each side, in rows, so a scroll never shows a gap.
    int margin = 2;
    // A margin that builds every item: for lists whose cells hold state of their own.
    static constexpr int kEveryItem = 1 << 30;

    // Shows `count` items from `source`; cells already made are bound again.
    void SetSource(Source source, size_t count);
    // The items changed from `firstChanged` on, and there are now `count`: the cells showing
    // those are bound again, the others keep what they show.
    void Reload(size_t count, size_t firstChanged = 0);
    // No items, no cells under the holder. The cells are kept aside, inactive, for a list filled
    // again before it next refreshes (a screen hidden and shown, or relisted at once): filling it
    // makes no objects. The next refresh with nothing to show destroys them.
    void Clear();

    // How many items the list shows (not how many cells it built).
    size_t count() const { return count_; }
    // The cell showing `item`, null when it is not built (out of view).
    GameObject* CellOf(size_t item) const;
    // The item a cell shows; false for another object.
    bool ItemOf(const GameObject& cell, size_t& item) const;
    // Scrolls the list so that `item` starts the view (or as near as the list's ends allow),
    // and returns its cell.
    GameObject* ScrollTo(size_t item);
    // Brings the built cells up to date with the view now (also done after each frame's updates).
    void Refresh();

  protected:
    void LateUpdate() override { Refresh(); }
    void OnDestroy() override;

  private:
    struct Cell {
        Ref<GameObject> object;
        size_t item = 0;
        bool bound = false;
    };
    LayoutGroup* Group() const;
    ScrollView* View();
    // The items that should have cells now, and those of them in view.
    void WantedRange(size_t& first, size_t& last, size_t& viewFirst, size_t& viewLast);
    void Bind(Cell& cell, size_t item);
    void Release(Cell& cell);
    // Where cleared cells wait (an inactive sibling of the holder), made on first use.
    GameObject* Spares();

    Source source_;
    size_t count_ = 0;
    std::vector<Cell> cells_;  // unbound only inside Reload and Refresh
    Ref<ScrollView> view_;
    Ref<GameObject> spares_;
    size_t first_ = 0, last_ = 0;          // the range the cells cover
    size_t viewFirst_ = 0, viewLast_ = 0;  // the part of it in view
};

}  // namespace cs
