/*
 * Lets a script announce a catalogue item as if it had been picked, and adds the game's live state
 * to the engine's dump. The publish command checks its words first, then looks the item up and
 * notifies the observers of its type's topic. The dump callbacks read the running scene each time
 * they are called and keep no state of their own.
 */
#include "content/automation/GameAutomation.h"

#include <nlohmann/json.hpp>

#include "engine/automation/ScriptCommands.h"
#include "engine/automation/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UI.h"
#include "game/core/Observer.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"
#include "game/shell/AudioManager.h"
#include "game/shell/UIPopupController.h"

namespace content {
namespace {

// Which catalogue list a published item comes from. Cups and toppings exist in both modes: the
// juice lists answer while the juice mode's group is shown.
const game::ItemData* FindItem(game::ItemType type, int id) {
    auto& cat = game::Catalogue::Shared();
    bool juice = false;
    // A missing group counts as boba mode. Only Cup, Straw and Topping look at this flag; the
    // other types have one list each.
    if (sip::GameObject* g = sip::Engine::Get().FindByPath("GameplayJuice")) juice = g->activeInHierarchy();
    const char* list = nullptr;
    switch (type) {
        case game::ItemType::Cup:
            list = juice ? game::CatalogueLists::juiceGlasses : game::CatalogueLists::bobaCups;
            break;
        case game::ItemType::Straw:
            list = juice ? game::CatalogueLists::juiceStraws : game::CatalogueLists::bobaStraws;
            break;
        case game::ItemType::Topping:
            list = juice ? game::CatalogueLists::juiceToppings : game::CatalogueLists::bobaToppings;
            break;
        case game::ItemType::Boba:
            list = game::CatalogueLists::bobaRecipes;
            break;
        case game::ItemType::Fruit:
            list = game::CatalogueLists::juiceFruits;
            break;
        case game::ItemType::Decor:
            list = game::CatalogueLists::juiceDecors;
            break;
    }
    // A type outside the cases leaves the list null and gives the same null result as an unknown
    // id.
    return list ? cat.Find(list, id) : nullptr;
}

}  // namespace

void RegisterGameAutomation() {
    sip::ScriptCommands::Register(
        {"publish", "publish TYPE ID",
         [](const sip::ScriptArgs& a) -> std::string {
             // This check looks at the form of the words only and needs no scene or catalogue;
             // whether the id exists is settled when the command runs.
             int id = 0;
             if (a.size() != 2) return "publish takes an item type and an id";
             if (!game::ItemTypeFromName(a[0]))
                 return "unknown item type '" + a[0] + "' (Cup, Straw, Topping, Boba, Fruit, Decor)";
             if (!sip::script_args::ToInt(a[1], id)) return "the item id must be a whole number";
             return {};
         },
         [](sip::ScriptContext&, const sip::ScriptArgs& a) {
             // Dereferencing without a test relies on the check above having accepted this name.
             game::ItemType type = *game::ItemTypeFromName(a[0]);
             int id = 0;
             sip::script_args::ToInt(a[1], id);
             const game::ItemData* item = FindItem(type, id);
             // The mode is read at this moment, so the same id can succeed in one mode and fail in
             // the other.
             if (!item) return sip::CommandResult::Fail("there is no " + a[0] + " with id " + a[1]);
             game::Observer::Instance()->Notify(game::ItemTopic(type), item);
             return sip::CommandResult::Done();
         }});
}

void ContributeGameState() {
    sip::StateDump::Contribute("liquid", [](nlohmann::json& dump) {
        nlohmann::json list = nlohmann::json::array();
        for (auto* e : sip::Engine::Get().FindObjectsOfType<sip::LiquidEmitter>(true))
            list.push_back({{"emitter", e->gameObject()->Path()},
                            {"emitting", e->emitting()},
                            {"live", e->liveCount()}});
        dump["liquid"] = list;
    });
    // Without a controller the field is still written, as an empty list.
    sip::StateDump::Contribute("popups", [](nlohmann::json& dump) {
        nlohmann::json names = nlohmann::json::array();
        if (game::UIPopupController::InstanceExists())
            for (auto& popup : game::UIPopupController::Instance()->popupList)
                if (sip::GameObject* p = popup.get(); p && p->activeInHierarchy()) names.push_back(p->name());
        dump["popups"] = names;
    });
    // Every button a finger can reach now, with the screen box it takes (pixels, origin top left).
    sip::StateDump::Contribute("buttons", [](nlohmann::json& dump) {
        nlohmann::json list = nlohmann::json::array();
        const float height = static_cast<float>(sip::Screen::height());
        for (sip::Button* b : sip::Engine::Get().FindObjectsOfType<sip::Button>()) {
            sip::Rect r;
            if (!b->isActiveAndEnabled() || !sip::UI::ScreenRect(*b->gameObject(), r)) continue;
            // Only the part a scrolling list's mask lets through can be touched.
            for (sip::Transform* t = b->transform().parent(); t; t = t->parent()) {
                // Starts at the parent and narrows the box by each mask in turn, so nested masks
                // add up. A button spanning y 100 to 200 under a mask spanning 150 to 400 keeps
                // 150 to 200.
                sip::Rect mask;
                if (t->gameObject()->GetComponent<sip::RectMask>() &&
                    sip::UI::ScreenRect(*t->gameObject(), mask))
                    r = sip::IntersectRects(r, mask);
            }
            // A button scrolled wholly out of its mask is left out of the list.
            if (r.w <= 0.0f || r.h <= 0.0f) continue;
            // Whether a finger on its centre presses it, or something in front takes the touch.
            const sip::Selectable* front = sip::UI::SelectableAt(r.center());
            // Screen boxes count y upwards, so the top edge is flipped: on a 1920 high screen, y
            // 100 with height 200 is written as 1620. The centre tested is that of the clipped
            // box, so a half-hidden button is probed where it shows.
            list.push_back({{"path", b->gameObject()->Path()},
                            {"rect", {r.x, height - r.y - r.h, r.w, r.h}},
                            {"interactable", b->IsInteractable()},
                            {"reachable", front == b}});
        }
        dump["buttons"] = list;
    });
    // Unlike the popups, this field is absent when there is no audio manager.
    sip::StateDump::Contribute("choke", [](nlohmann::json& dump) {
        if (game::AudioManager::InstanceExists())
            dump["haptics"]["choke"] = game::AudioManager::Instance()->isVibrateContinuouslyChoke;
    });
}

}  // namespace content
