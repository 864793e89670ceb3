/*
 * Turns an object's place in the hierarchy into a list of indices that compares level by level.
 * Refresh climbs from the object to its root, then rewrites the list from the scene down, trying
 * each old index before it searches.
 */
#include "engine/core/HierarchyPosition.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace sip {
namespace {

// The largest value, so anything not found sorts after every real index.
constexpr uint32_t kNowhere = UINT32_MAX;

// The index of `item` in `list`, trying the remembered one first.
template <class List, class Item>
uint32_t IndexOf(const List& list, const Item& item, uint32_t remembered) {
    if (remembered < list.size() && list[remembered] == item) return remembered;
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? kNowhere : static_cast<uint32_t>(it - list.begin());
}

}  // namespace

bool HierarchyPosition::Refresh(const GameObject& object, const std::vector<Scene*>& scenes) {
    chain_.clear();
    for (const Transform* t = &object.transform(); t; t = t->parent()) chain_.push_back(t);
    std::reverse(chain_.begin(), chain_.end());
    // One entry for the scene and one per transform: the second child of the first root in the
    // third scene gives {2, 0, 1}. Levels added by the resize start at kNowhere, which fails the
    // first guess and forces a search.
    const size_t length = chain_.size() + 1;
    bool changed = path_.size() != length;
    path_.resize(length, kNowhere);
    auto set = [&](size_t level, uint32_t index) {
        if (path_[level] != index) {
            path_[level] = index;
            changed = true;
        }
    };
    Scene* scene = object.scene();
    set(0, IndexOf(scenes, scene, path_[0]));
    const Transform* root = chain_.front();
    set(1, scene ? IndexOf(scene->roots(), root, path_[1]) : kNowhere);
    for (size_t i = 1; i < chain_.size(); ++i)
        set(i + 1, IndexOf(chain_[i - 1]->children(), chain_[i], path_[i + 1]));
    return changed;
}

}  // namespace sip
