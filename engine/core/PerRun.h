#pragma once
#include "engine/core/Engine.h"

namespace sip {

// The current engine's slot of T (EngineContext), made on first use. Needs a running engine, as
// Engine::Get does.
template <class T>
T& PerRun() {
    return Engine::Get().context().Get<T>();
}

// For reads that may come before any engine exists (tools, plain unit tests): the current
// engine's slot of T, otherwise T's defaults, which nothing can change.
template <class T>
const T& PerRunOrDefaults() {
    if (Engine* engine = Engine::Current()) return engine->context().Get<T>();
    static const T defaults{};
    return defaults;
}

}  // namespace sip
