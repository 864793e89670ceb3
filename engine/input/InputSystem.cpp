/*
 * Queues raw reports and replays them once per frame in BeginFrame into finger, button and key
 * state, from which it derives the touches, pointer and press edges that game code reads. Wheel
 * notches skip the queue and are summed directly. A landing finger goes through Offer to settle
 * its layer, and the per-layer lists are then filled from that. The static Input functions at the
 * end are a read-only view of the current engine's system.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace sip {

InputSystem::InputSystem() : accel_(std::make_unique<FixedAcceleration>()) {}

InputSystem* InputSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<InputSystem>() : nullptr;
}

// The entry holds only a weak reference, so dropping the returned token is what unregisters the
// taker. upper_bound inserts after entries of the same layer, which keeps the order of adding
// within it.
std::shared_ptr<void> InputSystem::AddTaker(InputLayer layer, Taker take) {
    auto token = std::make_shared<char>();
    auto at = std::upper_bound(takers_.begin(), takers_.end(), layer,
                               [](InputLayer l, const TakerEntry& e) { return l < e.layer; });
    takers_.insert(at, TakerEntry{layer, token, std::move(take)});
    return token;
}

// The first live taker to accept wins and later ones are not asked. Expiry is tested again inside
// the loop because a taker may release another's token while it runs.
InputLayer InputSystem::Offer(glm::vec2 position) {
    std::erase_if(takers_, [](const TakerEntry& e) { return e.alive.expired(); });
    // A taker may add others; they are asked from the next finger on.
    std::vector<TakerEntry> takers = takers_;
    for (const TakerEntry& e : takers)
        if (e.layer != InputLayer::World && !e.alive.expired() && e.take(position)) return e.layer;
    return InputLayer::World;
}

InputLayer InputSystem::layerOf(int fingerId) const {
    auto it = fingers_.find(fingerId);
    // Until Began is reported the finger has not been offered, and its stored layer is just the
    // default.
    return it != fingers_.end() && it->second.began ? it->second.layer : InputLayer::World;
}

InputLayer InputSystem::pointerLayer() const {
    for (const Touch& t : touches_)
        if (t.fingerId == 0) return layerOf(0);
    return mouseLayer_;
}

// Reads this frame's finished lists, so it is meaningful only after BeginFrame. The mouse counts
// only when no finger is listed at all, even one in another layer.
std::optional<glm::vec2> InputSystem::PressBegan(InputLayer layer) const {
    for (const Touch& t : touchesOf(layer))
        if (t.phase == TouchPhase::Began) return t.position;
    if (touches_.empty() && mouseLayer_ == layer && buttonDown(0)) return pointer_;
    return std::nullopt;
}

void InputSystem::FingerDown(int id, glm::vec2 p) {
    events_.push_back({Event::Down, id, p, {}});
}
void InputSystem::FingerMove(int id, glm::vec2 p) {
    events_.push_back({Event::Move, id, p, {}});
}
void InputSystem::FingerUp(int id) {
    events_.push_back({Event::Up, id, {}, {}});
}
void InputSystem::FingerCancel(int id) {
    events_.push_back({Event::Cancel, id, {}, {}});
}
void InputSystem::PointerButton(int b, bool down) {
    events_.push_back({down ? Event::ButtonDown : Event::ButtonUp, b, {}, {}});
}
void InputSystem::PointerMove(glm::vec2 p) {
    events_.push_back({Event::PointerMove, 0, p, {}});
}
void InputSystem::KeyDown(const std::string& k) {
    events_.push_back({Event::KeyDown, 0, {}, k});
}
void InputSystem::KeyUp(const std::string& k) {
    events_.push_back({Event::KeyUp, 0, {}, k});
}

// Queues a release for whatever is held now; the state itself changes at the next BeginFrame,
// where the ends and key-ups are reported as usual.
void InputSystem::ReleaseAll() {
    for (auto& [id, f] : fingers_)
        if (f.down) FingerUp(id);
    for (int b = 0; b < 3; ++b)
        if (rawButtons_[b]) PointerButton(b, false);
    for (auto& k : std::set<std::string>(rawKeys_)) KeyUp(k);
}

void InputSystem::SetAcceleration(glm::vec3 value) {
    if (auto* fixed = dynamic_cast<FixedAcceleration*>(accel_.get()))
        fixed->Set(value);
    else
        accel_ = std::make_unique<FixedAcceleration>(value);
}

bool InputSystem::fingerHeld(int id) const {
    auto it = fingers_.find(id);
    return it != fingers_.end() && it->second.down;
}

bool InputSystem::buttonHeld(int b) const {
    return b >= 0 && b < 3 && buttons_[b];
}
bool InputSystem::buttonDown(int b) const {
    // Edges compare this frame with the previous one, so each lasts exactly one frame.
    return b >= 0 && b < 3 && buttons_[b] && !prevButtons_[b];
}
bool InputSystem::buttonUp(int b) const {
    return b >= 0 && b < 3 && !buttons_[b] && prevButtons_[b];
}

void InputSystem::Wheel(glm::vec2 notches) {
    rawWheel_ += notches;
}

void InputSystem::BeginFrame() {
    // Fingers whose end was shown last frame go first, which frees their ids for a Down waiting in
    // the queue.
    std::erase_if(fingers_, [](auto& kv) { return kv.second.finished; });
    wheel_ = rawWheel_;
    rawWheel_ = glm::vec2(0.0f);

    bool pressedThisFrame[3] = {false, false, false};
    // Releases held back last frame take effect before the new events are read.
    for (int b : deferredButtonUps_) rawButtons_[b] = false;
    deferredButtonUps_.clear();
    keysDown_.clear();
    keysUp_.clear();
    std::set<std::string> keyDeferredUp;

    // A finger pressed again before its lift was reported waits a frame, so every touch shows its
    // end; later reports of that finger wait with it, in order.
    std::vector<Event> later;
    // Example: Down, Up, Down of one finger arrive together. The first frame shows Began, the
    // second Ended, and the last Down, put back twice, gives a new Began in the third.
    std::set<int> waitingFingers;
    for (auto& e : events_) {
        bool fingerEvent =
            e.kind == Event::Down || e.kind == Event::Move || e.kind == Event::Up || e.kind == Event::Cancel;
        if (fingerEvent && waitingFingers.count(e.id)) {
            later.push_back(e);
            continue;
        }
        switch (e.kind) {
            case Event::Down: {
                if (auto it = fingers_.find(e.id); it != fingers_.end() && !it->second.down) {
                    waitingFingers.insert(e.id);
                    later.push_back(e);
                    break;
                }
                Finger& f = fingers_[e.id];
                // A repeated Down for a held finger changes nothing, so it keeps its layer and its
                // reported phase.
                if (f.down) break;
                f = Finger{};
                f.down = true;
                f.position = e.position;
                break;
            }
            case Event::Move:
                if (auto it = fingers_.find(e.id); it != fingers_.end() && it->second.down)
                    it->second.position = e.position;
                break;
            case Event::Up:
            case Event::Cancel:
                // Lifts of unknown or already lifted fingers are ignored. The position stays, so
                // the end is reported where the finger last was.
                if (auto it = fingers_.find(e.id); it != fingers_.end() && it->second.down) {
                    it->second.down = false;
                    it->second.cancelled = e.kind == Event::Cancel;
                }
                break;
            case Event::ButtonDown:
                if (e.id >= 0 && e.id < 3) {
                    rawButtons_[e.id] = true;
                    pressedThisFrame[e.id] = true;
                }
                break;
            case Event::ButtonUp:
                if (e.id >= 0 && e.id < 3) {
                    // A press and release in one batch would leave the button up and the click
                    // unseen; holding the release back keeps it down for one frame.
                    if (pressedThisFrame[e.id])
                        deferredButtonUps_.push_back(e.id);
                    else
                        rawButtons_[e.id] = false;
                }
                break;
            case Event::PointerMove:
                rawPointer_ = e.position;
                break;
            case Event::KeyDown:
                // Repeats of a held key give no second down edge.
                if (!rawKeys_.count(e.key)) keysDown_.insert(e.key);
                rawKeys_.insert(e.key);
                break;
            case Event::KeyUp:
                // A key tapped within one batch stays held this frame, and its release is queued
                // again for the next.
                if (keysDown_.count(e.key))
                    keyDeferredUp.insert(e.key);
                else if (rawKeys_.erase(e.key))
                    keysUp_.insert(e.key);
                break;
        }
    }
    // Must come before the KeyUp calls below, which append to events_ and would otherwise be
    // overwritten.
    events_ = std::move(later);
    keysHeld_ = rawKeys_;
    for (auto& k : keyDeferredUp) KeyUp(k);

    touches_.clear();
    for (auto& [id, f] : fingers_) {
        Touch t;
        t.fingerId = id;
        t.position = f.position;
        // The first report has no earlier position to compare with, so its delta is zero.
        t.deltaPosition = f.began ? f.position - f.reported : glm::vec2(0.0f);
        if (!f.began) {
            // A finger lifted before its first frame still shows Began now and its end next frame.
            t.phase = TouchPhase::Began;
            f.began = true;
            // Finger offers run before the buttons and per-layer lists are rebuilt, so a taker
            // that reads those sees the previous frame.
            f.layer = Offer(f.position);
        } else if (!f.down) {
            t.phase = f.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
            f.finished = true;
        } else {
            t.phase = (t.deltaPosition.x != 0.0f || t.deltaPosition.y != 0.0f) ? TouchPhase::Moved
                                                                               : TouchPhase::Stationary;
        }
        f.reported = f.position;
        touches_.push_back(t);
    }

    // The primary pointer follows mouse button 0 or the first finger, as a phone's does.
    for (int b = 0; b < 3; ++b) prevButtons_[b] = buttons_[b];
    const Touch* first = nullptr;
    for (auto& t : touches_)
        if (t.fingerId == 0) first = &t;
    bool fingerHeld0 = first && first->phase != TouchPhase::Ended && first->phase != TouchPhase::Canceled;
    // Either source holds the primary button: lifting finger 0 while the mouse is still down gives
    // no up edge.
    buttons_[0] = rawButtons_[0] || fingerHeld0;
    buttons_[1] = rawButtons_[1];
    buttons_[2] = rawButtons_[2];
    pointer_ = first ? first->position : rawPointer_;

    // Offered only on the change from up to down, so dragging the mouse never moves the press to
    // another layer.
    if (rawButtons_[0] && !mouseWasDown_) mouseLayer_ = Offer(rawPointer_);
    mouseWasDown_ = rawButtons_[0];
    for (auto& list : byLayer_) list.clear();
    // Needs the layers settled by Offer above, since a finger is filed under the layer it was
    // given on landing.
    for (const Touch& t : touches_) byLayer_[int(layerOf(t.fingerId))].push_back(t);

    // Sampled last because keyboard tilt reads this frame's held keys through the current
    // InputSystem.
    if (accel_) acceleration_ = accel_->Sample(Engine::Get().time().unscaledDeltaTime);
}

// ---- facade -----------------------------------------------------------------------------------

namespace {
// Without an input system nothing is touched or held; the stand-in is never fed, so it holds no state.
const InputSystem& Sys() {
    static const InputSystem nothing;
    const InputSystem* s = InputSystem::Current();
    return s ? *s : nothing;
}
}  // namespace

int Input::touchCount() {
    return static_cast<int>(Input::touches().size());
}
Touch Input::GetTouch(int i) {
    auto& t = Input::touches();
    // An index out of range gives a default Touch, whose phase is Began, so it must stay below
    // touchCount() to mean a real finger.
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
const std::vector<Touch>& Input::touches() {
    return Sys().touchesOf(InputLayer::World);
}
bool Input::GetMouseButtonDown(int b) {
    return Sys().buttonDown(b);
}
bool Input::GetMouseButton(int b) {
    return Sys().buttonHeld(b);
}
bool Input::GetMouseButtonUp(int b) {
    return Sys().buttonUp(b);
}
glm::vec2 Input::mousePosition() {
    return Sys().pointerPosition();
}
bool Input::GetKey(std::string_view k) {
    return Sys().keyHeld(std::string(k));
}
bool Input::GetKeyDown(std::string_view k) {
    return Sys().keyDown(std::string(k));
}
bool Input::GetKeyUp(std::string_view k) {
    return Sys().keyUp(std::string(k));
}
glm::vec3 Input::acceleration() {
    return Sys().acceleration();
}

}  // namespace sip
