/*
 * Checks that sound and vibration requests made through AudioManager end up as the right
 * AudioSource components and recorded haptic calls. Each test boots a fresh headless scene with a
 * DataManager, which holds the sound and vibration switches, and an AudioManager filled with
 * silent clips of known length. Sounds are observed by counting the sources on the manager's own
 * object, and vibration by asking the recording haptics device. Stepping the harness lets clips
 * run out and pulses repeat.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/harness/HeadlessHarness.h"
#include "game/data/DataManager.h"
#include "game/shell/AudioManager.h"
#include "support/SilentDevices.h"

using namespace sip;
using namespace game;

namespace {

class AudioManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The devices go in before the scene boots, and the returned recorder is kept so that
        // tests can count the calls that reach it.
        haptics = sip::test::AddSilentDevices(h);
        h.Boot("Main", [this](Scene&) {
            GameObject::Create("DataManager")->AddComponent<DataManager>();
            auto* am = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
            am->sound_water_spawn = AudioClip::Silent("sound_water_spawn", 1.0f);
            am->sound_water_spill = AudioClip::Silent("sound_water_spill", 1.0f);
            am->sound_button_click = AudioClip::Silent("sound_button_click", 0.2f);
            // With a single entry in the list, whichever way a cup sound is picked gives
            // sound_cup_spawn_1.
            am->sound_cup_spawn = {AudioClip::Silent("sound_cup_spawn_1", 0.5f)};
        });
        am = AudioManager::Instance();
    }
    // Each sound still held is one AudioSource component on the manager's object, so this counts
    // loops and one-shots together, with or without an id.
    size_t Sources() const { return am->gameObject()->GetComponents<AudioSource>().size(); }

    HeadlessHarness h;
    RecordingHaptics* haptics = nullptr;
    AudioManager* am = nullptr;
};

TEST_F(AudioManagerTest, LoopsWithAnIdStopByIdOnly) {
    am->PlayOneShot(Sound::waterSpawn, true, 0);
    am->PlayOneShot(Sound::waterSpawn, true, 1);
    ASSERT_EQ(Sources(), 2u);
    EXPECT_TRUE(am->audioSourcesWithId[0]->loop());
    EXPECT_FLOAT_EQ(am->audioSourcesWithId[0]->volume(), 0.9f);
    am->StopOneShot(-1);  // sources with an id are not in the id-less group
    EXPECT_EQ(Sources(), 2u);
    am->StopOneShot(0);
    EXPECT_EQ(Sources(), 1u);
    EXPECT_FALSE(am->audioSourcesWithId[0]);
    am->StopOneShot(0);  // a second stop finds nothing
    EXPECT_TRUE(am->audioSourcesWithId[1]);
}

TEST_F(AudioManagerTest, OneShotsLeaveAfterTheirClipAndStopAllSilencesTheGroup) {
    am->PlayOneShot(Sound::cupSpawn, false, -1);
    EXPECT_EQ(am->theAudio->name(), "sound_cup_spawn_1");
    EXPECT_EQ(Sources(), 1u);
    // The clip lasts 0.5 s: at 0.45 s its source must still be there, and at 0.55 s it must be
    // gone from both the object and the id-less list.
    h.StepSeconds(0.45);
    EXPECT_EQ(Sources(), 1u);
    h.StepSeconds(0.1);
    EXPECT_EQ(Sources(), 0u);
    EXPECT_TRUE(am->audioSources.empty());

    // Three id-less sounds, one of them looping, and a loop under id 2 make four sources. Stopping
    // -1 has to take the first three and leave the fourth.
    am->PlayOneShot(Sound::waterSpill, true, -1);
    am->PlayOneShot(Sound::buttonClick, false, -1);
    am->PlayOneShot(static_cast<Sound>(42), false, -1);  // unknown kinds click
    EXPECT_EQ(am->theAudio->name(), "sound_button_click");
    am->PlayOneShot(Sound::waterSpawn, true, 2);
    am->StopOneShot(-1);
    EXPECT_EQ(Sources(), 1u);  // only the slot's loop is left
    EXPECT_TRUE(am->audioSourcesWithId[2]);
    h.StepSeconds(0.5);  // the stopped clicks' removal routines find nothing to touch
}

TEST_F(AudioManagerTest, SwitchedOffSoundAndVibrationDoNothing) {
    DataManager::Instance()->SetHasSound(false);
    am->PlayOneShot(Sound::waterSpawn, true, 0);
    EXPECT_EQ(Sources(), 0u);
    DataManager::Instance()->SetHasVibration(false);
    am->VibrateContinuously(10000.0f);
    EXPECT_FALSE(am->isVibrateContinuously);
    am->VibrateOnce(HapticKind::HeavyImpact);
    EXPECT_EQ(haptics->impacts(), 0);
    DataManager::Instance()->SetHasVibration(true);  // read afresh on the next call
    am->VibrateOnce(HapticKind::HeavyImpact);
    EXPECT_EQ(haptics->impacts(HapticKind::HeavyImpact), 1);
}

TEST_F(AudioManagerTest, ContinuousVibrationStartsOnceWithItsSettings) {
    am->VibrateContinuously(10000.0f);
    am->VibrateContinuously(10000.0f);
    EXPECT_EQ(haptics->continuousStarts(), 1);
    auto c = haptics->lastContinuous();
    ASSERT_TRUE(c.has_value());
    EXPECT_FLOAT_EQ(c->intensity, 0.2f);
    EXPECT_FLOAT_EQ(c->sharpness, 0.2f);
    EXPECT_EQ(c->fallback, HapticKind::SoftImpact);
    am->StopVibrateContinuously();
    EXPECT_FALSE(am->isVibrateContinuously);
    EXPECT_FALSE(haptics->continuousActive());
    // Without haptics support the start is refused, and the flag stays false instead of reporting
    // a vibration that never began.
    haptics->SetSupported(false);
    am->VibrateContinuously(10000.0f);
    EXPECT_FALSE(am->isVibrateContinuously);
}

TEST_F(AudioManagerTest, ChokePulsesEveryFifthOfASecondUntilStopped) {
    am->VibrateContinuouslyChoke();
    am->VibrateContinuouslyChoke();  // a second start does nothing
    // The first pulse comes at once, before any step. One second with a pulse every 0.2 s adds
    // five more, which gives the six below; a second routine running beside the first would
    // already show as two here.
    EXPECT_EQ(haptics->impacts(HapticKind::MediumImpact), 1);
    h.StepSeconds(1.0);
    EXPECT_EQ(haptics->impacts(HapticKind::MediumImpact), 6);
    am->StopVibrateContinuouslyChoke();
    h.StepSeconds(1.0);
    EXPECT_EQ(haptics->impacts(HapticKind::MediumImpact), 6);
}

}  // namespace
