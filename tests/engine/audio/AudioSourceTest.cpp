/*
 * Tests audio clips and sources on small WAV files written for each test. Silent mode covers
 * playback that follows the clock alone: length, looping, stopping and play on awake. Device mode
 * opens SDL_mixer on its dummy driver and covers channels, decoding on a thread, and sounds that
 * join the mixer late. The device tests set the driver before adding the audio system, and skip
 * themselves if no device opens.
 */
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/harness/HeadlessHarness.h"
#include "support/ScratchDir.h"

using namespace sip;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM WAV of `seconds` of a quiet square wave.
void WriteWav(const fs::path& path, double seconds, int rate = 22050) {
    // A part frame is dropped: 0.25 s at 22050 is 5512.5, so 5512 frames and 11024 bytes. The
    // length is then short by far less than the 1e-3 s the tests allow.
    const uint32_t frames = uint32_t(seconds * rate);
    const uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
    // samples.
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
    // The sign flips every 50 frames, so one wave takes 100 frames, about 220 Hz at the default
    // rate.
    for (uint32_t i = 0; i < frames; ++i) u16(uint16_t((i / 50) % 2 ? 1000 : -1000));
}

// Gives each test two WAV files and a harness with no audio system yet, so that the test picks the
// mode. The order of the members matters: `dir` refers into `scratch`, and `h` comes last so that
// the engine is destroyed before the folder its clips were read from.
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteWav(dir / "sound_button_click.wav", 0.25);
        WriteWav(dir / "music.wav", 1.0);
    }

    // Nothing plays until the test calls Play; a null clip is allowed, for the test of a source
    // with nothing to play.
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
    // Loaded before any audio system is added, so the length has to come without a mixer.
    auto bare = AudioClip::Load((dir / "music.wav").string());
    ASSERT_TRUE(bare);
    EXPECT_NEAR(bare->length(), 1.0f, 1e-3f);
    EXPECT_EQ(bare->name(), "music");

    h.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Silent);
    auto decoded = AudioClip::Load((dir / "sound_button_click.wav").string());
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(decoded->length(), 0.25f, 1e-3f);

    AudioClip::SetFolder(dir.string());
    // Two lookups of one name give the same clip object, not two loads.
    EXPECT_EQ(AudioClip::Find("sound_button_click"), AudioClip::Find("sound_button_click"));
    // Capture starts after the good lookups, so the two lines counted below are the missing sound
    // and the broken file.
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
    // The clip lasts 0.25 s, so it is still on at 0.2 s and over at 0.3 s.
    h.StepSeconds(0.2);
    EXPECT_TRUE(s->isPlaying());
    h.StepSeconds(0.1);
    EXPECT_FALSE(s->isPlaying());

    // Looping switched on while playing keeps it going; switched off it ends with the clip's cycle.
    s->Play();
    s->SetLoop(true);
    h.StepSeconds(1.1);
    EXPECT_TRUE(s->isPlaying());
    // At 1.1 s the sound is 0.1 s into its fifth cycle (4 * 0.25 = 1.0). After 0.05 s more it is
    // at 0.15 and still playing; another 0.2 s passes the cycle's end at 0.25.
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
    // Switching the object back on does not resume what switching it off ended.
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
    // Copied while the original is playing: the loop flag and the volume must come along, the
    // running playback must not.
    GameObject* copy = h.engine().Instantiate(*s->gameObject());
    copy->SetActive(false);
    auto* c = copy->GetComponent<AudioSource>();
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(c->loop());
    EXPECT_FLOAT_EQ(c->volume(), 0.5f);
    // Play on awake counts for the first activation only, so going off and on again leaves the
    // source silent.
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
    // Each playing source holds a channel of its own. SDL_mixer starts with 8, so 40 looping
    // sounds force the system to allocate more.
    for (int i = 0; i < 40; ++i) {
        sources.push_back(MakeSource(clip));
        sources.back()->SetLoop(true);
        sources.back()->Play();
    }
    EXPECT_GE(sys.channelCount(), 40);
    EXPECT_EQ(sys.channelsInUse(), 40);
    for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
    // Muting only silences a source: it goes on playing and keeps its channel.
    sources[3]->SetMute(true);
    EXPECT_TRUE(sources[3]->isPlaying());
    h.engine().DestroyImmediate(sources[0]->gameObject());
    sources[1]->Stop();
    // The destroyed source and the stopped one each gave a channel back, 40 - 2 = 38; the muted
    // one still counts.
    EXPECT_EQ(sys.channelsInUse(), 38);
}

// Samples are decoded only for a mixer that plays them: on first play, or before it by the
// decoding thread; either way they are the mixer's own decode of the file, byte for byte.
TEST_F(AudioTest, ClipsDecodeWhenTheyCanBeHeardAndPlayAtOnce) {
    for (int i = 1; i <= 6; ++i) WriteWav(dir / ("sound_" + std::to_string(i) + ".wav"), 0.2 * i);
    {
        // A second engine in its own block, so that it has ended before the device engine below
        // gets its audio system.
        HeadlessHarness silent;
        silent.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Silent);
        AudioClip::SetFolder(dir.string());
        auto clip = AudioClip::Find("sound_3");
        ASSERT_TRUE(clip);
        EXPECT_NEAR(clip->length(), 0.6f, 1e-3f);
        AudioSource* s = MakeSource(clip);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FALSE(clip->decoded());  // nothing would ever hear it
    }

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& sys = h.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Device);
    if (!sys.deviceOpen()) GTEST_SKIP() << "no mixer on this machine";
    h.Boot("Home", [](Scene&) {});
    AudioClip::SetFolder(dir.string());
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 1; i <= 6; ++i) clips.push_back(AudioClip::Find("sound_" + std::to_string(i)));
    // The last one queued is played at once: it must not wait for its turn, nor stay silent.
    AudioSource* s = MakeSource(clips.back());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(sys.channelsInUse(), 1);
    ASSERT_TRUE(clips.back()->decoded());

    // Waits for the decoding thread, but for 2000 rounds of 5 ms at most, roughly ten seconds, so
    // a stuck decoder fails the next check instead of hanging the run.
    for (int i = 0; i < 2000 && sys.clipsDecoding() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        h.Step();
    }
    EXPECT_EQ(sys.clipsDecoding(), 0u);
    for (size_t i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(clips[i]->name());
        ASSERT_TRUE(clips[i]->decoded());
        // The reference decode. Mix_LoadWAV converts to the open device's format, so it is
        // comparable only while that device is open. The test owns this chunk and frees it; the
        // lazy one stays with its clip.
        Mix_Chunk* eager = Mix_LoadWAV(clips[i]->path().c_str());
        ASSERT_TRUE(eager);
        Mix_Chunk* lazy = clips[i]->chunk();
        ASSERT_TRUE(lazy);
        // Equal lengths are asserted first, because the byte comparison reads that many bytes from
        // both buffers.
        ASSERT_EQ(lazy->alen, eager->alen);
        EXPECT_EQ(std::memcmp(lazy->abuf, eager->abuf, eager->alen), 0);
        Mix_FreeChunk(eager);
    }
}

// The engine may end while the decoding thread still has clips queued or in hand.
TEST_F(AudioTest, AnEngineEndsWhileItsSoundsAreStillDecoding) {
    WriteWav(dir / "long.wav", 8.0);
    for (int i = 0; i < 20; ++i) WriteWav(dir / ("short_" + std::to_string(i) + ".wav"), 0.3);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Round 0 ends the engine right after the lookups, round 1 after one step, round 2 after
    // asking for the long clip's samples and emptying the cache. Nothing is expected of the
    // results: the test passes if each engine ends without a crash or a hang.
    for (int round = 0; round < 3; ++round) {
        HeadlessHarness run;
        auto& sys = run.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Device);
        if (!sys.deviceOpen()) GTEST_SKIP() << "no mixer on this machine";
        run.Boot("Home", [](Scene&) {});
        AudioClip::SetFolder(dir.string());
        auto held = AudioClip::Find("long");
        for (int i = 0; i < 20; ++i) AudioClip::Find("short_" + std::to_string(i));
        if (round == 1) run.Step();
        // A clip outliving its engine keeps what it decoded and frees it later.
        if (round == 2) {
            held->chunk();
            AudioClip::ClearCache();
        }
    }
}

// A sound that starts with its scene (the music) does not hold up the scene's first frame: it
// plays by the clock at once and comes in on the mixer when its samples are decoded; one stopped
// or gone meanwhile never does, and one coming in while the game is in the background waits there.
TEST_F(AudioTest, SoundsStartingWithTheirSceneComeInOnceDecoded) {
    WriteWav(dir / "music_long.wav", 6.0);
    WriteWav(dir / "loop_a.wav", 3.0);
    WriteWav(dir / "loop_b.wav", 3.0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& sys = h.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Device);
    if (!sys.deviceOpen()) GTEST_SKIP() << "no mixer on this machine";
    // Set before Boot, because the scene's builder already looks its clips up by name.
    AudioClip::SetFolder(dir.string());
    h.Boot("Home", [](Scene&) {
        for (const char* name : {"music_long", "loop_a", "loop_b"}) {
            auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
            s->clip = AudioClip::Find(name);
            s->SetLoop(true);
            s->playOnAwake = true;
        }
    });
    auto* music = h.Find("music_long")->GetComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    // One source is stopped and one destroyed before any step is run, so only the music may still
    // claim a channel.
    h.Find("loop_a")->GetComponent<AudioSource>()->Stop();
    h.engine().DestroyImmediate(h.Find("loop_b"));
    h.engine().SetPaused(true);
    // Goes on until no clip is decoding and a channel is taken, with the same limit on rounds as
    // above.
    for (int i = 0; i < 2000 && (sys.clipsDecoding() > 0 || sys.channelsInUse() == 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        h.Step();
    }
    // A few more steps, so that a stopped or destroyed source that wrongly came in late would show
    // in the count.
    h.Step(3);
    ASSERT_EQ(sys.channelsInUse(), 1);
    int channel = -1;
    for (int c = 0; c < sys.channelCount(); ++c)
        if (sys.ChannelOwner(c) == music->id()) channel = c;
    ASSERT_GE(channel, 0);
    // SDL_mixer counts a paused channel as playing, so both together mean the music has its
    // channel and waits on it.
    EXPECT_TRUE(Mix_Playing(channel));
    EXPECT_TRUE(Mix_Paused(channel));
    h.engine().SetPaused(false);
    EXPECT_FALSE(Mix_Paused(channel));
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
