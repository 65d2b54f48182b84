// Menus: an action bar or any existing menu window (OMenu), a pull-down as an
// item of its parent menu (OSubMenu) and a context menu shown at a point
// (OPopupMenu). Menus are not subclassed; their commands reach the owner as
// WM_COMMAND.
#pragma once

#include "framework/core/OModule.h"
#include "framework/core/OPoint.h"
#include "framework/core/OWindow.h"
#include "platform/api/ctl.h"

class OMenu : public OWindow {
public:
    // The system's menu-item record.
    struct Item : MENUITEM {
        Item() : MENUITEM{} {}
        Item(USHORT itemId, const char* text) : MENUITEM{}
        {
            afStyle = MIS_TEXT;
            id = itemId;
            hItem = reinterpret_cast<ULONG_PTR>(text);
        }
        static Item separator()
        {
            Item item;
            item.afStyle = MIS_SEPARATOR;
            return item;
        }
    };

    // Not bound to a menu window: it holds the desktop handle, which stands
    // for "no window" and is never written or destroyed.
    OMenu() { hwnd_ = HWND_DESKTOP; }
    // Wraps the window of the given object (the id is not used).
    explicit OMenu(OWindow* window);
    OMenu(ULONG id, OWindow* window);
    // Loads menu template `menuId` from the module for the frame; the menu
    // window gets the frame as parent and `id` as its window id (FID_MENU
    // for an action bar). A menu that cannot be loaded beeps and leaves
    // handle 0.
    OMenu(ULONG id, OWindow* frame, ULONG menuId, const OModuleHandle& module);
    // Destroys the menu window only when this object made it; one that only
    // describes an existing menu leaves it and its items alone.
    ~OMenu() override;

    OMenu& enableItem(ULONG id, ULONG enable);
    OMenu& setCheck(ULONG id, ULONG check);
    ULONG queryCheck(ULONG id);
    ULONG queryItemCount();
    OMenu& removeItem(ULONG id);
    OMenu& setItemText(ULONG id, const char* text);
    // Inserts a copy of the item at the position unless an item with its id
    // already exists anywhere in the menu. Separators, which all carry id 0,
    // are always inserted.
    OMenu& insertItem(int position, const Item& item);
    OMenu& addItem(ULONG, const char*) { return *this; }
    OMenu& insertItem(ULONG, ULONG, const char*) { return *this; }
    OMenu& drawMenuBar() { return *this; }

protected:
    // Loads the template into this object for `window`, which becomes the
    // menu's parent.
    void load(ULONG id, OWindow* window, ULONG menuId, const OModuleHandle& module);
    // For the classes that make their own menu window.
    void setOwnsWindow() { ownsWindow_ = true; }

private:
    bool ownsWindow_ = false;
};

class OSubMenu : public OMenu {
public:
    // The pull-down of item `id` of the parent menu (not searched in nested
    // pull-downs); no window when that item has no pull-down.
    OSubMenu(ULONG id, const OMenu& parent);
    // A new, empty pull-down, described by an item ready for insertItem.
    OSubMenu(ULONG id, const char* text);

    const OMenu::Item& queryItem() const { return item_; }
    // Appends the item.
    OSubMenu& operator<<(const OMenu::Item& item);

private:
    OMenu::Item item_;
};

class OPopupMenu : public OMenu {
public:
    OPopupMenu(ULONG id, OWindow* window) : OMenu(id, window) {}
    // Loads the template for the window; the window's owner receives the
    // commands.
    OPopupMenu(ULONG id, OWindow* window, ULONG menuId, const OModuleHandle& module);

    // Shows the menu at the point (desktop coordinates).
    BOOL display(OPoint pos);
};
