// The object of one system window. The object holds the window handle and
// the window holds the object in window word 0; the framework replaces the
// window's procedure so that every message passes through the object's chain
// of event handlers before it reaches the procedure it replaced.
#pragma once

#include "framework/core/OBitFlag.h"
#include "framework/core/OModule.h"
#include "framework/core/OMsg.h"
#include "framework/core/OPoint.h"
#include "framework/core/ORect.h"
#include "framework/core/OSize.h"
#include "framework/core/OStyle.h"
#include "framework/core/OWindowHandle.h"
#include "platform/api/win.h"

#include <cstddef>
#include <cstring>
#include <string>

class OEventHandler;
class OPresentationSpace;
struct OEventDispatch;
class OWindow;

// A frame's position and size, its restore rectangle and its minimised or
// maximised state, so that show(ORestorePosition) can bring it back. The
// record is stored in profiles as 48 bytes.
class ORestorePosition {
public:
    ORestorePosition() = default;
    explicit ORestorePosition(const OWindow& window);
    // A position read back from its stored fields.
    ORestorePosition(const ORect& rect, const ORect& restoreRect, const OPoint& minimizePos, ULONG minimized,
                     ULONG maximized)
        : rect_(rect), restoreRect_(restoreRect), minimizePos_(minimizePos), minimized_(minimized),
          maximized_(maximized)
    {
    }

    ULONG queryMinimize() const { return minimized_; }
    ULONG queryMaximize() const { return maximized_; }
    ORect queryRect() const { return rect_; }
    ORect queryRestoreRect() const { return restoreRect_; }
    OPoint queryMinimizePos() const { return minimizePos_; }

private:
    ORect rect_;
    ORect restoreRect_;
    OPoint minimizePos_;
    ULONG minimized_ = 0;  // SWP_MINIMIZE when set
    ULONG maximized_ = 0;  // SWP_MAXIMIZE when set
};

class OWindow : public OWindowHandle {
public:
    OWindow();
    // Wraps an existing window without subclassing it. Handle 0 beeps.
    explicit OWindow(const OWindowHandle& window);
    // The id is not stored: derived classes pass it on to create().
    OWindow(ULONG id, const OWindowHandle& parent, const OWindowHandle& owner, ULONG classId);
    OWindow(ULONG id, OWindow* parent, OWindow* owner, const char* className);
    OWindow(ULONG id, OWindow* parent, OWindow* owner, ULONG classId);
    // Handlers still attached when the object goes are detached from it.
    virtual ~OWindow();

    OWindow(const OWindow&) = delete;
    OWindow& operator=(const OWindow&) = delete;

    // Virtual operations, in this order in every derived class.
    virtual ULONG calcWindowSizeFromClient(OSize& size);
    virtual BOOL hide();
    virtual BOOL setPosition(const OPoint& pos);
    virtual BOOL setRect(const ORect& rect);
    virtual BOOL setSize(const OSize& size);
    virtual BOOL sizeWindow(const OSize& size);
    virtual BOOL show();
    virtual BOOL showSize(const OSize& size);
    virtual BOOL showRect(const ORect& rect);
    virtual BOOL sizeWindowToClient(const OSize& size);
    virtual ULONG queryPosition(OPoint& pos);
    virtual ULONG queryWindowRect(ORect& rect);
    virtual BOOL queryRect(ORect& rect);
    virtual ULONG querySize(OSize& size);
    virtual OSize& queryClientSize(OSize& size);
    // Routes a message through the handler chain; not overridden.
    virtual OMsgResult windowProc(const OMsg& msg);
    // The procedure the framework replaced.
    virtual OMsgResult defaultWindowProc(const OMsg& msg);
    // Places the window by the positioning rule relative to its parent.
    virtual ULONG mSetWindowPos();

    // Creation: 1 when a window was made (it is then bound and subclassed).
    BOOL create(ULONG id, const char* text, OPoint pos, const OSize& size, const OStyle& style, void* ctlData,
                void* presParams);
    BOOL create(ULONG id, const char* text, OPoint pos, const OSize& size, const OStyle& style,
                const OWindowHandle& behind, void* ctlData, void* presParams);
    BOOL create(ULONG id, const char* text, const OStyle& style, void* ctlData, void* presParams);

    // Binds the object to its window and puts the framework's procedure in
    // front of the window's own. 0 when there is no window or it cannot
    // hold the object.
    BOOL subclassMainWindowProc();
    // Gives the window its own procedure back and unbinds the object.
    void deSubclassMainWindowProc();

    BOOL setParent(OWindow& parent);
    BOOL setOwner(OWindow& owner);
    BOOL setParentDesktop();
    BOOL setOwnerDesktop();

    // The object bound to a window; 0 for handle 0, the desktop, or a
    // window that does not exist.
    static OWindow* windowFromWindowHandle(const OWindowHandle& window);
    OWindowHandle windowHandleFromID(ULONG id) const;
    OWindow* windowFromID(ULONG id) const;
    // Compares the framework class name ("##n" for a wrapped system control,
    // "@@n" for the framework's own classes) with the argument.
    BOOL isClass(const char* className) const;

    // Number of handlers visited.
    ULONG disableEvents();
    ULONG enableEvents();

    // Message boxes with caption and text from the module's message table;
    // they return the button pressed (MBID_*). The variants with an argument
    // put it in place of the text's first "%s".
    ULONG messageBoxOK(ULONG captionId, ULONG textId, const OModuleHandle& module);
    ULONG messageBoxOKCancel(ULONG captionId, ULONG textId, const OModuleHandle& module);
    ULONG messageBoxOKCancel(ULONG captionId, ULONG textId, char* arg, const OModuleHandle& module);
    ULONG warningBoxOK(ULONG captionId, ULONG textId, const OModuleHandle& module);
    ULONG warningBoxOK(ULONG captionId, ULONG textId, char* arg, const OModuleHandle& module);
    ULONG warningBoxOKCancel(ULONG captionId, ULONG textId, const OModuleHandle& module);
    ULONG warningBoxOKCancel(ULONG captionId, ULONG textId, char* arg, const OModuleHandle& module);
    ULONG warningBoxYesNo(ULONG captionId, ULONG textId, const OModuleHandle& module);
    ULONG warningBoxYesNo(ULONG captionId, ULONG textId, char* arg, const OModuleHandle& module);
    ULONG informationBoxOK(ULONG captionId, ULONG textId, const OModuleHandle& module);
    ULONG informationBoxYesNo(ULONG captionId, ULONG textId, const OModuleHandle& module);

    // Window text from a file name, shortened to TITLE_LENGTH characters.
    BOOL setWindowTitleFilename(const char* fileName);
    // The two strings joined by a blank, shortened the same way.
    BOOL setWindowTitleFilename(const char* first, const char* second);

    BOOL show(const ORestorePosition& position);
    ULONG isWindowMinimized();
    ULONG isWindowMaximized();
    ULONG isWindowMinimizedOrMaximized();
    void setPosParams(const ORect& params, const ORect& margins, const OBitFlag& flags);
    // Deletes the objects of all child windows, which destroys their windows.
    void destroyPMHandles();
    ULONG setFontSystem() { return 0; }
    void mapOS2ToWin32(OPoint&) const {}
    void mapOS2ToWin32(ORect&) const {}

    // Realises the palette selected into the space for this window.
    LONG realizePalette(OPresentationSpace& ps);

    // Everyday operations on the window.
    BOOL activate() { return WinSetWindowPos(hwnd_, 0, 0, 0, 0, 0, SWP_ACTIVATE); }
    // The desktop and the object window stand for "no window of ours":
    // they are never bound, written or destroyed.
    BOOL destroy()
    {
        BOOL done = isSpecialHandle(hwnd_) ? FALSE : WinDestroyWindow(hwnd_);
        hwnd_ = 0;
        return done;
    }
    static bool isSpecialHandle(HWND hwnd) { return hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT; }
    BOOL invalidate() { return WinInvalidateRect(hwnd_, nullptr, FALSE); }
    BOOL invalidate(ULONG includeChildren) { return WinInvalidateRect(hwnd_, nullptr, includeChildren); }
    BOOL invalidate(const ORect& rect, ULONG includeChildren)
    {
        RECTL r{rect.xLeft, rect.yBottom, rect.xRight, rect.yTop};
        return WinInvalidateRect(hwnd_, &r, includeChildren);
    }
    BOOL isVisible() const { return WinIsWindowVisible(hwnd_); }
    BOOL hasFocus() const { return hwnd_ != 0 && WinQueryFocus(HWND_DESKTOP) == hwnd_; }
    BOOL setFocus() { return WinSetFocus(HWND_DESKTOP, hwnd_); }
    BOOL setCapture() { return WinSetCapture(HWND_DESKTOP, hwnd_); }
    BOOL releaseCapture() { return WinSetCapture(HWND_DESKTOP, 0); }
    BOOL mapFromDesktop(OPoint& pt) const;
    BOOL mapToDesktop(OPoint& pt) const;
    BOOL mapToDesktop(ORect& rect) const;
    MRESULT sendMsg(const OMsg& msg) { return WinSendMsg(hwnd_, msg.msg(), msg.mp1(), msg.mp2()); }
    BOOL setText(const char* text) { return WinSetWindowText(hwnd_, text); }
    LONG queryText(LONG size, char* buffer) const { return WinQueryWindowText(hwnd_, size, buffer); }
    BOOL setFont(const char* font)
    {
        if (!font)
            return FALSE;
        return WinSetPresParam(hwnd_, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1),
                               const_cast<char*>(font));
    }
    USHORT queryId() const { return WinQueryWindowUShort(hwnd_, QWS_ID); }
    BOOL setId(USHORT id) { return WinSetWindowUShort(hwnd_, QWS_ID, id); }
    USHORT queryWindowUShort(LONG index) const { return WinQueryWindowUShort(hwnd_, index); }
    BOOL setWindowUShort(LONG index, USHORT value) { return WinSetWindowUShort(hwnd_, index, value); }
    OStyle queryStyle() const { return OStyle(WinQueryWindowULong(hwnd_, QWL_STYLE)); }
    BOOL setStyle(const OStyle& style) { return WinSetWindowULong(hwnd_, QWL_STYLE, style.first()); }
    BOOL setSyncPaint() { return setStyle(OStyle(queryStyle().first() | WS_SYNCPAINT)); }
    BOOL resetSyncPaint() { return setStyle(OStyle(queryStyle().first() & ~WS_SYNCPAINT)); }
    ULONG startTimer(ULONG id, ULONG ms) { return WinStartTimer(WinQueryAnchorBlock(hwnd_), hwnd_, id, ms); }
    BOOL stopTimer(ULONG id) { return WinStopTimer(WinQueryAnchorBlock(hwnd_), hwnd_, id); }
    LONG scroll(LONG dx, LONG dy, const ORect& rect) { return scroll(dx, dy, rect, SW_INVALIDATERGN); }
    LONG scroll(LONG dx, LONG dy, const ORect& rect, ULONG flags)
    {
        RECTL r{rect.xLeft, rect.yBottom, rect.xRight, rect.yTop};
        return WinScrollWindow(hwnd_, dx, dy, &r, &r, 0, nullptr, flags);
    }
    BOOL disableUpdate() { return WinEnableWindowUpdate(hwnd_, FALSE); }
    BOOL enableUpdate() { return WinEnableWindowUpdate(hwnd_, TRUE); }
    void setDeleteChildren(ULONG flag) { deleteChildren_ = flag; }
    OEventHandler* queryFirstEventHandler() const { return firstHandler_; }
    void setFirstEventHandler(OEventHandler* handler) { firstHandler_ = handler; }
    OWindow* queryParent() const { return parent_; }
    OWindow* queryOwner() const { return owner_; }

    // The positioning rule of mSetWindowPos as plain arithmetic: the
    // rectangle for a parent of the given size.
    static ORect layoutRect(const ORect& params, const ORect& margins, const OBitFlag& flags, const OSize& parent);
    // A title made from `text`: unchanged up to TITLE_LENGTH characters,
    // else everything up to the first '/', "...", and the last '/' with
    // what follows; cut to TITLE_LENGTH when even that is too long.
    static std::string shortenTitle(const std::string& text);
    // A message text with `arg` in place of its first "%s"; nothing else in
    // the text is interpreted.
    static std::string formatMessageText(const char* text, const char* arg);

    static constexpr size_t TITLE_LENGTH = 60;
    static constexpr size_t CLASS_NAME_SIZE = 32;
    static constexpr LONG CAPTION_SIZE = 64;
    static constexpr LONG MESSAGE_SIZE = 256;

    // Class names: "##n" for the system's controls, "@@n" for the
    // framework's private classes.
    static const char* const CLASS_BUTTON;
    static const char* const CLASS_ENTRYFIELD;
    static const char* const CLASS_COMBOBOX;
    static const char* const CLASS_LISTBOX;
    static const char* const CLASS_MLE;
    static const char* const CLASS_SLIDER;
    static const char* const CLASS_MENU;
    static const char* const CLASS_SUBMENU;
    static const char* const CLASS_CONTAINER;
    static const char* const CLASS_DIALOG;
    static const char* const CLASS_FRAME;
    static const char* const CLASS_STATIC;
    static const char* const CLASS_SPINBUTTON;
    static const char* const CLASS_SCROLLBAR;
    static const char* const CLASS_CLIENT;
    static const char* const CLASS_CONTROL;
    static const char* const CLASS_HSPEED;
    static const char* const CLASS_VSPEED;
    static const char* const CLASS_STATE;
    static const char* const CLASS_HSCROLL;
    static const char* const CLASS_VSCROLL;
    static const char* const CLASS_SPEEDBAR;
    static const char* const CLASS_PLANE;
    static const char* const CLASS_ACTIONBAR;
    static const char* const CLASS_OBJECT;

    // Positioning flags of mSetWindowPos: per edge a pixel offset, a pin to
    // the margin (ADJUST), or else a percentage.
    static const OBitFlag WPOS_XLEFTPIXEL;
    static const OBitFlag WPOS_XLEFTADJUST;
    static const OBitFlag WPOS_YBOTTOMPIXEL;
    static const OBitFlag WPOS_YBOTTOMADJUST;
    static const OBitFlag WPOS_XRIGHTPIXEL;
    static const OBitFlag WPOS_XRIGHTADJUST;
    static const OBitFlag WPOS_YTOPPIXEL;
    static const OBitFlag WPOS_YTOPADJUST;
    static const OBitFlag WPOS_ALLPIXEL;
    static const OBitFlag WPOS_XPIXEL;
    static const OBitFlag WPOS_YPIXEL;
    static const OBitFlag WPOS_ALLADJUST;
    static const OBitFlag WPOS_XADJUST;
    static const OBitFlag WPOS_YADJUST;

    static const OStyle CSTYLE_CLIPCHILDREN;
    static const OStyle CSTYLE_SIZEREDRAW;
    static const OStyle CSTYLE_SYNCPAINT;

    // These requests add no bit on this window system.
    static const OStyle STYLE_CLIPSIBLINGS;
    static const OStyle STYLE_TABSTOP;
    static const OStyle STYLE_CLIPCHILDREN;
    static const OStyle STYLE_CHILD;
    static const OStyle STYLE_MDICHILD;
    static const OStyle STYLE_SUNKENBORDER;

protected:
    // For the classes that wrap system windows or create their windows in
    // a special place: the framework class name ("##n") and the parent.
    // A name that does not fit is refused and the old one kept.
    BOOL setClassName(const char* className);
    void setParentHandle(HWND parent) { hwndParent_ = parent; }
    void setOwnerHandle(HWND owner) { hwndOwner_ = owner; }
    HWND queryParentHandle() const { return hwndParent_; }
    HWND queryOwnerHandle() const { return hwndOwner_; }

private:
    friend class OEventHandler;

    ULONG messageBox(ULONG captionId, ULONG textId, const char* arg, const OModuleHandle& module, ULONG style);
    void writeRestoreWords(const ORect& restore);

    ULONG deleteChildren_ = 0;
    OBitFlag posFlags_;
    ORect posParams_;
    ORect margins_;
    PFNWP oldProc_ = nullptr;
    OEventHandler* firstHandler_ = nullptr;
    OWindow* parent_ = nullptr;
    OWindow* owner_ = nullptr;
    HWND hwndParent_ = 0;
    HWND hwndOwner_ = 0;
    ULONG classId_ = 0;
    char className_[CLASS_NAME_SIZE] = {};
    OEventDispatch* dispatch_ = nullptr;  // the innermost message under way here
};

// Walks the child windows of a window and yields those bound to an object.
class OWindowEnumerator {
public:
    explicit OWindowEnumerator(const OWindowHandle& window);
    // A null pointer gives an empty enumeration.
    explicit OWindowEnumerator(const OWindowHandle* window);
    virtual ~OWindowEnumerator();

    OWindowEnumerator(const OWindowEnumerator&) = delete;
    OWindowEnumerator& operator=(const OWindowEnumerator&) = delete;

    // The next child's object; null at the end.
    OWindow* getNextWindow();

private:
    HENUM henum_ = 0;
};

inline constexpr const char* OWindow::CLASS_BUTTON = "##1";
inline constexpr const char* OWindow::CLASS_ENTRYFIELD = "##2";
inline constexpr const char* OWindow::CLASS_COMBOBOX = "##3";
inline constexpr const char* OWindow::CLASS_LISTBOX = "##4";
inline constexpr const char* OWindow::CLASS_MLE = "##5";
inline constexpr const char* OWindow::CLASS_SLIDER = "##6";
inline constexpr const char* OWindow::CLASS_MENU = "##7";
inline constexpr const char* OWindow::CLASS_SUBMENU = "##8";
inline constexpr const char* OWindow::CLASS_CONTAINER = "##9";
inline constexpr const char* OWindow::CLASS_DIALOG = "##10";
inline constexpr const char* OWindow::CLASS_FRAME = "##11";
inline constexpr const char* OWindow::CLASS_STATIC = "##12";
inline constexpr const char* OWindow::CLASS_SPINBUTTON = "##13";
inline constexpr const char* OWindow::CLASS_SCROLLBAR = "##14";
inline constexpr const char* OWindow::CLASS_CLIENT = "@@1";
inline constexpr const char* OWindow::CLASS_CONTROL = "@@2";
inline constexpr const char* OWindow::CLASS_HSPEED = "@@3";
inline constexpr const char* OWindow::CLASS_VSPEED = "@@4";
inline constexpr const char* OWindow::CLASS_STATE = "@@5";
inline constexpr const char* OWindow::CLASS_HSCROLL = "@@6";
inline constexpr const char* OWindow::CLASS_VSCROLL = "@@7";
inline constexpr const char* OWindow::CLASS_SPEEDBAR = "@@8";
inline constexpr const char* OWindow::CLASS_PLANE = "@@9";
inline constexpr const char* OWindow::CLASS_ACTIONBAR = "@@10";
inline constexpr const char* OWindow::CLASS_OBJECT = "@@11";

inline constexpr OBitFlag OWindow::WPOS_XLEFTPIXEL{0x1};
inline constexpr OBitFlag OWindow::WPOS_XLEFTADJUST{0x2};
inline constexpr OBitFlag OWindow::WPOS_YBOTTOMPIXEL{0x10};
inline constexpr OBitFlag OWindow::WPOS_YBOTTOMADJUST{0x20};
inline constexpr OBitFlag OWindow::WPOS_XRIGHTPIXEL{0x100};
inline constexpr OBitFlag OWindow::WPOS_XRIGHTADJUST{0x200};
inline constexpr OBitFlag OWindow::WPOS_YTOPPIXEL{0x1000};
inline constexpr OBitFlag OWindow::WPOS_YTOPADJUST{0x2000};
inline constexpr OBitFlag OWindow::WPOS_ALLPIXEL{0x1111};
inline constexpr OBitFlag OWindow::WPOS_XPIXEL{0x101};
inline constexpr OBitFlag OWindow::WPOS_YPIXEL{0x1010};
inline constexpr OBitFlag OWindow::WPOS_ALLADJUST{0x2222};
inline constexpr OBitFlag OWindow::WPOS_XADJUST{0x202};
inline constexpr OBitFlag OWindow::WPOS_YADJUST{0x2020};

inline constexpr OStyle OWindow::CSTYLE_CLIPCHILDREN{CS_CLIPCHILDREN};
inline constexpr OStyle OWindow::CSTYLE_SIZEREDRAW{CS_SIZEREDRAW};
inline constexpr OStyle OWindow::CSTYLE_SYNCPAINT{CS_SYNCPAINT};

inline constexpr OStyle OWindow::STYLE_CLIPSIBLINGS{WS_CLIPSIBLINGS};
inline constexpr OStyle OWindow::STYLE_TABSTOP{WS_TABSTOP};
inline constexpr OStyle OWindow::STYLE_CLIPCHILDREN{0};
inline constexpr OStyle OWindow::STYLE_CHILD{0};
inline constexpr OStyle OWindow::STYLE_MDICHILD{0};
inline constexpr OStyle OWindow::STYLE_SUNKENBORDER{0};
