/*
 * Assembles the game's screens in one pass: both canvases are created inactive, filled with panels
 * and popups, connected to three controller objects and only then activated. The builders run
 * before the controllers because the configure callbacks read the pointers the builders returned.
 * One ScreenLayout is taken at the start and passed to the panel and popup builders, so their
 * positions agree. The returned struct carries the panels alone; the popups and the ingredient,
 * straw and cup menus go straight to their controllers.
 */
#include "content/ui/FrontEnd.h"

#include "content/ui/BobaPlayPanel.h"
#include "content/ui/JuicePlayPanel.h"
#include "content/ui/MenuPanel.h"
#include "content/ui/Moments.h"
#include "content/ui/Popups.h"
#include "content/ui/ScreenLayout.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UI.h"
#include "game/shell/UIGameplayScrollViewsController.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIPopupController.h"
#include "game/ui/AdaptiveUiScaler.h"
#include "game/ui/SafeArea.h"

namespace content::ui {
namespace {

// Above UICanvas, which is created with order 0, so that popups lie over the panels.
constexpr int kPopupCanvasOrder = 10;

// The canvas comes back inactive, and the caller has to activate it once its content is built.
sip::GameObject* ScaledCanvas(const char* name, int order, const ScreenLayout& layout) {
    sip::GameObject* canvas = sip::UI::CreateCanvas(name, order, layout.match);
    canvas->SetActive(false);
    canvas->AddComponent<game::AdaptiveUiScaler>();
    return canvas;
}

// Components whose creation step reads their fields are added to an inactive object and woken after.
template <class T, class F>
T* Controller(const char* name, sip::Scene& scene, F configure) {
    sip::GameObject* go = sip::GameObject::Create(name, &scene);
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    // Runs at once, while the object is still inactive, so callers can pass lambdas that capture
    // their locals by reference.
    configure(*c);
    go->SetActive(true);
    return c;
}

}  // namespace

FrontEndObjects BuildFrontEnd(sip::Scene& scene) {
    ScreenLayout layout = ScreenLayout::Current();
    FrontEndObjects o;

    sip::GameObject* canvas = ScaledCanvas("UICanvas", 0, layout);
    sip::GameObject* safe = Cover("SafeArea", canvas->transform());
    safe->AddComponent<Utils::SafeArea>();
    o.panelMenu = BuildMenuPanel(safe->transform(), layout);
    BobaPanelObjects boba = BuildBobaPlayPanel(safe->transform(), layout);
    o.panelGameplayNormal = boba.panel;
    o.panelGameplayJuice = BuildJuicePlayPanel(safe->transform(), layout);
    // Nothing fills this panel, yet UIManager gets an object for the third mode as for the others.
    o.panelGameplayBuffet = Cover("panelGameplayBuffet", safe->transform());
    o.panelGameplayBuffet->SetActive(false);

    sip::GameObject* popupCanvas = ScaledCanvas("PopupCanvas", kPopupCanvasOrder, layout);
    PopupObjects popups = BuildPopups(popupCanvas->transform(), layout);
    // BuildPopups rescales this canvas, so the notice's sizes count in the popups' units, not in
    // those of UICanvas.
    BuildNoVideoNotice(popupCanvas->transform());

    Controller<game::UIManager>("UIManager", scene, [&](game::UIManager& ui) {
        ui.panelMenu = o.panelMenu;
        ui.panelGameplayNormal = o.panelGameplayNormal;
        ui.panelGameplayJuice = o.panelGameplayJuice;
        ui.panelGameplayBuffet = o.panelGameplayBuffet;
    });
    Controller<game::UIPopupController>("UIPopupController", scene, [&](game::UIPopupController& c) {
        c.popRateUs = popups.popRateUs;
        c.popChooseBoba = popups.popChooseBoba;
        c.popPolicy = popups.popPolicy;
    });
    Controller<game::UIGameplayScrollViewsController>("UIGameplayScrollViewsController", scene,
                                                      [&](game::UIGameplayScrollViewsController& c) {
                                                          c.menuIngredients = boba.menuIngredients;
                                                          c.menuStraws = boba.menuStraws;
                                                          c.menuCups = boba.menuCups;
                                                      });
    canvas->SetActive(true);
    popupCanvas->SetActive(true);
    return o;
}

}  // namespace content::ui
