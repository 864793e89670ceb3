#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Signal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDragHandler.h"
#include "engine/ui/UILayoutDriver.h"

namespace sip {

class GameObject;
class Toggle;

// A horizontal list of pages, one viewport wide each, that snaps to a page. This object is the
// viewport (put a RectMask on it); the pages are the children of `content`, in order, and the view
// sizes and places them. A swipe past `swipeThreshold` of the page width, or a quick flick, moves one
// page in its direction; a shorter one snaps back. `pagination` is an object whose children carry
// the page toggles in page order: the toggle of the current page is turned on, and turning a toggle
// on moves to its page.
class PageView : public Component, public UIDragHandler, public UILayoutDriver {
    SIP_COMPONENT(PageView)
  public:
    Handle<RectTransform> content;
    Handle<GameObject> pagination;
    float snapDuration = 0.25f;   // seconds of real time
    float swipeThreshold = 0.2f;  // fraction of the page width
    float flickSpeed = 1500.0f;   // canvas units per second
    Signal<int> onPageChanged;

    // A copy of `pageTemplate` inserted as page `index` (clamped to 0..pageCount); returns it.
    GameObject* AddPage(const GameObject& pageTemplate, int index);
    // Destroys page `index` at once; out of range does nothing.
    void RemovePage(int index);
    void RemoveAllPages();
    int pageCount() const;
    GameObject* GetPage(int index) const;
    GameObject* paginationObject() const { return pagination.get(); }

    int currentPage() const { return current_; }
    // Moves to a page (clamped), gliding or at once.
    void GoToPage(int index, bool animate = true);
    bool moving() const { return snapping_ || dragging_; }
    // Mouse wheel notches: towards the player (or right) turns to the next page, away to the previous.
    void OnWheel(glm::vec2 notches);

    bool WantsDrag(glm::vec2 movement) const override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void ArrangeChildren(RectTransform& self) override;
    void PutLayoutInputs(UILayoutInputs& inputs) const override;
    void Update() override;

  private:
    // Valid until the next call of either.
    const std::vector<GameObject*>& Pages() const;
    const std::vector<Toggle*>& PageToggles() const;
    float PageWidth() const;
    void SetCurrent(int index);
    void SyncToggles();

    int current_ = 0;
    float scroll_ = 0.0f;  // content offset, canvas units: page i shows at -i * width
    bool dragging_ = false;
    float dragStartScroll_ = 0.0f;
    float dragVelocity_ = 0.0f;
    bool snapping_ = false;
    float snapFrom_ = 0.0f, snapTo_ = 0.0f, snapTime_ = 0.0f;
    int syncedToggle_ = -1;
    int syncedCount_ = -1;
    // Kept between calls so that a steady frame allocates nothing.
    mutable NotCopied<std::vector<GameObject*>> pages_;
    mutable NotCopied<std::vector<Toggle*>> toggles_;
};

}  // namespace sip
