/*
 * Builds the juice mode's scene in code on a headless engine and gives tests short calls to drive
 * it and read it back. SetUp makes the item records and templates first, then boots a scene whose
 * Build step hands those records to the managers and wires up the world objects and the UI. The
 * panel starts hidden, so a test calls Enter() before it uses Flow() or Rows(). From there input
 * goes in as touches, button clicks or observer messages, and results are read from the game's own
 * components.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeAds.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/analytics/HandleFireBase.h"
#include "game/boba/IngredientController.h"
#include "game/boba/StrawController.h"
#include "game/core/Helper.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/data/DataManager.h"
#include "game/juice/BlenderController.h"
#include "game/juice/CupControllerJuice.h"
#include "game/juice/DecorController.h"
#include "game/juice/Fruit.h"
#include "game/juice/FruitController.h"
#include "game/juice/UIGameplayJuiceController.h"
#include "game/juice/UIGameplaySelectionViewsController.h"
#include "game/shell/AudioManager.h"
#include "game/shell/CameraManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameManagerJuice.h"
#include "game/shell/GravityManager.h"
#include "support/SilentDevices.h"

namespace juicetest {

using namespace sip;
using namespace game;

// A small juice corner: a blender jar at the origin with its emitter under it, the fruit spawn point
// above, glasses 2..6 below with a rim to land on, the decoration sweep above them, the four option
// rows with three buttons each and the flow controller. Catalogue: six glasses (4 and 6 locked), six
// fruits (5 and 6 locked), five toppings (4 locked), four decorations (3 locked).
class JuiceRig : public ::testing::Test {
  protected:
    // Centre of the floor box, not its surface: the box is 0.2 thick, so a fruit comes to rest on
    // y = -1.5.
    static constexpr float kJarFloorY = -1.6f;
    static constexpr float kRimY = -5.0f;

    void SetUp() override {
        haptics = test::AddSilentDevices(h);
        h.engine().AddSystem<PhysicsWorld>();
        // There are two separate generators, and both are seeded before anything is drawn, so the
        // option rows come out the same on each run.
        Random::Seed(7);
        Helper::Seed(7);
        MakeCatalogue();
        h.Boot("Main", [this](Scene&) { Build(); });
    }

    // Ids run from 1 without gaps in each list, which is what lets Item() find a record by its id
    // alone.
    void MakeCatalogue() {
        Scene* templates = h.engine().templateScene();
        decorTpl = GameObject::Create("Decor", templates);
        toppingTpl = GameObject::Create("Topping", templates);
        // Appends records 1 to n: `items` takes ownership, while `list` gets a plain pointer to
        // the same record.
        auto add = [this](std::vector<const ItemData*>& list, ItemType type, int n, GameObject* tpl) {
            for (int id = 1; id <= n; ++id) {
                auto item = std::make_unique<ItemData>();
                item->name = ItemTypeName(type) + "_" + std::to_string(id);
                item->itemType = type;
                item->itemId = id;
                item->itemTemplate = tpl;
                // Gives each id its own colour: id 3 has red 0.3 and blue 0.7. Red and blue stay
                // within 0 to 1 up to id 10.
                item->itemColor = Color(0.1f * id, 0.5f, 1.0f - 0.1f * id, 1.0f);
                // The plain pointer must be taken before the move on the next line, which leaves
                // `item` null.
                list.push_back(item.get());
                items.push_back(std::move(item));
            }
        };
        // Glasses need no template because Build places them in the scene ready-made; the fruits
        // get theirs in the loop below.
        add(glasses, ItemType::Cup, 6, nullptr);
        add(fruits, ItemType::Fruit, 6, nullptr);
        // Each fruit its own template, carrying its record.
        for (auto* item : fruits) {
            GameObject* tpl = GameObject::Create("Fruit_" + std::to_string(item->itemId), templates);
            // The same tag is given to FruitController and BlenderController in Build; the three
            // must agree for a fruit to be noticed.
            tpl->SetTag("Fruit");
            tpl->AddComponent<Rigidbody2D>();
            tpl->AddComponent<CircleCollider2D>()->radius = 0.4f;
            auto* fruit = tpl->AddComponent<Fruit>();
            fruit->duration = 1.0f;
            fruit->fruitData = item;
            // Casting away const is legal here because add() created the records as non-const;
            // only the lists see them as read-only.
            const_cast<ItemData*>(item)->itemTemplate = tpl;
        }
        // All toppings share one bare template and all decorations another, with no body or
        // collider, unlike the fruits.
        add(toppings, ItemType::Topping, 5, toppingTpl);
        add(decors, ItemType::Decor, 4, decorTpl);
    }

    // Makes an object with one box collider: solid when `trigger` is false, otherwise a zone that
    // only reports overlaps. The object is returned so that callers can add a tag or controllers.
    GameObject* Box(const std::string& name, GameObject* parent, glm::vec2 at, glm::vec2 size, bool trigger) {
        GameObject* go = parent ? GameObject::Create(name, parent->transform()) : GameObject::Create(name);
        go->transform().SetPosition({at.x, at.y, 0.0f});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }

    // Fills a holder with three option buttons of type B, each with the icon, lock and caption
    // objects its fields refer to. They carry no item yet; the rows controller draws those later.
    template <class B>
    std::vector<Handle<B>> Row(const std::string& kind, GameObject* holder, bool counted) {
        std::vector<Handle<B>> row;
        for (int i = 0; i < 3; ++i) {
            GameObject* go =
                UI::CreateElement("listItemJuice" + kind + "_" + std::to_string(i), holder->transform());
            // Offsets are -300, 0 and 300 for i = 0, 1, 2, so buttons 240 wide stand 60 apart
            // around the centre.
            go->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {-300.0f + 300.0f * i, 200.0f},
                                                     {240, 240});
            auto* b = go->AddComponent<B>();
            b->button = go->AddComponent<Button>();
            b->image = UI::CreateElement("Icon", go->transform())->AddComponent<Image>();
            b->lockIcon = UI::CreateElement("Lock", go->transform());
            b->lockText = UI::CreateElement("Caption", go->transform());
            // For types not based on ItemButtonJuiceToppings this branch is dropped at compile
            // time, so they need no countText. For the rest, `counted` decides at run time.
            if constexpr (std::is_base_of_v<ItemButtonJuiceToppings, B>) {
                if (counted) b->countText = UI::CreateElement("Count", go->transform())->AddComponent<Text>();
            }
            row.emplace_back(b);
        }
        return row;
    }

    void Build() {
        auto* dm = GameObject::Create("DataManager")->AddComponent<DataManager>();
        dm->dataListGlasses = glasses;
        dm->dataListFruits = fruits;
        dm->dataListToppings = toppings;
        dm->dataListDecors = decors;
        // These are item ids, not list positions. As glass 1 is never offered, "4,6" leaves 2, 3
        // and 5 as the unlocked choices.
        dm->lockedGlassIds = "4,6";
        dm->lockedFruitIds = "5,6";
        dm->lockedToppingIds = "4";
        dm->lockedDecorIds = "3";
        ads = GameObject::Create("Ads")->AddComponent<FakeAds>();
        GameObject::Create("HandleFireBase")->AddComponent<HandleFireBase>();
        auto* am = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        // The clip names matter as well as the lengths: Playing() and Plays() identify sounds by
        // them.
        am->sound_blender_mixing = AudioClip::Silent("sound_blender_mixing", 2.0f);
        am->sound_fruit_drop = AudioClip::Silent("sound_fruit_drop", 0.3f);
        am->sound_cup_spawn = {AudioClip::Silent("sound_cup_spawn_1", 0.3f)};
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<Camera>();
        // Only a starting value: the flow sets the size to 15 on entry, and to 10 again from step
        // 5.
        camera->orthographicSize = 10.0f;
        cam->AddComponent<CameraManager>()->cameraMain = camera;
        GameObject::Create("GravityManager")->AddComponent<GravityManager>();
        GameObject::Create("StrawController")->AddComponent<StrawController>();

        world = GameObject::Create("GameplayJuice");
        // The zone reaches from y = 3.2 to 4.8, so a fruit of radius 0.4 occupies it until it has
        // fallen clear.
        GameObject* spawner = Box("FruitController", world, {0.0f, 4.0f}, {1.6f, 1.6f}, true);
        spawner->AddComponent<FruitController>()->interactableTag = "Fruit";

        // The trigger spans -1.5 to 1.5 on both axes, so its lower edge meets the top of the
        // floor. The walls' inner faces are at x = -1.6 and 1.6, and the top stays open for fruits
        // falling from the spawn point.
        blenderObject = Box("Blender", world, {0.0f, 0.0f}, {3.0f, 3.0f}, true);
        Box("Floor", blenderObject, {0.0f, kJarFloorY}, {3.4f, 0.2f}, false);
        Box("Left", blenderObject, {-1.7f, 0.0f}, {0.2f, 3.4f}, false);
        Box("Right", blenderObject, {1.7f, 0.0f}, {0.2f, 3.4f}, false);
        GameObject* nozzle = GameObject::Create("Nozzle", blenderObject->transform());
        // Below the floor box, whose underside is at -1.7, so the juice starts outside the jar and
        // falls towards the glass.
        nozzle->transform().SetPosition({0.0f, -2.2f, 0.0f});
        emitter = nozzle->AddComponent<LiquidEmitter>();
        emitter->particleCount = 300;
        emitter->emissionRate = 120.0f;
        slicer = GameObject::Create("Slicer", blenderObject->transform());
        slicer->transform().SetPosition({0.0f, 1.0f, 0.0f});
        blade = GameObject::Create("Blade", blenderObject->transform());
        blender = blenderObject->AddComponent<BlenderController>();
        blender->collisionTag = "Fruit";
        blender->waterSpawner = emitter;
        blender->boxTrigger = blenderObject->GetComponent<BoxCollider2D>();
        blender->slicer = slicer;
        blender->blade = blade;

        GameObject* cups = GameObject::Create("CupControllerJuice", world->transform());
        auto* cupController = cups->AddComponent<CupControllerJuice>();
        // A glass sits at index id - 1. This empty entry keeps Glass_2 at index 1 and Glass_6 at
        // index 5; without it ShownGlass() would report ids one too low.
        cupController->listCup.emplace_back();  // the first glass is never offered
        for (int id = 2; id <= 6; ++id) {
            GameObject* glass = GameObject::Create("Glass_" + std::to_string(id), cups->transform());
            glass->transform().SetPosition({0.0f, -8.0f, 0.0f});
            Box("Rim", glass, {0.0f, kRimY}, {3.0f, 0.2f}, true)->SetTag("GlassTop");
            // All glasses start hidden, so ShownGlass() gives 0 until one is chosen.
            glass->SetActive(false);
            cupController->listCup.emplace_back(glass);
        }
        GameObject* toppingSpawner = Box("IngredientController", world, {0.0f, -3.0f}, {1.0f, 1.0f}, true);
        toppingSpawner->AddComponent<IngredientController>()->interactableTag = "Topping";
        GameObject* decor = GameObject::Create("DecorController", world->transform());
        decor->transform().SetPosition({0.0f, -3.0f, 0.0f});
        // Must match the tag on the glass rims above.
        decor->AddComponent<DecorController>()->colliderTag = "GlassTop";

        auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->GameplayJuice = world;
        GameObject::Create("GameManagerJuice")->AddComponent<GameManagerJuice>()->blenderObject =
            blenderObject;

        GameObject* canvas = UI::CreateCanvas("Canvas");
        panel = UI::CreateElement("panelGameplayJuice", canvas->transform());
        panel->GetComponent<RectTransform>()->Stretch();
        // Hidden before its controllers are added, so they are wired up while the panel is
        // inactive and first run when Enter() shows it.
        panel->SetActive(false);
        auto* rows = panel->AddComponent<UIGameplaySelectionViewsController>();
        auto holder = [&](const char* name) {
            GameObject* go = UI::CreateElement(name, panel->transform());
            go->GetComponent<RectTransform>()->Stretch();
            // Each row starts closed; the flow opens the one its current step needs.
            go->SetActive(false);
            return go;
        };
        rows->holderGlasses = holder("holderGlasses");
        rows->holderFruits = holder("holderFruits");
        rows->holderToppings = holder("holderToppings");
        rows->holderDecors = holder("holderDecors");
        rows->listItemJuiceGlasses = Row<ItemButtonJuiceGlasses>("Glasses", rows->holderGlasses.get(), false);
        rows->listItemJuiceFruits = Row<ItemButtonJuiceFruits>("Fruits", rows->holderFruits.get(), true);
        rows->listItemJuiceToppings =
            Row<ItemButtonJuiceToppings>("Toppings", rows->holderToppings.get(), true);
        rows->listItemJuiceDecors = Row<ItemButtonJuiceDecors>("Decors", rows->holderDecors.get(), false);
        auto* flow = panel->AddComponent<UIGameplayJuiceController>();
        auto button = [&](const char* name, glm::vec2 at) {
            GameObject* go = UI::CreateElement(name, panel->transform());
            go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, at, {200, 200});
            go->AddComponent<Image>();
            return go->AddComponent<Button>();
        };
        // Offsets are from the panel's centre with y pointing up, while touches count y downwards.
        // On a 1080 by 1920 screen this button is therefore touched at (540 + 400, 960 + 800).
        flow->buttonNext = button("buttonNext", {400.0f, -800.0f});
        flow->buttonBack = button("buttonBack", {-400.0f, 800.0f});
        flow->objectAgain = UI::CreateElement("objectAgain", panel->transform());
        flow->buttonAgain = button("buttonAgain", {0.0f, 0.0f});
        // Moved under objectAgain so that the button shows and hides together with it.
        flow->buttonAgain->transform().SetParent(&flow->objectAgain->transform(), false);
        flow->objectHold = UI::CreateElement("objectHold", panel->transform());
        flow->objectTap = UI::CreateElement("objectTap", panel->transform());
        flow->objectEnjoy = UI::CreateElement("objectEnjoy", panel->transform());
        flow->objectFull = UI::CreateElement("objectFull", panel->transform());
        // Hidden here by hand, while the other overlays are left as created and are put right by
        // the flow on entry.
        flow->objectFull->SetActive(false);
    }

    // Enters the mode as the menu's button does.
    void Enter() {
        // The world goes first so that its controllers are active when the panel starts the flow;
        // the step then runs one frame. To enter again after Back, hide the panel first, as the
        // flow starts over when the panel is shown.
        world->SetActive(true);
        panel->SetActive(true);
        h.Step();
    }
    // The rows and flow live on the panel: only valid once it has been shown.
    UIGameplayJuiceController& Flow() { return *panel->GetComponent<UIGameplayJuiceController>(); }
    UIGameplaySelectionViewsController& Rows() {
        return *panel->GetComponent<UIGameplaySelectionViewsController>();
    }
    bool NextShown() { return Flow().buttonNext->gameObject()->activeSelf(); }
    // Announces a choice directly on the topic for `type`, without a button tap, so no button's
    // use count goes down. `type` should be the item's own type.
    void Publish(ItemType type, const ItemData* item) { Observer::Instance()->Notify(ItemTopic(type), item); }
    // Ids count from 1, so Item(fruits, 2) reads index 1. There is no range check: id 0 or one
    // past the list's size reads out of bounds.
    const ItemData* Item(const std::vector<const ItemData*>& list, int id) { return list[id - 1]; }
    // Returns the id of the first active glass, index 2 giving 3, or 0 when none is shown. The
    // null test is needed for the empty first entry.
    int ShownGlass() {
        auto& list = CupControllerJuice::Instance()->listCup;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && list[i]->activeSelf()) return static_cast<int>(i) + 1;
        return 0;
    }
    // Names the clips sounding at this moment on sources under the AudioManager, with " loop"
    // added for looping ones, as in "sound_blender_mixing loop". A source's clip is read only once
    // it is known to be playing.
    std::vector<std::string> Playing() {
        std::vector<std::string> clips;
        for (auto* s : AudioManager::Instance()->gameObject()->GetComponentsInChildren<AudioSource>())
            if (s->isPlaying()) clips.push_back(s->clip->name() + (s->loop() ? " loop" : ""));
        return clips;
    }
    // Looks up the audio system's running count for a clip, so sounds that have already ended
    // still count. A clip with no entry gives 0, and find() avoids adding one.
    int Plays(const std::string& clip) {
        auto& counts = h.engine().GetSystem<AudioSystem>()->playCounts();
        auto it = counts.find(clip);
        return it == counts.end() ? 0 : it->second;
    }
    // Holds finger 0 on the scene's empty corner for `seconds`, leaving it down.
    void HoldScene(double seconds) {
        // This point lies clear of the rig's buttons: Again, the nearest across, ends at x = 640,
        // and Next starts at y = 1660.
        h.TouchDown(0, 900.0f, 900.0f);
        h.StepSeconds(seconds);
    }
    // The extra step lets the game see the finger lifted before a test checks the result.
    void Release() {
        h.TouchUp(0);
        h.Step();
    }

    HeadlessHarness h;
    // The pointers from here to toppingTpl are borrowed: they are null until SetUp fills them in,
    // and the rig never deletes what they point to.
    RecordingHaptics* haptics = nullptr;
    FakeAds* ads = nullptr;
    GameObject* world = nullptr;
    GameObject* panel = nullptr;
    GameObject* blenderObject = nullptr;
    GameObject* slicer = nullptr;
    GameObject* blade = nullptr;
    BlenderController* blender = nullptr;
    LiquidEmitter* emitter = nullptr;
    GameObject* decorTpl = nullptr;
    GameObject* toppingTpl = nullptr;
    // Owns every record. Each is allocated on its own, so growing this vector leaves the pointers
    // in the lists below valid.
    std::vector<std::unique_ptr<ItemData>> items;
    std::vector<const ItemData*> glasses, fruits, toppings, decors;
};

}  // namespace juicetest
