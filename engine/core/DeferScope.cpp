/*
 * Counts the scopes alive on one engine, fixed at construction; when the count returns to zero
 * outside a frame, the queued work runs.
 */
#include "engine/core/DeferScope.h"

#include "engine/core/Engine.h"

namespace sip {

DeferScope::DeferScope() : engine_(Engine::Current()) {
    if (engine_) ++engine_->deferDepth_;
}

DeferScope::DeferScope(Engine& engine) : engine_(&engine) {
    ++engine_->deferDepth_;
}

DeferScope::~DeferScope() {
    if (!engine_) return;
    if (--engine_->deferDepth_ == 0 && !engine_->inFrame_) engine_->RunDeferredWork();
}

}  // namespace sip
