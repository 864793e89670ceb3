/*
 * Reports the loading screen and the iris transition to the state dump. Each contribution searches
 * for its object anew when it runs, so no pointer outlives a scene change, and writes null when
 * the object is not there.
 */
#include "content/automation/LoadingState.h"

#include <nlohmann/json.hpp>

#include "engine/automation/StateDump.h"
#include "engine/core/Engine.h"
#include "game/loading/Loading.h"
#include "game/loading/TransitionUI.h"

namespace content {
namespace {

const char* StateName(game::ETransitionState s) {
    switch (s) {
        case game::ETransitionState::GoingIn:
            return "GoingIn";
        case game::ETransitionState::In:
            return "In";
        case game::ETransitionState::GoingOut:
            return "GoingOut";
        case game::ETransitionState::Out:
            // Out shares the final return, which also answers for a value outside the enum.
            break;
    }
    return "Out";
}

}  // namespace

void ContributeLoadingState() {
    sip::StateDump::Contribute("loading", [](nlohmann::json& dump) {
        game::Loading* loading = sip::Engine::Get().FindObjectOfType<game::Loading>();
        sip::Image* bar = loading ? loading->fillbar.get() : nullptr;
        // A loading screen whose bar is not set is reported just like no loading screen.
        if (!bar) {
            dump["loading"] = nullptr;
            return;
        }
        // A bar without a parent reports a frame scale of 1.
        const sip::Transform* frame = bar->transform().parent();
        dump["loading"] = {{"fill", bar->fillAmount()},
                           {"frameScale", frame ? frame->localScale().x : 1.0f},
                           {"startedAt", loading->startTime()}};
    });
    sip::StateDump::Contribute("iris", [](nlohmann::json& dump) {
        game::TransitionUI* iris = sip::Engine::Get().FindObjectOfType<game::TransitionUI>();
        if (!iris) {
            dump["iris"] = nullptr;
            return;
        }
        // Either may be unset while the iris exists; the dump then says scale 0 or not shown.
        sip::GameObject* mask = iris->mask.get();
        sip::Canvas* canvas = iris->canvas.get();
        dump["iris"] = {{"state", StateName(iris->TransitionState())},
                        {"scale", mask ? mask->transform().localScale().x : 0.0f},
                        {"shown", canvas && canvas->enabled()}};
    });
}

}  // namespace content
