#pragma once
#include <utility>
#include <vector>

namespace sip {

// The nodes of a node-based map (std::map, std::unordered_map) kept after their entries go, so a
// map that keeps gaining and losing entries stops allocating once it has been at its largest.
template <class Map>
class SpareNodes {
  public:
    using Key = typename Map::key_type;
    using Mapped = typename Map::mapped_type;

    // Takes the entry out of the map, keeping its node.
    void Take(Map& map, typename Map::iterator it) { nodes_.push_back(map.extract(it)); }
    void Take(Map& map, const Key& key) {
        if (auto node = map.extract(key)) nodes_.push_back(std::move(node));
    }
    // Adds key (not in the map) with value, in a kept node when there is one.
    Mapped& Insert(Map& map, const Key& key, Mapped value) {
        if (nodes_.empty()) return map.emplace(key, std::move(value)).first->second;
        auto node = std::move(nodes_.back());
        nodes_.pop_back();
        node.key() = key;
        node.mapped() = std::move(value);
        return map.insert(std::move(node)).position->second;
    }
    void Clear() { nodes_.clear(); }

  private:
    std::vector<typename Map::node_type> nodes_;
};

}  // namespace sip
