#pragma once
// The nine places a block can take inside a rectangle: text in its label, a layout group's
// children in its padded area. Row by row from the top, so value / 3 is the row and value % 3
// the column.
namespace cs {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace cs
