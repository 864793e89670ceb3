/*
 * Checks how DataManager keeps switches and lock strings in prefs.json across launches. Launch
 * starts a whole engine on the test's folder and builds a scene with one DataManager. Destroying
 * that harness ends the launch, and the next one on the same folder starts from what the file
 * holds. Stored reads the file itself rather than the values in memory, so a change that was set
 * but not flushed shows up as a failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/harness/HeadlessHarness.h"
#include "game/data/DataManager.h"

using namespace sip;
using namespace game;
namespace fs = std::filesystem;

namespace {

// A data folder per test, holding prefs.json between "launches" (harnesses).
class DataManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's own name is part of the folder name, which keeps the tests of this fixture
        // from sharing a store.
        dir = fs::temp_directory_path() /
              ("sip_dm_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by a run that ended before TearDown would turn a first launch into a second
        // one, so the folder is emptied before it is made.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // One launch: a scene holding DataManager with the shipped lock strings.
    std::unique_ptr<HeadlessHarness> Launch(bool cheat) {
        auto h = std::make_unique<HeadlessHarness>(dir.string());
        // The fields are set inside the scene-building callback because the first launch copies
        // them to the store during Boot: the tests find them on the disk as soon as Launch
        // returns.
        h->Boot("Home", [cheat](Scene&) {
            auto* dm = GameObject::Create("DataManager")->AddComponent<DataManager>();
            dm->cheat = cheat;
            // Ids are separated by commas without spaces. All five strings differ, so one stored
            // under another type's key would be noticed.
            dm->lockedGlassIds = "2,5,9";
            dm->lockedStrawIds = "3";
            dm->lockedToppingIds = "12,3,45";
            dm->lockedFruitIds = "4";
            dm->lockedDecorIds = "6,7";
        });
        return h;
    }
    // Opens the file anew at each call. A missing or broken file makes parse throw, which fails
    // the test.
    nlohmann::json Stored() {
        std::ifstream in(dir / "prefs.json");
        return nlohmann::json::parse(in);
    }
    fs::path dir;
};

TEST_F(DataManagerTest, FirstLaunchWritesEveryKeyAndSecondLaunchKeepsThem) {
    {
        // The enclosing block destroys this harness before the second launch starts on the same
        // folder.
        auto h = Launch(false);
        auto j = Stored();  // already on disk: every lock type was flushed
        EXPECT_EQ(j["DataIsRated"], 0);
        EXPECT_EQ(j["DataIsInitialized"], 1);
        EXPECT_EQ(j["DataIsFirstSession"], 1);
        EXPECT_EQ(j["DataLockedGlasses"], "2,5,9");
        EXPECT_EQ(j["DataLockedStraws"], "3");
        EXPECT_EQ(j["DataLockedToppings"], "12,3,45");
        EXPECT_EQ(j["DataLockedFruits"], "4");
        EXPECT_EQ(j["DataLockedDecors"], "6,7");
        auto* dm = DataManager::Instance();
        EXPECT_TRUE(dm->hasSound() && dm->hasMusic() && dm->hasVibration());
        // Three changes for the second launch to find: taking 5 out of "2,5,9" leaves "2,9", and
        // the two switches go from 1 to 0.
        dm->UnlockItem(ItemType::Cup, 5);
        dm->SetIsFirstSession(false);
        dm->SetHasSound(false);
        h->engine().Quit();
    }
    auto j = Stored();
    EXPECT_EQ(j["DataSettingsSound"], 0);
    EXPECT_EQ(j["DataSettingsMusic"], 1);
    {
        // The second launch initialises nothing again: the unlock and the switch stay.
        auto h = Launch(false);
        auto* dm = DataManager::Instance();
        EXPECT_FALSE(dm->isFirstSession());
        EXPECT_FALSE(dm->hasSound());
        EXPECT_EQ(dm->lockedGlassIds, "2,9");
        EXPECT_FALSE(dm->IsItemLocked(ItemType::Cup, 5));
        EXPECT_TRUE(dm->IsItemLocked(ItemType::Cup, 9));
    }
}

// A kill at any moment of a first launch must leave no store that says initialised but lacks keys:
// the whole first store, switches included, goes to the disk in one flush.
TEST_F(DataManagerTest, FirstLaunchReachesTheDiskInOneFlush) {
    auto h = Launch(false);
    // The count shows what the file cannot: several partial writes would end in the same contents.
    EXPECT_EQ(h->engine().prefs().flushCount(), 1);
    auto j = Stored();
    const std::map<std::string, nlohmann::json> expected = {{"DataIsRated", 0},
                                                            {"DataIsInitialized", 1},
                                                            {"DataIsFirstSession", 1},
                                                            {"DataSettingsSound", 1},
                                                            {"DataSettingsMusic", 1},
                                                            {"DataSettingsVibrate", 1},
                                                            {"DataLockedGlasses", "2,5,9"},
                                                            {"DataLockedStraws", "3"},
                                                            {"DataLockedToppings", "12,3,45"},
                                                            {"DataLockedFruits", "4"},
                                                            {"DataLockedDecors", "6,7"}};
    // Indexing a missing key gives a JSON null, which equals none of the expected values, so an
    // absent key fails with its name printed.
    for (auto& [key, value] : expected) EXPECT_EQ(j[key], value) << key;
}

// A store from an interrupted first launch of an older build: marked initialised, keys missing or
// of the wrong form. Those keys come back from the shipped defaults; what is there stays.
TEST_F(DataManagerTest, InitialisedStoreMissingKeysIsCompletedFromTheShippedDefaults) {
    // The row's first member is the file found at launch, the second the keys to check afterwards.
    // In the last row the number 4 under DataLockedFruits is of the wrong form and becomes the
    // default text "4". The empty DataLockedStraws counts as present, meaning no straw is locked,
    // so it is not refilled with "3".
    struct Case {
        const char* stored;
        std::map<std::string, nlohmann::json> after;
    } cases[] = {
        {R"({"DataIsInitialized": 1, "DataIsRated": 0, "DataIsFirstSession": 1,
             "DataLockedGlasses": "2,5,9"})",
         {{"DataLockedGlasses", "2,5,9"},
          {"DataLockedStraws", "3"},
          {"DataLockedToppings", "12,3,45"},
          {"DataLockedFruits", "4"},
          {"DataLockedDecors", "6,7"},
          {"DataSettingsSound", 1},
          {"DataSettingsMusic", 1},
          {"DataSettingsVibrate", 1}}},
        {R"({"DataIsInitialized": 1})",
         {{"DataIsRated", 0},
          {"DataIsFirstSession", 1},
          {"DataLockedGlasses", "2,5,9"},
          {"DataSettingsVibrate", 1}}},
        {R"({"DataIsInitialized": 1, "DataIsFirstSession": 0, "DataSettingsSound": 0,
             "DataLockedGlasses": "9", "DataLockedStraws": "", "DataLockedFruits": 4})",
         {{"DataIsFirstSession", 0},
          {"DataSettingsSound", 0},
          {"DataLockedGlasses", "9"},
          {"DataLockedStraws", ""},
          {"DataLockedFruits", "4"},
          {"DataSettingsMusic", 1}}},
    };
    // The stream that writes the row's file lives in a block of its own, which closes it, so the
    // text is on the disk before Launch reads it.
    for (auto& c : cases) {
        { std::ofstream(dir / "prefs.json") << c.stored; }
        {
            auto h = Launch(false);
            for (auto& [key, value] : c.after) EXPECT_EQ(Stored()[key], value) << key << " in " << c.stored;
            // The in-memory lock strings follow the completed store.
            EXPECT_EQ(DataManager::Instance()->lockedFruitIds, "4");
        }
        // The harness is gone by now, so no later flush of its own can bring the file back before
        // the next row.
        fs::remove(dir / "prefs.json");
    }
}

TEST_F(DataManagerTest, CheatStartsEverythingUnlocked) {
    auto h = Launch(true);
    auto* dm = DataManager::Instance();
    // An empty string means nothing is locked, so the strings given in Launch must not reach the
    // store here.
    for (auto key : {"DataLockedGlasses", "DataLockedStraws", "DataLockedToppings", "DataLockedFruits",
                     "DataLockedDecors"})
        EXPECT_EQ(Stored()[key], "") << key;
    // Ids 1 to 49 take in every id that Launch would lock, the highest being 45.
    for (int t = 0; t <= 5; ++t)
        for (int id = 1; id < 50; ++id) EXPECT_FALSE(dm->IsItemLocked(static_cast<ItemType>(t), id));
}

TEST_F(DataManagerTest, LockStringsCompareWholeIdsAsText) {
    auto h = Launch(false);
    auto* dm = DataManager::Instance();
    // An id matches only the whole text between two commas. In "12,3,45" id 4 is free although
    // "45" begins with it. In "1, 2" the second part is a space and a 2, which is not "2", and
    // "01" is not "1". The empty string locks nothing, not even id 0.
    struct Case {
        std::string locks;
        int id;
        bool locked;
    } cases[] = {
        {"12,3,45", 3, true}, {"12,3,45", 45, true}, {"12,3,45", 4, false}, {"12,3,45", 1, false},
        {"1, 2", 2, false},   {"01,2", 1, false},    {"", 0, false},        {"7", 7, true},
    };
    for (auto& c : cases) {
        // Setting the field is enough, since IsItemLocked looks at the string at each call.
        dm->lockedToppingIds = c.locks;
        EXPECT_EQ(dm->IsItemLocked(ItemType::Topping, c.id), c.locked) << c.locks << " / " << c.id;
    }
    // A value just past either end of the tested types 0 to 5 answers "not locked" instead of
    // reaching for a string.
    EXPECT_FALSE(dm->IsItemLocked(static_cast<ItemType>(6), 3));
    EXPECT_FALSE(dm->IsItemLocked(static_cast<ItemType>(-1), 3));
}

TEST_F(DataManagerTest, UnlockIsInTheStoreAtOnceAndSharedByCupsAndRecipes) {
    auto h = Launch(false);
    auto* dm = DataManager::Instance();
    // Id 3 stands in the middle of "12,3,45", so one comma has to go with it.
    dm->UnlockItem(ItemType::Topping, 3);
    EXPECT_EQ(dm->lockedToppingIds, "12,45");
    EXPECT_EQ(Stored()["DataLockedToppings"], "12,45");  // flushed, not merely set
    // A recipe lives under its cup's id in the cups' string.
    dm->lockedGlassIds = "4,8";
    EXPECT_TRUE(dm->IsItemLocked(ItemType::Boba, 4));
    // The assignment above changed the field alone, and the store still held "2,5,9". The unlock
    // writes the string from memory, "4,8" without the 4, so the file ends up with "8".
    dm->UnlockItem(ItemType::Boba, 4);
    EXPECT_FALSE(dm->IsItemLocked(ItemType::Cup, 4));
    EXPECT_EQ(Stored()["DataLockedGlasses"], "8");
    // Unlocking what is not locked rewrites the string unchanged.
    dm->UnlockItem(ItemType::Cup, 99);
    EXPECT_EQ(dm->lockedGlassIds, "8");
}

TEST_F(DataManagerTest, SettingsAreReadAfreshFromTheStore) {
    auto h = Launch(false);
    auto* dm = DataManager::Instance();
    // Goes past DataManager straight to the store, so a copy kept since the launch would still
    // answer true.
    h->engine().prefs().SetInt("DataSettingsVibrate", 0);
    EXPECT_FALSE(dm->hasVibration());
    h->engine().prefs().SetInt("DataSettingsVibrate", 2);  // only 1 reads as true
    EXPECT_FALSE(dm->hasVibration());
}

}  // namespace
