/*
 * Builds the juice mode's screen panel in code: four rows of choices, two corner buttons, three
 * hints and a closing card. Small helpers create and place an element and return the part the
 * caller must keep; BuildJuicePanel stores these in two controllers, one for the rows and one for
 * the flow. The panel, rows, hints and card all start inactive. Glyphs, icons and lock veils let
 * presses through, so the button beneath them gets the touch.
 */
#include "content/scenes/JuicePanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/juice/UIGameplayJuiceController.h"
#include "game/juice/UIGameplaySelectionViewsController.h"

namespace content {
namespace {

using sip::GameObject;

// Canvas units (1080 x 1920 reference).
constexpr float kRowHeight = 330.0f;
constexpr float kSlotSize = 270.0f;
constexpr float kSlotSpacing = 320.0f;
const sip::Color kInk{0.42f, 0.29f, 0.23f, 1.0f};
const sip::Color kDim{0.27f, 0.18f, 0.14f, 0.55f};

// `anchor` is a fraction of the parent, {0, 0} being its bottom left and {1, 1} its top right, and
// `at` is the offset from there, so elements hung from the top use a negative y.
GameObject* Element(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 at,
                    glm::vec2 size) {
    GameObject* go = sip::UI::CreateElement(name, parent->transform());
    go->GetComponent<sip::RectTransform>()->Place(anchor, at, size);
    return go;
}

// An empty path leaves the image without a sprite, as Row does for its icons. Presses are caught
// by default, so a picture laid over a button must pass false.
sip::Image* Picture(GameObject* go, const std::string& path, bool catchesPresses = true) {
    auto* image = go->AddComponent<sip::Image>();
    if (!path.empty()) image->sprite = sip::Sprite::Load(path);
    image->preserveAspect = true;
    image->raycastTarget = catchesPresses;
    return image;
}

sip::Text* Label(GameObject* parent, const std::string& text, glm::vec2 at, glm::vec2 size, float fontSize,
                 sip::Color color = kInk) {
    auto* t = Element("Text", parent, {0.5f, 0.5f}, at, size)->AddComponent<sip::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->color = color;
    return t;
}

// A round button with a white glyph on a coloured disc.
sip::Button* RoundButton(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 at,
                         float size, const std::string& disc, const std::string& glyph) {
    GameObject* go = Element(name, parent, anchor, at, {size, size});
    Picture(go, disc);
    // The glyph takes 62 percent of the disc, about 118 units on a 190 button, and sits 4 units
    // above its centre.
    Picture(Element("Glyph", go, {0.5f, 0.5f}, {0.0f, 4.0f}, {size * 0.62f, size * 0.62f}), glyph, false);
    return go->AddComponent<sip::Button>();
}

// A hint across the upper middle of the screen: a picture and a short line; it never catches presses.
GameObject* Hint(const std::string& name, GameObject* panel, const std::string& picture,
                 const std::string& text) {
    // All hints share this rectangle, so two shown together would cover each other.
    GameObject* go = Element(name, panel, {0.5f, 1.0f}, {0.0f, -440.0f}, {760.0f, 420.0f});
    Picture(Element("Picture", go, {0.5f, 0.5f}, {0.0f, 50.0f}, {280.0f, 280.0f}), picture, false);
    auto* label = Label(go, text, {0.0f, -150.0f}, {760.0f, 110.0f}, 64.0f);
    label->raycastTarget = false;
    go->SetActive(false);
    return go;
}

// Builds the three slots of one row and returns their buttons from left to right. Each slot is a
// pressable picture with an icon, a lock veil with its text and a lock picture. `kind` goes into
// the slot names, such as listItemJuiceFruits_0.
template <class ButtonKind>
std::vector<sip::Handle<ButtonKind>> Row(const std::string& kind, GameObject* holder, bool counted) {
    std::vector<sip::Handle<ButtonKind>> row;
    for (int i = 0; i < 3; ++i) {
        // Neighbours stand 320 * 0.94 = 300.8 apart, so three slots of 270 span 871.6 and fit the
        // 960-wide holder with about 31 between them.
        GameObject* slot =
            Element("listItemJuice" + kind + "_" + std::to_string(i), holder, {0.5f, 0.5f},
                    {kSlotSpacing * static_cast<float>(i - 1) * 0.94f, 0.0f}, {kSlotSize, kSlotSize});
        Picture(slot, "ui/slot_bg.svg");
        auto* b = slot->AddComponent<ButtonKind>();
        b->button = slot->AddComponent<sip::Button>();
        b->image = Picture(Element("Icon", slot, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f}), "", false);
        GameObject* caption = Element("LockText", slot, {0.5f, 0.5f}, {0.0f, 0.0f}, {kSlotSize, kSlotSize});
        // As large as the slot, the veil dims all of it yet lets presses through, so a locked slot
        // can still be pressed.
        auto* veil = caption->AddComponent<sip::Image>();
        veil->color = kDim;
        veil->cornerRadius = 40.0f;
        veil->raycastTarget = false;
        Label(caption, "Watch a video", {0.0f, -70.0f}, {250.0f, 90.0f}, 38.0f, sip::Color::White())
            ->raycastTarget = false;
        b->lockText = caption;
        b->lockIcon = Element("LockIcon", slot, {0.5f, 0.5f}, {85.0f, 85.0f}, {100.0f, 100.0f});
        Picture(b->lockIcon.get(), "ui/icon_lock.svg", false);
        // countText is touched just for kinds that are, or derive from, ItemButtonJuiceToppings;
        // `if constexpr` drops the block for the others, so they need no such member. `counted`
        // then decides at run time.
        if constexpr (std::is_base_of_v<game::ItemButtonJuiceToppings, ButtonKind>) {
            if (counted) {
                GameObject* badge = Element("Count", slot, {0.5f, 0.5f}, {90.0f, -90.0f}, {90.0f, 90.0f});
                auto* disc = badge->AddComponent<sip::Image>();
                disc->color = {0.95f, 0.48f, 0.58f, 1.0f};
                // Half of the badge's 90, which rounds the square into a circle.
                disc->cornerRadius = 45.0f;
                disc->raycastTarget = false;
                auto* count = badge->AddComponent<sip::Text>();
                count->text = std::to_string(game::ItemButtonJuiceToppings::maxCount);
                count->fontSize = 44.0f;
                count->bold = true;
                count->color = sip::Color::White();
                b->countText = count;
            }
        }
        row.emplace_back(b);
    }
    return row;
}

GameObject* Holder(const std::string& name, GameObject* panel, const std::string& title) {
    // At the top, so the blender and the glass below stay in sight while choosing.
    GameObject* holder =
        Element(name, panel, {0.5f, 1.0f}, {60.0f, -(kRowHeight / 2.0f + 190.0f)}, {960.0f, kRowHeight});
    // Picture keeps the aspect by default; a background has to stretch over the full 960 by 330
    // instead.
    Picture(holder, "ui/panel_bg.svg")->preserveAspect = false;
    // The -60 cancels the holder's shift of 60, so the title is centred on the screen. Its middle
    // lies 355 - 225 = 130 below the top, level with buttonBack.
    auto* caption = Label(holder, title, {-60.0f, kRowHeight / 2.0f + 60.0f}, {760.0f, 80.0f}, 54.0f);
    caption->raycastTarget = false;
    holder->SetActive(false);
    return holder;
}

}  // namespace

GameObject* BuildJuicePanel(sip::Transform& canvas) {
    GameObject* panel = sip::UI::CreateElement("panelGameplayJuice", canvas);
    panel->GetComponent<sip::RectTransform>()->Stretch();
    // Switched off before the controllers are added, so their fields are filled before the panel
    // is first shown.
    panel->SetActive(false);

    auto* rows = panel->AddComponent<game::UIGameplaySelectionViewsController>();
    rows->holderGlasses = Holder("holderGlasses", panel, "Pick a glass");
    rows->holderFruits = Holder("holderFruits", panel, "Drop in some fruit");
    rows->holderToppings = Holder("holderToppings", panel, "Add toppings");
    rows->holderDecors = Holder("holderDecors", panel, "Pick a decoration");
    // Fruits and toppings ask for count badges; glasses and decorations do not.
    rows->listItemJuiceGlasses =
        Row<game::ItemButtonJuiceGlasses>("Glasses", rows->holderGlasses.get(), false);
    rows->listItemJuiceFruits = Row<game::ItemButtonJuiceFruits>("Fruits", rows->holderFruits.get(), true);
    rows->listItemJuiceToppings =
        Row<game::ItemButtonJuiceToppings>("Toppings", rows->holderToppings.get(), true);
    rows->listItemJuiceDecors = Row<game::ItemButtonJuiceDecors>("Decors", rows->holderDecors.get(), false);

    auto* flow = panel->AddComponent<game::UIGameplayJuiceController>();
    flow->buttonBack = RoundButton("buttonBack", panel, {0.0f, 1.0f}, {110.0f, -130.0f}, 160.0f,
                                   "ui/button_pink.svg", "ui/icon_back.svg");
    flow->buttonNext = RoundButton("buttonNext", panel, {1.0f, 0.0f}, {-130.0f, 190.0f}, 190.0f,
                                   "ui/button_mint.svg", "ui/icon_next.svg");
    flow->objectHold = Hint("objectHold", panel, "juice/hints/hint_hold.svg", "Hold anywhere to blend");
    flow->objectTap = Hint("objectTap", panel, "juice/hints/hint_tap.svg", "Tap to drop it on the glass");
    flow->objectEnjoy = Hint("objectEnjoy", panel, "juice/hints/hint_tilt.svg", "Tilt your phone to drink!");

    GameObject* again = Element("objectAgain", panel, {0.5f, 1.0f}, {0.0f, -520.0f}, {760.0f, 520.0f});
    Picture(again, "ui/panel_bg.svg")->preserveAspect = false;
    Label(again, "Delicious!", {0.0f, 140.0f}, {700.0f, 120.0f}, 86.0f)->raycastTarget = false;
    flow->buttonAgain = RoundButton("buttonAgain", again, {0.5f, 0.5f}, {0.0f, -80.0f}, 220.0f,
                                    "ui/button_pink.svg", "ui/icon_again.svg");
    flow->objectAgain = again;
    again->SetActive(false);
    return panel;
}

}  // namespace content
