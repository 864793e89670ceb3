#pragma once
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace sip {

class Component;

// Runs the routines of all components. Phases are called by the engine's frame loop.
class RoutineScheduler {
  public:
    ~RoutineScheduler();
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    void StopAll();
    size_t count() const;

    void RunFrame();       // after Update: next frame, game and real seconds, conditions
    void RunFixedStep();   // after each physics step
    void RunEndOfFrame();  // after rendering

  private:
    struct Entry {
        RoutineId id;
        Handle<Component> owner;
        Routine::Handle root;
        RoutineWait wait;
        bool running = false;
        bool cancelled = false;
    };
    template <class Ready>
    void RunPhase(Ready ready);
    void Resume(Entry& e);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace sip
