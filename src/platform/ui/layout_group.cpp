/*
 * Computes where a group's children go and how large a fitted rectangle must be. In a layout pass
 * Fit sizes the rectangle from PreferredSize, then Arrange positions the children through
 * PlaceChild, which records a slot for each; SlotsMeeting later searches those slots for an area.
 * With a virtual count of 0 or more, positions come from item numbers through BlockSize, ItemSize
 * and ItemTopLeft, and only children tied to an item by SetItemOf are placed. SetVirtualItems and
 * SetItemOf mark the layout dirty, so their changes show after the next pass.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace cs {

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    const GameObject& go = gameObject();
    for (size_t i = 0; i < go.childCount(); ++i) {
        GameObject* c = go.child(i);
        // A hidden or dying child takes up neither a slot nor spacing.
        if (!c->activeSelf() || c->IsPendingDestroy()) continue;
        if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Padding is ordered left, right, top, bottom. The result can be negative when the padding exceeds
// the rectangle.
glm::vec2 LayoutGroup::InnerSize() const {
    auto* rt = GetComponent<RectTransform>();
    const glm::vec2 size = rt ? rt->rect().size : glm::vec2(0.f);
    return {size.x - padding.x - padding.y, size.y - padding.z - padding.w};
}

// Measured from the top-left, y down. MiddleRight is 5: column 2 takes all the free width, row 1
// half the free height. A block larger than the area has negative free space, so a centred one
// sticks out equally on both sides.
glm::vec2 LayoutGroup::AlignOffset(glm::vec2 block) const {
    const int a = static_cast<int>(childAlignment);
    const glm::vec2 free = InnerSize() - block;
    return {padding.x + free.x * 0.5f * float(a % 3), padding.z + free.y * 0.5f * float(a / 3)};
}

void LayoutGroup::PlaceChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    // Anchoring to the parent's top-left corner makes the position independent of the parent's
    // size. Layout counts y downwards and anchored positions count it upwards, hence the minus:
    // top-left (10, 20), size (100, 40) and a centred pivot give (60, -40).
    child.anchorMin = child.anchorMax = glm::vec2(0.f, 1.f);
    child.sizeDelta = size;
    child.anchoredPosition = {topLeft.x + child.pivot.x * size.x,
                              -(topLeft.y + (1.f - child.pivot.y) * size.y)};
    // Placed at once, because the slot below is taken from the resulting local position.
    child.Place();
    const glm::vec2 at = glm::vec2(child.transform().localPosition());
    const UiRect r = child.rect();
    slots_.push_back({&child.gameObject(), at + r.min, at + r.max()});
}

void LayoutGroup::Arrange() {
    slots_.clear();
    if (virtualCount_ >= 0)
        ArrangeVirtual();
    else
        ArrangeChildren();
    // Rows and columns run one way along an axis: both edges of every slot move the same way.
    // Of two such axes, the one the slots spread along.
    sortedAxis_ = -1;
    // SlotsMeeting can only search along an axis where the slots never turn back. In a grid of
    // several rows filled row by row, x jumps back at each new row while y keeps falling, so the
    // vertical axis is chosen, descending. On equal spread the vertical axis wins, being tried
    // first.
    float spread = -1.f;
    for (int a : {1, 0}) {
        bool down = true, up = true;
        for (size_t i = 1; i < slots_.size(); ++i) {
            const Slot &p = slots_[i - 1], &q = slots_[i];
            down = down && q.min[a] <= p.min[a] && q.max[a] <= p.max[a];
            up = up && q.min[a] >= p.min[a] && q.max[a] >= p.max[a];
        }
        const float span = slots_.empty() ? 0.f : std::abs(slots_.back().min[a] - slots_.front().min[a]);
        if ((down || up) && span > spread) {
            sortedAxis_ = a;
            descending_ = down && !up;
            spread = span;
        }
    }
}

bool LayoutGroup::SlotsMeeting(glm::vec2 areaMin, glm::vec2 areaMax, size_t& first, size_t& last) const {
    auto* rt = GetComponent<RectTransform>();
    // False means that the slots have no usable order or may be out of date, and first and last
    // are left untouched.
    if (sortedAxis_ < 0 || !rt || rt->layoutPending() || !enabled()) return false;
    const int a = sortedAxis_;
    const float lo = areaMin[a], hi = areaMax[a];
    auto begin = slots_.begin(), end = slots_.end();
    // Both edges run the same way, so each condition holds for a leading part of the list and can
    // be found by bisection. When descending, slots wholly above the area come first; when
    // ascending, those wholly before it.
    if (descending_) {
        begin =
            std::partition_point(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.min[a] > hi; });
        end = std::partition_point(begin, slots_.end(), [&](const Slot& s) { return s.max[a] >= lo; });
    } else {
        begin =
            std::partition_point(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.max[a] < lo; });
        end = std::partition_point(begin, slots_.end(), [&](const Slot& s) { return s.min[a] <= hi; });
    }
    // The range is widened by one slot at each end, within the list, and last is exclusive: if
    // slots 4 to 6 meet the area, the result is 3 and 8.
    first = size_t(std::max<std::ptrdiff_t>(0, (begin - slots_.begin()) - 1));
    last = std::min(slots_.size(), size_t(end - slots_.begin()) + 1);
    return true;
}

void LayoutGroup::SetVirtualItems(int count, glm::vec2 size) {
    // Repeating the same values does not cause another layout pass.
    if (count == virtualCount_ && size == itemSize_) return;
    virtualCount_ = count;
    itemSize_ = size;
    // A negative count ends virtual mode, and the ties between children and items go with it.
    if (count < 0) itemOf_.clear();
    MarkLayoutDirty();
}

void LayoutGroup::SetItemOf(const GameObject& child, int item) {
    for (auto& [c, i] : itemOf_)
        if (c == &child) {
            if (i != item) MarkLayoutDirty();
            i = item;
            return;
        }
    itemOf_.emplace_back(&child, item);
    MarkLayoutDirty();
}

glm::vec2 LayoutGroup::VirtualPreferredSize() {
    return BlockSize(virtualCount_) + glm::vec2(padding.x + padding.y, padding.z + padding.w);
}

// The active children in item order, each in its item's slot; children without an item stay put.
void LayoutGroup::ArrangeVirtual() {
    // Forget the cells that are gone.
    std::erase_if(itemOf_, [this](const auto& entry) {
        // The stored pointer may belong to a destroyed child, so it is only compared with the
        // present children and not followed.
        const GameObject* c = entry.first;
        const GameObject& go = gameObject();
        for (size_t k = 0; k < go.childCount(); ++k)
            if (go.child(k) == c) return false;
        return true;
    });
    std::vector<std::pair<int, RectTransform*>> placed;
    for (RectTransform* child : Children())
        for (const auto& [c, item] : itemOf_)
            if (c == &child->gameObject() && item >= 0 && item < virtualCount_)
                placed.emplace_back(item, child);
    // Child order need not match item order. Slots have to be recorded in item order, or Arrange
    // may find no axis along which they run one way.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [item, child] : placed) {
        PlaceChild(*child, ItemTopLeft(item, virtualCount_), ItemSize());
    }
}

bool LayoutGroup::ItemsMeeting(glm::vec2 areaMin, glm::vec2 areaMax, int axis, int& first, int& last) {
    auto* rt = GetComponent<RectTransform>();
    // The whole range is the answer for a caller that gets false and cannot narrow it. A count of
    // 0 returns true with an empty range.
    first = 0;
    last = std::max(0, virtualCount_);
    if (!rt || virtualCount_ <= 0) return virtualCount_ == 0;
    const UiRect r = rt->rect();
    // The area from the group's top-left, y down, as ItemTopLeft measures.
    float lo, hi;
    if (axis == 1) {
        // The rectangle's y grows upwards, so the edges swap: with the group's top at 0, an area
        // from -300 to -100 becomes 100 to 300.
        lo = r.max().y - areaMax.y;
        hi = r.max().y - areaMin.y;
    } else {
        lo = areaMin.x - r.min.x;
        hi = areaMax.x - r.min.x;
    }
    const float extent = ItemSize()[axis];
    // Items run in order along the axis when each starts no earlier than the one before.
    if (virtualCount_ > 1 &&
        ItemTopLeft(virtualCount_ - 1, virtualCount_)[axis] < ItemTopLeft(0, virtualCount_)[axis])
        return false;
    // Items touching the area's edge count as meeting it. With items 100 high, no gaps or padding,
    // and an area from 150 to 250, item 0 ends before it and item 3 starts after it, so first is 1
    // and last is 3, exclusive.
    auto endsBefore = [&](int i) { return ItemTopLeft(i, virtualCount_)[axis] + extent < lo; };
    auto startsBefore = [&](int i) { return ItemTopLeft(i, virtualCount_)[axis] <= hi; };
    int a = 0, b = virtualCount_;
    while (a < b) {
        const int m = a + (b - a) / 2;
        if (endsBefore(m))
            a = m + 1;
        else
            b = m;
    }
    first = a;
    b = virtualCount_;
    // This search starts from first, so last cannot fall below it; an area lying wholly in a gap
    // gives an empty range.
    while (a < b) {
        const int m = a + (b - a) / 2;
        if (startsBefore(m))
            a = m + 1;
        else
            b = m;
    }
    last = a;
    return true;
}

void LayoutGroup::MarkLayoutDirty() {
    if (auto* rt = GetComponent<RectTransform>()) rt->MarkLayoutDirty();
}

void ContentSizeFitter::MarkLayoutDirty() {
    if (auto* rt = GetComponent<RectTransform>()) rt->MarkLayoutDirty();
}

// --- rows and columns --------------------------------------------------------------------

glm::vec2 LinearLayoutGroup::PreferredSize() {
    if (virtualCount() >= 0) return VirtualPreferredSize();
    const int main = axis_, cross = 1 - axis_;
    float sum = 0.f, widest = 0.f;
    auto kids = Children();
    for (RectTransform* c : kids) {
        const glm::vec2 s = c->rect().size;
        sum += s[main];
        widest = std::max(widest, s[cross]);
    }
    // There is one gap fewer than children: three of 100 with spacing 10 need 320.
    if (kids.size() > 1) sum += spacing * float(kids.size() - 1);
    glm::vec2 out;
    out[main] = sum;
    out[cross] = widest;
    return out + glm::vec2(padding.x + padding.y, padding.z + padding.w);
}

void LinearLayoutGroup::ArrangeChildren() {
    const int main = axis_, cross = 1 - axis_;
    auto kids = Children();
    const glm::vec2 inner = InnerSize();
    std::vector<glm::vec2> sizes;
    float sum = 0.f, widest = 0.f;
    for (RectTransform* c : kids) {
        glm::vec2 s = c->rect().size;
        // A stretched child fills the padded area across, whatever its own size was; its size
        // along the axis stays.
        if (controlChildCrossSize) s[cross] = inner[cross];
        sizes.push_back(s);
        sum += s[main];
        widest = std::max(widest, s[cross]);
    }
    if (kids.size() > 1) sum += spacing * float(kids.size() - 1);
    glm::vec2 block;
    block[main] = sum;
    block[cross] = widest;
    const glm::vec2 origin = AlignOffset(block);
    const int a = static_cast<int>(childAlignment);
    // The block is aligned as a whole first; this then aligns each child within the widest one.
    // For a column the alignment's column counts, for a row its row: a child 100 wide in a block
    // 200 wide is shifted by 50 when centred.
    const float crossFraction = cross == 0 ? 0.5f * float(a % 3) : 0.5f * float(a / 3);
    float cursor = 0.f;
    for (size_t i = 0; i < kids.size(); ++i) {
        glm::vec2 at;
        at[main] = origin[main] + cursor;
        at[cross] = origin[cross] + (widest - sizes[i][cross]) * crossFraction;
        PlaceChild(*kids[i], at, sizes[i]);
        cursor += sizes[i][main] + spacing;
    }
}

glm::vec2 LinearLayoutGroup::BlockSize(int count) {
    const int main = axis_, cross = 1 - axis_;
    glm::vec2 block(0.f);
    if (count <= 0) return block;
    block[main] = float(count) * itemSize()[main] + float(count - 1) * spacing;
    // A stretched item is as wide as the padded area, so adding the padding again in
    // VirtualPreferredSize gives the rectangle's present cross size, and a fitter leaves it
    // unchanged.
    block[cross] = ItemSize()[cross];
    return block;
}

glm::vec2 LinearLayoutGroup::ItemSize() {
    glm::vec2 size = itemSize();
    if (controlChildCrossSize) size[1 - axis_] = InnerSize()[1 - axis_];
    return size;
}

glm::vec2 LinearLayoutGroup::ItemTopLeft(int i, int count) {
    const int main = axis_;
    glm::vec2 at = AlignOffset(BlockSize(count));
    // Computed from the number alone, so an item without a child has a place too: item 3 of size
    // 100 with spacing 10 starts 330 after the block's start.
    at[main] += float(i) * (itemSize()[main] + spacing);
    return at;
}

// --- grid --------------------------------------------------------------------------------

glm::ivec2 GridLayoutGroup::GridShape(int count) const {
    if (count <= 0) return {0, 0};
    const glm::vec2 inner = InnerSize();
    int cols = 1, rows = 1;
    // n cells need n * cell + (n - 1) * gap, so n is (space + gap) / (cell + gap) rounded down:
    // 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addition keeps rounding
    // errors from losing a cell that just fits, and at least one cell is always granted.
    auto fit = [](float space, float cell, float gap) {
        return std::max(1, int(std::floor((space + gap + 1e-3f) / std::max(1e-3f, cell + gap))));
    };
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            cols = std::max(1, constraintCount);
            // Rounded up, so a part-filled row counts: 7 items in 3 columns take 3 rows.
            rows = (count + cols - 1) / cols;
            break;
        case GridConstraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            cols = (count + rows - 1) / rows;
            break;
        case GridConstraint::Flexible:
            if (startAxis == GridAxis::Horizontal) {
                // With fewer items than would fit, the block is only as wide as its items, so
                // alignment moves what is really there.
                cols = std::min(count, fit(inner.x, cellSize.x, spacing.x));
                rows = (count + cols - 1) / cols;
            } else {
                rows = std::min(count, fit(inner.y, cellSize.y, spacing.y));
                cols = (count + rows - 1) / rows;
            }
            break;
    }
    return {cols, rows};
}

glm::vec2 GridLayoutGroup::BlockSize(int count) {
    const glm::ivec2 shape = GridShape(count);
    glm::vec2 out(0.f);
    for (int a = 0; a < 2; ++a)
        if (shape[a] > 0) out[a] = float(shape[a]) * cellSize[a] + float(shape[a] - 1) * spacing[a];
    return out;
}

// The count must be above 0, since an empty shape would divide by zero. In 3 columns and 2 rows,
// item 4 is in column 1, row 1 when filling rows, and in column 2, row 0 when filling columns.
glm::vec2 GridLayoutGroup::ItemTopLeft(int n, int count) {
    const glm::ivec2 shape = GridShape(count);
    const int col = startAxis == GridAxis::Horizontal ? n % shape.x : n / shape.y;
    const int row = startAxis == GridAxis::Horizontal ? n / shape.x : n % shape.y;
    return AlignOffset(BlockSize(count)) + glm::vec2(float(col), float(row)) * (cellSize + spacing);
}

glm::vec2 GridLayoutGroup::PreferredSize() {
    if (virtualCount() >= 0) return VirtualPreferredSize();
    const glm::ivec2 shape = GridShape(int(Children().size()));
    glm::vec2 out(0.f);
    for (int a = 0; a < 2; ++a)
        if (shape[a] > 0) out[a] = float(shape[a]) * cellSize[a] + float(shape[a] - 1) * spacing[a];
    return out + glm::vec2(padding.x + padding.y, padding.z + padding.w);
}

void GridLayoutGroup::ArrangeChildren() {
    auto kids = Children();
    const glm::ivec2 shape = GridShape(int(kids.size()));
    if (shape.x == 0) return;
    glm::vec2 block;
    for (int a = 0; a < 2; ++a) block[a] = float(shape[a]) * cellSize[a] + float(shape[a] - 1) * spacing[a];
    const glm::vec2 origin = AlignOffset(block);
    for (size_t i = 0; i < kids.size(); ++i) {
        const int n = int(i);
        const int col = startAxis == GridAxis::Horizontal ? n % shape.x : n / shape.y;
        const int row = startAxis == GridAxis::Horizontal ? n / shape.x : n % shape.y;
        // Each child is given the cell size; its own size plays no part.
        PlaceChild(*kids[i], origin + glm::vec2(float(col), float(row)) * (cellSize + spacing), cellSize);
    }
}

void ContentSizeFitter::Fit() {
    auto* rt = GetComponent<RectTransform>();
    LayoutGroup* g = GetComponent<LayoutGroup>();
    if (!rt || !g || !g->enabled()) return;
    // Read once before either axis is set, so setting the width cannot alter the height used in
    // this call.
    const glm::vec2 pref = g->PreferredSize();
    if (horizontalFit == FitMode::PreferredSize) rt->SetSize(0, pref.x);
    if (verticalFit == FitMode::PreferredSize) rt->SetSize(1, pref.y);
}

}  // namespace cs
