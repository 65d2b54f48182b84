/*
 * Sets the parent to the object window and registers the class through the application's anchor
 * block before the window is created.
 */
#include "framework/core/OObjectWindow.h"

#include "framework/core/OAnchorBlock.h"
#include "framework/core/OApplication.h"

OObjectWindow::OObjectWindow(ULONG id) : OWindow(id, nullptr, nullptr, CLASS_OBJECT)
{
    setParentHandle(HWND_OBJECT);
    OAnchorBlockHandle(OApplication::applicationAnchorBlock()).registerClass(CLASS_OBJECT, OStyle(0), 16);
    create(id, nullptr, OStyle(0), nullptr, nullptr);
}
