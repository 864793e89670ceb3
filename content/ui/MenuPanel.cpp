/*
 * Builds the main menu as a fixed 1000 by 1280 design and shrinks it as one piece when the room
 * above the medium rectangle is too small. ModeButton and SettingButton make the repeated parts,
 * whose pointers go to the menu and settings controllers. Those controllers sit under the hidden
 * panel, so they wake only when the menu opens. The language button also gets a listener here that
 * changes the texts.
 */
#include "content/ui/MenuPanel.h"

#include <algorithm>

#include "content/ui/LanguageSwitch.h"
#include "content/ui/ScreenLayout.h"
#include "content/ui/Texts.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/ui/ButtonAnimationShake.h"
#include "game/ui/UIMenuController.h"
#include "game/ui/UISettingsController.h"
#include "game/ui/UISpriteChanger.h"

namespace content::ui {
namespace {

// The menu is drawn in a box of this size and scaled down to fit above the medium rectangle.
constexpr glm::vec2 kDesign{1000.0f, 1280.0f};
// Gap kept between the menu area and the medium rectangle below it.
constexpr float kMargin = 24.0f;
constexpr glm::vec2 kCentre{0.5f, 0.5f};

// The caption has to remain the last child made here, because BuildMenuPanel finds the buffet
// caption by that position.
sip::Button* ModeButton(sip::Transform& parent, const char* name, const char* art, float y, Texts::Id caption,
                        const char* icon, bool breathing) {
    sip::GameObject* go = Element(name, parent, kCentre, {0.0f, y}, {640.0f, 178.0f});
    sip::Button* button = AnimatedButton(go, art, breathing);
    // The fixed 110 by 110 size replaces the one Icon derives from its fraction.
    Icon(go, "Icon", icon, 0.62f, {-220.0f, 6.0f})
        ->gameObject()
        ->GetComponent<sip::RectTransform>()
        ->SetSizeDelta({110.0f, 110.0f});
    Label(Element("Caption", go->transform(), kCentre, {50.0f, 8.0f}, {440.0f, 120.0f}), caption, 66,
          colors::White);
    return button;
}

// Returns the sprite changer, which sits on the icon and not on the button; iconName names that
// icon object. At y -560 with a height of 160, the row ends at -640, the lower edge of the design
// box.
game::UISpriteChanger* SettingButton(sip::Transform& parent, const char* buttonName, const char* iconName,
                                     float x, const char* onArt, const char* offArt) {
    sip::GameObject* go = Element(buttonName, parent, kCentre, {x, -560.0f}, {160.0f, 160.0f});
    AnimatedButton(go, "button_round_white");
    sip::Image* icon = Icon(go, iconName, onArt, 0.6f);
    auto* changer = icon->gameObject()->AddComponent<game::UISpriteChanger>();
    // Both pictures are loaded up front; the icon starts with the on picture.
    changer->onSprite = sip::Sprite::Load(std::string("ui/") + onArt + ".svg");
    changer->offSprite = sip::Sprite::Load(std::string("ui/") + offArt + ".svg");
    changer->image = icon;
    return changer;
}

}  // namespace

sip::GameObject* BuildMenuPanel(sip::Transform& safeArea, const ScreenLayout& layout) {
    sip::GameObject* panel = Cover("panelMenu", safeArea);
    // Hidden first, so that nothing added below wakes before its fields are set.
    panel->SetActive(false);

    // The part of the safe area above the medium rectangle.
    float areaHeight = std::max(200.0f, layout.safe.y - layout.mrecHeight - kMargin);
    sip::GameObject* area = sip::UI::CreateElement("MenuArea", panel->transform());
    // Hangs the area from the top edge. A safe height of 1920 and a rectangle of 500 give 1920 -
    // 500 - 24 = 1396, with the centre 698 down. The floor of 200 keeps the scale below positive
    // on very short screens.
    area->GetComponent<sip::RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -areaHeight / 2},
                                                    {layout.safe.x, areaHeight});
    // The tighter of height and width decides, and the 1 prevents enlarging. An area 1080 wide and
    // 960 high gives min(1, 0.75, 1.08) = 0.75.
    float fit = std::min({1.0f, areaHeight / kDesign.y, layout.safe.x / kDesign.x});
    sip::GameObject* box = Element("MenuContent", area->transform(), kCentre, {0.0f, 0.0f}, kDesign);
    // Scaling the box scales all its children, so every position below stays in design units.
    box->transform().SetLocalScale({fit, fit, 1.0f});
    sip::Transform& t = box->transform();

    Icon(Element("Logo", t, kCentre, {0.0f, 505.0f}, {220.0f, 220.0f}), "LogoCup", "icon_cup", 1.0f, {0, 0});
    // Made before the title, so that the ribbon lies behind the text.
    Picture(Element("TitleRibbon", t, kCentre, {0.0f, 305.0f}, {780.0f, 205.0f}), "ribbon")->raycastTarget =
        false;
    ShadowedLabel(t, "Title", kCentre, {0.0f, 325.0f}, {620.0f, 130.0f}, &Texts::title, 92, colors::White,
                  colors::RoseShadow);
    Label(Element("Subtitle", t, kCentre, {0.0f, 165.0f}, {900.0f, 70.0f}), &Texts::subtitle, 46,
          colors::Ink);

    // A child of the panel, not of the scaled box: it holds references and has nothing to draw.
    auto* menu = sip::GameObject::Create("UIMenuController", panel->transform())
                     ->AddComponent<game::UIMenuController>();
    // The three mode buttons are 205 units apart and 178 high, which leaves 27 between them. Only
    // this one breathes.
    menu->buttonPlay =
        ModeButton(t, "buttonPlay", "button_wide_pink", 20.0f, &Texts::modeBubbleTea, "icon_play", true);
    menu->buttonFruitJuice = ModeButton(t, "buttonFruitJuice", "button_wide_mint", -185.0f,
                                        &Texts::modeFruitJuice, "icon_next", false);
    menu->buttonFruitJuice->gameObject()->AddComponent<game::ButtonAnimationShake>();
    sip::Button* buffet =
        ModeButton(t, "buttonBuffet", "button_wide_yellow", -390.0f, &Texts::modeBuffet, "icon_star", false);
    menu->buttonBuffet = buffet;
    // Takes the caption as the last child, so this must come before the note is added, or the note
    // would be moved instead. The caption rises from 8 to 26 to make room for the note.
    sip::GameObject* caption = buffet->gameObject()->transform().children().back()->gameObject();
    caption->GetComponent<sip::RectTransform>()->SetAnchoredPosition({50.0f, 26.0f});
    Label(Element("Note", buffet->gameObject()->transform(), kCentre, {50.0f, -46.0f}, {440.0f, 44.0f}),
          &Texts::modeBuffetNote, 32, colors::Ink, false);

    auto* settings = sip::GameObject::Create("UISettingsController", panel->transform())
                         ->AddComponent<game::UISettingsController>();
    // Steps of 200 with buttons 160 wide leave 40 units between the three settings.
    settings->buttonSound =
        SettingButton(t, "SoundButton", "buttonSound", -200.0f, "icon_sound_on", "icon_sound_off");
    settings->buttonVibration = SettingButton(t, "VibrationButton", "buttonVibration", 0.0f,
                                              "icon_vibration_on", "icon_vibration_off");
    settings->buttonLanguage =
        SettingButton(t, "LanguageButton", "buttonLanguage", 200.0f, "icon_language_on", "icon_language_off");
    // The scene wires the language button: the controller records the tap, then every text on
    // screen turns to the other language, which is saved as the player's choice.
    if (sip::Button* b = game::UISettingsController::ButtonOf(settings->buttonLanguage.get()))
        b->onClick.AddListener([s = sip::Handle<game::UISettingsController>(settings)] {
            // The handle is checked because a click could arrive after the controller is gone.
            if (!s) return;
            s->OnLanguageButtonClick();
            // The store is fetched at the time of the click, so the listener holds no reference to
            // it.
            LanguageSwitch::Toggle(sip::PreferenceStore::Current());
        });
    return panel;
}

}  // namespace content::ui
