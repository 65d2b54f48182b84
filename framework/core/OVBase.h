// The data-less polymorphic root of the event-handler families and a few
// other classes. Derived from non-virtually.
#pragma once

class OVBase {
public:
    virtual ~OVBase() = default;
};
