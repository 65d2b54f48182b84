/*
 * Client windows: one constructor subclasses an existing window. The others register the client
 * class on first use through the application's anchor block and then create the window as a
 * clipping child.
 */
#include "framework/core/OClientWindow.h"

#include "framework/core/OAnchorBlock.h"
#include "framework/core/OApplication.h"

OClientWindow::OClientWindow(const OWindowHandle& window) : OWindow(window)
{
    subclassMainWindowProc();
}

OClientWindow::OClientWindow(ULONG id, OWindow* parent, const char* className)
    : OClientWindow(id, parent, OStyle(), className)
{
}

OClientWindow::OClientWindow(ULONG id, OWindow* parent, const OStyle& style, const char* className)
    : OWindow(id, parent, parent, className ? className : CLASS_CLIENT)
{
    const char* name = className ? className : CLASS_CLIENT;
    OAnchorBlockHandle hab(OApplication::applicationAnchorBlock());
    // The class is registered only when the application's anchor block does not know the name yet,
    // so later windows reuse it.
    if (!hab.isClassRegistered(name))
        hab.registerClass(name, CSTYLE_CLIPCHILDREN | CSTYLE_SIZEREDRAW, 16);
    // The caller's style always gets STYLE_CHILD and STYLE_CLIPCHILDREN added.
    create(id, nullptr, style | STYLE_CHILD | STYLE_CLIPCHILDREN, nullptr, nullptr);
}
