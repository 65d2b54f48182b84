// The drawing plane: a control that shows a virtual drawing surface larger
// or smaller than its window, with two scroll bars, keyboard scrolling,
// centring or alignment of the plane, a decorated margin around a small
// plane, corner markers, rubber-band marks and a highlighted area.
//
// OPlane is the outer control: it owns the scroll bars and the client and
// forwards to the client, which holds all state, paints, scrolls and takes
// the input. What the plane shows is drawn by a subclass of OPlane in
// mDraw, for every rectangle that needs painting.
//
// Coordinates: plane points have their origin at the plane's lower left;
// the plane rectangle says where the plane lies in the client, so plane
// point (x, y) shows at client point (left + x, bottom + y).
#pragma once

#include "framework/controls/OScrollbar.h"
#include "framework/core/OAttr.h"
#include "framework/core/OCharEventHandler.h"
#include "framework/core/OClientEventHandler.h"
#include "framework/core/OClientWindow.h"
#include "framework/core/OColor.h"
#include "framework/core/OControl.h"
#include "framework/core/OPointerEventHandler.h"
#include "framework/core/OScrollbarEventHandler.h"
#include "framework/graphics/ODeviceContextHandle.h"
#include "framework/graphics/OPresentationSpace.h"
#include "framework/services/OSemaphore.h"

class OPlane;

class OPlaneClient : public OClientWindow,
                     public OClientEventHandler,
                     public OPointerEventHandler,
                     public OScrollbarEventHandler,
                     public OCharEventHandler {
public:
    static constexpr LONG MAX_MARKS = 8;
    static constexpr ULONG MARK_TIMER = 5;
    static constexpr ULONG MARK_TIMER_MS = 50;
    // movePlane: leave the scroll bars as they are.
    static constexpr ULONG MOVE_NOBARS = 0x1;

    OPlaneClient(ULONG id, OWindow* parent);
    ~OPlaneClient() override;

    // Tells the owning plane that the user finished changing a mark.
    virtual void mMarkChanged();

    void setWindows(OPlane* plane, OScrollbar* horizontal, OScrollbar* vertical);

    // Places a plane of the size; `kind` is recorded (bitmap planes pass 1).
    void setPlaneSize(OSize size, ULONG kind, OAttr attr);
    // The same with a frame of frameSize at framePosition inside the plane;
    // the plane outside the frame shows the frame surround colour.
    void setPlaneSize(OSize size, OSize frameSize, OPoint framePosition, ULONG kind, OAttr attr);
    void clearPlane();

    // Scrolls: a positive dx moves the plane right, a positive dy up. The
    // pointer form writes back what was scrolled. 1 when anything moved.
    ULONG movePlane(LONG dx, LONG dy, ULONG flags);
    ULONG movePlane(LONG* dx, LONG* dy, ULONG flags);
    ULONG homePosition();
    ULONG endPosition();

    // 0 suspends drawing, non-zero resumes it and repaints what was asked
    // for meanwhile. Any thread may call it.
    ULONG enableDraw(ULONG flag);

    void setCorner(OAttr corners, ULONG invalidate);
    void resetCorner(ULONG invalidate);
    void drawCorner(OPresentationSpace& ps);

    void mDraw(OPaintPS& ps);
    void mapPointsToNearestFrame();

    // Client events.
    ULONG evPaint() override;
    ULONG evSize(OSize& newSize, OSize& oldSize) override;
    ULONG evSetFocus(ULONG gaining) override;
    ULONG evTimer(USHORT id) override;

    // Scroll-bar events, forwarded by the plane.
    ULONG evHScrollLineLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollLineRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderPosition(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderTrack(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollEndScroll(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollLineUp(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollLineDown(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollPageUp(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollPageDown(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollSliderPosition(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollSliderTrack(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollEndScroll(OScrollbar* bar, LONG pos) override;

    // Keys: Home, End and the arrows scroll.
    void virtualKeyDown(OCharEvent& event) override;
    void charKeyDown(OCharEvent&) override {}

    // Marks, in plane coordinates.
    void enableMark(LONG limit);
    ULONG resetMark();
    ULONG setMark(ORect rect, ULONG draw);
    ULONG addMark(ORect rect, ULONG draw);
    void lockMark(ULONG locked);
    ULONG queryMarkRect(LONG index, ORect& rect);
    ULONG checkMarkBox(LONG* index, ULONG* part, OPoint point);
    ULONG checkMarkRect(LONG* index, OPoint point);
    void drawMarkRect(LONG index, ULONG handles);
    void drawMarkRect(ULONG handles);

    // The highlight: one area of the plane inverted in a colour.
    ULONG hiliteArea(ORect area, const OColor& color, const OColor& color2, ULONG scroll);
    void drawHiliteArea();

    // Pointer events: the mouse makes, moves and sizes marks.
    void evButton1Down(OMouseEvent& event) override;
    void evButton1Up(OMouseEvent& event) override;
    void evButton3Down(OMouseEvent& event) override;
    void evButton3Up(OMouseEvent& event) override;
    void evPointerMove(OMouseEvent& event) override;
    void evButton1Click(OMouseEvent&) override {}

    // State, for the plane and for callers that look.
    const ORect& queryPlaneRect() const { return planeRect_; }
    const OSize& queryPlaneSize() const { return planeSize_; }
    ULONG queryPlaneKind() const { return planeKind_; }
    LONG queryMarkCount() const { return markCount_; }
    ULONG isMarkShown() const { return marksShown_; }
    ULONG isHiliteShown() const { return hiliteShown_; }
    ULONG isDragging() const { return moving_ || resizing_; }
    OAttr queryCorners() const { return corners_; }
    OPresentationSpace& queryPS() { return ps_; }
    void setFrameSurroundColor(const OColor& color) { frameSurround_ = color; }

private:
    struct PaintLock;

    OSize clientSize();
    void updateScrollbars(bool horizontal, bool vertical);
    bool keepsPosition(OSize size, OAttr attr) const;
    void placed();
    ORect cornerArea(ULONG corner) const;
    LONG cornerStep() const;
    void fillBox(const ORect& area);
    void line(LONG x1, LONG y1, LONG x2, LONG y2);

    // Marks.
    ORect markInClient(LONG index) const;
    bool onPlane(LONG x, LONG y) const;
    void startNewMark(OPoint p, bool arrow);
    void beginDrag();
    void endDrag();
    void takeMarksOffScreen();
    void holdMarkOnPlane(ORect& mark) const;
    void takeHiliteAway();
    ORect hiliteInClient() const;
    bool markingActive() const { return markEnabled_ && !markLocked_; }
    void markButtonUp(OMouseEvent& event);

    OColor frameSurround_ = OColor::WHITE;
    OPlane* plane_ = nullptr;
    OScrollbar* hbar_ = nullptr;
    OScrollbar* vbar_ = nullptr;
    OWinDC dc_;
    OMicroPS ps_;
    OMutexSem paintLock_;
    ORect pending_;
    ULONG drawDisabled_ = 0;
    ULONG pendingSet_ = 0;
    ORect planeRect_;
    OSize planeSize_;
    ORect frame_;
    OAttr corners_;
    ORect hilite_;
    OColor hiliteColor_ = OColor::WHITE;
    OColor hiliteColor2_ = OColor::WHITE;
    ORect marks_[MAX_MARKS];
    LONG markCount_ = 0;
    LONG markLimit_ = 0;
    LONG activeMark_ = 0;
    OPoint moveAnchor_;
    ULONG marksShown_ = 0;
    ULONG markLocked_ = 0;
    ULONG markEnabled_ = 0;
    ULONG resizing_ = 0;
    ULONG dragX_ = 0;
    ULONG dragY_ = 0;
    ULONG moving_ = 0;
    ULONG hiliteShown_ = 0;
    ULONG planeKind_ = 0;
    ULONG frameSet_ = 0;
    ORect lastClientRect_;
};

class OPlane : public OControl, public OScrollbarEventHandler {
public:
    // Flags of the second constructor.
    static constexpr ULONG FLAG_NOSCROLLBARS = 0x1;
    static constexpr ULONG FLAG_NOHORZ = 0x2;
    static constexpr ULONG FLAG_NOVERT = 0x4;

    OPlane(ULONG id, OWindow* parent);
    OPlane(ULONG id, OWindow* parent, ULONG flags);
    ~OPlane() override;

    virtual void setPlaneSize(OSize size, ULONG kind, OAttr attr);
    virtual void setPlaneSize(OSize size, OSize frameSize, OPoint framePosition, ULONG kind, OAttr attr);
    // Draws the content: `target` in client coordinates, `source` the same
    // area in plane (or frame) coordinates. The base draws nothing.
    virtual void mDraw(OPaintPS& ps, ORect& target, ORect& source);
    // The user finished changing a mark.
    virtual void mMarkChanged();

    void queryPlaneRect(ORect& rect) const { rect = client_.queryPlaneRect(); }
    void queryPlaneSize(OSize& size) const
    {
        const ORect& r = client_.queryPlaneRect();
        size = OSize(r.xRight - r.xLeft, r.yTop - r.yBottom);
    }
    ULONG queryMarkRect(LONG index, ORect& rect) { return client_.queryMarkRect(index, rect); }
    void enableMark(LONG limit) { client_.enableMark(limit); }
    void clearPlane() { client_.clearPlane(); }

    OPlaneClient& queryClient() { return client_; }
    OScrollbar& queryHorzScrollbar() { return hbar_; }
    OScrollbar& queryVertScrollbar() { return vbar_; }

    ULONG evSetFocus(ULONG gaining) override;

    ULONG evHScrollLineLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollLineRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageLeft(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollPageRight(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderPosition(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollSliderTrack(OScrollbar* bar, LONG pos) override;
    ULONG evHScrollEndScroll(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollLineUp(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollLineDown(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollPageUp(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollPageDown(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollSliderPosition(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollSliderTrack(OScrollbar* bar, LONG pos) override;
    ULONG evVScrollEndScroll(OScrollbar* bar, LONG pos) override;

    static const OAttr ATTR_KEEPPOSITION;
    static const OAttr ATTR_HORZCENTER;
    static const OAttr ATTR_VERTCENTER;
    static const OAttr ATTR_TOPADJUST;
    static const OAttr ATTR_BOTTOMADJUST;
    static const OAttr ATTR_LEFTADJUST;
    static const OAttr ATTR_RIGHTADJUST;
    static const OAttr ATTR_CORNER_RT;
    static const OAttr ATTR_CORNER_RB;
    static const OAttr ATTR_CORNER_LT;
    static const OAttr ATTR_CORNER_LB;
    static const OAttr ATTR_CORNER;

private:
    void build(ULONG flags);

    OScrollbar hbar_;
    OScrollbar vbar_;
    OPlaneClient client_;
};

inline constexpr OAttr OPlane::ATTR_KEEPPOSITION{0x1};
inline constexpr OAttr OPlane::ATTR_HORZCENTER{0x2};
inline constexpr OAttr OPlane::ATTR_VERTCENTER{0x4};
inline constexpr OAttr OPlane::ATTR_TOPADJUST{0x8};
inline constexpr OAttr OPlane::ATTR_BOTTOMADJUST{0x10};
inline constexpr OAttr OPlane::ATTR_LEFTADJUST{0x20};
inline constexpr OAttr OPlane::ATTR_RIGHTADJUST{0x40};
inline constexpr OAttr OPlane::ATTR_CORNER_RT{0x1};
inline constexpr OAttr OPlane::ATTR_CORNER_RB{0x2};
inline constexpr OAttr OPlane::ATTR_CORNER_LT{0x4};
inline constexpr OAttr OPlane::ATTR_CORNER_LB{0x8};
inline constexpr OAttr OPlane::ATTR_CORNER{0xF};
