#pragma once
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sip {
class GameObject;
class SpriteRenderer;
class BoxCollider2D;
}  // namespace sip

namespace content {

// Small pieces the scene builders share.

// A geometry file under content/art (an empty object when it is missing or broken).
nlohmann::json ReadArtJson(const std::string& relative);
glm::vec2 Vec(const nlohmann::json& pair);
sip::SpriteRenderer* AddSprite(sip::GameObject* go, const std::string& path, int sortingOrder);
sip::GameObject* Child(sip::GameObject* parent, const std::string& name, glm::vec2 local = {0, 0});
// A collider from the art's description: box (center, size, angle), circle (radius) or polygon.
void AddCollider(sip::GameObject* go, const nlohmann::json& c);
// A box-shaped trigger area on `go`.
sip::BoxCollider2D* AddTriggerBox(sip::GameObject* go, glm::vec2 size, glm::vec2 offset = {0, 0});
// Walls along an inner outline, one quad per segment built outwards, thicker than a drop travels in
// one step so that no drop passes through without continuous collision.
void AddWalls(sip::GameObject* go, const std::vector<glm::vec2>& inner, float thickness);

}  // namespace content
