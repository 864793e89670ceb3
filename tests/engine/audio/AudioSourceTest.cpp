#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/harness/HeadlessHarness.h"
#include "support/ScratchDir.h"

using namespace sip;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM WAV of `seconds` of a quiet square wave.
void WriteWav(const fs::path& path, double seconds, int rate = 22050) {
    const uint32_t frames = uint32_t(seconds * rate);
    const uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) u16(uint16_t((i / 50) % 2 ? 1000 : -1000));
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteWav(dir / "sound_button_click.wav", 0.25);
        WriteWav(dir / "music.wav", 1.0);
    }

    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip) {
        auto* go = GameObject::Create("AudioManager");
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }

    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    HeadlessHarness h;
};

TEST_F(AudioTest, ClipsKnowTheirLengthWithAndWithoutAMixer) {
    auto bare = AudioClip::Load((dir / "music.wav").string());
    ASSERT_TRUE(bare);
    EXPECT_NEAR(bare->length(), 1.0f, 1e-3f);
    EXPECT_EQ(bare->name(), "music");

    h.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Silent);
    auto decoded = AudioClip::Load((dir / "sound_button_click.wav").string());
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(decoded->length(), 0.25f, 1e-3f);

    AudioClip::SetFolder(dir.string());
    EXPECT_EQ(AudioClip::Find("sound_button_click"), AudioClip::Find("sound_button_click"));
    LogCapture logs;
    EXPECT_FALSE(AudioClip::Find("sound_missing"));
    EXPECT_TRUE(logs.Contains("[warning] Sound not found: sound_missing (in " + dir.string() + ")"));
    std::ofstream(dir / "broken.wav") << "not a sound";
    EXPECT_FALSE(AudioClip::Load((dir / "broken.wav").string()));
    EXPECT_EQ(logs.lines().size(), 2u);
    EXPECT_NE(logs.lines().back().find("broken.wav"), std::string::npos);
}

TEST_F(AudioTest, SilentSourcesPlayForTheClipsLength) {
    h.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Silent);
    h.Boot("Home", [](Scene&) {});
    AudioSource* s = MakeSource(AudioClip::Load((dir / "sound_button_click.wav").string()));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.2);
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());

    // Looping switched on while playing keeps it going; switched off it ends with the clip's cycle.
    s->Play();
    s->SetLoop(true);
    h.StepSeconds(1.1);
    EXPECT_TRUE(s->isPlaying());
    s->SetLoop(false);
    h.StepSeconds(0.05);
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, StopDisableAndDestroyEndTheSound) {
    h.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Silent);
    h.Boot("Home", [](Scene&) {});
    AudioSource* s = MakeSource(AudioClip::Silent("spill", 2.0f));
    s->SetLoop(true);
    s->Play();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->isPlaying());
    AudioSource* none = MakeSource(nullptr);
    none->Play();
    EXPECT_FALSE(none->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsOnceAndCopiesTakeSettingsNotPlayback) {
    h.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Silent);
    h.Boot("Home", [](Scene&) {
        auto* go = GameObject::Create("background");
        auto* s = go->AddComponent<AudioSource>();
        s->clip = AudioClip::Silent("music", 5.0f);
        s->playOnAwake = true;
        s->SetLoop(true);
        s->SetVolume(0.5f);
    });
    auto* s = h.Find("background")->GetComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    GameObject* copy = h.engine().Instantiate(*s->gameObject());
    copy->SetActive(false);
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(c->loop());
    EXPECT_FLOAT_EQ(c->volume(), 0.5f);
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ChannelsGrowWithTheSourcesPlayingAtOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& sys = h.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Device);
    if (!sys.deviceOpen()) GTEST_SKIP() << "no mixer on this machine";
    h.Boot("Home", [](Scene&) {});
    AudioClip::SetFolder(dir.string());
    auto clip = AudioClip::Find("music");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        sources.push_back(MakeSource(clip));
        sources.back()->SetLoop(true);
        sources.back()->Play();
    }
    EXPECT_GE(sys.channelCount(), 40);
    EXPECT_EQ(sys.channelsInUse(), 40);
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
    sources[3]->SetMute(true);
    EXPECT_TRUE(sources[3]->isPlaying());
    h.engine().DestroyImmediate(sources[0]->gameObject());
    sources[1]->Stop();
    EXPECT_EQ(sys.channelsInUse(), 38);
}

}  // namespace
