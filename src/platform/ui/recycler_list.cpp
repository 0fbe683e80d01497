/*
 * Shows a long list through a small set of cell objects, each bound to one item at a time.
 * SetSource and Reload store the item count, unbind the cells whose items changed, give the layout
 * group the count and cell size, force a layout and then call Refresh. Refresh asks WantedRange
 * which items need cells, frees those outside it, and binds free ones to the missing items before
 * making new ones. It also runs on every LateUpdate, so a scroll from any cause is picked up
 * there, and the remembered ranges let it return early when nothing moved.
 */
#include "platform/ui/recycler_list.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"

namespace cs {

LayoutGroup* RecyclerList::Group() const {
    return GetComponent<LayoutGroup>();
}

// Climbs the parents for the scroll view whose content is this very rectangle, so an outer scroll
// view around a nested one is not taken by mistake. The result is cached; while none is found,
// each call searches again.
ScrollView* RecyclerList::View() {
    if (ScrollView* v = view_.Get()) return v;
    const RectTransform* own = GetComponent<RectTransform>();
    for (GameObject* up = gameObject().parent(); up && own; up = up->parent())
        if (auto* v = up->GetComponent<ScrollView>(); v && v->content.Get() == own) {
            view_ = v;
            return v;
        }
    return nullptr;
}

void RecyclerList::SetSource(Source source, size_t count) {
    source_ = std::move(source);
    // Every cell is unbound, even one whose item number stays the same, because only the new
    // source's bind can show the new data.
    for (Cell& c : cells_) c.bound = false;
    Reload(count, 0);
}

void RecyclerList::Reload(size_t count, size_t firstChanged) {
    count_ = count;
    // Cells before firstChanged that still have an item keep their binding. Going from 10 items to
    // 6 with firstChanged 4 keeps the cells of items 0 to 3 and frees the rest.
    for (Cell& c : cells_)
        if (c.bound && (c.item >= firstChanged || c.item >= count)) Release(c);
    // With the covered range forgotten, Refresh cannot return early as long as it wants at least
    // one item.
    first_ = last_ = 0;
    LayoutGroup* group = Group();
    if (group && count_ > 0 && cells_.empty()) {
        // The first cell tells the size of every item.
        if (GameObject* made = source_.make ? source_.make(gameObject()) : nullptr) {
            // This cell is unbound but stays in the list, so Refresh uses it for the first item
            // that lacks one. Cells kept by Clear serve for measuring too, and then none is made
            // here.
            cells_.push_back({made, 0, false});
            Release(cells_.back());
        }
    }
    if (group) {
        glm::vec2 size(0.f);
        if (!cells_.empty())
            if (auto* rt =
                    cells_.front().object ? cells_.front().object->GetComponent<RectTransform>() : nullptr)
                size = rt->rect().size;
        group->SetVirtualItems(int(count_), size);
    }
    Canvas::ForceUpdateCanvases(engine());  // the content's new size before the view is measured
    Refresh();
}

void RecyclerList::Clear() {
    // Drops dead cells first, since the loop below dereferences each object without a check.
    std::erase_if(cells_, [](const Cell& c) { return !c.object || c.object->IsPendingDestroy(); });
    GameObject* spares = cells_.empty() ? nullptr : Spares();
    for (Cell& c : cells_) {
        Release(c);
        if (c.object->activeSelf()) c.object->SetActive(false);
        if (spares) c.object->SetParent(spares, false);
    }
    count_ = 0;
    first_ = last_ = 0;
    // The kept cells stay in cells_ unbound. That fails the early-return test in Refresh, so a
    // refresh with no items runs to its end and destroys them, while a Reload before that binds
    // them again.
    if (LayoutGroup* group = Group()) group->SetVirtualItems(0, glm::vec2(0.f));
}

GameObject* RecyclerList::Spares() {
    if (GameObject* s = spares_.Get(); s && !s->IsPendingDestroy()) return s;
    GameObject* made = engine().CreateObject("Spare cells");
    made->SetActive(false);
    // A sibling of the holder, not a child, so the waiting cells do not count among the holder's
    // children.
    made->SetParent(gameObject().parent(), false);
    spares_ = made;
    return made;
}

void RecyclerList::OnDestroy() {
    cells_.clear();
    // The spare holder sits beside this object, not below it, so it has to be destroyed
    // separately.
    if (GameObject* s = spares_.Get(); s && !s->IsPendingDestroy()) engine().Destroy(*s);
}

GameObject* RecyclerList::CellOf(size_t item) const {
    // A linear search, because cells_ is not kept in item order.
    for (const Cell& c : cells_)
        if (c.bound && c.item == item && c.object) return c.object.Get();
    return nullptr;
}

// Compares object addresses among the bound cells; `item` is left untouched when the result is
// false.
bool RecyclerList::ItemOf(const GameObject& cell, size_t& item) const {
    for (const Cell& c : cells_)
        if (c.bound && c.object.Get() == &cell) {
            item = c.item;
            return true;
        }
    return false;
}

GameObject* RecyclerList::ScrollTo(size_t item) {
    LayoutGroup* group = Group();
    ScrollView* view = View();
    RectTransform* content = GetComponent<RectTransform>();
    RectTransform* port = view ? view->viewRect() : nullptr;
    if (group && port && content && item < count_ && group->virtualCount() >= 0) {
        Canvas::ForceUpdateCanvases(engine());
        const glm::vec2 at = group->ItemOffset(int(item));
        // The length that can scroll. With content 1000 high, a viewport of 400 and an item at
        // offset 300, 600 is hidden and the position is 1 - 300/600 = 0.5; vertical positions
        // count from the bottom, hence the subtraction. An offset of 900 gives -0.5, which the
        // scroll view clamps to 0, the end of the list.
        const glm::vec2 hidden = content->rect().size - port->rect().size;
        if (view->vertical && hidden.y > 0.f)
            view->SetVerticalNormalizedPosition(1.f - at.y / hidden.y);
        else if (view->horizontal && hidden.x > 0.f)
            view->SetHorizontalNormalizedPosition(at.x / hidden.x);
    }
    // Needed before the lookup: the cell for the new position may not be bound until now. An item
    // past the end gives null.
    Refresh();
    return CellOf(item);
}

// Ranges are half-open. They start as the whole list, so every item gets a cell when there is no
// group or view, or the group cannot tell which items meet the viewport.
void RecyclerList::WantedRange(size_t& first, size_t& last, size_t& viewFirst, size_t& viewLast) {
    first = viewFirst = 0;
    last = viewLast = count_;
    LayoutGroup* group = Group();
    ScrollView* view = View();
    RectTransform* content = GetComponent<RectTransform>();
    RectTransform* port = view ? view->viewRect() : nullptr;
    if (!group || !port || !content || count_ == 0) return;
    // The viewport in the content's own units.
    glm::vec2 lo(1e30f), hi(-1e30f);
    // Takes the box around all four corners, as the conversion may change which corner is lowest.
    for (const glm::vec2& w : port->WorldCorners()) {
        const glm::vec2 p = glm::vec2(content->transform().InverseTransformPoint({w, 0.f}));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Axis 1 is y. It is used unless the view scrolls horizontally only.
    const int axis = view->vertical || !view->horizontal ? 1 : 0;
    int a = 0, b = 0;
    if (!group->ItemsMeeting(lo, hi, axis, a, b)) return;
    viewFirst = size_t(a);
    viewLast = size_t(std::max(a, b));
    // The margin in whole rows: as many items as fill the first row.
    int perRow = 1;
    if (auto* grid = dynamic_cast<GridLayoutGroup*>(group)) {
        const glm::ivec2 shape = grid->GridShape(int(count_));
        perRow = std::max(1, grid->startAxis == GridAxis::Horizontal ? shape.x : shape.y);
    }
    // With margin 2, 3 items per row, items 12 to 21 in view and 25 in all, extra is 6 and the
    // range becomes 6 to 25. The sums are signed so that a start below zero can be clamped.
    const long extra = long(std::max(0, margin)) * perRow;
    first = size_t(std::max(0L, long(a) - extra));
    last = size_t(std::min(long(count_), long(b) + extra));
    // Refresh sizes an array by last - first, which would wrap to a huge number if first were
    // larger.
    if (first > last) first = last;
}

void RecyclerList::Release(Cell& cell) {
    // Only marks the cell as free. Its object keeps its look and active state until Refresh binds
    // it again or destroys it.
    cell.bound = false;
}

void RecyclerList::Bind(Cell& cell, size_t item) {
    // The cell is recorded as bound before the source's bind runs, so ItemOf already answers for
    // it inside that callback.
    cell.item = item;
    cell.bound = true;
    GameObject& go = *cell.object;
    if (LayoutGroup* group = Group()) group->SetItemOf(go, int(item));
    if (source_.bind) source_.bind(go, item);
}

void RecyclerList::Refresh() {
    std::erase_if(cells_, [](const Cell& c) { return !c.object || c.object->IsPendingDestroy(); });
    size_t first = 0, last = 0, viewFirst = 0, viewLast = 0;
    WantedRange(first, last, viewFirst, viewLast);
    const bool current = std::all_of(cells_.begin(), cells_.end(), [&](const Cell& c) {
        return c.bound && c.item >= first && c.item < last;
    });
    // Every cell being bound inside the range, with as many cells as items, means that no item
    // lacks one.
    if (first == first_ && last == last_ && viewFirst == viewFirst_ && viewLast == viewLast_ && current &&
        cells_.size() == last - first)
        return;
    // Cells outside the range become spare; the items without a cell take the spare ones.
    std::vector<char> shown(last - first, 0);
    // Marks the items that already have a cell, counted from first: in the range 6 to 12, item 8
    // marks slot 2.
    for (Cell& c : cells_) {
        if (!c.bound) continue;
        if (c.item < first || c.item >= last)
            Release(c);
        else
            shown[c.item - first] = 1;
    }
    // Only moves forward: this loop binds cells but frees none, so those already passed stay
    // taken.
    size_t spare = 0;
    for (size_t item = first; item < last; ++item) {
        if (shown[item - first]) continue;
        while (spare < cells_.size() && cells_[spare].bound) ++spare;
        if (spare == cells_.size()) {
            GameObject* made = source_.make ? source_.make(gameObject()) : nullptr;
            // The remaining items go without cells. The cell count then falls short of the range,
            // so the next Refresh tries again.
            if (!made) break;
            cells_.push_back({made, 0, false});
        }
        if (GameObject& kept = *cells_[spare].object; kept.parent() != &gameObject()) {
            // A kept cell comes back as a new one would: enabled before it is bound when it is
            // to be seen (what its components do on enable must not undo the binding).
            kept.SetParent(&gameObject(), false);
            if (item >= viewFirst && item < viewLast) kept.SetActive(true);
        }
        Bind(cells_[spare], item);
    }
    first_ = first;
    last_ = last;
    viewFirst_ = viewFirst;
    viewLast_ = viewLast;
    // Only the cells in view are active: those in the margin are ready but draw nothing and run
    // no animation until they scroll in.
    for (Cell& c : cells_)
        if (c.bound && c.object) {
            const bool inView = c.item >= viewFirst && c.item < viewLast;
            if (c.object->activeSelf() != inView) c.object->SetActive(inView);
        }
    // Cells left over (the list got shorter) go: the holder has the cells a full list would show.
    std::erase_if(cells_, [this](const Cell& c) {
        if (c.bound) return false;
        if (c.object) engine().Destroy(*c.object);
        return true;
    });
    // Siblings in item order, as a fully built list has them.
    std::vector<Cell*> order;
    // Sorts pointers and leaves cells_ as it is; they stay valid because the vector no longer
    // changes here.
    for (Cell& c : cells_) order.push_back(&c);
    std::sort(order.begin(), order.end(), [](const Cell* x, const Cell* y) { return x->item < y->item; });
    int index = 0;
    for (Cell* c : order)
        if (c->object) {
            // Indexes are filled in rising order, so moving a later cell forward does not disturb
            // those already placed.
            if (c->object->GetSiblingIndex() != index) c->object->SetSiblingIndex(index);
            ++index;
        }
}

}  // namespace cs
