/*
 * Builds the juice-making panel as one hidden tree and connects it to two components on the panel
 * itself: one holds the four option rows, the other the navigation buttons and the messages. Each
 * option row is a card made by Holder, which Row then fills with three slots, so the holder has to
 * exist first. The rows, hints and finishing card are hidden one by one as well, so activating the
 * panel alone reveals none of them. Positions count from the anchor, with negative y going down.
 */
#include "content/ui/JuicePlayPanel.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "content/ui/Moments.h"
#include "content/ui/ScreenLayout.h"
#include "content/ui/Texts.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/juice/UIGameplayJuiceController.h"
#include "game/ui/CelebrateOnShow.h"
#include "game/juice/UIGameplaySelectionViewsController.h"

namespace content::ui {
namespace {

using sip::GameObject;

// Canvas units.
constexpr float kEdge = 24.0f;
constexpr float kRowHeight = 330.0f;
// Three slots of 270 at a step of 300 span 870 units, leaving 45 at each side of the card.
constexpr float kRowWidth = 960.0f;
constexpr float kRowTop = 220.0f;  // below the Back button's line
constexpr float kBackTop = 48.0f;  // clear of the screen's top edge, also while the button punches
constexpr float kSlot = 270.0f;
constexpr float kSlotStep = 300.0f;

// A picture of content/art outside ui/, that never catches presses.
sip::Image* Art(GameObject* go, const std::string& path) {
    auto* image = go->AddComponent<sip::Image>();
    image->sprite = sip::Sprite::Load(path);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

sip::Text* Caption(sip::Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                   Texts::Id text, float fontSize, sip::Color color = colors::Ink) {
    sip::Text* t = Label(Element(name, parent, {0.5f, 0.5f}, position, size), text, fontSize, color);
    t->raycastTarget = false;
    return t;
}

// A hint over the upper middle of the scene: a picture and a short line. It never catches presses,
// so holding on it still runs the blender.
GameObject* Hint(const std::string& name, sip::Transform& panel, const std::string& picture, Texts::Id text) {
    GameObject* go = Element(name, panel, {0.5f, 1.0f}, {0.0f, -440.0f}, {820.0f, 420.0f});
    Art(Element("Picture", go->transform(), {0.5f, 0.5f}, {0.0f, 50.0f}, {280.0f, 280.0f}), picture);
    Caption(go->transform(), "Text", {0.0f, -150.0f}, {820.0f, 110.0f}, text, 64.0f);
    go->SetActive(false);
    return go;
}

// Fills `holder` with three buttons of the given kind, from left to right, and returns handles to
// them in the same order for the row controller.
template <class ButtonKind>
std::vector<sip::Handle<ButtonKind>> Row(const std::string& kind, GameObject* holder) {
    std::vector<sip::Handle<ButtonKind>> row;
    for (int i = 0; i < 3; ++i) {
        // i - 1 centres the row: the slots stand at x = -300, 0 and 300.
        GameObject* slot =
            Element("listItemJuice" + kind + "_" + std::to_string(i), holder->transform(), {0.5f, 0.5f},
                    {kSlotStep * static_cast<float>(i - 1), 0.0f}, {kSlot, kSlot});
        auto* b = slot->AddComponent<ButtonKind>();
        b->button = AnimatedButton(slot, "slot_bg");
        b->image = Icon(slot, "Icon", "", 0.74f, {0.0f, 0.0f});
        GameObject* caption =
            Element("LockText", slot->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {kSlot, kSlot});
        // The veil covers the slot's full size but takes no presses, so a tap on a covered slot
        // still reaches its button. The dimming and its text hang on one object, so lockText shows
        // or hides both together.
        auto* veil = Picture(caption, "", colors::Dim);
        veil->cornerRadius = 40.0f;
        veil->raycastTarget = false;
        Caption(caption->transform(), "Text", {0.0f, -62.0f}, {250.0f, 100.0f}, &Texts::juiceHiddenSlot,
                38.0f, colors::White);
        b->lockText = caption;
        b->lockIcon = Icon(slot, "LockIcon", "icon_lock", 0.37f, {85.0f, 85.0f})->gameObject();
        // True for ItemButtonJuiceToppings itself and for types derived from it. In a template the
        // branch not taken is never instantiated, so kinds without a countText still compile.
        if constexpr (std::is_base_of_v<game::ItemButtonJuiceToppings, ButtonKind>) {
            GameObject* badge =
                Element("Count", slot->transform(), {0.5f, 0.5f}, {90.0f, -90.0f}, {90.0f, 90.0f});
            auto* disc = Picture(badge, "", colors::Rose);
            disc->cornerRadius = 45.0f;
            disc->raycastTarget = false;
            // The badge shows and hides with its count.
            b->countText = badge->AddComponent<sip::Text>();
            b->countText->text = std::to_string(game::ItemButtonJuiceToppings::maxCount);
            b->countText->fontSize = 44.0f;
            b->countText->bold = true;
            b->countText->color = colors::White;
            b->countText->raycastTarget = false;
        }
        row.emplace_back(b);
    }
    return row;
}

// A row at the top, so that the blender and the glass below stay in sight while choosing.
// On narrow canvases (tall screens) the row shrinks to fit between the edges.
GameObject* Holder(const std::string& name, sip::Transform& panel, Texts::Id title, const ScreenLayout& layout) {
    // Never above 1, so wide canvases keep the full size. With a safe width of 900, (900 - 48) /
    // 960 gives 0.8875; with 1080 the quotient is 1.075 and fit stays 1.
    const float fit = std::min(1.0f, (layout.safe.x - 2.0f * kEdge) / kRowWidth);
    // The offset uses the scaled height, so the card's top edge stays 220 units below the panel's
    // top at each scale: the centre lies 385 units down at fit 1 and about 366 at 0.8875. The size
    // passed here stays unscaled, because the local scale below shrinks the card together with its
    // children.
    GameObject* holder = Element(name, panel, {0.5f, 1.0f}, {0.0f, -(kRowHeight * fit / 2.0f + kRowTop)},
                                 {kRowWidth, kRowHeight});
    holder->transform().SetLocalScale({fit, fit, 1.0f});
    Picture(holder, "card_wide");
    Caption(holder->transform(), "Title", {0.0f, kRowHeight / 2.0f + 60.0f}, {760.0f, 80.0f}, title, 54.0f);
    holder->SetActive(false);
    return holder;
}

sip::Button* RoundButton(const std::string& name, sip::Transform& parent, glm::vec2 anchor,
                         glm::vec2 position, float size, const char* art, const char* icon) {
    GameObject* go = Element(name, parent, anchor, position, {size, size});
    sip::Button* b = AnimatedButton(go, art);
    Icon(go, "Icon", icon);
    return b;
}

}  // namespace

GameObject* BuildJuicePlayPanel(sip::Transform& parent, const ScreenLayout& layout) {
    GameObject* panel = Cover("panelGameplayJuice", parent);
    // Hidden before the two controllers are added, so that their fields are set by the time the
    // panel is first activated.
    panel->SetActive(false);
    sip::Transform& t = panel->transform();

    auto* rows = panel->AddComponent<game::UIGameplaySelectionViewsController>();
    rows->holderGlasses = Holder("holderGlasses", t, &Texts::juiceChooseGlass, layout);
    rows->holderFruits = Holder("holderFruits", t, &Texts::juiceChooseFruit, layout);
    rows->holderToppings = Holder("holderToppings", t, &Texts::juiceChooseTopping, layout);
    rows->holderDecors = Holder("holderDecors", t, &Texts::juiceChooseDecor, layout);
    rows->listItemJuiceGlasses = Row<game::ItemButtonJuiceGlasses>("Glasses", rows->holderGlasses.get());
    rows->listItemJuiceFruits = Row<game::ItemButtonJuiceFruits>("Fruits", rows->holderFruits.get());
    rows->listItemJuiceToppings = Row<game::ItemButtonJuiceToppings>("Toppings", rows->holderToppings.get());
    rows->listItemJuiceDecors = Row<game::ItemButtonJuiceDecors>("Decors", rows->holderDecors.get());

    auto* flow = panel->AddComponent<game::UIGameplayJuiceController>();
    // Each fruit's juice blends into what is already in the glass, and goes on blending to the end.
    flow->stepMixing = {8.0f};
    // kEdge and kBackTop measure to the button's rim, so half its size of 160 is added to each:
    // the button covers 48 to 208 units from the top and ends 12 units above the rows' cards.
    flow->buttonBack = RoundButton("buttonBack", t, {0.0f, 1.0f}, {kEdge + 80.0f, -(kBackTop + 80.0f)}, 160.0f,
                                   "button_pink", "icon_back");
    // Counted from the bottom right corner; half the size of 190 plus kEdge keeps its rim 24 units
    // above the banner.
    flow->buttonNext =
        RoundButton("buttonNext", t, {1.0f, 0.0f}, {-(kEdge + 95.0f), layout.bannerHeight + kEdge + 95.0f},
                    190.0f, "button_mint", "icon_next");
    flow->objectHold = Hint("objectHold", t, "juice/hints/hint_hold.svg", &Texts::juiceHintHold);
    flow->objectTap = Hint("objectTap", t, "juice/hints/hint_tap.svg", &Texts::juiceHintTap);
    flow->objectEnjoy = Hint("objectEnjoy", t, "juice/hints/hint_tilt.svg", &Texts::juiceHintEnjoy);

    // A card of its own, where the hold hint stands: the glass takes no more fruit.
    GameObject* full = Element("objectFull", t, {0.5f, 1.0f}, {0.0f, -440.0f}, {820.0f, 200.0f});
    Picture(full, "card_cream");
    Caption(full->transform(), "Text", {0.0f, 0.0f}, {760.0f, 110.0f}, &Texts::juiceGlassFull, 64.0f);
    full->SetActive(false);
    flow->objectFull = full;

    GameObject* again = Element("objectAgain", t, {0.5f, 1.0f}, {0.0f, -520.0f}, {760.0f, 520.0f});
    Picture(again, "card_cream");
    Caption(again->transform(), "Title", {0.0f, 140.0f}, {700.0f, 120.0f}, &Texts::juiceDone, 86.0f);
    flow->buttonAgain = RoundButton("buttonAgain", again->transform(), {0.5f, 0.5f}, {0.0f, -80.0f}, 220.0f,
                                    "button_pink", "icon_again");
    flow->objectAgain = again;
    // The sparkles are children of the card, so they hide with it, and at 900 units they reach
    // past its 760 by 520.
    again->AddComponent<game::CelebrateOnShow>()->celebration = Sparkles(again->transform(), 900.0f, "sound_drink_finished");
    again->SetActive(false);
    return panel;
}

}  // namespace content::ui
