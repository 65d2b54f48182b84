// The drawing plane's arithmetic as plain functions: where a plane is
// placed in its window, how it follows a resize, how far it may scroll,
// and the steps of automatic scrolling. Rectangles are plane rectangles in
// client coordinates (left, bottom, right, top).
#pragma once

#include "framework/core/OAttr.h"
#include "framework/core/OPoint.h"
#include "framework/core/ORect.h"
#include "framework/core/OSize.h"

class OPlaneGeometry {
public:
    // A plane of the size in a client of the size: centred when smaller (or
    // when asked to), else at the left edge and with its top at the top.
    static ORect place(OSize plane, OSize client, OAttr attr);
    // The same with a frame inside the plane, which the adjust and centre
    // attributes place in the window.
    static ORect placeFramed(OSize plane, OSize frameSize, OPoint framePosition, OSize client, OAttr attr);
    // The plane after the client got a new size; `movedLeft` and
    // `movedBottom` are how far the client's left and bottom edges moved on
    // the desktop (new minus old), so that a wide plane keeps its place on
    // the screen.
    static ORect resized(const ORect& plane, OSize client, LONG movedLeft, LONG movedBottom);
    // A scroll cut so that no margin opens.
    static void limitMove(const ORect& plane, OSize client, LONG& dx, LONG& dy);
    // Automatic scrolling for a pointer at `pos` on an axis of the client
    // (extent pels): half the distance beyond the edge, at most 64.
    static LONG autoScrollStep(LONG pos, LONG extent);
    // The scroll that brings [low, high] (plane coordinates, `offset` the
    // plane's client position) into the client with a 10-pel margin.
    static LONG intoView(LONG low, LONG high, LONG offset, LONG extent);
};
