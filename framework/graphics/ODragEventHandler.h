// Drag and drop for the windows a handler serves. As a source, a window
// describes its items in its send record's drag information (sndSetItem)
// and starts the drag (sndDrag), usually from evBeginDrag. As a source or
// a target, it gets the protocol's messages as calls of the hooks below,
// which do nothing here: an application derives and overrides those it
// needs. During evDragOver a target says whether and how it would take the
// items by setting the indicator and operation of its receive record.
//
// The application provides the send record's drag information (the
// platform's DrgAllocDraginfo) before it sets items and frees it after the
// drag; it sets a window's busy flag while that window must not be dropped
// on. The handler itself touches neither.
#pragma once

#include "framework/core/OEventHandler.h"
#include "platform/api/drag.h"

class ODragEventHandler : public OEventHandler {
public:
    struct SendRecord {
        PDRAGINFO dragInfo = nullptr;     // the items this window drags
        PDRAGTRANSFER transfer = nullptr; // the render request, during evRender
        ULONG dragging = 0;               // from sndDrag until the drag ends
    };
    struct ReceiveRecord {
        PDRAGINFO dragInfo = nullptr;  // the drag over or dropped on this window, during evDragOver and evDrop
        ULONG user = 0;                // the application's
        ULONG busy = 0;                // set: drags over this window are refused
        USHORT dropIndicator = 0;      // set by evDragOver: oprDrop takes the items
        USHORT defaultOperation = 0;   // set by evDragOver
    };

    ODragEventHandler();

    // A newly served window starts with empty records; the records move
    // with their windows when the table closes a gap.
    void handleEventsFor(OWindow* window) override;
    void stopHandlingEventsFor(OWindow* window) override;
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override;

    // The hooks, each doing nothing and returning 0.
    virtual ULONG evBeginDrag(LONG index);
    virtual ULONG evDiscardObject(LONG index);
    virtual ULONG evDragError(LONG index);
    virtual ULONG evDragFileComplete(LONG index);
    virtual ULONG evDragLeave(LONG index);
    virtual ULONG evDragOver(LONG index);
    virtual ULONG evDragOverNotify(LONG index);
    virtual ULONG evDrop(LONG index);
    virtual ULONG evDropHelp(LONG index);
    virtual ULONG evReserved(LONG index);
    virtual ULONG evEmphasizeTarget(LONG index);
    virtual ULONG evEndConversation(LONG index);
    virtual ULONG evFileRendered(LONG index);
    virtual ULONG evPrintObject(LONG index, const char* printer, const char* logAddress, const char* driverName);
    virtual ULONG evRender(LONG index);
    virtual ULONG evRenderComplete(LONG index);
    virtual ULONG evRenderFile(LONG index);
    virtual ULONG evRenderPrepare(LONG index);

    // Fills item `item` of the window's send drag information: the current
    // window, the item number as id, string handles of the type, of the
    // rendering "<mechanism,format>", of the container and of the source
    // and target names (0 for a null or empty name). Returns the platform's
    // result; 0 for an index outside the window table, for a window
    // without drag information, and for a mechanism and format that do not
    // fit the rendering buffer (never cut).
    BOOL sndSetItem(LONG index, LONG item, const char* type, const char* mechanism, const char* format,
                    const char* container, const char* sourceName, const char* targetName, USHORT control,
                    USHORT supportedOps);
    // The same with two mechanisms crossed with one format: "(m1,m2)x(format)".
    BOOL sndSetItem(LONG index, LONG item, const char* type, const char* mechanism1, const char* mechanism2,
                    const char* format, const char* container, const char* sourceName, const char* targetName,
                    USHORT control, USHORT supportedOps);
    // Drags the window's send drag information with the file pointer as
    // image; 1 when the items were dropped on a window, else 0 (also for an
    // index outside the table).
    ULONG sndDrag(LONG index);

    // The records of a window; null for an index outside the window table.
    SendRecord* querySendRecord(LONG index);
    ReceiveRecord* queryReceiveRecord(LONG index);
    // The window of the message being handled.
    OWindow* queryCurrentWindow() const { return current_; }
    // Kept for the application; the handler does not use them.
    USHORT queryDefaultDropIndicator() const { return defaultIndicator_; }
    USHORT queryDefaultOperation() const { return defaultOperation_; }
    void setDefaults(USHORT indicator, USHORT operation)
    {
        defaultIndicator_ = indicator;
        defaultOperation_ = operation;
    }
    ULONG queryUserWord() const { return word_; }
    void setUserWord(ULONG word) { word_ = word; }

    // Item types.
    static constexpr const char* typeAsm = "Assembler Code";
    static constexpr const char* typeBasic = "BASIC Code";
    static constexpr const char* typeBindata = "Binary Data";
    static constexpr const char* typeBitmap = "Bitmap";
    static constexpr const char* typeC = "C Code";
    static constexpr const char* typeCobol = "COBOL Code";
    static constexpr const char* typeDll = "Dynamic Link Library";
    static constexpr const char* typeDosCmd = "DOS Command File";
    static constexpr const char* typeExe = "Executable";
    static constexpr const char* typeFont = "DRT_FONT";
    static constexpr const char* typeFortran = "FORTRAN Code";
    static constexpr const char* typeIcon = "Icon";
    static constexpr const char* typeLib = "Library";
    static constexpr const char* typeMetafile = "Metafile";
    static constexpr const char* typeOS2Cmd = "OS/2 Command File";
    static constexpr const char* typePascal = "Pascal Code";
    static constexpr const char* typeResource = "Resource File";
    static constexpr const char* typeText = "Plain Text";
    static constexpr const char* typeUnknown = "Unknown";
    // Rendering mechanisms.
    static constexpr const char* methodDDE = "DRM_DDE";
    static constexpr const char* methodObject = "DRM_OBJECT";
    static constexpr const char* methodOS2File = "DRM_OS2FILE";
    static constexpr const char* methodPrint = "DRM_PRINT";
    // Rendering formats.
    static constexpr const char* fmtObject = "DRF_OBJECT";
    static constexpr const char* fmtBitmap = "DRF_BITMAP";
    static constexpr const char* fmtDib = "DRF_DIB";
    static constexpr const char* fmtDspBitmap = "DRF_DSPBITMAP";
    static constexpr const char* fmtMetafile = "DRF_METAFILE";
    static constexpr const char* fmtOEMText = "DRF_OEMTEXT";
    static constexpr const char* fmtOwnerDisplay = "DRF_OWNERDISPLAY";
    static constexpr const char* fmtPtrPict = "DRF_PRTPICT";
    static constexpr const char* fmtRtf = "DRF_RTF";
    static constexpr const char* fmtSylk = "DRF_SYLK";
    static constexpr const char* fmtText = "DRF_TEXT";
    static constexpr const char* fmtTiff = "DRF_TIFF";
    static constexpr const char* fmtUnknown = "DRF_UNKNOWN";
    // Operations and drop indicators.
    static constexpr USHORT opCopy = 0x10;
    static constexpr USHORT opMove = 0x20;
    static constexpr USHORT opLink = 0x18;
    static constexpr USHORT opDefault = 0xBFFE;
    static constexpr USHORT opUnknown = 0xBFFF;
    static constexpr USHORT oprNeverDrop = 3;
    static constexpr USHORT oprDrop = 1;

    // The buffer the rendering text is made in.
    static constexpr size_t RENDERING_SIZE = 128;

private:
    bool validIndex(LONG index) const { return index >= 0 && index < MAX_WINDOWS && index < queryWindowCount(); }
    BOOL setItem(LONG index, LONG item, const char* type, const char* rendering, const char* container,
                 const char* sourceName, const char* targetName, USHORT control, USHORT supportedOps);

    OWindow* current_ = nullptr;
    ULONG word_ = 0;  // the application's
    USHORT defaultIndicator_ = oprNeverDrop;
    USHORT defaultOperation_ = 0;
    SendRecord send_[MAX_WINDOWS];
    ReceiveRecord receive_[MAX_WINDOWS];
};
