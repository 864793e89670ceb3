/*
 * Creates the finished drink's banner, the first-time hints, the sparkles and the no-video note,
 * all hidden at first, and hands their parts to the game components that work with them. Sparkles
 * is shared: the banner here, the item slots and the juice panel's last card each put one over
 * themselves and keep the returned component. The banner's title mixes a recipe's name into a
 * translated line, so it starts empty and a callback composes its text, font and size from the
 * recipe it is given.
 */
#include "content/ui/Moments.h"

#include <string>

#include "content/ui/Fonts.h"
#include "content/ui/LanguageSwitch.h"
#include "content/ui/ScreenLayout.h"
#include "content/ui/Texts.h"
#include "content/ui/UiKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boba/BoxBoundary.h"
#include "game/boba/FinishedDrink.h"
#include "game/boba/FirstTimeHints.h"
#include "game/ui/NoVideoNotice.h"
#include "game/ui/UICelebration.h"

namespace content::ui {
namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr float kBannerFont = 62.0f;
constexpr float kBannerTop = 1070.0f;  // where the toolbar's column ends, from the top

// "<Recipe> — delicious!" in the current language.
std::string DeliciousLine(const game::BobaItemData& recipe) {
    const std::string code = LanguageSwitch::Code(Texts::Current());
    auto name = recipe.title.find(code);
    // A recipe without a title in the current language falls back to the English one, and without
    // that to its plain name. With a title for "en" only, a Japanese screen shows the English
    // title.
    if (name == recipe.title.end()) name = recipe.title.find("en");
    const std::string title = name != recipe.title.end() ? name->second : recipe.name;
    std::string line = Texts::Get().drinkDelicious;
    // Only the first {0} is replaced, and a line without it is used unchanged. `line` is a copy,
    // so the shared Texts entry keeps its placeholder for the next drink.
    if (auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, title);
    return line;
}

sip::Button* WideButton(sip::Transform& parent, const char* name, glm::vec2 position, const char* art,
                        Texts::Id caption) {
    sip::GameObject* go = Element(name, parent, kCentre, position, {340.0f, 120.0f});
    sip::Button* b = AnimatedButton(go, art);
    Label(Element("Caption", go->transform(), kCentre, {0.0f, 6.0f}, {300.0f, 90.0f}), caption, 42,
          colors::White);
    return b;
}

// A hint: a picture and a line on a pill, clear of everything the player touches.
sip::GameObject* Hint(sip::Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                      const char* picture, Texts::Id text) {
    // The picture takes the upper 140 units and the pill the lower 110, so they meet without
    // overlap and add up to the height of 250.
    sip::GameObject* go = Element(name, parent, anchor, position, {500.0f, 250.0f});
    auto* art = Element("Picture", go->transform(), kCentre, {0.0f, 55.0f}, {140.0f, 140.0f})->AddComponent<sip::Image>();
    art->sprite = sip::Sprite::Load(picture);
    art->preserveAspect = true;
    art->raycastTarget = false;
    sip::GameObject* pill = Element("Note", go->transform(), kCentre, {0.0f, -70.0f}, {500.0f, 110.0f});
    Picture(pill, "pill_note")->raycastTarget = false;
    Label(Element("Text", pill->transform(), kCentre, {0.0f, 0.0f}, {460.0f, 96.0f}), text, 32, colors::White);
    go->SetActive(false);
    return go;
}

}  // namespace

game::UICelebration* Sparkles(sip::Transform& parent, float size, const char* sound) {
    sip::GameObject* go = Element("Sparkles", parent, kCentre, {0.0f, 0.0f}, {size, size});
    // The burst is made larger than what it decorates, so it must not take the presses meant for
    // the buttons there.
    Picture(go, "sparkles")->raycastTarget = false;
    auto* c = go->AddComponent<game::UICelebration>();
    c->sound = sip::AudioClip::Find(sound);
    go->SetActive(false);
    return c;
}

void BuildBobaMoments(sip::GameObject& panel, const ScreenLayout& layout) {
    sip::Transform& t = panel.transform();
    // Below the toolbar's column, so that it covers none of its buttons on narrow canvases.
    sip::GameObject* banner = Element("FinishedBanner", t, {0.5f, 1.0f}, {0.0f, -kBannerTop - 220.0f}, {840.0f, 440.0f});
    // The 220 added to kBannerTop is half of the banner's height, which puts its upper edge 1070
    // units from the top.
    Picture(banner, "card_wide");
    game::UICelebration* sparkles = Sparkles(banner->transform(), 1000.0f, "sound_drink_finished");
    sip::Text* line = PlainLabel(Element("Title", banner->transform(), kCentre, {0.0f, 90.0f}, {760.0f, 170.0f}),
                                 "", kBannerFont, colors::Ink);
    sip::Button* again = WideButton(banner->transform(), "buttonAgain", {-185.0f, -110.0f}, "button_small_pink",
                                    &Texts::drinkAgain);
    sip::Button* recipes = WideButton(banner->transform(), "buttonRecipes", {185.0f, -110.0f},
                                      "button_small_mint", &Texts::drinkRecipes);
    banner->SetActive(false);

    // On an object of its own that is always awake: the recipe is published while the panel is still
    // hidden.
    sip::GameObject* watcher = sip::GameObject::Create("FinishedDrink");
    // Inactive until the fields below are set; SetActive(true) at the end wakes the component with
    // its banner, buttons and callback in place.
    watcher->SetActive(false);
    auto* finished = watcher->AddComponent<game::FinishedDrink>();
    finished->banner = banner;
    finished->buttonAgain = again;
    finished->buttonRecipes = recipes;
    finished->sparkles = sparkles;
    // The box has to exist in the scene before this runs. If the path finds nothing, `boundary`
    // keeps its default.
    if (sip::GameObject* box = sip::Engine::Get().FindByPath("GameplayNormal/BoxBoundary", true))
        finished->boundary = box->GetComponent<game::BoxBoundary>();
    // The callback belongs to an object outside the panel and can outlive the label, so it holds a
    // handle and checks it rather than keeping the bare pointer.
    sip::Handle<sip::Text> label(line);
    finished->onShow = [label](const game::BobaItemData& recipe) {
        if (!label) return;
        label->text = DeliciousLine(recipe);
        label->font = Fonts::File(FontRole::Display, Texts::Current());
        // Scaled from the constant, not from the label's present size, so that repeated showings
        // do not add up.
        label->fontSize = kBannerFont * Fonts::Scale(Texts::Current());
    };
    watcher->SetActive(true);

    // The first pour and the first drink, each hinted until done once.
    sip::GameObject* holder = Cover("FirstTimeHints", t);
    auto* hints = holder->AddComponent<game::FirstTimeHints>();
    hints->pourHint = Hint(holder->transform(), "hintPour", {0.5f, 1.0f}, {0.0f, -560.0f}, "ui/hint_hand.svg",
                           &Texts::hintPour);
#ifdef __EMSCRIPTEN__
    Texts::Id tilt = &Texts::hintTiltPhone;
#else
    Texts::Id tilt = &Texts::hintTiltKeys;
#endif
    hints->tiltHint = Hint(holder->transform(), "hintTilt", {0.5f, 1.0f}, {0.0f, -560.0f}, "juice/hints/hint_tilt.svg", tilt);
    if (sip::GameObject* box = sip::Engine::Get().FindByPath("GameplayNormal/BoxBoundary", true))
        hints->boundary = box->GetComponent<game::BoxBoundary>();
    (void)layout;
}

void BuildNoVideoNotice(sip::Transform& canvas) {
    sip::GameObject* go = Element("NoVideoNotice", canvas, {0.5f, 0.5f}, {0.0f, -520.0f}, {820.0f, 150.0f});
    Picture(go, "pill_note")->raycastTarget = false;
    Label(Element("Text", go->transform(), kCentre, {0.0f, 0.0f}, {760.0f, 120.0f}), &Texts::noVideo, 40,
          colors::White);
    go->AddComponent<game::NoVideoNotice>();
    go->SetActive(false);
}

}  // namespace content::ui
