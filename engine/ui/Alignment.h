#pragma once

namespace sip {

// Where something sits inside a rectangle (text in its box, a layout's children in the group).
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Column (0 left, 1 centre, 2 right) and row (0 upper, 1 middle, 2 lower).
inline int AlignColumn(Alignment a) {
    return static_cast<int>(a) % 3;
}
inline int AlignRow(Alignment a) {
    return static_cast<int>(a) / 3;
}

}  // namespace sip
