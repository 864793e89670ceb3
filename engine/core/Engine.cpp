#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DeferScope.h"
#include "engine/core/Log.h"

namespace sip {
namespace {

Engine* g_current = nullptr;
uint64_t g_nextSerial = 1;

void CollectTree(GameObject* go, std::vector<Handle<GameObject>>& out) {
    out.emplace_back(go);
    for (Transform* c : go->transform().children()) CollectTree(c->gameObject(), out);
}

}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      templates_(std::make_unique<Scene>("Templates", -1)) {
    serial_ = g_nextSerial++;
    previous_ = g_current;
    g_current = this;
    persistent_->live_ = true;
}

Engine::~Engine() {
    tearingDown_ = true;
    routines_.StopAll();
    // Scenes go first, then objects kept across loads, then templates; every component hears
    // OnDisable and OnDestroy as in any other destruction.
    while (!scenes_.empty()) UnloadSceneNow(scenes_.back().get());
    for (Scene* s : {persistent_.get(), templates_.get()})
        while (!s->roots_.empty()) DestroyNow(s->roots_.back()->gameObject());
    objects_.clear();
    systems_.clear();
    g_current = previous_;
}

Engine* Engine::Current() {
    return g_current;
}

Engine& Engine::Get() {
    if (!g_current) {
        std::fputs("fatal: no engine is running\n", stderr);
        std::abort();
    }
    return *g_current;
}

// ---- frame loop -------------------------------------------------------------------------------

template <class F>
void Engine::ForEachActiveComponent(F f, uint8_t hooks) {
    // Components added while walking wait for the next pass; removed ones leave a gap. Those that do
    // not override the hook are passed over without touching them (thousands of liquid drops).
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        if (hooks && !(componentHooks_[i] & hooks)) continue;
        Component* c = components_[i];
        if (c && c->enableDelivered_ && !c->destroyPending_) f(*c);
    }
}

void Engine::Frame() {
    inFrame_ = true;
    double frameStart = clock_->Now();
    double dt = clock_->NextFrameSeconds();
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.unscaledTime = clock_->Now();
    double scaled = std::min<double>(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;

    for (auto& s : systems_) s->BeginFrame();
    RunStarts();

    // Fixed steps from the accumulator, at most maxFixedStepsPerFrame; the rest is dropped so a
    // slow frame cannot snowball.
    time_.fixedAccumulator += scaled;
    int steps = 0;
    const double fixed = time_.fixedDeltaTime;
    while (fixed > 0.0 && time_.fixedAccumulator + 1e-9 >= fixed) {
        if (steps == time_.maxFixedStepsPerFrame) {
            time_.fixedAccumulator = 0.0;
            break;
        }
        time_.fixedAccumulator -= fixed;
        time_.fixedTime += fixed;
        time_.inFixedStep = true;
        ForEachActiveComponent([](Component& c) { c.FixedUpdate(); }, Component::kHookFixedUpdate);
        for (auto& s : systems_) s->FixedStep();
        time_.inFixedStep = false;
        routines_.RunFixedStep();
        ++steps;
    }

    RunStarts();
    ForEachActiveComponent([](Component& c) { c.Update(); }, Component::kHookUpdate);
    RunInvokes();
    routines_.RunFrame();
    for (auto& s : systems_) s->Update();
    ForEachActiveComponent([](Component& c) { c.LateUpdate(); }, Component::kHookLateUpdate);
    for (auto& s : systems_) s->LateUpdate();
    for (auto& s : systems_) s->Render();
    routines_.RunEndOfFrame();

    FlushDestroyed();
    ProcessSceneRequests();
    FlushDestroyed();
    CompactComponents();
    for (auto& s : systems_) s->EndFrame();
    inFrame_ = false;

    if (time_.targetFrameRate > 0) clock_->WaitForFrameEnd(frameStart, 1.0 / time_.targetFrameRate);
}

void Engine::RunStarts() {
    // Start may enable further components; they start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || !c->enableDelivered_ || c->destroyPending_) continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const Handle<Component>& h) {
                                           Component* c = h.get();
                                           return !c || c->started_;
                                       }),
                        pendingStart_.end());
}

void Engine::RunInvokes() {
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || time_.time + 1e-9 < invokes_[i].at) continue;
        Component* c = invokes_[i].owner.get();
        if (!c) {
            invokes_[i].cancelled = true;
            continue;
        }
        std::string op = invokes_[i].op;
        if (invokes_[i].repeat > 0.0)
            invokes_[i].at += invokes_[i].repeat;
        else
            invokes_[i].cancelled = true;
        c->CallOperation(op);  // may schedule more invokes: never hold a reference across it
    }
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
        invokes_.end());
}

void Engine::ScheduleInvoke(Component& c, const std::string& op, double delay, double repeat) {
    invokes_.push_back(InvokeEntry{&c, op, time_.time + std::max(0.0, delay), repeat});
}

void Engine::CancelInvokes(const Component& c, const std::string* op) {
    for (auto& e : invokes_)
        if (e.owner.id() == c.id() && (!op || e.op == *op)) e.cancelled = true;
}

bool Engine::IsInvoking(const Component& c, const std::string& op) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner.id() == c.id() && e.op == op;
    });
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    DeferScope hold(*this);
    paused_ = paused;
    ForEachActiveComponent([&](Component& c) { c.OnApplicationPause(paused); });
    for (auto& s : systems_) s->OnPause(paused);
    if (paused) prefs_.Flush();
}

void Engine::Quit() {
    if (quitDone_) return;
    quitDone_ = true;
    quitRequested_ = true;
    DeferScope hold(*this);
    ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
    for (auto& s : systems_) s->OnQuit();
    prefs_.Flush();
}

// ---- lifecycle --------------------------------------------------------------------------------

void Engine::RegisterComponent(Component& c) {
    c.engineIndex_ = components_.size();
    components_.push_back(&c);
    componentHooks_.push_back(c.FrameHooks());
}

void Engine::UnregisterComponent(const Component& c) {
    if (c.engineIndex_ < components_.size() && components_[c.engineIndex_] == &c) {
        components_[c.engineIndex_] = nullptr;
        componentsHaveGaps_ = true;
    }
}

void Engine::RefreshComponent(Component& c) {
    GameObject* go = c.owner_;
    if (!go || c.destroyPending_) return;
    DeferScope hold(*this);
    Handle<Component> self(&c);
    if (go->activeInHierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        c.BaseAwake();
        if (!self || c.destroyPending_) return;
        c.Awake();
        if (!self || c.destroyPending_) return;
    }
    bool want = c.enabled_ && go->activeInHierarchy_ && !go->destroyPending_;
    if (want && !c.enableDelivered_) {
        c.enableDelivered_ = true;
        if (!c.started_) pendingStart_.push_back(self);
        c.OnEnable();
    } else if (!want && c.enableDelivered_) {
        c.enableDelivered_ = false;
        c.OnDisable();
    }
}

void Engine::RefreshHierarchy(GameObject& root) {
    std::vector<Handle<GameObject>> roots{Handle<GameObject>(&root)};
    RefreshHierarchies(roots);
}

void Engine::RefreshHierarchies(const std::vector<Handle<GameObject>>& roots) {
    DeferScope hold(*this);
    std::vector<Handle<GameObject>> tree;
    for (auto& r : roots)
        if (GameObject* g = r.get()) CollectTree(g, tree);
    // Flags first, so a hook sees the final state of every object (a whole scene wakes as one);
    // hooks then run in hierarchy order, parent first.
    std::vector<Handle<GameObject>> changed;
    for (auto& h : tree) {
        GameObject* go = h.get();
        Transform* p = go->transform_.parent();
        bool parentActive = p ? p->gameObject()->activeInHierarchy_ : (go->scene_ && go->scene_->live_);
        bool now = go->activeSelf_ && parentActive && !go->destroyPending_;
        if (now != go->activeInHierarchy_) {
            go->activeInHierarchy_ = now;
            changed.push_back(h);
        }
    }
    for (auto& h : changed) {
        GameObject* go = h.get();
        if (!go) continue;
        std::vector<Handle<Component>> comps;
        for (auto& c : go->components_) comps.emplace_back(c.get());
        for (auto& ch : comps) {
            Component* c = ch.get();
            if (!c) continue;
            if (!go->activeInHierarchy_) routines_.StopAll(*c);
            RefreshComponent(*c);
        }
    }
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0.0f) {
        delayedDestroy_.push_back({object, time_.time + delaySeconds});
        return;
    }
    if (!deferring()) {
        DestroyNow(object);
        return;
    }
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component) return;
    if (!deferring()) {
        DestroyComponentNow(component);
        return;
    }
    destroyComponentQueue_.emplace_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(object);
}

void Engine::DestroyImmediate(Component* component) {
    if (component) DestroyComponentNow(component);
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyPending_) return;
    DeferScope hold(*this);
    Handle<Component> self(c);
    c->destroyPending_ = true;
    if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        c->OnDisable();
    }
    if (c->awoken_) {
        c->BaseOnDestroy();
        c->OnDestroy();
    }
    if (!self) return;
    routines_.StopAll(*c);
    c->ReleaseId();
    UnregisterComponent(*c);
    GameObject* go = c->owner_;
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void Engine::DestroyNow(GameObject* object) {
    if (!object || object->destroyPending_) return;
    DeferScope hold(*this);
    std::vector<Handle<GameObject>> tree;
    CollectTree(object, tree);
    for (auto& h : tree) h->destroyPending_ = true;
    // OnDisable over the whole subtree, then OnDestroy, parents before children.
    for (auto& h : tree) {
        GameObject* go = h.get();
        if (!go) continue;
        go->activeInHierarchy_ = false;
        std::vector<Handle<Component>> comps;
        for (auto& c : go->components_) comps.emplace_back(c.get());
        for (auto& ch : comps)
            if (Component* c = ch.get(); c && c->enableDelivered_) {
                c->enableDelivered_ = false;
                c->OnDisable();
            }
    }
    for (auto& h : tree) {
        GameObject* go = h.get();
        if (!go) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->destroyPending_) continue;
            c->destroyPending_ = true;
            if (c->awoken_) {
                c->BaseOnDestroy();
                c->OnDestroy();
            }
        }
    }
    // Nothing can reach the subtree from here on.
    for (auto& h : tree) {
        GameObject* go = h.get();
        if (!go) continue;
        for (auto& c : go->components_) {
            routines_.StopAll(*c);
            UnregisterComponent(*c);
            c->ReleaseId();
        }
        go->ReleaseId();
    }
    GameObject* top = object;
    top->DetachFromParentOrScene();
    // Children are owned through the map too; free the whole subtree.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{top};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        all.push_back(g);
        for (Transform* c : g->transform_.children_) stack.push_back(c->gameObject());
    }
    for (GameObject* g : all) objects_.erase(g);
}

void Engine::FlushDestroyed() {
    for (auto& d : delayedDestroy_)
        if (time_.time + 1e-9 >= d.at) {
            destroyQueue_.push_back(d.object);
            d.object.reset();
        }
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.object; });
    // OnDestroy may destroy more; loop until quiet.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& h : comps)
            if (Component* c = h.get()) DestroyComponentNow(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objs)
            if (GameObject* g = h.get()) DestroyNow(g);
    }
}

void Engine::CompactComponents() {
    if (!componentsHaveGaps_) return;
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
        if (!components_[r]) continue;
        components_[r]->engineIndex_ = w;
        componentHooks_[w] = componentHooks_[r];
        components_[w++] = components_[r];
    }
    components_.resize(w);
    componentHooks_.resize(w);
    componentsHaveGaps_ = false;
}

// ---- instantiate ------------------------------------------------------------------------------

GameObject* Engine::CloneTree(const GameObject& original, Transform* parent, Scene* scene, ReferenceMap& map,
                              std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto* go = new GameObject(original.name());
    objects_[go].reset(go);
    map.Add(original, *go);
    go->tag_ = original.tag_;
    go->layer_ = original.layer_;
    go->activeSelf_ = original.activeSelf_;
    go->scene_ = scene;
    go->transform_.localPosition_ = original.transform_.localPosition_;
    go->transform_.localRotation_ = original.transform_.localRotation_;
    go->transform_.localScale_ = original.transform_.localScale_;
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
    }
    for (auto& c : original.components_) {
        if (c->destroyPending_) continue;
        std::unique_ptr<Component> copy = c->Clone();
        copy->owner_ = go;
        map.Add(*c, *copy);
        pairs.emplace_back(c.get(), copy.get());
        go->components_.push_back(std::move(copy));
    }
    for (Transform* child : original.transform_.children_)
        CloneTree(*child->gameObject(), &go->transform_, scene, map, pairs);
    return go;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    return Instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

GameObject* Engine::Instantiate(const GameObject& original, glm::vec3 position, float rotation,
                                Transform* parent) {
    if (parent && parent->gameObject()->destroyPending_) {
        Log::Error("Cannot create '" + original.name() + "' under '" + parent->gameObject()->Path() +
                   "': the parent is being destroyed.");
        return nullptr;
    }
    Scene* scene = parent ? parent->gameObject()->scene() : (active_ ? active_ : persistent_.get());
    ReferenceMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* go = CloneTree(original, nullptr, scene, map, pairs);
    // Built detached and inactive; handles are remapped before any hook runs.
    for (auto& [from, to] : pairs) {
        to->RemapReferences(map);
        RegisterComponent(*to);
    }
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
    } else {
        scene->roots_.push_back(&go->transform_);
    }
    go->transform_.SetPosition(position);
    go->transform_.SetRotation(rotation);
    RefreshHierarchy(*go);
    return go;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform().root()->gameObject();
    if (root->scene_ == persistent_.get()) return;
    root->DetachFromParentOrScene();
    root->SetSceneRecursive(persistent_.get());
    persistent_->roots_.push_back(&root->transform_);
    RefreshHierarchy(*root);
}

// ---- scenes -----------------------------------------------------------------------------------

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

GameObject* Engine::FindByPath(const std::string& pathSuffix, bool includeInactive) const {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = pathSuffix.find('/', start);
        parts.push_back(pathSuffix.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (Scene* s : LoadedScenes()) {
        for (GameObject* go : s->AllObjects()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            const GameObject* g = go;
            bool match = true;
            for (size_t i = parts.size(); i-- > 0;) {
                // Above the root the path names the scene, as in the state dump's paths.
                if (!g) {
                    match = i == 0 && parts[0] == s->name();
                    break;
                }
                if (g->name() != parts[i]) {
                    match = false;
                    break;
                }
                Transform* p = g->transform().parent();
                g = p ? p->gameObject() : nullptr;
            }
            if (match) return go;
        }
    }
    return nullptr;
}

void Engine::RequestScene(SceneRequest request) {
    if (!request.op) request.op = std::make_shared<AsyncOperation>();
    bool immediate = request.unload || request.op->progress >= 0.9f;
    sceneRequests_.push_back(std::move(request));
    if (!deferring() && immediate) RunDeferredWork();
}

void Engine::RunDeferredWork() {
    if (destroyQueue_.empty() && destroyComponentQueue_.empty() && sceneRequests_.empty()) return;
    // Held while the work runs, so what it asks for in turn joins the queues instead of nesting.
    DeferScope hold(*this);
    do {
        FlushDestroyed();
        ProcessSceneRequests();
        FlushDestroyed();
    } while (!destroyQueue_.empty() || !destroyComponentQueue_.empty());
}

void Engine::ProcessSceneRequests() {
    if (tearingDown_) {
        sceneRequests_.clear();
        return;
    }
    // In order; an async load that is held back keeps the ones behind it waiting too.
    DeferScope hold(*this);
    while (!sceneRequests_.empty()) {
        SceneRequest r = sceneRequests_.front();  // a load may queue more requests behind it
        auto op = r.op;
        if (r.unload) {
            for (auto& s : scenes_)
                if (s->buildIndex() == r.buildIndex) {
                    UnloadSceneNow(s.get());
                    break;
                }
        } else {
            if (op->progress < 0.9f) {
                if (!inFrame_) return;  // async loads advance with frames only
                op->progress = std::min(0.9f, op->progress + 0.45f);
                sceneRequests_.front().framesWaited++;
                return;
            }
            op->progress = 0.9f;
            if (!op->allowSceneActivation) return;
            LoadSceneNow(r.buildIndex, r.mode);
        }
        op->progress = 1.0f;
        op->isDone = true;
        sceneRequests_.erase(sceneRequests_.begin());
    }
}

void Engine::UnloadSceneNow(Scene* scene) {
    DeferScope hold(*this);
    while (!scene->roots_.empty()) DestroyNow(scene->roots_.back()->gameObject());
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
    if (active_ == scene) active_ = nullptr;
    if (it != scenes_.end()) scenes_.erase(it);
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

}  // namespace sip
