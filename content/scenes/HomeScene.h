#pragma once

namespace sip {
class Scene;
}

namespace content {

// The home scene: the menu and every game mode, with the game's controllers.
//
// Single-instance rule: the home scene is loaded once per run and stays loaded to the end.
// - Its controllers (DataManager, AudioManager, GameManager, GravityManager...) are Singleton<T>s
//   living in the scene. Once an instance of T is destroyed, T::Instance() answers nothing for the
//   rest of the run (each read logs "[<color=red>Singleton</color>] Instance T already destroyed on
//   application quit. Won't create again - returning null."), so unloading the home scene or
//   loading it again (single) leaves the game without its controllers, whatever the new copy holds.
// - The service objects (AdsManager, HandleFireBase, HandleAppsflyer) are SceneSingleton<T>s kept
//   across loads: a second load keeps the first ones; each newcomer logs the warning "[SINGLETON]
//   There is more than one instance of class T in the scene!" and removes its own object.
// - Singletons created on demand (the event bus) sit in the keep-across-loads scene and survive.
// Mode switches therefore happen inside this scene (panels), never by loading scenes.
void BuildHomeScene(sip::Scene& scene);

}  // namespace content
