#pragma once

namespace sip {

class RectTransform;
class UILayoutInputs;

// A component that places its object's children itself (layout groups, paged views). The UI
// system calls it after laying out the object and before its children, whenever that part of the
// UI is laid out again.
class UILayoutDriver {
  public:
    virtual ~UILayoutDriver() = default;
    virtual void ArrangeChildren(RectTransform& self) = 0;
    // Puts everything ArrangeChildren reads and writes (its settings, and the children's values it
    // uses or sets), so that a change to any of them lays this object out again.
    virtual void PutLayoutInputs(UILayoutInputs& inputs) const = 0;
};

}  // namespace sip
