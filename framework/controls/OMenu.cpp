/*
 * Drives menu windows through menu messages. OMenu either adopts an existing window or loads a
 * template; on a successful load, load binds the new window to this object through QWL_USER and
 * marks it owned, and the destructor unbinds only windows it does not own. OSubMenu finds an
 * existing pull-down in its parent or creates an empty one, and keeps an Item for insertItem.
 * OPopupMenu loads like OMenu and shows itself with WinPopupMenu.
 */
#include "framework/controls/OMenu.h"

#include "platform/api/dos.h"

namespace {

// Packs the item id into the low word of mp1 and the search-pull-downs flag into its high word;
// ids are cut to 16 bits.
MPARAM idInMenu(ULONG id, bool searchSubmenus)
{
    return MPFROM2SHORT(static_cast<USHORT>(id), searchSubmenus ? TRUE : FALSE);
}

} // namespace

// ---------------------------------------------------------------------------
// OMenu.

OMenu::OMenu(OWindow* window) : OWindow(OWindowHandle(window ? window->handle() : 0)) {}

OMenu::OMenu(ULONG, OWindow* window) : OMenu(window) {}

OMenu::OMenu(ULONG id, OWindow* frame, ULONG menuId, const OModuleHandle& module)
    : OWindow(OWindowHandle(frame ? frame->handle() : 0))
{
    load(id, frame, menuId, module);
}

OMenu::~OMenu()
{
    if (ownsWindow_ || isSpecialHandle(hwnd_))
        return;
    // A described menu stays; it no longer names this object.
    if (hwnd_ && WinQueryWindowPtr(hwnd_, QWL_USER) == this)
        WinSetWindowPtr(hwnd_, QWL_USER, nullptr);
    hwnd_ = 0;
}

void OMenu::load(ULONG id, OWindow* window, ULONG menuId, const OModuleHandle& module)
{
    HWND target = window ? window->handle() : 0;
    // Wrapping the window only looked up its relations; it stays bound to
    // its own object, never to the menu.
    if (target && WinQueryWindowPtr(target, QWL_USER) == this)
        WinSetWindowPtr(target, QWL_USER, nullptr);
    // A null window leaves target 0 and so hwnd_ 0, which returns below; past that check window is
    // never null, so setParent can dereference it.
    hwnd_ = target ? WinLoadMenu(target, module.handle(), menuId & 0xFFFF) : 0;
    if (!hwnd_) {
        DosBeep(2000, 75);
        return;
    }
    setOwnsWindow();
    setParent(*window);
    WinSetWindowPtr(hwnd_, QWL_USER, this);
    setId(static_cast<USHORT>(id));
}

OMenu& OMenu::enableItem(ULONG id, ULONG enable)
{
    WinSendMsg(hwnd_, MM_SETITEMATTR, idInMenu(id, true),
               MPFROM2SHORT(MIA_DISABLED, (enable & 0xFFFF) ? 0 : MIA_DISABLED));
    return *this;
}

OMenu& OMenu::setCheck(ULONG id, ULONG check)
{
    WinSendMsg(hwnd_, MM_SETITEMATTR, idInMenu(id, true), MPFROM2SHORT(MIA_CHECKED, check ? MIA_CHECKED : 0));
    return *this;
}

ULONG OMenu::queryCheck(ULONG id)
{
    ULONG attr = LONGFROMMR(WinSendMsg(hwnd_, MM_QUERYITEMATTR, idInMenu(id, true), MPFROMSHORT(MIA_CHECKED)));
    return (attr & MIA_CHECKED) ? 1 : 0;
}

ULONG OMenu::queryItemCount()
{
    return static_cast<ULONG>(static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(hwnd_, MM_QUERYITEMCOUNT, nullptr, nullptr))));
}

OMenu& OMenu::removeItem(ULONG id)
{
    WinSendMsg(hwnd_, MM_REMOVEITEM, idInMenu(id, true), nullptr);
    return *this;
}

OMenu& OMenu::setItemText(ULONG id, const char* text)
{
    WinSendMsg(hwnd_, MM_SETITEMTEXT, MPFROMSHORT(static_cast<USHORT>(id)), MPFROMP(text));
    return *this;
}

OMenu& OMenu::insertItem(int position, const Item& item)
{
    MENUITEM existing{};
    if (!(item.afStyle & MIS_SEPARATOR) &&
        WinSendMsg(hwnd_, MM_QUERYITEM, idInMenu(item.id, true), MPFROMP(&existing)))
        return *this;
    MENUITEM copy = item;
    copy.iPosition = static_cast<SHORT>(position);
    // Text is sent only when afStyle equals MIS_TEXT or MIS_SUBMENU exactly. Item(5, "Open")
    // qualifies, and so does an OSubMenu's item, but a style with any extra bit sends null.
    const char* text = item.afStyle == MIS_TEXT || item.afStyle == MIS_SUBMENU
                           ? reinterpret_cast<const char*>(item.hItem)
                           : nullptr;
    WinSendMsg(hwnd_, MM_INSERTITEM, MPFROMP(&copy), MPFROMP(text));
    return *this;
}

// ---------------------------------------------------------------------------
// OSubMenu.

OSubMenu::OSubMenu(ULONG id, const OMenu& parent)
{
    MENUITEM found{};
    // Only the parent's top level is searched. When the item is missing or has no pull-down, the
    // object keeps the desktop handle set by OMenu() and gets no class name.
    if (!WinSendMsg(parent.handle(), MM_QUERYITEM, idInMenu(id, false), MPFROMP(&found)) ||
        !(found.afStyle & MIS_SUBMENU))
        return;
    static_cast<MENUITEM&>(item_) = found;
    setClassName(CLASS_SUBMENU);
    hwnd_ = found.hwndSubMenu;
    setParentHandle(WinQueryWindow(hwnd_, QW_PARENT));
    setOwnerHandle(WinQueryWindow(hwnd_, QW_OWNER));
}

OSubMenu::OSubMenu(ULONG id, const char* text)
{
    setClassName(CLASS_SUBMENU);
    // Not yet in any menu: the pull-down waits hidden on the desktop, where
    // the menu opens its pull-downs.
    HWND parent = queryParentHandle() ? queryParentHandle() : HWND_DESKTOP;
    // The window is created with style 0 and zero size. If creation fails, hwnd_ is 0, the window
    // is not marked owned and item_ below carries a null pull-down.
    hwnd_ = WinCreateWindow(parent, WC_ID(WC_MENU), nullptr, 0, 0, 0, 0, 0, queryOwnerHandle(), HWND_TOP, id,
                            nullptr, nullptr);
    if (hwnd_)
        setOwnsWindow();
    setId(static_cast<USHORT>(id));
    item_.afStyle = MIS_SUBMENU;
    item_.id = static_cast<USHORT>(id);
    item_.hwndSubMenu = hwnd_;
    // Only the pointer is kept, so the text must stay alive until insertItem has sent this item.
    item_.hItem = reinterpret_cast<ULONG_PTR>(text);
}

OSubMenu& OSubMenu::operator<<(const OMenu::Item& item)
{
    insertItem(static_cast<int>(queryItemCount()), item);
    return *this;
}

// ---------------------------------------------------------------------------
// OPopupMenu.

OPopupMenu::OPopupMenu(ULONG id, OWindow* window, ULONG menuId, const OModuleHandle& module) : OMenu(window)
{
    load(id, window, menuId, module);
}

BOOL OPopupMenu::display(OPoint pos)
{
    // The owner object's handle is preferred; queryOwnerHandle is the fallback when no owner
    // object is known.
    HWND owner = queryOwner() ? queryOwner()->handle() : queryOwnerHandle();
    return WinPopupMenu(HWND_DESKTOP, owner, hwnd_, pos.x, pos.y, 0,
                        PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);
}
