// A client window that divides its area among up to four child windows,
// stacked (bars horizontal) or side by side (bars vertical), with a split
// bar between each two neighbours. Each child has a whole-number share of
// the canvas along the split axis; a resize places the bars anew from the
// shares, and a bar the user drags resizes its two neighbours and changes
// their shares so that later resizing keeps the new proportion.
#pragma once

#include "framework/core/OCharEventHandler.h"
#include "framework/core/OClientEventHandler.h"
#include "framework/core/OClientWindow.h"
#include "framework/core/OColor.h"
#include "framework/core/OPointerEventHandler.h"
#include "framework/graphics/OPresentationSpace.h"

struct TRACKINFO;

class OSplitCanvas : public OClientWindow,
                     public OClientEventHandler,
                     public OPointerEventHandler,
                     public OCharEventHandler {
public:
    enum Orientation : unsigned char { barsHorizontal = 0, barsVertical = 1 };

    static constexpr LONG MAX_WINDOWS = 4;
    static constexpr const char* CLASS_NAME = "__OSplitCanvas";

    // One child along the split axis: its share and its span [start, end)
    // in canvas coordinates from the near edge.
    struct Entry {
        OWindow* window = nullptr;
        LONG percentage = 0;
        LONG start = 0;
        LONG end = 0;
    };

    OSplitCanvas(ULONG id, OWindow* parent);
    ~OSplitCanvas() override;

    OSplitCanvas& setOrientation(const Orientation orientation);
    OSplitCanvas& setSplitWindowPercentage(OWindow* window, int percentage);
    OSplitCanvas& setSplitBarEdgeColor(const OColor& color);
    OSplitCanvas& setSplitBarMiddleColor(const OColor& color);
    OSplitCanvas& resetSplitBarEdgeColor();
    OSplitCanvas& resetSplitBarMiddleColor();

    ULONG evSize(OSize& newSize, OSize& oldSize) override;
    ULONG evPaint() override;
    void drawSplitBar(int bar, OPresentationSpace& ps);
    void trackSplitBar(int bar);

    void evPointerMove(OMouseEvent& event) override;
    void evButton1Down(OMouseEvent& event) override;
    // Ctrl+Alt+"h" (bars horizontal) or "v" (bars vertical) tracks bar 0.
    void charKeyDown(OCharEvent& event) override;
    void virtualKeyDown(OCharEvent&) override {}

    Orientation queryOrientation() const { return orientation_; }
    LONG queryBarWidth() const { return barWidth_; }
    LONG queryCount() const { return count_; }
    const Entry& queryEntry(LONG index) const { return table_[index]; }

    // The arithmetic, apart from the window.
    // Bar thickness for a sizing border: 3/2 of it, made even.
    static LONG barWidthFor(LONG sizeBorder);
    // Spans from the shares for an extent; equal spans when the shares add
    // up to 0.
    static void computeSpans(Entry* table, LONG count, LONG extent);
    // Entry i's window along the axis: from the far side of the bar before
    // it (0 for the first) to the near side of the bar after it (the extent
    // for the last).
    static void spanOfWindow(const Entry* table, LONG count, LONG i, LONG barWidth, LONG extent, LONG& low,
                             LONG& high);
    // The bar under position p along the axis, or -1.
    static int barAt(const Entry* table, LONG count, LONG p, LONG barWidth);
    // Where the band of bar i may go along the axis: it never passes the
    // bars beside it, so no window gets a negative size.
    static void bandLimits(const Entry* table, int bar, LONG barWidth, LONG extent, LONG& low, LONG& high);
    // Bar i ends with its band's near edge at t: the entry's end and the
    // two shares change, their sum does not. False when nothing can change.
    static bool applyTrack(Entry* table, LONG count, int bar, LONG t, LONG barWidth);

private:
    LONG extentOf(const OSize& size) const { return orientation_ == barsHorizontal ? size.cy : size.cx; }
    ORect windowRect(LONG i, const OSize& canvas) const;
    void placeWindow(LONG i, const OSize& canvas);
    void fillTrackInfo(int bar, const OSize& canvas, TRACKINFO& ti) const;

    OColor edgeColor_ = OColor::WHITE;
    OColor middleColor_ = OColor::PALEGRAY;
    Orientation orientation_ = barsHorizontal;
    LONG barWidth_ = 0;
    Entry table_[MAX_WINDOWS];
    LONG count_ = 0;
};
