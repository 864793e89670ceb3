#include "game/boba/screenshot.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/RenderSystem.h"

namespace game {

std::string screenshot::FileNameFor(double gameTime) {
    std::ostringstream s;
    s << "shot_" << static_cast<float>(gameTime) << ".png";
    return s.str();
}

void screenshot::Update() {
    // The game is always running here, so only the key counts; TakeAShot is for authoring tools.
    if (sip::Input::GetKeyDown("Space")) Capture();
}

void screenshot::Capture() {
    TakeAShot = false;
    sip::RenderSystem* renderer = sip::RenderSystem::Current();
    if (!renderer) return;
    std::string dir = sip::LaunchOptions::Current().dataDir;
    std::string name = FileNameFor(sip::Time::time());
    renderer->RequestCapture(dir.empty() ? name : dir + "/" + name, kSuperSize);
    sip::Log::Debug("Capture: " + name);
}

}  // namespace game
