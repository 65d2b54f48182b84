// The clipboard for one thread: open, empty, put a bitmap or a text, close.
// Whatever is put on it is copied there: the caller keeps its text buffer
// and its bitmap, and frees them when it likes.
#pragma once

#include "framework/core/OAnchorBlock.h"
#include "framework/core/OVBase.h"
#include "framework/core/OWindowHandle.h"
#include "framework/graphics/OBitmapHandle.h"
#include "platform/api/base.h"

class OBitmap;

class OClipboard : public OVBase {
public:
    // Takes the anchor block of the window's thread.
    explicit OClipboard(const OWindowHandle& window);

    // Each returns the platform's flag. Open it, empty it, set the data,
    // close it: in that order.
    BOOL open();
    BOOL close();
    BOOL empty();
    // A copy of the bitmap goes on the clipboard: the OBitmap still owns
    // (and deletes) its own. 0 for an object that holds no bitmap.
    BOOL setData(const OBitmap& bitmap);
    // A copy of the text goes on the clipboard; 0 for a null text.
    BOOL setData(const char* text);
    // Always the empty handle: the clipboard's bitmap is not read here.
    OBitmapHandle queryClipboardDataBitmap();

private:
    OAnchorBlockHandle hab_;
};
