#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <string>

namespace content {

class ContentJson;

// art.json: every picture under content/art, with the pivot of the world pictures (as a fraction
// of the picture from its left and bottom edges). A picture that content names must be listed.
class ArtManifest {
  public:
    static ArtManifest Read(const ContentJson& artJson);

    bool Has(const std::string& picture) const { return pivots_.count(picture) != 0; }
    // The centre for a picture without a pivot (UI pictures).
    glm::vec2 Pivot(const std::string& picture) const;
    // The picture that `field` names; fails on a picture the manifest does not list.
    std::string Picture(const ContentJson& field) const;
    // Fails naming the manifest's entry when `picture`, named by code, is not listed.
    void Require(const std::string& picture) const;

  private:
    std::string file_;
    std::map<std::string, glm::vec2> pivots_;
};

}  // namespace content
