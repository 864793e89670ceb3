/*
 * Tests the item lists of the boba screen: paged recipes, plain item menus, the buttons in them,
 * and the toolbar that opens the menus. Small builder structs assemble the scene objects by hand,
 * and FrontEndRig calls them back to fill its scene, then supplies taps, logged events, saved data
 * and a scripted ad service. Data flows from catalogue records through a content holder into
 * ItemButton copies, and a tap then goes through the lock, ad and spawn-area rules before the item
 * is published on its Observer topic. The records are held by raw pointer, so each test declares
 * them ahead of its rig.
 */
#include <gtest/gtest.h>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/boba/IngredientController.h"
#include "game/boba/UIBobaContentHolder.h"
#include "game/boba/UIContentHolder.h"
#include "game/boba/UIGameplayButtonsController.h"
#include "game/core/ItemPayload.h"
#include "game/shell/GameManager.h"
#include "game/shell/UIGameplayScrollViewsController.h"
#include "game/ui/FrontEndRig.h"

using namespace sip;
using namespace game;
using frontend_test::Box;
using frontend_test::FrontEndRig;

namespace {

// Catalogue records owned by the test: cups 1..10, recipes in their cups, toppings.
struct Items {
    // Each record has its own heap allocation, so the pointers handed out by Add stay valid when
    // the vector grows.
    std::vector<std::unique_ptr<ItemData>> plain;
    std::vector<std::unique_ptr<BobaItemData>> recipes;

    // The returned pointer is borrowed and lives as long as this Items. The locked flag is only
    // the catalogue's starting value; later tests show the saved state overriding it.
    const ItemData* Add(ItemType type, int id, std::string name, bool locked = false) {
        auto item = std::make_unique<ItemData>();
        item->itemType = type;
        item->itemId = id;
        item->name = std::move(name);
        item->itemLock = locked;
        plain.push_back(std::move(item));
        return plain.back().get();
    }
    // A recipe gets no lock flag of its own here. Its cup decides, so a recipe made with a locked
    // cup comes out locked.
    const BobaItemData* Recipe(int id, const ItemData* cup) {
        auto r = std::make_unique<BobaItemData>();
        r->itemType = ItemType::Boba;
        r->itemId = id;
        r->name = "Boba_" + std::to_string(id);
        r->additionalCup = cup;
        recipes.push_back(std::move(r));
        return recipes.back().get();
    }
};

// A button template as the content makes it: a picture, a lock icon, the ItemButton.
ItemButton* ButtonTemplate() {
    // The template goes into the template scene, apart from the scene under test, and the holders
    // make their buttons from it.
    GameObject* go = GameObject::Create("ItemTemplate", Engine::Get().templateScene());
    go->AddComponent<RectTransform>()->SetSizeDelta({150, 150});
    go->AddComponent<Image>();
    auto* item = go->AddComponent<ItemButton>();
    item->button = go->AddComponent<Button>();
    // The child's name matters: Shop::LockShown finds the icon by the path of the button followed
    // by "/lockIcon".
    item->lockIcon = UI::CreateElement("lockIcon", go->transform());
    return item;
}

// Borrowed pointers into a recipe list's scene objects, filled in by Build, which must run before
// Fills or any other use.
struct RecipeList {
    UIBobaContentHolder* holder = nullptr;
    PageView* view = nullptr;
    GameObject* dots = nullptr;

    // The canvas is kept inactive while the parts are wired together and the items are built, and
    // is switched on as the last step, so nothing in it becomes active half assembled.
    void Build(const std::vector<const BobaItemData*>& recipes, int perPage) {
        GameObject* canvas = UI::CreateCanvas("Canvas");
        canvas->SetActive(false);
        GameObject* viewport = Box("pagedScroll", canvas->transform(), {0, 0}, {800, 800});
        view = viewport->AddComponent<PageView>();
        view->content = UI::CreateElement("content", viewport->transform())->GetComponent<RectTransform>();
        dots = UI::CreateElement("pagination", canvas->transform());
        view->pagination = dots;
        GameObject* page = GameObject::Create("Page", Engine::Get().templateScene());
        page->AddComponent<RectTransform>();
        GameObject* dot = GameObject::Create("Dot", Engine::Get().templateScene());
        dot->AddComponent<RectTransform>();
        // The holder sits beside the viewport, not above it, so a test can switch it off and on to
        // force a refresh without touching the pages.
        holder = GameObject::Create("Holder", canvas->transform())->AddComponent<UIBobaContentHolder>();
        holder->pagedScroll = view;
        holder->content = view->content;
        holder->pagination = dots->AddComponent<ToggleGroup>();
        holder->subContent = page;
        holder->toggleTemplate = dot->AddComponent<Toggle>();
        holder->itemButtonTemplate = ButtonTemplate();
        holder->bobaDataList = recipes;
        holder->contentPerPanel = perPage;
        // Everything assigned above is input to this call: the records, the page size, the page,
        // toggle and button templates, and the parents for the copies.
        holder->InitializeItems();
        canvas->SetActive(true);
    }
    // Returns the number of buttons on each page, in page order. Ten recipes at nine per page give
    // {9, 1}.
    std::vector<int> Fills() const {
        std::vector<int> out;
        for (auto& p : holder->subContentList)
            out.push_back(static_cast<int>(p->transform().children().size()));
        return out;
    }
};

TEST(UIBobaContentHolder, RecipesFillWholePagesInOrderWithOneToggleEach) {
    struct Case {
        int recipes, perPage;
        std::vector<int> fills;
    };
    // The rows cover the page boundaries. No recipes give no page at all, nine of nine give one
    // full page with no empty one after it, and a tenth opens a second page. Twenty split as 9 + 9
    // + 2.
    const Case cases[] = {
        {0, 9, {}}, {1, 9, {1}}, {9, 9, {9}}, {10, 9, {9, 1}}, {20, 9, {9, 9, 2}}, {6, 3, {3, 3}},
    };
    for (const Case& c : cases) {
        Items items;
        const ItemData* cup = items.Add(ItemType::Cup, 1, "Cup_1");
        std::vector<const BobaItemData*> recipes;
        for (int i = 1; i <= c.recipes; ++i) recipes.push_back(items.Recipe(i, cup));
        RecipeList list;
        // The rig is declared last and so destroyed first, while the list and the records its
        // buttons refer to still exist.
        FrontEndRig rig([&](Scene&) { list.Build(recipes, c.perPage); });
        EXPECT_EQ(list.Fills(), c.fills) << c.recipes << " per " << c.perPage;
        EXPECT_EQ(list.view->pageCount(), static_cast<int>(c.fills.size()));
        EXPECT_EQ(list.dots->transform().children().size(), c.fills.size());
        // Must be an ASSERT, since the loop below indexes this list and a shorter one would be
        // read past its end.
        ASSERT_EQ(list.holder->instantiatedList.size(), static_cast<size_t>(c.recipes));
        for (int i = 0; i < c.recipes; ++i) {
            ItemButton* b = list.holder->instantiatedList[i].get();
            EXPECT_EQ(b->GetBobaItemData(), recipes[i]);
            EXPECT_EQ(b->gameObject()->name(), "Item_Boba_" + std::to_string(i + 1));
            // Integer division gives the page. At nine per page, index 8 is on page 0 and index 9,
            // recipe 10, is on page 1.
            EXPECT_EQ(b->transform().parent(), &list.holder->subContentList[i / c.perPage]->transform());
        }
        // Building again replaces everything.
        list.holder->InitializeItems();
        // The counts are read without a step in between, so the old pages and toggles have to be
        // gone from their parents by the time InitializeItems returns. Leftovers from ten recipes
        // would show as four toggles instead of two.
        EXPECT_EQ(list.view->pageCount(), static_cast<int>(c.fills.size()));
        EXPECT_EQ(list.dots->transform().children().size(), c.fills.size());
    }
}

// A menu whose content object carries the holder itself, unlike RecipeList. Refreshing it
// therefore means switching the menu off and on.
struct PlainList {
    UIContentHolder* holder = nullptr;
    GameObject* menu = nullptr;
    // Leaves the menu inactive, so a caller that wants to tap its buttons has to activate it. The
    // child "Old" is there before the holder runs, which lets a test tell replaced children from
    // untouched ones.
    void Build(std::vector<const ItemData*> data) {
        GameObject* canvas = UI::CreateCanvas("Canvas");
        menu = UI::CreateElement("menuCups", canvas->transform());
        menu->SetActive(false);
        GameObject* content = UI::CreateElement("UIContentHolder", menu->transform());
        content->GetComponent<RectTransform>()->Stretch();
        content->AddComponent<HorizontalLayoutGroup>()->spacing = 10.0f;
        UI::CreateElement("Old", content->transform());
        holder = content->AddComponent<UIContentHolder>();
        holder->itemButtonTemplate = ButtonTemplate();
        holder->dataList = std::move(data);
        holder->InitializeItems();
    }
    // Names are returned in child order, so the comparison checks the sorting as well as the set
    // of buttons.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (Transform* c : holder->transform().children()) out.push_back(c->gameObject()->name());
        return out;
    }
};

TEST(UIContentHolder, SortsByAssetNameAndReplacesTheChildrenButAnEmptyListLeavesThem) {
    Items items;
    std::vector<const ItemData*> data = {items.Add(ItemType::Cup, 2, "Cup_2"),
                                         items.Add(ItemType::Cup, 10, "Cup_10"),
                                         items.Add(ItemType::Cup, 1, "Cup_1")};
    PlainList list;
    FrontEndRig rig([&](Scene&) { list.Build(data); });
    // Ordinary text order: "Cup_10" before "Cup_2".
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"Item_Cup_1", "Item_Cup_10", "Item_Cup_2"}));
    EXPECT_EQ(list.holder->dataList[1]->itemId, 10);

    // With no data the holder returns without clearing, so the earlier child is still the only
    // one.
    PlainList empty;
    FrontEndRig rig2([&](Scene&) { empty.Build({}); });
    EXPECT_EQ(empty.Names(), (std::vector<std::string>{"Old"}));
}

// A recipe list and a cup menu over the same saved state, with a subscriber on every item topic.
struct Shop {
    Items items;
    RecipeList recipes;
    PlainList cups;
    const ItemData *openCup = nullptr, *lockedCup = nullptr, *lockedTopping = nullptr;
    std::vector<std::pair<ItemType, int>> published;
    IngredientController* spawn = nullptr;

    // Recipe 1 uses the open cup and recipe 7 the locked one, which gives both lists an item in
    // each state over the same two cups. Must run inside the rig's callback, because it creates
    // scene objects and subscribes to the Observer.
    void Build() {
        openCup = items.Add(ItemType::Cup, 1, "Cup_1");
        lockedCup = items.Add(ItemType::Cup, 4, "Cup_4", true);
        lockedTopping = items.Add(ItemType::Topping, 8, "Topping_8", true);
        recipes.Build({items.Recipe(1, openCup), items.Recipe(7, lockedCup)}, 9);
        cups.Build({openCup, lockedCup, lockedTopping});
        cups.menu->SetActive(true);
        spawn = GameObject::Create("IngredientController")->AddComponent<IngredientController>();
        // Cup, topping and recipe topics are heard. A straw would not appear in published.
        for (ItemType t : {ItemType::Cup, ItemType::Topping, ItemType::Boba})
            Observer::Instance()->AddObserver(ItemTopic(t), CallBackObserver::Bind(this, &Shop::Heard));
    }
    // Records type and id in order of arrival. The payload must carry an item, since it is read
    // directly.
    void Heard(const Payload& p) {
        const ItemData* item = ItemFromPayload(p);
        published.emplace_back(item->itemType, item->itemId);
    }
    // The lock counts as shown when the path lookup finds the icon, so the button must be
    // reachable by that name too.
    bool LockShown(const std::string& name) const {
        return Engine::Get().FindByPath(name + "/lockIcon") != nullptr;
    }
};

TEST(ItemButton, ALockedItemIsUnlockedSavedAndPublishedOnlyWhenTheRewardIsEarned) {
    Shop shop;
    FrontEndRig rig([&](Scene&) { shop.Build(); });
    ASSERT_TRUE(shop.LockShown("Item_Topping_8"));
    shop.spawn->isObjectInsde = true;  // the spawn area is busy: the reward's drop does not wait

    rig.Tap("Item_Topping_8");
    EXPECT_EQ(rig.ads->calls, (std::vector<std::string>{"ShowRewarded"}));
    EXPECT_EQ(rig.Events().back(), "Gameplay_btn_topping_tap");
    EXPECT_TRUE(rig.h.log().Contains(
        "[info] FIREBASE EVENT : Gameplay_btn_topping_tap / paramKey:item_id / paramValue:8"));
    EXPECT_TRUE(shop.published.empty());

    rig.ads->pendingReward = nullptr;  // left early: nothing changes
    EXPECT_TRUE(rig.data->IsItemLocked(ItemType::Topping, 8));
    // The first request was dropped, so a new tap is needed to get another pending reward for
    // Grant to pay out.
    rig.Tap("Item_Topping_8");
    rig.ads->Grant();
    EXPECT_FALSE(rig.data->IsItemLocked(ItemType::Topping, 8));
    EXPECT_FALSE(shop.LockShown("Item_Topping_8"));
    // Comparing the whole list, not just its last entry, proves that the abandoned ad published
    // nothing and the earned one published once.
    EXPECT_EQ(shop.published, (std::vector<std::pair<ItemType, int>>{{ItemType::Topping, 8}}));
    EXPECT_EQ(rig.ads->Count("ShowInterstitial"), 0);
}

TEST(ItemButton, AnUnlockedCupWaitsForTheSpawnAreaButARecipeNever) {
    Shop shop;
    FrontEndRig rig([&](Scene&) { shop.Build(); });
    shop.spawn->isObjectInsde = true;
    rig.Tap("Item_Cup_1");
    EXPECT_EQ(rig.Events().back(), "Gameplay_btn_glasses_tap");
    EXPECT_TRUE(shop.published.empty());
    EXPECT_EQ(rig.ads->Count("ShowInterstitial"), 0);

    // The recipe is pressed through its handler, not by a screen tap, so its position under the
    // other menu does not matter.
    shop.cups.menu->SetActive(false);
    shop.recipes.holder->gameObject()->SetActive(true);
    shop.recipes.holder->instantiatedList[0]->OnButtonClickHandler();
    EXPECT_EQ(rig.Events().back(), "Home_btn_boba_tap");
    EXPECT_EQ(shop.published, (std::vector<std::pair<ItemType, int>>{{ItemType::Boba, 1}}));
    // One entry in total: the refused cup tap asked for no ad, while the recipe showed an
    // interstitial although the area was still busy.
    EXPECT_EQ(rig.ads->calls, (std::vector<std::string>{"ShowInterstitial"}));

    shop.spawn->isObjectInsde = false;
    shop.cups.menu->SetActive(true);
    rig.Tap("Item_Cup_1");
    EXPECT_EQ(shop.published.back(), (std::pair<ItemType, int>{ItemType::Cup, 1}));
}

TEST(ItemButton, ARecipeSharesItsCupsLockAndBothListsShowAnUnlockMadeElsewhereAtTheirNextRefresh) {
    Shop shop;
    FrontEndRig rig([&](Scene&) { shop.Build(); });
    // The holder keeps the order it was given, so index 1 is recipe 7, the one in the locked cup.
    ItemButton* recipe7 = shop.recipes.holder->instantiatedList[1].get();
    ASSERT_TRUE(recipe7->IsLocked());
    EXPECT_TRUE(shop.LockShown("Item_Boba_7"));

    // The recipe's reward unlocks its cup.
    recipe7->OnButtonClickHandler();
    rig.ads->Grant();
    EXPECT_FALSE(rig.data->IsItemLocked(ItemType::Cup, 4));
    EXPECT_EQ(shop.published.back(), (std::pair<ItemType, int>{ItemType::Boba, 7}));
    EXPECT_TRUE(shop.LockShown("Item_Cup_4"));  // the open cup menu shows it at its next enable
    shop.cups.menu->SetActive(false);
    shop.cups.menu->SetActive(true);
    EXPECT_FALSE(shop.LockShown("Item_Cup_4"));

    // The saved state decides from the first refresh on, whatever the catalogue flag says.
    rig.data->lockedGlassIds = "1";
    // Editing the saved string tells nobody, so the holder is switched off and on to read it
    // again. Cup 1 is open in the catalogue but now listed as locked, and recipe 1, served in that
    // cup, shows the lock.
    shop.recipes.holder->gameObject()->SetActive(false);
    shop.recipes.holder->gameObject()->SetActive(true);
    EXPECT_TRUE(shop.LockShown("Item_Boba_1"));
}

// The toolbar over the three menus.
struct Toolbar {
    UIGameplayButtonsController* bar = nullptr;
    GameObject *panel = nullptr, *menus[3] = {};
    UIGameplayScrollViewsController* switcher = nullptr;
    void Build() {
        GameObject* canvas = UI::CreateCanvas("Canvas");
        panel = UI::CreateElement("panelGameplayNormal", canvas->transform());
        panel->GetComponent<RectTransform>()->Stretch();
        auto* holder = GameObject::Create("UIGameplayButtonsController", panel->transform());
        // The controller is added to an inactive object and activated only after its four button
        // fields are set, so it never becomes active with empty handles.
        holder->SetActive(false);
        bar = holder->AddComponent<UIGameplayButtonsController>();
        const char* names[] = {"buttonTopping", "buttonStraw", "buttonCup", "buttonPhoto"};
        Handle<Button>* fields[] = {&bar->buttonTopping, &bar->buttonStraw, &bar->buttonCup,
                                    &bar->buttonPhoto};
        // The buttons stand at heights 400, 200, 0 and -200 and are 150 tall, which leaves a gap
        // of 50, so a tap hits just one.
        for (int i = 0; i < 4; ++i)
            *fields[i] = Box(names[i], panel->transform(), {400, 400 - 200.0f * i}, {150, 150})
                             ->AddComponent<Button>();
        holder->SetActive(true);
        switcher = GameObject::Create("Menus")->AddComponent<UIGameplayScrollViewsController>();
        for (int i = 0; i < 3; ++i) {
            menus[i] = GameObject::Create(std::string("menu") + std::to_string(i));
            menus[i]->SetActive(false);
        }
        switcher->menuIngredients = menus[0];
        switcher->menuStraws = menus[1];
        switcher->menuCups = menus[2];
    }
    // One digit per menu in the order topping, straw, cup. "101" means toppings and cups are open.
    // It reads each menu's own flag, whatever its parents are.
    std::string Open() const {
        std::string s;
        for (GameObject* m : menus) s += m->activeSelf() ? '1' : '0';
        return s;
    }
};

TEST(UIGameplayButtonsController, TogglesOpenAndCloseTheMenusStrawsAndCupsExcludingEachOther) {
    Toolbar t;
    FrontEndRig rig([&](Scene&) { t.Build(); });
    struct Step {
        const char* button;
        const char* open;  // topping, straw, cup
        const char* event;
    };
    // The rows build on each other, each starting from the menus the row before left open, so they
    // cannot be reordered freely. In row three the cup button turns "110" into "101": straws
    // close, toppings stay. The photo button logs its event and moves no menu.
    const Step steps[] = {
        {"buttonTopping", "100", "Gameplay_btn_topping_tap"},
        {"buttonStraw", "110", "Gameplay_btn_straw_tap"},
        {"buttonCup", "101", "Gameplay_btn_glasses_tap"},
        {"buttonCup", "100", "Gameplay_btn_glasses_tap"},
        {"buttonStraw", "110", "Gameplay_btn_straw_tap"},
        {"buttonStraw", "100", "Gameplay_btn_straw_tap"},
        {"buttonTopping", "000", "Gameplay_btn_topping_tap"},
        {"buttonPhoto", "000", "Gameplay_btn_camera_tap"},
    };
    for (const Step& s : steps) {
        rig.Tap(s.button);
        EXPECT_EQ(t.Open(), s.open) << s.button;
        EXPECT_EQ(rig.Events().back(), s.event);
    }
}

TEST(UIGameplayButtonsController, AfterTheMenusWereClosedElsewhereTheFirstTapOpensAgain) {
    Toolbar t;
    FrontEndRig rig([&](Scene&) { t.Build(); });
    rig.Tap("buttonTopping");
    rig.Tap("buttonCup");
    ASSERT_EQ(t.Open(), "101");
    // Back to the menu and in again: the mode's preparation closes every menu.
    t.panel->SetActive(false);
    // The menus close while the panel, and with it the toolbar, is inactive. If the toolbar still
    // believed toppings were open, the next tap would close them and give "000" instead of "100".
    t.switcher->CloseAllMenu();
    t.panel->SetActive(true);
    rig.Tap("buttonTopping");
    EXPECT_EQ(t.Open(), "100");
    rig.Tap("buttonCup");
    EXPECT_EQ(t.Open(), "101");
}

}  // namespace
