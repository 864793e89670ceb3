/*
 * Builds the prototypes that list holders copy: recipe tiles, item slots, list pages and page
 * dots. Each is created in the engine's template scene and returned as the component or object its
 * holder needs. Both kinds of button share one slot builder; the recipe tile then adds a name and
 * a mark, and its size has to agree with the cells of the page grid.
 */
#include "content/ui/ItemTemplates.h"

#include "content/ui/Moments.h"
#include "content/ui/TranslatedText.h"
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

game::ItemButton* SlotTemplate(const char* name, glm::vec2 size, float pictureFraction, float lift = 4.0f) {
    sip::GameObject* go = sip::GameObject::Create(name, sip::Engine::Get().templateScene());
    go->AddComponent<sip::RectTransform>()->SetSizeDelta(size);
    sip::Button* button = AnimatedButton(go, "slot_bg");
    sip::Image* picture =
        Picture(Element("Picture", go->transform(), kCentre, {0.0f, lift}, size * pictureFraction), "");
    picture->preserveAspect = true;
    // Presses on the picture have to reach the button underneath, so it takes none itself.
    picture->raycastTarget = false;
    // Follows `size`, so one builder serves both tiles: a 190 by 190 slot gets a lock of 68.4
    // units set 38 units in from the top right corner.
    sip::GameObject* lock =
        Element("lockIcon", go->transform(), {1.0f, 1.0f}, {-size.x * 0.2f, -size.y * 0.2f}, size * 0.36f);
    Picture(lock, "icon_lock")->raycastTarget = false;
    auto* item = go->AddComponent<game::ItemButton>();
    item->image = picture;
    item->button = button;
    item->lockIcon = lock;
    item->celebration = Sparkles(go->transform(), size.x * 1.6f, "sound_unlock");
    return item;
}

}  // namespace

game::ItemButton* RecipeButtonTemplate() {
    const glm::vec2 size{250.0f, 270.0f};
    game::ItemButton* item = SlotTemplate("RecipeTemplate", size, 0.72f, 26.0f);
    sip::Transform& t = item->transform();
    // The recipe's name in the current language, under its picture.
    sip::GameObject* name = Element("Title", t, {0.5f, 0.0f}, {0.0f, 34.0f}, {size.x - 24.0f, 56.0f});
    PlainLabel(name, "", 28, colors::Ink);
    auto* translated = name->AddComponent<TranslatedText>();
    // No recipe is known yet; the name is filled in by Apply after BuildChooseBoba has created the
    // tiles.
    translated->nameOf = item;
    translated->role = FontRole::Display;
    translated->fontSize = 28.0f;
    // Drunk to the end once: a rosette in the corner.
    sip::GameObject* made = Element("madeMark", t, {0.0f, 1.0f}, {size.x * 0.18f, -size.y * 0.16f}, size * 0.3f);
    Picture(made, "icon_made")->raycastTarget = false;
    made->SetActive(false);
    item->madeMark = made;
    return item;
}

game::ItemButton* ItemButtonTemplate() {
    return SlotTemplate("ItemTemplate", {190.0f, 190.0f}, 0.74f);
}

sip::GameObject* RecipePageTemplate() {
    sip::GameObject* page = sip::GameObject::Create("PageTemplate", sip::Engine::Get().templateScene());
    page->AddComponent<sip::RectTransform>();
    auto* grid = page->AddComponent<sip::GridLayoutGroup>();
    // Must match the size in RecipeButtonTemplate. Three columns take 3 * 250 + 2 * 30 = 810 units
    // and three rows with the top padding 30 + 3 * 270 + 2 * 30 = 900, which fits the 840 by 960
    // view in BuildChooseBoba.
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
    // Half of the 40-unit side, which rounds the square into a disc.
    back->cornerRadius = 20.0f;
    sip::Image* mark = Picture(Cover("On", dot->transform()), "", colors::Rose);
    mark->cornerRadius = 20.0f;
    mark->raycastTarget = false;
    auto* toggle = dot->AddComponent<sip::Toggle>();
    toggle->graphic = mark;
    return toggle;
}

}  // namespace content::ui
