/*
 * Keeps resolver callbacks in a per-run list sorted by order and asks them in turn where an object
 * is, stopping at the first that answers. The sorting happens on registration, so a lookup just
 * walks the list from front to back.
 */
#include "engine/automation/ScreenLocator.h"

#include <algorithm>
#include <vector>

#include "engine/core/PerRun.h"

namespace sip {
namespace {

struct Entry {
    std::string key;
    int order;
    ScreenLocator::Resolver resolver;
};

struct Resolvers {
    std::vector<Entry> entries;
};

std::vector<Entry>& Entries() {
    return PerRun<Resolvers>().entries;
}

}  // namespace

void ScreenLocator::Register(const std::string& key, int order, Resolver resolver) {
    Unregister(key);
    auto& e = Entries();
    // upper_bound places a newcomer after entries of equal order, so ties are asked in
    // registration order: adding order 0 to {0, 100} inserts at index 1.
    auto at = std::upper_bound(e.begin(), e.end(), order, [](int o, const Entry& x) { return o < x.order; });
    e.insert(at, Entry{key, order, std::move(resolver)});
}

void ScreenLocator::Unregister(const std::string& key) {
    std::erase_if(Entries(), [&](const Entry& x) { return x.key == key; });
}

std::optional<ScreenRect> ScreenLocator::Rect(const GameObject& object) {
    // A resolver may register others; walk a copy.
    std::vector<Entry> entries = Entries();
    for (const Entry& x : entries)
        if (auto r = x.resolver(object)) return r;
    return std::nullopt;
}

std::optional<glm::vec2> ScreenLocator::Centre(const GameObject& object) {
    if (auto r = Rect(object)) return r->centre();
    return std::nullopt;
}

}  // namespace sip
