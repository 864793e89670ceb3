/*
 * Checks that the per-type list of enabled components gives the same renderers, in the same order,
 * as a fresh walk of the scene tree. One scene is built, then a table of changes runs against it,
 * with a frame after each change and a comparison of the two name lists. The changes build on each
 * other, so a step relies on the tree the earlier steps left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EnabledComponents.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/render/SpriteRenderer.h"

using namespace sip;

namespace {

// Names of the renderers the engine's list holds, in its order.
std::vector<std::string> Listed(Engine& e) {
    std::vector<std::string> out;
    for (SpriteRenderer* r : EnabledComponents<SpriteRenderer>::Of(e).InHierarchyOrder(e))
        out.push_back(r->gameObject()->name());
    return out;
}

// What a walk of the whole tree finds: enabled renderers on active objects, in hierarchy order.
std::vector<std::string> Walked(Engine& e) {
    std::vector<std::string> out;
    // Disabled renderers are dropped here, so the step that disables A's renderer must shorten
    // both name lists.
    for (SpriteRenderer* r : e.FindObjectsOfType<SpriteRenderer>())
        if (r->enabled()) out.push_back(r->gameObject()->name());
    return out;
}

GameObject* Drawn(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = parent ? GameObject::Create(name, *parent) : GameObject::Create(name);
    go->AddComponent<SpriteRenderer>();
    return go;
}

}  // namespace

// The list the renderers keep themselves must match the tree walk it replaces after every kind of
// change to the tree, or the drawing order changes.
TEST(EnabledComponents, FollowsHierarchyOrderThroughEveryChangeOfTheTree) {
    HeadlessHarness h;
    int other = SceneManager::Register("Other", [](Scene&) { Drawn("InOther"); });
    h.Boot("Main", [](Scene&) {
        GameObject* a = Drawn("A");
        Drawn("A1", &a->transform());
        Drawn("A2", &a->transform());
        GameObject* b = Drawn("B");
        Drawn("B1", &b->transform());
        GameObject::Create("Empty");
    });
    // The second argument lets the lookup reach inactive objects, which the step that brings B
    // back needs.
    auto find = [&](const char* name) { return h.Find(name, true); };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Order matters: A1 joins B behind B1, so moving B1 to index 1 turns B's children from B1, A1
    // into A1, B1. Later steps look up A, A2, B and Empty by name, so none of them may be
    // destroyed before its last use.
    const std::vector<Step> steps = {
        {"as built", [] {}},
        {"a child moves to another parent",
         [&] { find("A1")->transform().SetParent(&find("B")->transform()); }},
        {"siblings swap", [&] { find("B1")->transform().SetSiblingIndex(1); }},
        {"roots swap", [&] { find("B")->transform().SetSiblingIndex(0); }},
        {"a child becomes a root", [&] { find("A2")->transform().SetParent(nullptr); }},
        {"a subtree goes inactive", [&] { find("B")->SetActive(false); }},
        {"it comes back", [&] { find("B")->SetActive(true); }},
        {"a renderer is disabled", [&] { find("A")->GetComponent<SpriteRenderer>()->SetEnabled(false); }},
        {"and enabled again", [&] { find("A")->GetComponent<SpriteRenderer>()->SetEnabled(true); }},
        {"a new renderer under an old parent", [&] { Drawn("New", &find("A")->transform()); }},
        {"a copy", [&] { h.engine().Instantiate(*find("B"), &find("Empty")->transform()); }},
        {"kept across loads", [&] { h.engine().DontDestroyOnLoad(find("A2")); }},
        {"a second scene", [&] { SceneManager::LoadScene(other, LoadSceneMode::Additive); }},
        {"a destroyed subtree", [&] { Destroy(find("B")); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        h.Step();
        EXPECT_EQ(Listed(h.engine()), Walked(h.engine()));
    }
    // The list's own count is compared once, in the state the last step leaves.
    EXPECT_EQ(EnabledComponents<SpriteRenderer>::Of(h.engine()).size(), Walked(h.engine()).size());
}
