#include "content/Art.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "content/GameContent.h"

namespace content {
namespace {

const std::map<std::string, glm::vec2>& Pivots() {
    static const std::map<std::string, glm::vec2> pivots = [] {
        std::map<std::string, glm::vec2> out;
        std::ifstream in(ContentDir() + "/art/art.json");
        auto doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_object() || !doc.contains("pictures")) return out;
        for (auto& [path, info] : doc["pictures"].items())
            if (info.contains("pivot") && info["pivot"].is_array() && info["pivot"].size() == 2)
                out[path] = {info["pivot"][0].get<float>(), info["pivot"][1].get<float>()};
        return out;
    }();
    return pivots;
}

}  // namespace

std::shared_ptr<const sip::Sprite> Art(const std::string& path) {
    auto it = Pivots().find(path);
    return sip::Sprite::Load(path, 100.0f, it == Pivots().end() ? glm::vec2(0.5f, 0.5f) : it->second);
}

}  // namespace content
