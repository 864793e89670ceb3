/*
 * Builds the prototypes for the recipe list and the item menus in the template scene, away from
 * the visible UI. SlotTemplate makes both kinds of slot, which differ only in name, size and
 * picture fraction, and links the parts into an ItemButton so that code using a copy need not
 * search for them. The page and the dot complete the paged recipe list.
 */
#include "content/ui/ItemTemplates.h"

#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "game/boba/ItemButton.h"

namespace content::ui {
namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};

game::ItemButton* SlotTemplate(const char* name, glm::vec2 size, float pictureFraction) {
    sip::GameObject* go = sip::GameObject::Create(name, sip::Engine::Get().templateScene());
    go->AddComponent<sip::RectTransform>()->SetSizeDelta(size);
    sip::Button* button = AnimatedButton(go, "slot_bg");
    // The picture scales with the slot: 190 * 0.74 gives 140.6 units. It sits 4 units above the
    // centre.
    sip::Image* picture =
        Picture(Element("Picture", go->transform(), kCentre, {0.0f, 4.0f}, size * pictureFraction), "");
    picture->preserveAspect = true;
    // Presses pass through the picture to the button behind it.
    picture->raycastTarget = false;
    // Placed from the top right corner. On a 190 slot the centre is 38 units in and the icon 68.4
    // wide, which leaves 3.8 to each edge.
    sip::GameObject* lock =
        Element("lockIcon", go->transform(), {1.0f, 1.0f}, {-size.x * 0.2f, -size.y * 0.2f}, size * 0.36f);
    Picture(lock, "icon_lock")->raycastTarget = false;
    auto* item = go->AddComponent<game::ItemButton>();
    item->image = picture;
    item->button = button;
    item->lockIcon = lock;
    return item;
}

}  // namespace

game::ItemButton* RecipeButtonTemplate() {
    return SlotTemplate("RecipeTemplate", {250.0f, 270.0f}, 0.86f);
}

game::ItemButton* ItemButtonTemplate() {
    return SlotTemplate("ItemTemplate", {190.0f, 190.0f}, 0.74f);
}

sip::GameObject* RecipePageTemplate() {
    sip::GameObject* page = sip::GameObject::Create("PageTemplate", sip::Engine::Get().templateScene());
    page->AddComponent<sip::RectTransform>();
    auto* grid = page->AddComponent<sip::GridLayoutGroup>();
    // Must match the size given to RecipeTemplate. Three columns take 3 * 250 + 2 * 30 = 810
    // units.
    grid->cellSize = {250.0f, 270.0f};
    grid->spacing = {30.0f, 30.0f};
    grid->columns = 3;
    grid->childAlignment = sip::Alignment::UpperCenter;
    grid->padding.top = 30.0f;
    return page;
}

sip::Toggle* PaginationDotTemplate() {
    sip::GameObject* dot = sip::GameObject::Create("DotTemplate", sip::Engine::Get().templateScene());
    dot->AddComponent<sip::RectTransform>()->SetSizeDelta({40.0f, 40.0f});
    sip::Image* back = Picture(dot, "", colors::Hex(0xf6c6d4));
    // Half of the 40 unit side, which makes the square a disc.
    back->cornerRadius = 20.0f;
    sip::Image* mark = Picture(Cover("On", dot->transform()), "", colors::Rose);
    mark->cornerRadius = 20.0f;
    mark->raycastTarget = false;
    auto* toggle = dot->AddComponent<sip::Toggle>();
    // The toggle shows this mark while it is on and leaves the paler disc behind it visible.
    toggle->graphic = mark;
    return toggle;
}

}  // namespace content::ui
