#pragma once

namespace sip {
class Scene;
}

namespace content {

// Build index 1: the loading screen (title, the bar in its frame) and Loading, which runs it.
void BuildLoadingScene(sip::Scene& scene);

}  // namespace content
