// A device context: where a presentation space's drawing goes. Memory
// contexts draw into the bitmap selected into their presentation space;
// window contexts into their window's place in its top-level surface;
// printer contexts onto the page of their print job.
#pragma once

#include "platform/api/base.h"
#include "platform/graphics/printsurface.h"

#include <memory>

namespace plat {

class DeviceContext {
public:
    enum class Kind { Memory, Window, Printer };

    DeviceContext(Kind kind, HWND hwnd) : kind_(kind), hwnd_(hwnd) {}
    explicit DeviceContext(std::shared_ptr<PrintSurface> printer)
        : kind_(Kind::Printer), hwnd_(0), printer_(std::move(printer))
    {
    }

    Kind kind() const { return kind_; }
    HWND window() const { return hwnd_; }  // 0 for memory and printer contexts
    void detachWindow() { hwnd_ = 0; }
    // The printer behind a printer context; null for the others.
    const std::shared_ptr<PrintSurface>& printer() const { return printer_; }

    HPS ps = 0;  // the associated presentation space

private:
    Kind kind_;
    HWND hwnd_;
    std::shared_ptr<PrintSurface> printer_;
};

} // namespace plat
