#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/boba/CupController.h"
#include "game/boba/Tapper.h"
#include "game/boba/TapperController.h"
#include "game/juice/BlenderController.h"
#include "game/juice/CupControllerJuice.h"
#include "support/SilentDevices.h"

namespace drinktest {

enum class Mode { Boba, Juice };

// One shipped cup (bubble tea) or glass (juice) of a mode built as the game builds it, on a
// harness without the rest of the game: the mode's group shown, the cup out, and the liquid poured
// from the mode's own emitters (the two taps of the two-colour tube; the blender's spout).
class DrinkRig {
  public:
    DrinkRig(Mode mode, int cup) : mode_(mode) {
        EXPECT_EQ(content::LoadGameContent(), "");
        sip::test::AddSilentDevices(h_);
        world_ = &h_.engine().AddSystem<sip::PhysicsWorld>(content::PhysicsLayers::Settings());
        content::PhysicsLayers::Define(*world_);
        if (mode == Mode::Boba) {
            h_.Boot("Home", [](sip::Scene& s) { content::BuildBobaMode(s); });
            h_.Find("GameplayNormal", true)->SetActive(true);
            game::CupController::Instance()->ActiveCup(cup);
            counterTop_ = h_.Find("GameplayNormal/CupController")->transform().position().y;
            inner_ = content::ShippedBobaArt().cups.at(cup).inner;
            auto* taps = game::TapperController::Instance();
            taps->TubeTwo->SetActive(true);
            for (game::Tapper* t : {taps->TubeTwoTapOne.get(), taps->TubeTwoTapTwo.get()})
                emitters_.push_back(t->waterSpawner.get());
        } else {
            h_.Boot("Home", [](sip::Scene& s) { content::BuildJuiceMode(s); });
            h_.Find("GameplayJuice", true)->SetActive(true);
            game::CupControllerJuice::Instance()->ActiveCup(cup);
            counterTop_ = h_.Find("GameplayJuice/CupControllerJuice")->transform().position().y;
            inner_ = content::ShippedJuiceArt().glasses.at(cup).inner;
            emitters_.push_back(game::BlenderController::Instance()->waterSpawner.get());
        }
        h_.Step();
    }

    sip::HeadlessHarness& harness() { return h_; }
    sip::PhysicsWorld& world() { return *world_; }
    const sip::LiquidSolver& liquid() const { return sip::LiquidCoupling::Of(*world_).solver(); }
    const std::vector<sip::LiquidEmitter*>& emitters() const { return emitters_; }
    Mode mode() const { return mode_; }
    // Where the cup stands, world y.
    float counterTop() const { return counterTop_; }
    // The top of the cup's inner wall, world y.
    float rim() const {
        float top = inner_.front().y;
        for (glm::vec2 p : inner_) top = std::max(top, p.y);
        return counterTop_ + top;
    }
    int live() const {
        int n = 0;
        for (const sip::LiquidEmitter* e : emitters_) n += e->liveCount();
        return n;
    }
    int emitted() const {
        int n = 0;
        for (const sip::LiquidEmitter* e : emitters_) n += e->emittedCount();
        return n;
    }

    // Runs `seconds` of frames, calling `each` after every one.
    void Run(double seconds, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds * 120.0 + 0.5);
        for (int f = 0; f < frames; ++f) {
            h_.Step();
            if (each) each();
        }
    }
    // Every emitter pours, emitter k in colours[k] (the last colour for the rest; none: as they
    // are), for `seconds`.
    void Pour(const std::vector<sip::Color>& colours, double seconds,
              const std::function<void()>& each = {}) {
        StartPouring(colours);
        Run(seconds, each);
        StopPouring();
    }
    void StartPouring(const std::vector<sip::Color>& colours) {
        for (size_t k = 0; k < emitters_.size(); ++k) {
            if (!colours.empty()) emitters_[k]->SetFillColor(colours[std::min(k, colours.size() - 1)]);
            emitters_[k]->StartEmitting();
        }
    }
    void StopPouring() {
        for (sip::LiquidEmitter* e : emitters_) e->StopEmitting();
    }
    // Pours until `spilled` drops have left the cup and been taken back (at most `most` seconds),
    // then `more` seconds on; true when it spilled.
    bool PourOver(const std::vector<sip::Color>& colours, int spilled, double most, double more,
                  const std::function<void()>& each = {}) {
        // Enough drops that no emitter runs dry.
        for (sip::LiquidEmitter* e : emitters_) e->particleCount = 20000;
        StartPouring(colours);
        bool over = false;
        for (int f = 0; f < static_cast<int>(most * 120.0) && !over; ++f) {
            Run(1.0 / 120.0, each);
            over = emitted() - live() >= spilled;
        }
        Run(more, each);
        StopPouring();
        return over;
    }

  private:
    sip::HeadlessHarness h_;
    Mode mode_;
    sip::PhysicsWorld* world_ = nullptr;
    std::vector<sip::LiquidEmitter*> emitters_;
    std::vector<glm::vec2> inner_;
    float counterTop_ = 0.0f;
};

struct CupCase {
    Mode mode;
    int cup;
};

// Every shipped cup of the bubble-tea mode and every glass the juice mode offers (all but the
// catalogue's first), read from the catalogue before any engine runs.
inline std::vector<CupCase> ShippedCups() {
    std::vector<CupCase> cases;
    auto ids = [](const char* file) {
        std::vector<int> out;
        std::ifstream in(std::string(SIP_SOURCE_DIR) + "/content/catalogue/" + file);
        const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
        for (const nlohmann::json& item : list["items"]) out.push_back(item["id"].get<int>());
        return out;
    };
    for (int id : ids("boba_cups.json")) cases.push_back({Mode::Boba, id});
    std::vector<int> glasses = ids("juice_glasses.json");
    for (size_t i = 1; i < glasses.size(); ++i) cases.push_back({Mode::Juice, glasses[i]});
    return cases;
}

inline std::string CupName(const testing::TestParamInfo<CupCase>& info) {
    return std::string(info.param.mode == Mode::Boba ? "Cup" : "Glass") + std::to_string(info.param.cup);
}

}  // namespace drinktest
