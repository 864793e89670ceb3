#pragma once

namespace sip {
class GameObject;
class Toggle;
}  // namespace sip

namespace game {
class ItemButton;
}

namespace content::ui {

// Templates the list holders copy, kept in the engine's template scene. Each call makes a new one.
// A recipe tile and an item slot: a button with the picture and the lock icon ("lockIcon").
game::ItemButton* RecipeButtonTemplate();
game::ItemButton* ItemButtonTemplate();
// A page of the recipe list: a grid of three columns.
sip::GameObject* RecipePageTemplate();
// A pagination dot; its check mark shows the current page.
sip::Toggle* PaginationDotTemplate();

}  // namespace content::ui
