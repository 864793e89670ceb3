/*
 * Builds the popups as hidden panels and returns them to the caller, after rescaling the canvas so
 * that the tallest one fits above the banner. Each builder calls PopupPanel for the shared frame,
 * adds the game's popup component to that same object, points popupPanel at it and then adds the
 * content and buttons. The recipe popup also creates its tiles at once from the shared catalogue,
 * so the recipes have to be in there earlier. Builders get lengths in the popup canvas's own
 * units, which differ from the caller's whenever the fit is below 1.
 */
#include "content/ui/Popups.h"

#include <algorithm>

#include "content/ui/ItemTemplates.h"
#include "content/ui/ScreenLayout.h"
#include "content/ui/Texts.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HoleCover.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIGroup.h"
#include "game/boba/UIBobaContentHolder.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"
#include "game/ui/ButtonAnimationShake.h"
#include "game/ui/UIChooseBobaPopup.h"
#include "game/ui/UIPopupPolicy.h"
#include "content/ui/TranslatedText.h"
#include "game/ui/QuitQuestion.h"
#include "game/ui/UIRateUsPopup.h"

namespace content::ui {
namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr float kMargin = 30.0f;
constexpr glm::vec2 kTallPanel{900.0f, 1300.0f};

// The popup's object is its panel (the animation scales it): a dimmed backdrop over the whole screen
// that also takes the presses meant for what lies below, the card and the title ribbon. It sits in the
// middle of the room above the banner; `layout` is in the popup canvas's units.
sip::GameObject* PopupPanel(sip::Transform& canvas, const char* name, glm::vec2 size,
                            const ScreenLayout& layout, Texts::Id title) {
    // Raising the centre by half the banner's height centres the panel in the room above it: a
    // banner of 150 units lifts it by 75.
    sip::GameObject* root = Element(name, canvas, kCentre, {0.0f, layout.bannerHeight / 2}, size);
    root->SetActive(false);
    root->AddComponent<sip::UIGroup>();
    sip::Transform& p = root->transform();
    // A cover with no hole dims the whole screen whatever the panel's scale; the blocker reaches far
    // past the screen so that it still covers it while the panel grows.
    auto* dim = sip::UI::CreateElement("Dim", p)->AddComponent<sip::HoleCover>();
    dim->color = colors::Dim;
    dim->gameObject()->GetComponent<sip::RectTransform>()->SetSizeDelta({0.0f, 0.0f});
    sip::GameObject* blocker = sip::UI::CreateElement("InputBlocker", p);
    blocker->GetComponent<sip::RectTransform>()->Stretch(-4000.0f, -4000.0f, -4000.0f, -4000.0f);
    // Invisible, but its picture still takes presses; turning raycastTarget off here, as on the
    // ribbon, would let them through to the panels below.
    Picture(blocker, "", sip::Color::Clear());
    // Chosen by shape: for 900 by 1300 the height exceeds 1.2 times the width (1080) and gets the
    // tall card, while 900 by 900 and 900 by 640 get the square one.
    Picture(Cover("Card", p), size.y > size.x * 1.2f ? "card_cream" : "card_square");
    Picture(Element("TitleRibbon", p, {0.5f, 1.0f}, {0.0f, -20.0f}, {700.0f, 184.0f}), "ribbon")
        ->raycastTarget = false;
    ShadowedLabel(p, "Title", {0.5f, 1.0f}, {0.0f, -2.0f}, {560.0f, 110.0f}, title, 62, colors::White,
                  colors::RoseShadow);
    return root;
}

sip::Button* CloseButton(sip::Transform& panel, glm::vec2 position) {
    sip::GameObject* go = Element("closeButtons_0", panel, {1.0f, 1.0f}, position, {130.0f, 130.0f});
    sip::Button* b = AnimatedButton(go, "button_round_pink");
    Icon(go, "Icon", "icon_close", 0.55f);
    return b;
}

sip::Button* CaptionButton(sip::Transform& parent, const char* name, const char* art, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, Texts::Id caption) {
    sip::GameObject* go = Element(name, parent, anchor, position, size);
    sip::Button* b = AnimatedButton(go, art);
    // The caption's box is 60 by 40 units smaller than the button, so 360 by 140 leaves 300 by 100
    // for the text.
    Label(Element("Caption", go->transform(), kCentre, {0.0f, 6.0f}, size - glm::vec2(60.0f, 40.0f)), caption,
          54, colors::White);
    return b;
}

sip::GameObject* BuildChooseBoba(sip::Transform& canvas, const ScreenLayout& layout) {
    const glm::vec2 size = kTallPanel;
    sip::GameObject* root = PopupPanel(canvas, "popChooseBoba", size, layout, &Texts::chooseRecipe);
    sip::Transform& p = root->transform();
    auto* popup = root->AddComponent<game::UIChooseBobaPopup>();
    popup->popupPanel = root->GetComponent<sip::RectTransform>();
    popup->closeButtons.emplace_back(CloseButton(p, {-40.0f, -40.0f}));

    sip::GameObject* view = Element("pagedScroll", p, kCentre, {0.0f, -30.0f}, {840.0f, 960.0f});
    Picture(view, "", sip::Color::Clear());  // catches swipes between the tiles
    view->AddComponent<sip::RectMask>();
    auto* pages = view->AddComponent<sip::PageView>();
    pages->content = sip::UI::CreateElement("content", view->transform())->GetComponent<sip::RectTransform>();

    // The view ends 140 units above the card's lower edge; this strip takes 65 to 115 of them,
    // clear of the tiles.
    sip::GameObject* dots = Element("pagination", p, {0.5f, 0.0f}, {0.0f, 90.0f}, {600.0f, 50.0f});
    auto* row = dots->AddComponent<sip::HorizontalLayoutGroup>();
    row->spacing = 30.0f;
    row->childAlignment = sip::Alignment::MiddleCenter;
    auto* group = dots->AddComponent<sip::ToggleGroup>();
    pages->pagination = dots;

    auto* holder =
        sip::GameObject::Create("UIBobaContentHolder", p)->AddComponent<game::UIBobaContentHolder>();
    holder->content = pages->content;
    holder->pagedScroll = pages;
    holder->pagination = group;
    holder->subContent = RecipePageTemplate();
    holder->toggleTemplate = PaginationDotTemplate();
    holder->itemButtonTemplate = RecipeButtonTemplate();
    // Three columns by three rows; change it together with the grid in RecipePageTemplate and the
    // height of the view.
    holder->contentPerPanel = 9;
    // Entries of another type than BobaItemData are skipped. The list is filled with pointers to
    // the catalogue's own items, so those have to stay alive while the popup uses them.
    for (const game::ItemData* item : game::Catalogue::Shared().List(game::CatalogueLists::bobaRecipes))
        if (auto* recipe = dynamic_cast<const game::BobaItemData*>(item))
            holder->bobaDataList.push_back(recipe);
    // Has to come after the content, the templates, the page size and the recipes are set above,
    // as the tiles are made from them.
    holder->InitializeItems();
    // The tiles' names come with their recipes, known only now.
    for (TranslatedText* name : root->GetComponentsInChildren<TranslatedText>(true)) name->Apply();
    return root;
}

sip::GameObject* BuildRateUs(sip::Transform& canvas, const ScreenLayout& layout) {
    const Texts& texts = Texts::Get();
    const glm::vec2 size{900.0f, 900.0f};
    sip::GameObject* root = PopupPanel(canvas, "popRateUs", size, layout, &Texts::rateTitle);
    sip::Transform& p = root->transform();
    auto* popup = root->AddComponent<game::UIRateUsPopup>();
    popup->popupPanel = root->GetComponent<sip::RectTransform>();
    popup->packageName = texts.packageName;
    Label(Element("Question", p, kCentre, {0.0f, 170.0f}, {760.0f, 150.0f}), &Texts::rateQuestion, 44,
          colors::Ink, false);

    auto on = sip::Sprite::Load("ui/icon_star.svg"), off = sip::Sprite::Load("ui/icon_star_off.svg");
    for (int i = 0; i < 5; ++i) {
        // (i - 2) * 150 sets the stars at -300, -150, 0, 150 and 300, centred on the card with
        // gaps of 10 units.
        sip::GameObject* go = Element("starButtonList_" + std::to_string(i), p, kCentre,
                                      {(i - 2) * 150.0f, 0.0f}, {140.0f, 140.0f});
        sip::Image* image = Picture(go, "icon_star_off");
        image->preserveAspect = true;
        go->AddComponent<sip::Button>();
        auto* star = go->AddComponent<game::UIStarIcon>();
        star->starOn = on;
        star->starOff = off;
        // Counts from 1, so the leftmost star stands for 1 and the rightmost for 5.
        star->starPosition = i + 1;
        popup->starButtonList.emplace_back(star);
    }
    popup->buttonLater = CaptionButton(p, "buttonLater", "button_small_mint", {0.5f, 0.0f}, {-205.0f, 150.0f},
                                       {360.0f, 140.0f}, &Texts::rateLater);
    popup->buttonYes = CaptionButton(p, "buttonYes", "button_small_pink", {0.5f, 0.0f}, {205.0f, 150.0f},
                                     {360.0f, 140.0f}, &Texts::rateYes);
    popup->buttonYes->gameObject()->AddComponent<game::ButtonAnimationShake>();
    return root;
}

sip::GameObject* BuildPolicy(sip::Transform& canvas, const ScreenLayout& layout) {
    const glm::vec2 size = kTallPanel;
    sip::GameObject* root = PopupPanel(canvas, "popPolicy", size, layout, &Texts::policyTitle);
    sip::Transform& p = root->transform();
    auto* popup = root->AddComponent<game::UIPopupPolicy>();
    popup->popupPanel = root->GetComponent<sip::RectTransform>();
    // The box ends 240 units above the card's lower edge, 25 above the accept button; a taller one
    // would run into it.
    sip::Text* body = Label(Element("PolicyText", p, kCentre, {0.0f, 20.0f}, {760.0f, 860.0f}),
                            &Texts::policyText, 38, colors::Ink, false, sip::Alignment::UpperLeft);
    body->wrap = true;
    popup->closeButtons.emplace_back(CaptionButton(p, "closeButtons_0", "button_small_pink", {0.5f, 0.0f},
                                                   {0.0f, 140.0f}, {400.0f, 150.0f}, &Texts::policyAccept));
    return root;
}

// The desktop asks before Escape closes the game from its main menu.
sip::GameObject* BuildQuit(sip::Transform& canvas, const ScreenLayout& layout) {
    const glm::vec2 size{900.0f, 640.0f};
    sip::GameObject* root = PopupPanel(canvas, "popQuit", size, layout, &Texts::quitQuestion);
    sip::Transform& p = root->transform();
    auto* popup = root->AddComponent<game::QuitQuestion>();
    popup->popupPanel = root->GetComponent<sip::RectTransform>();
    // The refusing button goes into closeButtons, like the other popups' closing buttons, while
    // quitting has a field of its own. The question is the ribbon's title, so the card itself
    // holds just the two buttons.
    popup->closeButtons.emplace_back(CaptionButton(p, "closeButtons_0", "button_small_pink", {0.5f, 0.5f},
                                                   {-200.0f, -90.0f}, {360.0f, 150.0f}, &Texts::quitNo));
    popup->buttonQuit = CaptionButton(p, "buttonQuit", "button_small_mint", {0.5f, 0.5f}, {200.0f, -90.0f},
                                      {360.0f, 150.0f}, &Texts::quitYes);
    return root;
}

}  // namespace

static float PopupFit(const ScreenLayout& layout) {
    float room = layout.safe.y - layout.bannerHeight - 2 * kMargin;
    // Capped at 1, so popups are never enlarged. A safe area of 1080 by 1250 with a banner of 150
    // leaves a room of 1040, which gives min(1, 0.8, 1.13) = 0.8. The safe area has to exceed the
    // banner and margins, since BuildPopups divides by the result.
    return std::min({1.0f, room / kTallPanel.y, (layout.safe.x - 2 * kMargin) / kTallPanel.x});
}

PopupObjects BuildPopups(sip::Transform& canvas, const ScreenLayout& uiLayout) {
    // The popup canvas is scaled so that the tallest panel fits above the banner.
    float fit = PopupFit(uiLayout);
    // A larger reference resolution makes each canvas unit smaller on screen: a fit of 0.8 gives
    // 1350 by 2400.
    canvas.gameObject()->GetComponent<sip::CanvasScaler>()->referenceResolution =
        glm::vec2(1080.0f, 1920.0f) / fit;
    // A copy, since the caller's layout stays in the units of the other canvas. Its lengths grow
    // by 1 / fit as the units shrink: with 0.8, a banner of 150 becomes 187.5 units and keeps its
    // height on screen.
    ScreenLayout layout = uiLayout;
    layout.safe /= fit;
    layout.canvas /= fit;
    layout.bannerHeight /= fit;
    layout.mrecHeight /= fit;
    layout.mrecWidth /= fit;
    PopupObjects o;
    o.popChooseBoba = BuildChooseBoba(canvas, layout);
    o.popRateUs = BuildRateUs(canvas, layout);
    o.popPolicy = BuildPolicy(canvas, layout);
#ifndef __EMSCRIPTEN__
    // The web build creates no quit popup, so popQuit keeps its default there.
    o.popQuit = BuildQuit(canvas, layout);
#endif
    return o;
}

}  // namespace content::ui
