#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/core/Singleton.h"
#include "game/juice/Fruit.h"

namespace game {

// The blender: while the flow allows mixing and a finger is held on the scene it shakes, hums and
// vibrates, and blends the fruits in its jar one after the other, each into the one emitter in its
// own colour. Releasing pauses at once; the next hold carries on with the same fruit.
class BlenderController : public Singleton<BlenderController> {
    SIP_COMPONENT(BlenderController)
  public:
    // Content.
    std::string collisionTag;
    sip::Handle<sip::LiquidEmitter> waterSpawner;
    sip::Handle<sip::BoxCollider2D> boxTrigger;  // the jar
    sip::Handle<sip::GameObject> slicer;
    sip::Handle<sip::GameObject> blade;
    // A glass takes the juice of this many fruits (two rounds of three): each fruit pours that share
    // of the shown glass, at the pace its blending takes.
    int fruitsPerGlass = 6;

    // State.
    bool mouseDownOnUI = false;
    bool powerOn = false;
    bool isAnimating = false;
    bool allowMixing = false;
    glm::vec3 initialPosition{0.0f};
    glm::vec3 initialPositionSlicer{0.0f};
    sip::Handle<sip::GameObject> currentFruitObject;
    sip::Handle<Fruit> currentFruitScript;
    float currentCounter = 0.0f;

    void Awake() override;
    void Update() override;
    // Hiding the blender mid-hold must not leave it humming or pouring.
    void OnDisable() override;
    void OnTriggerEnter2D(sip::Collider2D& other) override;

    // Off also stops a running blender at once: effects, emission, and the jar is re-armed.
    void SetAllowMixing(bool state);
    // Removes every drop of blended juice.
    void ResetWater();
    // The shown glass has no room for another fruit's juice: no fruit is blended any more.
    bool IsGlassFull() const;
    // How fast the blended juices blend in the glass.
    void SetMixing(float mixing);
    void ProcessingFruit(bool state);
    void Shake(bool state);
    // Switches the jar's trigger off for one physics step, so what already lies in the jar is
    // reported as entering again when it comes back.
    void RefreshCollider();

  private:
    sip::Routine IERefreshCollider();
    // The spout pours `fruit`'s share of the shown glass while it blends, and never past the glass.
    void PlanJuice(const Fruit& fruit);
    // Whether the current fruit has poured all it gives.
    bool JuiceDone() const;
    void SayGlassFull();
    int Capacity() const;
    int juiceStart_ = 0;  // the spout's count when the current fruit began
    int juiceShare_ = 0;  // what the current fruit pours (0: as the spout is set)
};

}  // namespace game
