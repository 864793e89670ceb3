/*
 * Keeps the game's flags and item locks in the preference store. Flags go straight to the store on
 * each access, whereas locks live in memory as comma-separated ids and are written back per type.
 * Awake first makes sure the store is complete, using the lock strings that content supplied, and
 * then loads the stored strings over them. From then on UnlockItem edits a string and saves it at
 * once, and quitting saves all five again.
 */
#include "game/data/DataManager.h"

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "game/core/StringCollection.h"

namespace game {
namespace {

using SC = StringCollection;

// A missing key reads as 0 and so as false; any number other than 1 is false too.
bool ReadFlag(const char* key) {
    return sip::PreferenceStore::Current().GetInt(key, 0) == 1;
}
// Does not call Flush itself, unlike the saving of lock strings.
void WriteFlag(const char* key, bool v) {
    sip::PreferenceStore::Current().SetInt(key, v ? 1 : 0);
}

// Two overloads let std::visit pick SetInt or SetString from the type a FirstStore value holds.
void Store(sip::PreferenceStore& store, const char* key, int v) {
    store.SetInt(key, v);
}
void Store(sip::PreferenceStore& store, const char* key, const std::string& v) {
    store.SetString(key, v);
}

// "3,12" gives "3" and "12"; for the last piece the length runs past the end and substr clips it.
// An empty text gives one empty piece, which equals no id.
std::vector<std::string> SplitAtCommas(const std::string& s) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t comma = s.find(',', start);
        pieces.push_back(s.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pieces;
}

}  // namespace

bool DataManager::isInitialized() const {
    return ReadFlag(SC::DATA_IS_INITIALIZED);
}
void DataManager::SetIsInitialized(bool v) {
    WriteFlag(SC::DATA_IS_INITIALIZED, v);
}
bool DataManager::isRated() const {
    return ReadFlag(SC::DATA_IS_RATED);
}
void DataManager::SetIsRated(bool v) {
    WriteFlag(SC::DATA_IS_RATED, v);
}
bool DataManager::isFirstSession() const {
    return ReadFlag(SC::DATA_IS_FIRST_SESSION);
}
void DataManager::SetIsFirstSession(bool v) {
    WriteFlag(SC::DATA_IS_FIRST_SESSION, v);
}
// FirstStore does not write this key, so the flag reads false until a 1 is stored.
bool DataManager::isFirstInstalled() const {
    return ReadFlag(SC::DATA_IS_FIRST_INSTALLED);
}
void DataManager::SetIsFirstInstalled(bool v) {
    WriteFlag(SC::DATA_IS_FIRST_INSTALLED, v);
}
bool DataManager::hasSound() const {
    return ReadFlag(SC::DATA_SETTINGS_SOUND);
}
void DataManager::SetHasSound(bool v) {
    WriteFlag(SC::DATA_SETTINGS_SOUND, v);
}
bool DataManager::hasMusic() const {
    return ReadFlag(SC::DATA_SETTINGS_MUSIC);
}
void DataManager::SetHasMusic(bool v) {
    WriteFlag(SC::DATA_SETTINGS_MUSIC, v);
}
bool DataManager::hasVibration() const {
    return ReadFlag(SC::DATA_SETTINGS_VIBRATE);
}
void DataManager::SetHasVibration(bool v) {
    WriteFlag(SC::DATA_SETTINGS_VIBRATE, v);
}

// Reuses the const version's mapping; casting const away is valid because this object is not const
// here.
std::string* DataManager::LockString(ItemType t) {
    return const_cast<std::string*>(static_cast<const DataManager*>(this)->LockString(t));
}

// Recipes share the cups' string: with "2,3", unlocking Boba 2 leaves "3", and cup 2 is unlocked
// as well. A value outside the enum reaches the null at the end, which the callers test for.
const std::string* DataManager::LockString(ItemType t) const {
    switch (t) {
        case ItemType::Cup:
        case ItemType::Boba:
            return &lockedGlassIds;
        case ItemType::Straw:
            return &lockedStrawIds;
        case ItemType::Topping:
            return &lockedToppingIds;
        case ItemType::Fruit:
            return &lockedFruitIds;
        case ItemType::Decor:
            return &lockedDecorIds;
    }
    return nullptr;
}

// Must group the types exactly as LockString does, or one type's string would be saved under
// another's key.
const char* DataManager::LockKey(ItemType t) {
    switch (t) {
        case ItemType::Cup:
        case ItemType::Boba:
            return SC::DATA_LOCKED_GLASSES;
        case ItemType::Straw:
            return SC::DATA_LOCKED_STRAWS;
        case ItemType::Topping:
            return SC::DATA_LOCKED_TOPPINGS;
        case ItemType::Fruit:
            return SC::DATA_LOCKED_FRUITS;
        case ItemType::Decor:
            return SC::DATA_LOCKED_DECORS;
    }
    return nullptr;
}

// Compares whole pieces, so id 1 is not found in "12,3". Spaces count: in "1, 2" the second piece
// is " 2" and does not match id 2.
bool DataManager::IsItemLocked(ItemType itemType, int itemId) const {
    const std::string* locks = LockString(itemType);
    if (!locks) return false;
    const std::string id = std::to_string(itemId);
    for (const std::string& piece : SplitAtCommas(*locks))
        if (piece == id) return true;
    return false;
}

// Rebuilds the string without the id: "1,2,3" less 2 becomes "1,3". Repeated entries of the id all
// go, and an id that was not locked still causes a save.
void DataManager::UnlockItem(ItemType itemType, int itemId) {
    std::string* locks = LockString(itemType);
    if (!locks) return;
    const std::string id = std::to_string(itemId);
    std::string joined;
    // A flag rather than a test for empty `joined`, because an empty first piece must still be
    // followed by its comma.
    bool first = true;
    for (const std::string& piece : SplitAtCommas(*locks)) {
        if (piece == id) continue;
        if (!first) joined += ",";
        joined += piece;
        first = false;
    }
    *locks = joined;
    SaveData(itemType);
}

void DataManager::Awake() {
    // Must precede the load: on a fresh store, loading first would replace the shipped lock
    // strings with empty ones, which would then be stored as the defaults.
    InitialSettingsData();
    LoadBulkData();
}

void DataManager::OnApplicationQuit() {
    SaveBulkData();
}

// Every key the first initialisation writes, with the value it writes. The lock strings come from
// the content (emptied before under the developer switch).
std::vector<std::pair<const char*, sip::PreferenceStore::Value>> DataManager::FirstStore() const {
    // Returns copies, so the result does not change with later unlocks. The dereference needs a
    // type that LockString knows, as the five used below are.
    auto locks = [&](ItemType t) { return *LockString(t); };
    return {
        {SC::DATA_IS_RATED, 0},
        {SC::DATA_IS_INITIALIZED, 1},
        {SC::DATA_IS_FIRST_SESSION, 1},
        {LockKey(ItemType::Cup), locks(ItemType::Cup)},
        {LockKey(ItemType::Straw), locks(ItemType::Straw)},
        {LockKey(ItemType::Topping), locks(ItemType::Topping)},
        {LockKey(ItemType::Fruit), locks(ItemType::Fruit)},
        {LockKey(ItemType::Decor), locks(ItemType::Decor)},
        {SC::DATA_SETTINGS_SOUND, 1},
        {SC::DATA_SETTINGS_MUSIC, 1},
        {SC::DATA_SETTINGS_VIBRATE, 1},
    };
}

void DataManager::InitialSettingsData() {
    auto& store = sip::PreferenceStore::Current();
    if (isInitialized()) {
        CompleteStore();
        return;
    }
    // Has to come before FirstStore copies the strings. An already initialised store returns
    // above, so the switch does not clear locks that are stored.
    if (cheat) DefaultLockedStrings();
    // The whole first store reaches the disk in one flush: a store marked initialised is complete.
    for (auto& [key, value] : FirstStore())
        std::visit([&store, key = key](auto& v) { Store(store, key, v); }, value);
    store.Flush();
}

// During Awake the strings in memory are still the shipped ones, which is what a missing lock key
// receives.
void DataManager::CompleteStore() {
    auto& store = sip::PreferenceStore::Current();
    std::string missing;
    for (auto& [key, value] : FirstStore()) {
        // The index tells which type the variant holds. A key is kept if the type matches,
        // whatever its value, so a player's sound setting of 0 survives; a text where a number
        // belongs is replaced.
        if (store.HasKey(key) && store.values().at(key).index() == value.index()) continue;
        // `key = key` makes a copy because a structured binding cannot be captured by name before
        // C++20.
        std::visit([&store, key = key](auto& v) { Store(store, key, v); }, value);
        missing += (missing.empty() ? "" : ", ") + std::string(key);
    }
    if (missing.empty()) return;
    sip::Log::Warning("The preference store was initialised but lacked " + missing +
                      "; completed them from the shipped defaults.");
    store.Flush();
}

void DataManager::SaveData(ItemType itemType) {
    const std::string* locks = LockString(itemType);
    if (!locks) return;
    auto& store = sip::PreferenceStore::Current();
    store.SetString(LockKey(itemType), *locks);
    store.Flush();
}

// Overwrites the string in memory, with an empty one if the key is absent; unsaved changes are
// lost.
void DataManager::LoadData(ItemType itemType) {
    std::string* locks = LockString(itemType);
    if (!locks) return;
    *locks = sip::PreferenceStore::Current().GetString(LockKey(itemType), "");
}

void DataManager::SaveBulkData() {
    // Boba is left out because it shares the Cup string; these five cover every lock string.
    for (ItemType t : {ItemType::Cup, ItemType::Straw, ItemType::Topping, ItemType::Fruit, ItemType::Decor})
        SaveData(t);
}

void DataManager::LoadBulkData() {
    for (ItemType t : {ItemType::Cup, ItemType::Straw, ItemType::Topping, ItemType::Fruit, ItemType::Decor})
        LoadData(t);
}

// Clears memory only; the store changes with the next save.
void DataManager::DefaultLockedStrings() {
    lockedToppingIds.clear();
    lockedGlassIds.clear();
    lockedStrawIds.clear();
    lockedFruitIds.clear();
    lockedDecorIds.clear();
}

}  // namespace game
