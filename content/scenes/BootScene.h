#pragma once

namespace sip {
class Scene;
}

namespace content {

// Build index 0: the objects of the whole run and a plain splash; Idle starts the loading scene.
void BuildBootScene(sip::Scene& scene);

}  // namespace content
