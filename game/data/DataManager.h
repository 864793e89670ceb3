#pragma once
#include <string>
#include <vector>

#include "engine/core/PreferenceStore.h"
#include "game/core/Singleton.h"
#include "game/data/ItemData.h"

namespace game {

// What the game remembers between launches: first-run flags, the sound, music and vibration
// switches, and the lock strings (comma-separated item ids per type). Flags read and write the
// preference store on every access; lock strings are saved and flushed on every unlock and on quit.
// The first initialisation writes its whole store in one flush.
class DataManager : public Singleton<DataManager> {
    SIP_COMPONENT(DataManager)
  public:
    // Content.
    bool cheat = false;
    std::vector<const ItemData*> dataListToppings;
    std::vector<const ItemData*> dataListGlasses;
    std::vector<const ItemData*> dataListStraws;
    std::vector<const ItemData*> dataListFruits;
    std::vector<const ItemData*> dataListDecors;
    std::string lockedToppingIds;
    std::string lockedGlassIds;
    std::string lockedStrawIds;
    std::string lockedFruitIds;
    std::string lockedDecorIds;

    bool isInitialized() const;
    void SetIsInitialized(bool v);
    bool isRated() const;
    void SetIsRated(bool v);
    bool isFirstSession() const;
    void SetIsFirstSession(bool v);
    bool isFirstInstalled() const;
    void SetIsFirstInstalled(bool v);
    bool hasSound() const;
    void SetHasSound(bool v);
    bool hasMusic() const;
    void SetHasMusic(bool v);
    bool hasVibration() const;
    void SetHasVibration(bool v);

    const std::vector<const ItemData*>& DataListToppings() const { return dataListToppings; }
    void SetDataListToppings(std::vector<const ItemData*> l) { dataListToppings = std::move(l); }
    const std::vector<const ItemData*>& DataListGlasses() const { return dataListGlasses; }
    void SetDataListGlasses(std::vector<const ItemData*> l) { dataListGlasses = std::move(l); }
    const std::vector<const ItemData*>& DataListStraws() const { return dataListStraws; }
    void SetDataListStraws(std::vector<const ItemData*> l) { dataListStraws = std::move(l); }
    const std::vector<const ItemData*>& DataListFruits() const { return dataListFruits; }
    void SetDataListFruits(std::vector<const ItemData*> l) { dataListFruits = std::move(l); }
    const std::vector<const ItemData*>& DataListDecors() const { return dataListDecors; }
    void SetDataListDecors(std::vector<const ItemData*> l) { dataListDecors = std::move(l); }

    bool IsItemLocked(ItemType itemType, int itemId) const;
    void UnlockItem(ItemType itemType, int itemId);
    void InitialSettingsData();

    void Awake() override;
    void OnApplicationQuit() override;

    void SaveData(ItemType itemType);
    void LoadData(ItemType itemType);
    void SaveBulkData();
    void LoadBulkData();
    void DefaultLockedStrings();

  private:
    // Every key of a first initialisation and the value it writes (the lock strings in memory).
    std::vector<std::pair<const char*, sip::PreferenceStore::Value>> FirstStore() const;
    // A store marked initialised that lacks some of those keys (or holds one in the wrong form)
    // gets them from the shipped defaults.
    void CompleteStore();

    // The lock string and key of a type; null for a value outside the six.
    std::string* LockString(ItemType itemType);
    const std::string* LockString(ItemType itemType) const;
    static const char* LockKey(ItemType itemType);
};

}  // namespace game
