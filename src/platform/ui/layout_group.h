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
    void MarkLayoutDirty();

    // Where the last Arrange put each child (own local units, y up), in sibling order.
    struct Slot {
        Ref<GameObject> child;
        glm::vec2 min{0.f}, max{0.f};
    };
    const std::vector<Slot>& slots() const { return slots_; }
    // The slots [first, last) that may meet `area` (own local units) with one slot to spare on
    // each side, found by bisection; false when the slots do not run in one direction or the
    // group has changed since it arranged them.
    bool SlotsMeeting(glm::vec2 areaMin, glm::vec2 areaMax, size_t& first, size_t& last) const;
    // A child left its slot (its Transform was moved): the slots say nothing until the next Arrange.
    void ForgetSlots() { sortedAxis_ = -1; }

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

  private:
    std::vector<Slot> slots_;
    int sortedAxis_ = -1;  // the axis the slots run along, -1 none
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
    explicit LinearLayoutGroup(int axis) : axis_(axis) {}

  private:
    int axis_;  // 0 row, 1 column
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
  public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
  public:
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
};

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its own rectangle to the layout group on the same object.
class ContentSizeFitter : public Component {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    void Fit();
    void MarkLayoutDirty();

  protected:
    void OnEnable() override { MarkLayoutDirty(); }
    void OnDisable() override { MarkLayoutDirty(); }
};

}  // namespace cs
