#pragma once

namespace sip {

class Engine;

// While one of these lives, Destroy and scene loads and unloads are queued instead of run, so code
// that walks the tree or delivers events never sees it change under it. When the outermost scope
// ends outside a frame, the queued work is carried out there; inside a frame it waits for the
// frame's end as usual. Creation, subscription and DestroyImmediate stay immediate. Cheap: a counter.
// Binds to the current engine; does nothing when none runs.
class DeferScope {
  public:
    DeferScope();
    explicit DeferScope(Engine& engine);
    ~DeferScope();
    DeferScope(const DeferScope&) = delete;
    DeferScope& operator=(const DeferScope&) = delete;

  private:
    Engine* engine_;
};

}  // namespace sip
