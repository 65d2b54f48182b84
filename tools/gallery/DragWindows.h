// Two windows of the gallery whose lists hand items to each other by drag
// and drop: drag an item with mouse button 2 to move it, hold Ctrl to copy
// it. Files dropped from the host on either list are added by name. Every
// drag notification either list gets is printed as one line:
//   DRAG left WM_BEGINDRAG item=Alpha
//   DRAG right DM_DRAGOVER op=copy
//   DRAG right DM_DROP op=copy items=Alpha
//   DRAG left DM_ENDCONVERSATION
//   DRAG left ended dropped=1 op=copy
#pragma once

#include "framework/controls/OListbox.h"
#include "framework/core/OFrame.h"
#include "framework/graphics/ODragEventHandler.h"

#include <cstdio>
#include <memory>
#include <string>

namespace gallery {

// One handler serves both lists: index 0 is the left one, 1 the right one.
class DragLists : public ODragEventHandler {
public:
    explicit DragLists(std::FILE* out) : out_(out) {}

    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;
    ULONG evBeginDrag(LONG index) override;
    ULONG evDragOver(LONG index) override;
    ULONG evDrop(LONG index) override;

    static const char* sideName(LONG index) { return index == 0 ? "left" : "right"; }

private:
    void print(LONG index, const std::string& text);
    LONG itemAt(LONG index, LONG y);

    std::FILE* out_;
    LONG pressY_ = 0;  // where the drag began, in the list's coordinates
};

class DragWindows {
public:
    // Shows the two windows side by side with their lower left corner at
    // `pos` on the desktop; their titles come from the module.
    DragWindows(const OModuleHandle& module, std::FILE* out, OPoint pos);
    ~DragWindows();

    OFrame& frame(int side) { return *frames_[side]; }
    OListbox& list(int side) { return *lists_[side]; }

    static constexpr LONG WIDTH = 200;
    static constexpr LONG HEIGHT = 160;

private:
    DragLists handler_;
    std::unique_ptr<OFrame> frames_[2];
    std::unique_ptr<OListbox> lists_[2];
};

} // namespace gallery
