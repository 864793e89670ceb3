/*
 * Assembles the hidden play panel in two layers. Under PlayUI, which carries a UIGroup, go the
 * toolbar, its halos and the three item menus; the photo flash, the notes and the developer button
 * hang directly on the panel, outside that group. ItemMenu fills each menu from a catalogue list
 * while the panel is being built, so the catalogue must hold those lists by then. The toolbar
 * controller receives its buttons here, and the menus go back to the caller in BobaPanelObjects.
 */
#include "content/ui/BobaPlayPanel.h"

#include <algorithm>
#include <string>

#include "content/ui/ItemTemplates.h"
#include "content/ui/Moments.h"
#include "content/ui/ScreenLayout.h"
#include "content/ui/Texts.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/boba/UIContentHolder.h"
#include "game/boba/ToolbarToggleLook.h"
#include "game/boba/UIGameplayButtonsController.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"
#include "game/ui/UIManagerCheat.h"

namespace content::ui {
namespace {

constexpr float kEdge = 24.0f;         // from the safe area's edges
constexpr float kButton = 150.0f;      // toolbar buttons
// Measured from the safe area's top to the centre of the first button, not to its upper edge; the
// topping column's start adds half a button for that reason.
constexpr float kToolbarTop = 430.0f;  // below the dispensers
constexpr float kToolbarStep = 178.0f;
constexpr float kRow = 250.0f;     // the bottom menus' height
constexpr float kColumn = 250.0f;  // the topping menu's width

sip::Button* ToolbarButton(sip::Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                           const char* art, const char* icon) {
    sip::GameObject* go = Element(name, parent, anchor, position, {kButton, kButton});
    sip::Button* b = AnimatedButton(go, art);
    Icon(go, "Icon", icon, 0.6f);
    return b;
}

// A menu: its card, a scrolling viewport and the holder of its item buttons, built from `list`.
sip::GameObject* ItemMenu(sip::Transform& parent, const char* name, const char* list, bool vertical,
                          glm::vec2 anchor, glm::vec2 position, glm::vec2 size, game::ItemButton* templ) {
    sip::GameObject* menu = Element(name, parent, anchor, position, size);
    menu->SetActive(false);
    Picture(menu, vertical ? "card_tall" : "card_wide");
    sip::GameObject* view = sip::UI::CreateElement("Viewport", menu->transform());
    view->GetComponent<sip::RectTransform>()->Stretch(18.0f, 18.0f, 18.0f, 26.0f);
    Picture(view, "", sip::Color::Clear());  // catches drags between the buttons
    view->AddComponent<sip::RectMask>();
    auto* scroll = view->AddComponent<sip::ScrollList>();
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;

    sip::GameObject* content = sip::UI::CreateElement("UIContentHolder", view->transform());
    auto* rt = content->GetComponent<sip::RectTransform>();
    if (vertical) {
        // Anchored across the viewport's full width at its top edge with a top pivot, so the width
        // follows the viewport and the fitted height grows downwards from the first item. The
        // horizontal case does the same from the left edge.
        rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rt->SetPivot({0.5f, 1.0f});
        rt->SetSizeDelta({0.0f, 0.0f});
        auto* layout = content->AddComponent<sip::VerticalLayoutGroup>();
        layout->spacing = 14.0f;
        layout->padding = {12.0f, 12.0f, 12.0f, 12.0f};
        layout->childAlignment = sip::Alignment::UpperCenter;
        layout->fitContent = true;
    } else {
        rt->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        rt->SetPivot({0.0f, 0.5f});
        rt->SetSizeDelta({0.0f, 0.0f});
        auto* layout = content->AddComponent<sip::HorizontalLayoutGroup>();
        layout->spacing = 14.0f;
        layout->padding = {12.0f, 12.0f, 12.0f, 12.0f};
        layout->childAlignment = sip::Alignment::MiddleLeft;
        layout->fitContent = true;
    }
    rt->SetAnchoredPosition({0.0f, 0.0f});
    scroll->content = rt;
    auto* holder = content->AddComponent<game::UIContentHolder>();
    // The template and the list have to be set before InitializeItems, which builds the buttons
    // from them.
    holder->itemButtonTemplate = templ;
    holder->dataList = game::Catalogue::Shared().List(list);
    holder->InitializeItems();
    return menu;
}

}  // namespace

BobaPanelObjects BuildBobaPlayPanel(sip::Transform& safeArea, const ScreenLayout& layout) {
    BobaPanelObjects o;
    sip::GameObject* panel = Cover("panelGameplayNormal", safeArea);
    panel->SetActive(false);
    o.panel = panel;
    // The toolbar and the menus, which the photo leaves out and the developer switch hides.
    sip::GameObject* playUi = Cover("PlayUI", panel->transform());
    auto* group = playUi->AddComponent<sip::UIGroup>();
    sip::Transform& p = playUi->transform();

    auto* toolbar = sip::GameObject::Create("UIGameplayButtonsController", p)
                        ->AddComponent<game::UIGameplayButtonsController>();
    const glm::vec2 topLeft{0.0f, 1.0f}, topRight{1.0f, 1.0f};
    // Centre of a button that stands kEdge from the side: 24 + 75 = 99. The right column uses -x
    // from the right anchor.
    const float x = kEdge + kButton / 2;
    toolbar->buttonBack =
        ToolbarButton(p, "buttonBack", topLeft, {x, -kToolbarTop}, "button_round_pink", "icon_back");
    // This order is shared by icons, right, halos and menus below: the first three entries are the
    // toggles, the photo button is last. Moving one means moving it in each array and in the
    // assignments to the toolbar.
    const char* names[] = {"buttonTopping", "buttonStraw", "buttonCup", "buttonPhoto"};
    const char* icons[] = {"icon_topping", "icon_straw", "icon_cup", "icon_camera"};
    sip::Button* right[4];
    sip::GameObject* halos[3] = {};
    for (int i = 0; i < 4; ++i) {
        // Steps down from the first button, -430, -608, -786, -964, which leaves 28 units between
        // neighbours.
        const glm::vec2 at{-x, -kToolbarTop - i * kToolbarStep};
        // Behind the toggles: lit while the toggle's menu is open.
        if (i < 3) {
            // Created before its button, so it is the earlier sibling and draws beneath. At 178
            // against the button's 150 it shows as a 14-unit ring, and a corner radius of half its
            // size makes it a circle.
            halos[i] = Element(std::string(names[i]) + "Open", p, topRight, at, glm::vec2(kButton + 28.0f));
            sip::Image* halo = Picture(halos[i], "", colors::Rose);
            halo->cornerRadius = (kButton + 28.0f) / 2.0f;
            halo->raycastTarget = false;
            halos[i]->SetActive(false);
        }
        right[i] = ToolbarButton(p, names[i], topRight, at, "button_round_white", icons[i]);
    }
    toolbar->buttonTopping = right[0];
    toolbar->buttonStraw = right[1];
    toolbar->buttonCup = right[2];
    toolbar->buttonPhoto = right[3];

    // The bottom row sits above the banner; the topping column between the back button and that row.
    game::ItemButton* templ = ItemButtonTemplate();
    float rowBottom = layout.bannerHeight + kEdge;
    // Capped at 1000 and otherwise inset by kEdge on both sides: a safe width of 1080 gives 1000,
    // one of 900 gives 852.
    float rowWidth = std::min(1000.0f, layout.safe.x - 2 * kEdge);
    o.menuStraws = ItemMenu(p, "menuStraws", game::CatalogueLists::bobaStraws, false, {0.5f, 0.0f},
                            {0.0f, rowBottom + kRow / 2}, {rowWidth, kRow}, templ);
    o.menuCups = ItemMenu(p, "menuCups", game::CatalogueLists::bobaCups, false, {0.5f, 0.0f},
                          {0.0f, rowBottom + kRow / 2}, {rowWidth, kRow}, templ);
    float columnTop = kToolbarTop + kButton / 2 + kEdge;
    float columnBottom = rowBottom + kRow + kEdge;
    // With a safe height of 1920 and a banner of 150, columnTop is 529, rowBottom 174,
    // columnBottom 448 and the column 943 high. On a short screen the height stops shrinking at
    // kRow, and the column may then reach down over the bottom row.
    float columnHeight = std::max(kRow, layout.safe.y - columnTop - columnBottom);
    o.menuIngredients =
        ItemMenu(p, "menuIngredients", game::CatalogueLists::bobaToppings, true, topLeft,
                 {kEdge + kColumn / 2, -columnTop - columnHeight / 2}, {kColumn, columnHeight}, templ);
    sip::GameObject* menus[3] = {o.menuIngredients, o.menuStraws, o.menuCups};
    for (int i = 0; i < 3; ++i) {
        auto* look = right[i]->gameObject()->AddComponent<game::ToolbarToggleLook>();
        look->menu = menus[i];
        look->halo = halos[i];
    }

    // The photo: a flash over everything and a short note.
    sip::GameObject* flash = Cover("PhotoFlash", panel->transform());
    sip::Image* white = Picture(flash, "", sip::Color::White());
    white->raycastTarget = false;
    flash->SetActive(false);
    // Each note says where the photo went, or why it could not be saved, in a line below its caption.
    auto note = [&](const char* name, Texts::Id caption, sip::Handle<sip::Text>& detail) {
        sip::GameObject* n =
            Element(name, panel->transform(), {0.5f, 1.0f}, {0.0f, -kToolbarTop - 20.0f}, {680.0f, 190.0f});
        Picture(n, "pill_note")->raycastTarget = false;
        Label(Element("Caption", n->transform(), {0.5f, 0.5f}, {0.0f, 38.0f}, {620.0f, 80.0f}), caption, 50,
              colors::White);
        // Starts empty; the handle passed by reference is a field of the toolbar, which gives it
        // access to this line's text later.
        detail = PlainLabel(Element("Detail", n->transform(), {0.5f, 0.5f}, {0.0f, -36.0f}, {620.0f, 70.0f}), "",
                            24, colors::White, false);
        n->SetActive(false);
        return n;
    };
    toolbar->photoFlash = flash;
    toolbar->photoNote = note("PhotoNote", &Texts::photoSaved, toolbar->photoNoteWhere);
    toolbar->photoFailedNote = note("PhotoFailedNote", &Texts::photoFailed, toolbar->photoFailedWhy);

    // The developer switch's hide button, for clean captures.
    if (sip::LaunchOptions::Current().cheat) {
        // Parented to the panel instead of PlayUI: the button must stay outside the group it
        // hides, or it would vanish with the toolbar and could not be pressed again.
        sip::Transform& outside = panel->transform();
        auto* cheat =
            sip::GameObject::Create("UIManagerCheat", outside)->AddComponent<game::UIManagerCheat>();
        cheat->buttonHide = ToolbarButton(outside, "buttonHide", topLeft, {x + kButton + kEdge, -kToolbarTop},
                                          "button_round_white", "icon_close");
        cheat->uiGroup = group;
    }
    BuildBobaMoments(*panel, layout);
    return o;
}

}  // namespace content::ui
