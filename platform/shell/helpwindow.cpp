// The help window: a frame control with title bar and sizing border, our
// client (button row and the page's frame, the scroll bar) and the page
// view. One HelpWindow object serves the client and the view; each keeps it
// in window word 0.
#include "platform/shell/helpwindow.h"

#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"
#include "platform/controls/look.h"
#include "platform/graphics/extras.h"
#include "platform/window/wm.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

namespace help {

namespace {

namespace look = plat::look;

constexpr PCSZ kClientClass = "ZlHelpClient";
constexpr PCSZ kViewClass = "ZlHelpView";
// Window ids of the page view and the scroll bar inside the client.
constexpr ULONG kViewId = 1;
constexpr ULONG kScrollBarId = 2;

// Geometry in pels.
constexpr LONG kDefaultWidth = 560;
constexpr LONG kDefaultHeight = 460;
constexpr LONG kPlacementGap = 8;       // from the window help is given for
constexpr LONG kToolbarHeight = 36;
constexpr LONG kButtonHeight = 24;
constexpr LONG kButtonGap = 6;
constexpr LONG kButtonPadding = 18;
constexpr LONG kButtonMinWidth = 72;
constexpr LONG kViewMargin = 6;         // around the page's sunken frame
constexpr LONG kViewFrame = 2;
constexpr LONG kLineStep = 20;          // arrow keys
constexpr LONG kFocusPad = 2;

// Colours beyond the system colours.
constexpr LONG kLinkColour = 0x0033AA;
constexpr LONG kHeadingColour = 0x1F3864;

// Font names in "size.face" form for plat::setFontNameSize; Body and Link share the plain face, so
// on screen links differ only by colour and underline.
const char* fontOf(TextStyle style)
{
    switch (style) {
    case TextStyle::Emphasis:
        return "10.Helv.Bold";
    case TextStyle::Heading:
        return "11.Helv.Bold";
    case TextStyle::Title:
        return "14.Helv.Bold";
    case TextStyle::Body:
    case TextStyle::Link:
        break;
    }
    return "10.Helv";
}

// Text measured (and drawn) in a presentation space: selects each style's
// font when it is needed and keeps the styles' ascents and descents.
class SpaceMeasure : public TextMeasure {
public:
    // Selects every style once and records its ascent and descent from the text box of a single
    // "X"; afterwards the Title font stays selected.
    explicit SpaceMeasure(HPS hps) : hps_(hps)
    {
        for (int s = 0; s < kStyles; ++s) {
            select(static_cast<TextStyle>(s));
            POINTL box[TXTBOX_COUNT]{};
            GpiQueryTextBox(hps_, 1, "X", TXTBOX_COUNT, box);
            // The top-left corner's y lies above the baseline; the bottom-left y lies below it and
            // is negative, hence the sign change.
            ascent_[s] = box[TXTBOX_TOPLEFT].y;
            descent_[s] = -box[TXTBOX_BOTTOMLEFT].y;
        }
    }

    LONG width(TextStyle style, std::string_view text) const override
    {
        select(style);
        POINTL box[TXTBOX_COUNT]{};
        GpiQueryTextBox(hps_, static_cast<LONG>(text.size()), text.data(), TXTBOX_COUNT, box);
        // The concatenation point's x is where the next piece would start, which is why widths of
        // adjacent pieces add up as the layout expects.
        return box[TXTBOX_CONCAT].x;
    }
    LONG ascent(TextStyle style) const override { return ascent_[static_cast<int>(style)]; }
    LONG descent(TextStyle style) const override { return descent_[static_cast<int>(style)]; }

    // Changes the font only when the style differs from the one last selected; current_ is mutable
    // so that the const width() can switch fonts. Painting also calls this directly before each
    // fragment.
    void select(TextStyle style) const
    {
        if (current_ == static_cast<int>(style))
            return;
        plat::setFontNameSize(hps_, fontOf(style));
        current_ = static_cast<int>(style);
    }

private:
    // One slot per TextStyle, assuming the styles count up from zero and Title is the last of
    // them.
    static constexpr int kStyles = static_cast<int>(TextStyle::Title) + 1;
    HPS hps_;
    mutable int current_ = -1;
    LONG ascent_[kStyles]{};
    LONG descent_[kStyles]{};
};

// The help windows by their instances, for HelpWindow::of. Instances of
// several threads may have windows; the lock keeps the table whole.
std::mutex g_windowsLock;
std::map<HWND, HelpWindow*> g_windows;

// One window procedure per handler member. It stores the HelpWindow, passed as control data with
// WM_CREATE, in window word 0 and forwards every later message to the member. Messages that arrive
// before WM_CREATE, or after WM_DESTROY has cleared the word, go to the default procedure.
template <MRESULT (HelpWindow::*Handler)(HWND, ULONG, MPARAM, MPARAM)>
MRESULT windowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The object comes with WM_CREATE as the control data.
    if (msg == WM_CREATE)
        WinSetWindowPtr(hwnd, 0, mp1);
    auto* window = static_cast<HelpWindow*>(WinQueryWindowPtr(hwnd, 0));
    if (window == nullptr)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    // WM_DESTROY never reaches the handler; forgetWindow clears the window word and the object's
    // handle.
    if (msg == WM_DESTROY) {
        window->forgetWindow(hwnd);
        return MRFROMLONG(0);
    }
    return (window->*Handler)(hwnd, msg, mp1, mp2);
}

// The right and top edges are exclusive.
bool inside(const RECTL& r, const POINTL& p)
{
    return p.x >= r.xLeft && p.x < r.xRight && p.y >= r.yBottom && p.y < r.yTop;
}

POINTL mousePoint(MPARAM mp1)
{
    // Both halves are read as signed, so points left of or below the window come out negative
    // instead of near 65535.
    return POINTL{static_cast<SHORT>(SHORT1FROMMP(mp1)), static_cast<SHORT>(SHORT2FROMMP(mp1))};
}

RECTL windowRect(HWND hwnd)
{
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return r;
}

// The help window draws in the system's colours: it is the help manager's,
// and does not take the colours the owning program set for its windows.
LONG systemColour(LONG sysColour)
{
    return WinQuerySysColor(HWND_DESKTOP, sysColour, 0);
}

// A frame-coloured outline, then a one-pel frame that looks raised and turns sunken when pressed,
// then the face colour inside it.
void drawButtonFace(HPS hps, const RECTL& r, bool pressed)
{
    look::drawOutline(hps, r, systemColour(SYSCLR_WINDOWFRAME));
    RECTL inner = look::drawFrame(hps, RECTL{r.xLeft + 1, r.yBottom + 1, r.xRight - 1, r.yTop - 1}, !pressed, 1);
    look::fillRect(hps, inner, systemColour(SYSCLR_BUTTONMIDDLE));
}

// The top-level window of a program window, when it has one on the desktop.
HWND topLevelOnDesktop(HWND hwnd)
{
    // Only a top-level window whose parent is the desktop is returned; in every other case the
    // result is 0.
    HWND top = hwnd != 0 ? plat::wm::topLevelWindow(hwnd) : 0;
    return top != 0 && WinQueryWindow(top, QW_PARENT) == HWND_DESKTOP ? top : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The object and the viewer calls.

HelpWindow::HelpWindow(HWND helpInstance) : instance_(helpInstance)
{
    // Registers this object under its instance; a later HelpWindow for the same instance replaces
    // the entry.
    std::lock_guard<std::mutex> guard(g_windowsLock);
    g_windows[instance_] = this;
}

HelpWindow::~HelpWindow()
{
    dismiss();
    std::lock_guard<std::mutex> guard(g_windowsLock);
    auto it = g_windows.find(instance_);
    // The entry is removed only if it still points at this object, so a newer window registered
    // for the same instance keeps its entry.
    if (it != g_windows.end() && it->second == this)
        g_windows.erase(it);
}

HelpWindow* HelpWindow::of(HWND helpInstance)
{
    std::lock_guard<std::mutex> guard(g_windowsLock);
    auto it = g_windows.find(helpInstance);
    return it != g_windows.end() ? it->second : nullptr;
}

void HelpWindow::show(Navigator& navigator, const ViewSettings& settings)
{
    // The handlers reach the navigator through this pointer; the viewer contract has the navigator
    // outlive the viewer.
    navigator_ = &navigator;
    settings_ = settings;
    // An existing window is reused. If creation fails, nothing is shown, but the navigator and
    // settings are still kept.
    if (frame_ == 0 && !createWindows())
        return;
    // The page is laid out and titled before the frame is shown and activated, so the first paint
    // already has it.
    pageChanged();
    WinSetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, view_);
}

void HelpWindow::update(const ViewSettings& settings)
{
    const bool idsChanged = settings.showPanelIds != settings_.showPanelIds;
    const RECTL& a = settings.coverPage;
    const RECTL& b = settings_.coverPage;
    // The cover page counts as changed only when the new settings carry one that differs from the
    // old; dropping the cover page leaves the window where it is.
    const bool coverChanged = settings.hasCoverPage && (!settings_.hasCoverPage || a.xLeft != b.xLeft ||
                                                        a.yBottom != b.yBottom || a.xRight != b.xRight ||
                                                        a.yTop != b.yTop);
    settings_ = settings;
    // With no window up, the settings are only stored for the next show.
    if (frame_ == 0)
        return;
    if (coverChanged) {
        RECTL r = placement();
        WinSetWindowPos(frame_, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom, SWP_MOVE | SWP_SIZE);
    }
    if (idsChanged && navigator_ != nullptr) {
        // The same links with other titles: the focus mark stays.
        text_ = pageText(*navigator_, settings_.showPanelIds);
        relayout();
    }
    updateTitle();
}

void HelpWindow::dismiss()
{
    if (frame_ != 0)
        WinDestroyWindow(frame_);
    // Handles and press state go back to their empty values, which createWindows and the handlers
    // test for.
    frame_ = client_ = view_ = scrollBar_ = 0;
    pressedButton_ = pressedLink_ = -1;
}

// ---------------------------------------------------------------------------
// Windows.

bool HelpWindow::createWindows()
{
    // Both classes are registered on each creation with the instance's anchor block, each with
    // room in its window words for one pointer.
    const HAB hab = WinQueryAnchorBlock(instance_);
    if (!WinRegisterClass(hab, kClientClass, windowProc<&HelpWindow::clientMessage>, CS_CLIPCHILDREN,
                          sizeof(void*)) ||
        !WinRegisterClass(hab, kViewClass, windowProc<&HelpWindow::viewMessage>, 0, sizeof(void*)))
        return false;
    const RECTL r = placement();
    // Owned by the program's window, so that it stays above it.
    const HWND owner = topLevelOnDesktop(settings_.relativeWindow != 0 ? settings_.relativeWindow
                                                                      : settings_.activeWindow);
    FRAMECDATA fcd{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_SIZEBORDER, 0, 0};
    // The frame is created without WS_VISIBLE; show() shows and activates it once the page is laid
    // out.
    frame_ = WinCreateWindow(HWND_DESKTOP, WC_ID(WC_FRAME), "", WS_CLIPCHILDREN, r.xLeft, r.yBottom,
                             r.xRight - r.xLeft, r.yTop - r.yBottom, owner, HWND_TOP, 0, &fcd, nullptr);
    if (frame_ == 0)
        return false;
    // The control data this is what windowProc stores in window word 0; the FID_CLIENT id lets the
    // frame size the client.
    client_ = WinCreateWindow(frame_, kClientClass, "", WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, frame_, HWND_TOP,
                              FID_CLIENT, this, nullptr);
    view_ = client_ != 0 ? WinCreateWindow(client_, kViewClass, "", WS_VISIBLE, 0, 0, 0, 0, client_, HWND_TOP,
                                           kViewId, this, nullptr)
                         : 0;
    scrollBar_ = view_ != 0 ? WinCreateWindow(client_, WC_ID(WC_SCROLLBAR), "", WS_VISIBLE | SBS_VERT, 0, 0, 0, 0,
                                              client_, HWND_TOP, kScrollBarId, nullptr, nullptr)
                            : 0;
    // If any step fails, dismiss destroys the frame and with it whatever children were made so
    // far.
    if (scrollBar_ == 0) {
        dismiss();
        return false;
    }
    // The frame places its client.
    WinSendMsg(frame_, WM_UPDATEFRAME, MPVOID, MPVOID);
    return true;
}

// The cover page when the program gave one; else beside the window help is
// given for, or in the middle of the screen.
RECTL HelpWindow::placement() const
{
    if (settings_.hasCoverPage)
        return settings_.coverPage;
    const LONG screenX = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenY = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    // The default size, shrunk to the screen on a smaller display.
    const LONG cx = std::min(kDefaultWidth, screenX);
    const LONG cy = std::min(kDefaultHeight, screenY);
    LONG x = (screenX - cx) / 2;
    LONG y = (screenY - cy) / 2;
    HWND near = topLevelOnDesktop(settings_.relativeWindow != 0 ? settings_.relativeWindow : settings_.activeWindow);
    RECTL r{};
    // The neighbour's window rectangle, taken as two POINTLs, is mapped to desktop coordinates.
    if (near != 0 && WinQueryWindowRect(near, &r) && WinMapWindowPoints(near, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&r), 2)) {
        // The right side is tried first, then the left; if neither fits, x stays centred. For
        // example, with a screen 1024 wide and a neighbour whose right edge is at 400: 400 + 8 +
        // 560 = 968 ≤ 1024, so x = 408.
        if (r.xRight + kPlacementGap + cx <= screenX)
            x = r.xRight + kPlacementGap;
        else if (r.xLeft - kPlacementGap - cx >= 0)
            x = r.xLeft - kPlacementGap - cx;
        // The window's top lines up with the neighbour's top, kept on the screen; when the window
        // is taller than the screen, the upper bound drops to 0.
        y = std::clamp(r.yTop - cy, 0, std::max(0, screenY - cy));
    }
    return RECTL{x, y, x + cx, y + cy};
}

// The frame goes with its client: a client destroyed means a window closed.
void HelpWindow::forgetWindow(HWND hwnd)
{
    // With the word cleared, windowProc sends any later message for this window to the default
    // procedure.
    WinSetWindowPtr(hwnd, 0, nullptr);
    // The client's destruction also stands for the frame and the scroll bar; view_ is cleared only
    // by the view's own destruction.
    if (hwnd == client_)
        frame_ = client_ = scrollBar_ = 0;
    else if (hwnd == view_)
        view_ = 0;
}

MRESULT HelpWindow::clientMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_SIZE:
        // Resizing the view here sends the view its own WM_SIZE, which lays the page out again.
        layoutClient();
        return MRFROMLONG(0);
    case WM_PAINT:
        paintClient(hwnd);
        return MRFROMLONG(0);
    case WM_BUTTON1DOWN: {
        POINTL p = mousePoint(mp1);
        // Disabled buttons ignore the press; an enabled one captures the mouse, so the release is
        // seen even off the window.
        for (int i = 0; i < kButtonCount; ++i)
            if (inside(buttons_[i], p) && isButtonEnabled(static_cast<Button>(i))) {
                pressedButton_ = i;
                pressedInside_ = true;
                WinSetCapture(HWND_DESKTOP, hwnd);
                WinInvalidateRect(hwnd, &buttons_[i], FALSE);
            }
        return MRFROMLONG(TRUE);
    }
    case WM_MOUSEMOVE:
        if (pressedButton_ >= 0) {
            // While the button is held, its face is repainted only when the pointer crosses its
            // edge, so it pops up when dragged off.
            bool in = inside(buttons_[pressedButton_], mousePoint(mp1));
            if (in != pressedInside_) {
                pressedInside_ = in;
                WinInvalidateRect(hwnd, &buttons_[pressedButton_], FALSE);
            }
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1UP:
        if (pressedButton_ >= 0) {
            int button = pressedButton_;
            pressedButton_ = -1;
            WinSetCapture(HWND_DESKTOP, 0);
            WinInvalidateRect(hwnd, &buttons_[button], FALSE);
            // The action runs only when the release is over the button that was pressed.
            if (inside(buttons_[button], mousePoint(mp1)))
                pressButton(button);
        }
        return MRFROMLONG(TRUE);
    case WM_VSCROLL: {
        // The same unit as in updateScrollBar, turning the bar's 16-bit positions back into pels.
        const LONG unit = 1 + maxScroll() / 0x7FFF;
        switch (SHORT2FROMMP(mp2)) {
        case SB_LINEUP:
            scrollTo(scroll_ - kLineStep);
            break;
        case SB_LINEDOWN:
            scrollTo(scroll_ + kLineStep);
            break;
        case SB_PAGEUP:
            // A page step keeps one line of the old view in sight, and is never smaller than one
            // line.
            scrollTo(scroll_ - std::max(kLineStep, viewHeight() - kLineStep));
            break;
        case SB_PAGEDOWN:
            scrollTo(scroll_ + std::max(kLineStep, viewHeight() - kLineStep));
            break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION:
            // The slider position is sign-extended and scaled back to pels; scrollTo clamps the
            // result.
            scrollTo(static_cast<SHORT>(SHORT1FROMMP(mp2)) * unit);
            break;
        default:
            break;
        }
        return MRFROMLONG(0);
    }
    case WM_SETFOCUS:
        // The frame hands the focus to its client; the page takes it.
        if (SHORT1FROMMP(mp2) && view_ != 0)
            WinSetFocus(HWND_DESKTOP, view_);
        return MRFROMLONG(0);
    case WM_CHAR:
    case WM_HELP:
        // Keys the page does not use stay in the help window: the program
        // that owns it is not asked about them.
        return MRFROMLONG(FALSE);
    case WM_CLOSE:
        close();
        return MRFROMLONG(0);
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT HelpWindow::viewMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_SIZE:
        relayout();
        return MRFROMLONG(0);
    case WM_PAINT:
        paintView(hwnd);
        return MRFROMLONG(0);
    case WM_CHAR:
        // TRUE when viewKey used the key.
        return MRFROMLONG(viewKey(charFlags(mp1), charVirtualKey(mp2), charCode(mp2)) ? TRUE : FALSE);
    case WM_BUTTON1DOWN: {
        // Clicking the page gives it the focus, so that keys reach viewKey.
        WinSetFocus(HWND_DESKTOP, hwnd);
        POINTL p = mousePoint(mp1);
        // The window y is turned into a page row before the hit test; a press on a link marks it
        // and scrolls it into sight.
        pressedLink_ = layout_.linkAt(p.x, pageRowAt(p.y));
        if (pressedLink_ >= 0)
            focusLink(pressedLink_);
        return MRFROMLONG(TRUE);
    }
    case WM_BUTTON1UP: {
        POINTL p = mousePoint(mp1);
        int pressed = pressedLink_;
        pressedLink_ = -1;
        // A link is followed only when it is pressed and released on the same link, as with a
        // button.
        if (pressed >= 0 && layout_.linkAt(p.x, pageRowAt(p.y)) == pressed)
            followLink(pressed);
        return MRFROMLONG(TRUE);
    }
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// ---------------------------------------------------------------------------
// The reader's moves.

void HelpWindow::followLink(int link)
{
    // The index is checked because focusedLink_ may be -1; the page is rebuilt only if the
    // navigator actually moved.
    if (navigator_ != nullptr && link >= 0 && static_cast<size_t>(link) < layout_.links.size() &&
        navigator_->followLink(layout_.links[link].target))
        pageChanged();
}

void HelpWindow::goBack()
{
    if (navigator_ != nullptr && navigator_->back())
        pageChanged();
}

void HelpWindow::showContents()
{
    if (navigator_ != nullptr && navigator_->showContents())
        pageChanged();
}

// The reader closed the window: the instance forgets the page and its
// history, as after HM_DISMISS_WINDOW.
void HelpWindow::close()
{
    if (navigator_ != nullptr)
        navigator_->clear();
    dismiss();
}

void HelpWindow::pressButton(int button)
{
    switch (static_cast<Button>(button)) {
    case Button::Contents:
        showContents();
        break;
    case Button::Back:
        goBack();
        break;
    case Button::Close:
        // Closed from the queue, not from inside the button's own message.
        WinPostMsg(client_, WM_CLOSE, MPVOID, MPVOID);
        break;
    }
}

void HelpWindow::pageChanged()
{
    // The text is rebuilt from the navigator; focus and press are reset and the view returns to
    // the top of the new page.
    text_ = navigator_ != nullptr ? pageText(*navigator_, settings_.showPanelIds) : PageText{};
    focusedLink_ = pressedLink_ = -1;
    scroll_ = 0;
    layoutClient();  // the labels come with the library
    // This runs after layoutClient, so the view already has its new size when the page is
    // measured.
    relayout();
    updateTitle();
    WinInvalidateRect(client_, nullptr, FALSE);
}

bool HelpWindow::viewKey(USHORT flags, USHORT vkey, USHORT ch)
{
    // Key releases are ignored; only presses act.
    if ((flags & KC_KEYUP) != 0)
        return false;
    // Of the character keys only backspace, arriving as '\b', is used: it goes back.
    if ((flags & KC_VIRTUALKEY) == 0) {
        if (ch != '\b')
            return false;
        goBack();
        return true;
    }
    const bool alt = (flags & KC_ALT) != 0;
    // A page step, as in the scroll bar handler.
    const LONG page = std::max(kLineStep, viewHeight() - kLineStep);
    switch (vkey) {
    case VK_ESC:
        WinPostMsg(client_, WM_CLOSE, MPVOID, MPVOID);
        return true;
    case VK_F1 + 3:  // F4
        if (!alt)
            return false;
        // Alt+F4 is sent to the frame as a system close command, as if it came from an
        // accelerator.
        WinPostMsg(frame_, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
    case VK_TAB:
        // Shift+Tab goes backwards, as Back-Tab does.
        moveFocus((flags & KC_SHIFT) == 0);
        return true;
    case VK_BACKTAB:
        moveFocus(false);
        return true;
    case VK_NEWLINE:
    case VK_ENTER:
        // With no link focused, focusedLink_ is -1 and followLink does nothing, yet the key still
        // counts as used.
        followLink(focusedLink_);
        return true;
    case VK_BACKSPACE:
        goBack();
        return true;
    case VK_LEFT:
        if (!alt)
            return false;
        goBack();
        return true;
    case VK_HOME:
        // Alt+Home opens the contents; Home alone scrolls to the top.
        if (alt)
            showContents();
        else
            scrollTo(0);
        return true;
    case VK_END:
        scrollTo(maxScroll());
        return true;
    case VK_UP:
        scrollTo(scroll_ - kLineStep);
        return true;
    case VK_DOWN:
        scrollTo(scroll_ + kLineStep);
        return true;
    case VK_PAGEUP:
        scrollTo(scroll_ - page);
        return true;
    case VK_PAGEDOWN:
        scrollTo(scroll_ + page);
        return true;
    default:
        return false;
    }
}

void HelpWindow::moveFocus(bool forward)
{
    // Cycles through the links in reading order. From no focus, forward starts at the first link
    // and backward at the last. Adding n - 1 instead of subtracting 1 keeps the modulo
    // non-negative: with 3 links and focus 0, (0 + 2) % 3 = 2.
    const int n = static_cast<int>(layout_.links.size());
    if (n == 0)
        return;
    int next;
    if (focusedLink_ < 0)
        next = forward ? 0 : n - 1;
    else
        next = (focusedLink_ + (forward ? 1 : n - 1)) % n;
    focusLink(next);
}

// Marks the link and scrolls it into sight.
void HelpWindow::focusLink(int link)
{
    focusedLink_ = link;
    PageRect box = layout_.linkBounds(static_cast<size_t>(link));
    // First scrolls down just enough to show the link's bottom plus the pad, then up if its top
    // would be hidden, so a link taller than the view shows its top. For example, view 300, scroll
    // 0, box 310..330: target = 332 - 300 = 32; the top less the pad is 308, not below 32, so 32
    // stays.
    LONG target = scroll_;
    if (box.bottom + kFocusPad > scroll_ + viewHeight())
        target = box.bottom + kFocusPad - viewHeight();
    if (box.top - kFocusPad < target)
        target = box.top - kFocusPad;
    scrollTo(target);
    WinInvalidateRect(view_, nullptr, FALSE);
}

// ---------------------------------------------------------------------------
// Layout.

LONG HelpWindow::viewHeight() const
{
    // The view's rectangle starts at 0, so its top is its height; with no view the height is 0.
    return view_ != 0 ? windowRect(view_).yTop : 0;
}

LONG HelpWindow::maxScroll() const
{
    // Never negative: a page shorter than the view does not scroll.
    return std::max<LONG>(0, layout_.height - viewHeight());
}

LONG HelpWindow::pageRowAt(LONG windowY) const
{
    // Window y grows upwards from the bottom, page rows grow downwards from the top. For example,
    // view 300, scroll 40 and window y 299 (the top row) give page row 40.
    return viewHeight() + scroll_ - windowY - 1;
}

void HelpWindow::relayout()
{
    if (view_ == 0)
        return;
    // Measuring needs a presentation space of the view for its fonts; the SpaceMeasure's scope
    // ends before the space is released.
    HPS hps = WinGetPS(view_);
    {
        SpaceMeasure measure(hps);
        // The page is laid out for the view's own width; the scroll bar is a separate window
        // beside it.
        layout_ = layoutPage(text_, windowRect(view_).xRight, measure);
    }
    WinReleasePS(hps);
    // A new width can make the page shorter, so the scroll offset is clamped to the new maximum.
    scroll_ = std::clamp<LONG>(scroll_, 0, maxScroll());
    updateScrollBar();
    WinInvalidateRect(view_, nullptr, FALSE);
}

// The buttons in a row at the top, the page below them in a sunken frame,
// with the scroll bar at its right.
void HelpWindow::layoutClient()
{
    if (client_ == 0)
        return;
    const RECTL c = windowRect(client_);
    HPS hps = WinGetPS(client_);
    look::prepareSpace(client_, hps);
    LONG x = kViewMargin;
    // The buttons are centred vertically in the toolbar strip at the top of the client. For
    // example, with a client top of 400: 400 - 36 + 6 = 370, so the buttons span 370..394.
    const LONG bottom = c.yTop - kToolbarHeight + (kToolbarHeight - kButtonHeight) / 2;
    for (int i = 0; i < kButtonCount; ++i) {
        const char* label = buttonLabel(static_cast<Button>(i));
        POINTL box[TXTBOX_COUNT]{};
        GpiQueryTextBox(hps, static_cast<LONG>(std::char_traits<char>::length(label)), label, TXTBOX_COUNT, box);
        // Each button is as wide as its label plus padding, at least kButtonMinWidth, and they are
        // laid out from left to right.
        LONG width = std::max(kButtonMinWidth, box[TXTBOX_CONCAT].x + kButtonPadding);
        buttons_[i] = RECTL{x, bottom, x + width, bottom + kButtonHeight};
        x += width + kButtonGap;
    }
    WinReleasePS(hps);

    viewArea_ = RECTL{kViewMargin, kViewMargin, c.xRight - kViewMargin, c.yTop - kToolbarHeight};
    const LONG inner = kViewFrame;
    LONG barWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    // The view and the scroll bar share the inside of the sunken frame; in a tiny client both
    // sizes stay at zero.
    LONG viewWidth = std::max<LONG>(0, viewArea_.xRight - viewArea_.xLeft - 2 * inner - barWidth);
    LONG viewHeight = std::max<LONG>(0, viewArea_.yTop - viewArea_.yBottom - 2 * inner);
    if (view_ != 0)
        WinSetWindowPos(view_, 0, viewArea_.xLeft + inner, viewArea_.yBottom + inner, viewWidth, viewHeight,
                        SWP_MOVE | SWP_SIZE);
    if (scrollBar_ != 0)
        WinSetWindowPos(scrollBar_, 0, viewArea_.xLeft + inner + viewWidth, viewArea_.yBottom + inner, barWidth,
                        viewHeight, SWP_MOVE | SWP_SIZE);
}

void HelpWindow::updateTitle()
{
    if (frame_ == 0)
        return;
    // The program's title, then " - " and the page title when there is one.
    std::string title = settings_.title;
    if (!text_.title.empty())
        title += (title.empty() ? "" : " - ") + text_.title;
    WinSetWindowText(frame_, title.c_str());
}

// Positions in 16-bit units of the scroll bar: pels, or more per unit for a
// page too long for 16 bits.
void HelpWindow::updateScrollBar()
{
    if (scrollBar_ == 0)
        return;
    // One unit per pel until the maximum passes 0x7FFF, then more. For example, maxScroll 100000
    // gives a unit of 4 and a range of 0..25000.
    const LONG unit = 1 + maxScroll() / 0x7FFF;
    WinSendMsg(scrollBar_, SBM_SETSCROLLBAR, MPFROMSHORT(static_cast<USHORT>(scroll_ / unit)),
               MPFROM2SHORT(0, static_cast<USHORT>(maxScroll() / unit)));
    // The thumb size in the same units: the visible height against the page height.
    WinSendMsg(scrollBar_, SBM_SETTHUMBSIZE,
               MPFROM2SHORT(static_cast<USHORT>(viewHeight() / unit), static_cast<USHORT>(layout_.height / unit)),
               MPVOID);
    // The bar is disabled when the whole page fits.
    WinEnableWindow(scrollBar_, maxScroll() > 0);
}

void HelpWindow::scrollTo(LONG position)
{
    // The position is clamped to the page; an unchanged position skips the bar update and the
    // repaint.
    position = std::clamp<LONG>(position, 0, maxScroll());
    if (position == scroll_)
        return;
    scroll_ = position;
    updateScrollBar();
    WinInvalidateRect(view_, nullptr, FALSE);
}

// ---------------------------------------------------------------------------
// Queries.

bool HelpWindow::isButtonEnabled(Button button) const
{
    switch (button) {
    case Button::Contents:
        // Contents needs a library, Back needs history, and Close is always available.
        return navigator_ != nullptr && navigator_->library() != nullptr;
    case Button::Back:
        return navigator_ != nullptr && navigator_->canGoBack();
    case Button::Close:
        return true;
    }
    return false;
}

const char* HelpWindow::buttonLabel(Button button) const
{
    // Any button other than Contents and Back takes the Close label.
    Label::Key key = button == Button::Contents ? Label::Key::Contents
                     : button == Button::Back   ? Label::Key::Back
                                                : Label::Key::Close;
    const Library* library = navigator_ != nullptr ? navigator_->library() : nullptr;
    return library != nullptr ? library->label(key) : defaultLabel(key);
}

// Gives the centre of the link's first fragment in view window coordinates, the inverse of
// pageRowAt. Returns false for no such link or when that row is scrolled out of sight.
bool HelpWindow::linkPoint(size_t link, POINTL& point) const
{
    if (link >= layout_.links.size() || layout_.links[link].fragments.empty())
        return false;
    const Fragment& f = layout_.fragments[layout_.links[link].fragments.front()];
    const LONG row = f.top + f.height / 2;
    if (row < scroll_ || row >= scroll_ + viewHeight())
        return false;
    point = POINTL{f.x + f.width / 2, viewHeight() + scroll_ - row - 1};
    return true;
}

// ---------------------------------------------------------------------------
// Painting.

void HelpWindow::paintClient(HWND hwnd)
{
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    look::prepareSpace(hwnd, hps);
    const RECTL r = windowRect(hwnd);
    look::fillRect(hps, r, systemColour(SYSCLR_DIALOGBACKGROUND));
    // The sunken frame around the view area, inside which the view and the bar sit.
    look::drawFrame(hps, viewArea_, false, kViewFrame);
    for (int i = 0; i < kButtonCount; ++i) {
        const bool pressed = pressedButton_ == i && pressedInside_;
        const bool enabled = isButtonEnabled(static_cast<Button>(i));
        drawButtonFace(hps, buttons_[i], pressed);
        RECTL text = buttons_[i];
        // A pressed label is nudged right and down.
        if (pressed) {
            text.xLeft += 2;
            text.yTop -= 2;
        }
        WinDrawText(hps, -1, buttonLabel(static_cast<Button>(i)), &text,
                    systemColour(enabled ? SYSCLR_WINDOWTEXT : SYSCLR_DISABLEDTEXT), 0, DT_CENTER | DT_VCENTER);
    }
    WinEndPaint(hps);
}

void HelpWindow::paintView(HWND hwnd)
{
    RECTL update{};
    HPS hps = WinBeginPaint(hwnd, 0, &update);
    look::prepareSpace(hwnd, hps);
    const RECTL r = windowRect(hwnd);
    // Only the update region is cleared; the drawing below skips fragments outside it.
    look::fillRect(hps, update, systemColour(SYSCLR_WINDOW));
    // Page rows to window rows: a page boundary y lies at window y' = top + scroll - y.
    const LONG top = r.yTop + scroll_;
    const LayoutMetrics metrics;

    // The rule is one pel tall, running from margin to margin at page row ruleY. It uses default
    // LayoutMetrics, as relayout passes none to layoutPage.
    if (layout_.ruleY >= 0)
        look::fillRect(hps, RECTL{metrics.margin, top - layout_.ruleY - 1, r.xRight - metrics.margin, top - layout_.ruleY},
                       systemColour(SYSCLR_BUTTONDARK));
    const LONG text = systemColour(SYSCLR_WINDOWTEXT);
    GpiSetColor(hps, text);
    for (const Bullet& b : layout_.bullets) {
        POINTL centre{b.x, top - b.y};
        GpiMove(hps, &centre);
        GpiFullArc(hps, DRO_FILL, MAKEFIXED(metrics.bulletRadius, 0));
    }

    // A second SpaceMeasure selects fonts in the paint space; it ends construction on the Title
    // font, and select switches per fragment.
    SpaceMeasure fonts(hps);
    for (const Fragment& f : layout_.fragments) {
        RECTL box{f.x, top - f.top - f.height, f.x + f.width, top - f.top};
        // Fragments wholly above or below the update rectangle, and empty ones, are skipped.
        if (box.yTop <= update.yBottom || box.yBottom >= update.yTop || f.text.empty())
            continue;
        fonts.select(f.style);
        LONG colour = text;
        if (f.style == TextStyle::Link)
            colour = kLinkColour;
        else if (f.style == TextStyle::Heading || f.style == TextStyle::Title)
            colour = kHeadingColour;
        // The text box sits on the line's baseline; a little room on the
        // right keeps overhanging glyphs whole.
        const LONG baseline = top - f.baseline;
        RECTL textRect{f.x, baseline - fonts.descent(f.style), f.x + f.width + 4, baseline + fonts.ascent(f.style)};
        WinDrawText(hps, static_cast<LONG>(f.text.size()), f.text.c_str(), &textRect, colour, 0,
                    DT_LEFT | DT_TOP | (f.style == TextStyle::Link ? DT_UNDERSCORE : 0));
    }
    // The focus mark outlines each fragment of the focused link, widened by kFocusPad on both
    // sides.
    if (focusedLink_ >= 0 && static_cast<size_t>(focusedLink_) < layout_.links.size())
        for (size_t i : layout_.links[focusedLink_].fragments) {
            const Fragment& f = layout_.fragments[i];
            look::drawFocusRect(hps, RECTL{f.x - kFocusPad, top - f.top - f.height, f.x + f.width + kFocusPad,
                                           top - f.top});
        }
    WinEndPaint(hps);
}

// ---------------------------------------------------------------------------

void installHelpWindow()
{
    // Every help instance that makes its viewer after this gets a HelpWindow.
    setViewerFactory([](HWND helpInstance) { return std::make_unique<HelpWindow>(helpInstance); });
}

namespace {

// The help window serves every instance from the start.
const bool g_installed = (installHelpWindow(), true);

} // namespace

} // namespace help
