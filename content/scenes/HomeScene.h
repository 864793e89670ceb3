#pragma once

namespace sip {
class Scene;
}

namespace content {

void BuildHomeScene(sip::Scene& scene);

}  // namespace content
