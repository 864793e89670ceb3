/*
 * Checks by simulation that each mode's topping densities produce the floating and sinking they
 * should. For each mode the shipped content is loaded, the mode's scene is booted with real
 * physics, and the toppings with the lowest and highest density are picked from the catalogue.
 * Each is dropped into its own temporary tank of liquid, and its resting height is compared with
 * the liquid's surface or the floor. Content has to be loaded before the scene is built and the
 * list is read, and each tank is cleared before the next takes its place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/GameContent.h"
#include "content/PhysicsLayers.h"
#include "content/scenes/BobaArt.h"
#include "content/scenes/BobaMode.h"
#include "content/scenes/JuiceArt.h"
#include "content/scenes/JuiceMode.h"
#include "engine/core/Engine.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/liquid/LiquidSolver.h"
#include "engine/liquidscene/LiquidCoupling.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/boba/Ingredient.h"
#include "game/data/Catalogue.h"
#include "support/SilentDevices.h"

using namespace sip;

namespace {

// One row of the test. The density function maps an item id to the density in that mode's art
// data, and at() throws for a topping that has no art entry.
struct Mode {
    const char* name;
    const char* list;
    std::function<void(Scene&)> build;
    std::function<float(int32_t)> density;
};

// The lightest and the heaviest topping of each mode, soaked, let go halfway down a tank of the
// game's liquid: the light one comes up and floats, the heavy one goes down to the floor.
TEST(ToppingDensity, ShippedToppingsFloatOrSinkByTheirContentDensity) {
    const Mode modes[] = {
        {"boba", "bobaToppings", [](Scene& s) { content::BuildBobaMode(s); },
         [](int32_t id) { return content::ShippedBobaArt().toppings.at(id).density; }},
        {"juice", "juiceToppings", [](Scene& s) { content::BuildJuiceMode(s); },
         [](int32_t id) { return content::ShippedJuiceArt().toppings.at(id).density; }},
    };
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        HeadlessHarness h;
        ASSERT_EQ(content::LoadGameContent(), "");
        test::AddSilentDevices(h);
        PhysicsWorld& world = h.engine().AddSystem<PhysicsWorld>(content::PhysicsLayers::Settings());
        content::PhysicsLayers::Define(world);
        h.Boot("Home", mode.build);

        const auto& items = game::Catalogue::Shared().List(mode.list);
        auto byDensity = [&](const game::ItemData* a, const game::ItemData* b) {
            return mode.density(a->itemId) < mode.density(b->itemId);
        };
        // Dereferencing the result needs a list that isn't empty, since min_element returns end()
        // on an empty one.
        const game::ItemData* lightest = *std::min_element(items.begin(), items.end(), byDensity);
        const game::ItemData* heaviest = *std::max_element(items.begin(), items.end(), byDensity);
        // A density of 1 is the dividing line here: unless the two extremes lie on either side of
        // it, the float and sink checks below would mean nothing.
        ASSERT_LT(mode.density(lightest->itemId), 1.0f);
        ASSERT_GT(mode.density(heaviest->itemId), 1.0f);

        for (const game::ItemData* item : {lightest, heaviest}) {
            SCOPED_TRACE(item->name);
            // A tank far from the mode's own objects: 5 units wide, liquid 2.5 deep.
            const glm::vec2 at{200.0f, 0.0f};
            std::vector<GameObject*> tank;
            // A floor and two side walls, given as centre and size. The floor's top is at 0 - 0.25
            // + 0.25 = 0 and the walls' inner faces are at -2.5 and 2.5, so heights below are
            // measured from the floor.
            for (auto [center, size] : {std::pair{glm::vec2(0, -0.25f), glm::vec2(6, 0.5f)},
                                        {glm::vec2(-2.75f, 2.5f), glm::vec2(0.5f, 5)},
                                        {glm::vec2(2.75f, 2.5f), glm::vec2(0.5f, 5)}}) {
                GameObject* wall = GameObject::Create("Tank");
                wall->SetLayer(content::PhysicsLayers::Cup);
                wall->transform().SetPosition({at.x + center.x, at.y + center.y, 0});
                wall->AddComponent<BoxCollider2D>()->size = size;
                tank.push_back(wall);
            }
            LiquidSolver& liquid = LiquidCoupling::Of(world).solver();
            const float start = 1.25f;
            // 29 rows 0.088 apart reach 0.05 + 28 * 0.088 = 2.51 high. Odd rows shift by half a
            // spacing, so x runs from -2.4 to at most 2.45, just inside the walls.
            for (int r = 0; r < 29; ++r)
                for (int k = 0; k < 49; ++k) {
                    glm::vec2 p{-2.4f + 0.1f * k + 0.05f * (r % 2), 0.05f + 0.088f * r};
                    if (std::abs(p.x) < 0.6f && std::abs(p.y - start) < 0.6f) continue;  // its room
                    liquid.Add(-1, at + p, {0, 0}, PackedColor{}, 0.05f, content::PhysicsLayers::Liquid);
                }
            GameObject* topping = Instantiate(*item->itemTemplate, {at.x, at.y + start, 0}, 0.0f);
            topping->SetLayer(content::PhysicsLayers::Topping);  // soaked
            // With this component off, the topping's motion is left to its body and the liquid.
            topping->GetComponent<game::Ingredient>()->SetEnabled(false);
            // Waits by physics steps rather than frames, so the settling time doesn't depend on
            // how many steps a frame takes.
            uint64_t until = world.stepCount() + 400;
            while (world.stepCount() < until) h.Step();

            // The surface is the highest drop more than 1.2 from the middle, which leaves out
            // drops pushed up or carried by the topping.
            float level = -1e9f;
            for (glm::vec2 p : liquid.positions())
                if (std::abs(p.x - at.x) > 1.2f) level = std::max(level, p.y - at.y);
            float y = topping->transform().position().y - at.y;
            if (item == lightest)
                EXPECT_GT(y, level - 0.3f) << "did not come up; the liquid stands at " << level;
            else
                EXPECT_LT(y, 0.7f) << "did not sink to the floor";

            // The next tank stands in the same place, so the walls, the topping and the drops
            // added under -1 must all go first; the step lets a frame pass on the removals.
            Destroy(topping);
            for (GameObject* wall : tank) Destroy(wall);
            liquid.RemoveAll(-1);
            h.Step();
        }
    }
}

}  // namespace
