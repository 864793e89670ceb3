/*
 * Stores a box as centre and full size and derives its corners on demand.
 */
#pragma once
#include <glm/vec3.hpp>

namespace sip {

// An axis-aligned box in world units.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 extents() const { return size * 0.5f; }
    glm::vec3 min() const { return center - size * 0.5f; }
    glm::vec3 max() const { return center + size * 0.5f; }
    bool Contains(glm::vec3 p) const {
        glm::vec3 a = min(), b = max();
        // Faces count as inside: centre 0 and size 2 accept -1 to 1. A negative size contains
        // nothing.
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
};

}  // namespace sip
