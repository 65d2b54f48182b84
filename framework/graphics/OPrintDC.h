// Printer device contexts: OPrintDC prints on a queue (or into a file) and
// runs the job through it; OPrintInfoDC only answers what the printer's
// resolution and printable area are. Drawing goes through an OMicroPS on
// the context.
#pragma once

#include "framework/core/OAnchorBlock.h"
#include "framework/core/OPoint.h"
#include "framework/core/ORect.h"
#include "framework/core/OSize.h"
#include "framework/graphics/ODeviceContextHandle.h"
#include "framework/graphics/OSpoolInfo.h"

class OPrintDC : public ODeviceContextHandle {
public:
    // A queued context on the queue of that name, with its driver data; the
    // queues and printers are listed (and the printers written to standard
    // output) to find it. The last argument has no effect.
    OPrintDC(const OAnchorBlockHandle& hab, const char* queueName, const char* driverName, ULONG unused);
    // The queue at the index of the spool information: a queued context, or
    // with FLAG_DIRECT a direct one into the output file. FLAG_STANDARD asks
    // for the standard data type ("PM_Q_STD"), else raw ("PM_Q_RAW"). No
    // context when the queue's name or driver name cannot be read.
    OPrintDC(const OAnchorBlockHandle& hab, OSpoolInfo& spool, LONG index, const char* outputName, LONG copies,
             ULONG flags);
    virtual ~OPrintDC();

    OPrintDC(const OPrintDC&) = delete;
    OPrintDC& operator=(const OPrintDC&) = delete;

    // Job control: 1 when the escape succeeded, 0 otherwise (and without a
    // context).
    LONG startDocument(const char* name);
    LONG startDocument(const char* name, const char* unused);
    LONG endDocument();
    LONG abortDocument();
    LONG newPage();
    LONG rawData(void* bytes, ULONG count);

    // Dots per inch; 1, or 0 without a context.
    LONG queryDeviceResolution(OPoint& dpi) const;
    // The current form's printable area and size in pels; 0 without a
    // context or a current form.
    LONG queryPrintableArea(ORect& area, OSize& size) const;

    static constexpr ULONG FLAG_STANDARD = 0x2;
    static constexpr ULONG FLAG_DIRECT = 0x4;

private:
    LONG escape(LONG code, LONG count, const void* data);
};

class OPrintInfoDC : public ODeviceContextHandle {
public:
    OPrintInfoDC(OSpoolInfo& spool, int index);
    virtual ~OPrintInfoDC();

    OPrintInfoDC(const OPrintInfoDC&) = delete;
    OPrintInfoDC& operator=(const OPrintInfoDC&) = delete;

    LONG queryDeviceResolution(OPoint& dpi) const;
    LONG queryPrintableArea(ORect& area, OSize& size) const;
};
