#pragma once
// Layout groups place their active children with rectangles, in sibling order, each pass:
// HorizontalLayoutGroup in a row, VerticalLayoutGroup in a column (both with spacing and
// optional control of the children's cross-axis size), GridLayoutGroup in cells. Children keep
// their own sizes along the main axis. The block of children is aligned inside the padded
// rectangle by childAlignment. Laid-out children are anchored at the group's top-left.
// Groups and fitters lay out again when marked (see RectTransform); code that changes their
// fields at run time calls MarkLayoutDirty().
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/alignment.h"

namespace cs {

class RectTransform;
class GameObject;

using ChildAlignment = Alignment;

class LayoutGroup : public Component {
  public:
    glm::vec4 padding{0.f};  // left, right, top, bottom
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

    // The size the children need, padding included (what a ContentSizeFitter applies).
    virtual glm::vec2 PreferredSize() = 0;
    // Places the children inside this object's rectangle.
    void Arrange();
    // Asks for this group's rectangle to be laid out again in the next layout pass.
    void MarkLayoutDirty();

    // Where the last Arrange put each child (own local units, y up), in sibling order.
    struct Slot {
        Ref<GameObject> child;
        glm::vec2 min{0.f}, max{0.f};
    };
    // The slots of the last Arrange.
    const std::vector<Slot>& slots() const { return slots_; }
    // The slots [first, last) that may meet `area` (own local units) with one slot to spare on
    // each side, found by bisection; false when the slots do not run in one direction or the
    // group has changed since it arranged them.
    bool SlotsMeeting(glm::vec2 areaMin, glm::vec2 areaMax, size_t& first, size_t& last) const;
    // A child left its slot (its Transform was moved): the slots say nothing until the next Arrange.
    void ForgetSlots() { sortedAxis_ = -1; }

    // A recycling list's layout: `count` items of `itemSize` each (a grid's are its cellSize), of
    // which only some have a child; each child sits in the slot of the item SetItemOf gave it,
    // and the preferred size covers every item. A negative count: one slot per child again.
    void SetVirtualItems(int count, glm::vec2 itemSize);
    // The item count of virtual mode; negative when the group is not virtual.
    int virtualCount() const { return virtualCount_; }
    // Puts `child` in item `item`'s slot (virtual mode), laid out in the next pass.
    void SetItemOf(const GameObject& child, int item);
    // In virtual mode, the items [first, last) whose slots may meet `area` (own local units)
    // along `axis`; false when the items do not run in order along it.
    bool ItemsMeeting(glm::vec2 areaMin, glm::vec2 areaMax, int axis, int& first, int& last);
    // In virtual mode, item i's top-left from the group's top-left (y down).
    glm::vec2 ItemOffset(int i) { return ItemTopLeft(i, virtualCount_); }

  protected:
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }
    virtual void ArrangeChildren() = 0;
    // Active children with a rectangle, in sibling order.
    std::vector<RectTransform*> Children() const;
    // Places a child's top-left corner at `topLeft` (from the group's top-left, y down) with `size`.
    void PlaceChild(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);
    // Offset of a block of `blockSize` inside the padded area, by alignment.
    glm::vec2 AlignOffset(glm::vec2 blockSize) const;
    glm::vec2 InnerSize() const;
    // Virtual mode: where item i of `count` goes (top-left from the group's top-left, y down)
    // and the size of the block of all of them.
    virtual glm::vec2 ItemTopLeft(int i, int count) = 0;
    virtual glm::vec2 BlockSize(int count) = 0;
    glm::vec2 itemSize() const { return itemSize_; }
    // The size a child gets in virtual mode.
    virtual glm::vec2 ItemSize() { return itemSize_; }
    glm::vec2 VirtualPreferredSize();

  private:
    void ArrangeVirtual();

    std::vector<Slot> slots_;
    int virtualCount_ = -1;
    glm::vec2 itemSize_{0.f};
    std::vector<std::pair<const GameObject*, int>> itemOf_;  // few: the live cells of a list
    int sortedAxis_ = -1;                                    // the axis the slots run along, -1 none
    bool descending_ = false;
};

// Row (horizontal) or column (vertical) of children.
class LinearLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.f;
    bool controlChildCrossSize = false;  // stretch children across the group

    glm::vec2 PreferredSize() override;

  protected:
    void ArrangeChildren() override;
    glm::vec2 ItemTopLeft(int i, int count) override;
    glm::vec2 BlockSize(int count) override;
    glm::vec2 ItemSize() override;
    explicit LinearLayoutGroup(int axis) : axis_(axis) {}

  private:
    int axis_;  // 0 row, 1 column
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
  public:
    // Children in a row, left to right.
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
  public:
    // Children in a column, top to bottom.
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class GridAxis { Horizontal, Vertical };

// Cells of cellSize, filled row by row (startAxis Horizontal) or column by column, from the
// upper left.
class GridLayoutGroup : public LayoutGroup {
  public:
    glm::vec2 cellSize{100.f, 100.f};
    glm::vec2 spacing{0.f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    GridAxis startAxis = GridAxis::Horizontal;

    glm::vec2 PreferredSize() override;
    // Columns and rows used for `count` children.
    glm::ivec2 GridShape(int count) const;

  protected:
    void ArrangeChildren() override;
    glm::vec2 ItemTopLeft(int i, int count) override;
    glm::vec2 BlockSize(int count) override;
    glm::vec2 ItemSize() override { return cellSize; }
};

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its own rectangle to the layout group on the same object.
class ContentSizeFitter : public Component {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    // Sizes the rectangle, along each axis set to PreferredSize, to what the layout group needs.
    void Fit();
    // Asks for this rectangle to be fitted again in the next layout pass.
    void MarkLayoutDirty();

  protected:
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }
};

}  // namespace cs
