#pragma once

namespace sip {

class RectTransform;

// A component that places its object's children itself (layout groups, paged views). The UI
// system calls it after laying out the object and before its children, every layout pass.
class UILayoutDriver {
  public:
    virtual ~UILayoutDriver() = default;
    virtual void ArrangeChildren(RectTransform& self) = 0;
};

}  // namespace sip
