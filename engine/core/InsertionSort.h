#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace sip {

// A stable sort for the short lists drawn every frame (cameras, canvases): unlike std::stable_sort
// it takes no temporary buffer from the heap.
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less) {
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

}  // namespace sip
