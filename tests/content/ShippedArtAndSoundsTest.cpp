#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "content/GameContent.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/data/Catalogue.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

const fs::path kContent = SIP_CONTENT_DIR;

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    return nlohmann::json::parse(in, nullptr, false);
}

class ShippedArt : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = sip::Sprite::artRoot();
        sip::Sprite::SetArtRoot((kContent / "art").string());
    }
    void TearDown() override {
        sip::Sprite::SetArtRoot(saved_);
        sip::Sprite::ClearLibrary();
    }
    sip::Engine engine_;  // the catalogue and the sounds folder belong to a run
    // A picture that loads as real art, not the placeholder.
    static void ExpectPicture(const std::string& rel) {
        auto sprite = sip::Sprite::Load(rel);
        ASSERT_TRUE(sprite) << rel;
        EXPECT_FALSE(sprite->placeholder()) << rel;
        EXPECT_GT(sprite->worldSize().x, 0.0f) << rel;
    }
    std::string saved_;
};

}  // namespace

// Every picture the catalogue names must exist and load, or its item button shows a checker.
TEST_F(ShippedArt, EveryCatalogueSpriteLoads) {
    ASSERT_EQ(content::LoadGameContent(), "");
    auto& c = Catalogue::Shared();
    int count = 0;
    for (auto& name : c.ListNames()) {
        for (auto* item : c.List(name)) {
            ExpectPicture(item->itemSprite);
            ++count;
        }
    }
    EXPECT_GT(count, 0);
}

// The cup geometry must match the pictures and give each cup a wall that can hold liquid.
TEST_F(ShippedArt, CupGeometryFitsItsPictures) {
    ASSERT_EQ(content::LoadGameContent(), "");
    const auto art = ReadJson(kContent / "art" / "art.json")["pictures"];
    for (auto [file, key, list] : {std::tuple{"boba/cups/cups.json", "cups", "bobaCups"},
                                   std::tuple{"juice/glasses/glasses.json", "glasses", "juiceGlasses"}}) {
        const auto cups = ReadJson(kContent / "art" / file)[key];
        for (auto* item : Catalogue::Shared().List(list)) {
            SCOPED_TRACE(item->itemSprite);
            const auto& cup = cups.at(std::to_string(item->itemId));
            EXPECT_EQ(cup["icon"], item->itemSprite);  // item buttons show the whole cup
            for (const char* part : {"front", "back", "icon"}) {
                const auto rel = cup[part].get<std::string>();
                ExpectPicture(rel);
                auto sprite = sip::Sprite::Load(rel);
                EXPECT_NEAR(sprite->worldSize().x, cup["size"][0].get<float>(), 0.011f);
                EXPECT_NEAR(sprite->worldSize().y, cup["size"][1].get<float>(), 0.011f);
                EXPECT_EQ(art.at(rel)["pivot"], cup["pivot"]);
            }
            // Left wall top, down to the floor, up to the right wall top; the opening spans the tops.
            const auto& inner = cup["inner"];
            ASSERT_GE(inner.size(), 4u);
            const float height = cup["height"].get<float>(), floor = cup["floor"].get<float>(),
                        opening = cup["opening"].get<float>();
            EXPECT_FLOAT_EQ(inner.front()[1].get<float>(), height);
            EXPECT_FLOAT_EQ(inner.back()[1].get<float>(), height);
            EXPECT_NEAR(inner.back()[0].get<float>() - inner.front()[0].get<float>(), opening, 0.002f);
            EXPECT_GT(floor, 0.0f);
            for (size_t i = 1; i < inner.size(); ++i) {
                const bool down = i <= inner.size() / 2;
                const float dy = inner[i][1].get<float>() - inner[i - 1][1].get<float>();
                EXPECT_TRUE(down ? dy <= 0 : dy >= 0) << "point " << i;
                EXPECT_GE(inner[i][1].get<float>(), floor - 1e-4f);
                EXPECT_LT(std::abs(inner[i][0].get<float>()), cup["size"][0].get<float>() / 2);
            }
        }
    }
}

// One tube with one tap and one with two, every tap with its two pictures and a touch box.
TEST_F(ShippedArt, DispensersHaveTheirTaps) {
    const auto d = ReadJson(kContent / "art" / "boba" / "dispenser" / "dispensers.json")["assemblies"];
    ASSERT_EQ(d.at("TubeOne")["taps"].size(), 1u);
    ASSERT_EQ(d.at("TubeTwo")["taps"].size(), 2u);
    for (const char* tube : {"TubeOne", "TubeTwo"}) {
        ExpectPicture(d[tube]["picture"].get<std::string>());
        for (const auto& tap : d[tube]["taps"]) {
            ExpectPicture(tap["picture"].get<std::string>());
            ExpectPicture(tap["tint"].get<std::string>());
            EXPECT_EQ(tap["collider"]["shape"], "box");
            EXPECT_LT(tap["position"][1].get<float>(), 0.0f);  // hangs below the beam
        }
    }
    EXPECT_EQ(d["TubeTwo"]["taps"][0]["name"], "TubeTwoTapOne");
    EXPECT_EQ(d["TubeTwo"]["taps"][1]["name"], "TubeTwoTapTwo");
}

// Every clip of the sound table and the music: a 16-bit mono PCM file with sound in it.
TEST(ShippedSounds, EveryClipIsAudiblePcm) {
    const std::vector<std::string> names = {
        "sound_button_click",   "sound_water_spawn",    "sound_water_spill",    "sound_water_drink",
        "sound_ice_spawn_1",    "sound_ice_spawn_2",    "sound_ice_spawn_3",    "sound_cup_spawn_1",
        "sound_cup_spawn_2",    "sound_water_impact_1", "sound_water_impact_2", "sound_water_impact_3",
        "sound_blender_mixing", "background_music"};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const fs::path path = kContent / "sounds" / (name + ".wav");
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in);
        std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(b.size(), 44u);
        auto u16 = [&](size_t at) { return b[at] | (b[at + 1] << 8); };
        auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | (u16(at + 2) << 16)); };
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(u16(20), 1);  // PCM
        EXPECT_EQ(u16(22), 1);  // mono
        EXPECT_TRUE(u32(24) == 22050 || u32(24) == 44100);
        EXPECT_EQ(u16(34), 16);  // bits
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        ASSERT_EQ(u32(40), b.size() - 44);
        int peak = 0;
        for (size_t at = 44; at + 1 < b.size(); at += 2)
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(u16(at)))));
        EXPECT_GT(peak, 8000);  // never silence
        auto clip = sip::AudioClip::Load(path.string());
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), static_cast<float>(u32(40)) / 2 / u32(24), 0.01f);
    }
}
