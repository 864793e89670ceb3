/*
 * Pairs each Add on enabling with a Remove on disabling.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/EnabledComponents.h"

namespace sip {

void Canvas::OnEnable() {
    EnabledComponents<Canvas>::Of(Engine::Get()).Add(*this);
}

void Canvas::OnDisable() {
    EnabledComponents<Canvas>::Of(Engine::Get()).Remove(*this);
}

}  // namespace sip
