/*
 * Opens printer device contexts from the spooler's queue records and drives a print job through
 * device escapes. Both OPrintDC constructors and OPrintInfoDC read the queue's name, driver name
 * and driver data from an OSpoolInfo. They pass these to DevOpenDC as the leading entries of its
 * open data, and hdc_ stays 0 when a read fails. Every job call goes through escape, which returns
 * 0 without a context. The resolution and printable-area queries share two helpers that convert
 * the device's metric figures into pels.
 */
#include "framework/graphics/OPrintDC.h"

#include "platform/api/dev.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

char kToken[] = "*";
char kStandard[] = "PM_Q_STD";
char kRaw[] = "PM_Q_RAW";

// Reads two capabilities starting at the horizontal resolution, the horizontal and vertical pels
// per metre, and rounds each to dots per inch. For example, 11811 per metre times 0.0254 is
// 299.9994, and adding 0.5 then truncating gives 300.
LONG deviceResolution(HDC hdc, OPoint& dpi)
{
    if (!hdc)
        return 0;
    LONG perMetre[2] = {0, 0};
    DevQueryCaps(hdc, CAPS_HORIZONTAL_RESOLUTION, 2, perMetre);
    dpi.x = static_cast<LONG>(perMetre[0] * 0.0254 + 0.5);
    dpi.y = static_cast<LONG>(perMetre[1] * 0.0254 + 0.5);
    return 1;
}

LONG printableArea(HDC hdc, ORect& area, OSize& size)
{
    OPoint dpi;
    if (!deviceResolution(hdc, dpi))
        return 0;
    // A query that asks for no records returns only the number of forms the printer offers.
    const LONG forms = DevQueryHardcopyCaps(hdc, 0, 0, nullptr);
    for (LONG i = 0; i < forms; ++i) {
        HCINFO form{};
        // Forms that cannot be read are skipped, as is every form not marked current; the first
        // current form decides the result.
        if (DevQueryHardcopyCaps(hdc, i, 1, &form) != 1 || !(form.flAttributes & HCAPS_CURRENT))
            continue;
        // Converts millimetres to pels, truncating: 210 mm at 300 dpi is 2480.3, which becomes
        // 2480.
        auto pels = [](LONG mm, LONG perInch) { return static_cast<LONG>(mm / 25.4 * perInch); };
        area = ORect(pels(form.xLeftClip, dpi.x), pels(form.yBottomClip, dpi.y), pels(form.xRightClip, dpi.x),
                     pels(form.yTopClip, dpi.y));
        size = OSize(pels(form.cx, dpi.x), pels(form.cy, dpi.y));
        return 1;
    }
    return 0;
}

// The queue's name and the driver part of its driver name; false when
// either cannot be read.
bool queueNames(const OSpoolInfo& spool, LONG index, char (&queue)[CCHMAXDEVICENAME],
                char (&driver)[OSpoolInfo::DRIVER_NAME_LIMIT])
{
    return spool.QueryQueueName(index, sizeof queue, queue) &&
           spool.QueryQueueDriverName(index, sizeof driver, driver, 0, nullptr);
}

} // namespace

OPrintDC::OPrintDC(const OAnchorBlockHandle& hab, const char* queueName, const char* driverName, ULONG /*unused*/)
{
    OSpoolInfo spool;
    spool.EnumQueues();
    // EnumDevices also prints the printer listing; only the queue list is searched below.
    spool.EnumDevices();
    const LONG index = spool.VerifyQueueName(queueName);
    if (index < 0)
        return;
    char queue[CCHMAXDEVICENAME];
    if (!spool.QueryQueueName(index, sizeof queue, queue))
        return;
    // The name is copied into a string so that a non-const pointer can go into the open data.
    // Without a name the entry is null.
    std::string driver = driverName ? driverName : "";
    // The entries follow the device-open structure: logical address (the queue name), driver name,
    // driver data and data type.
    PSZ open[4] = {queue, driverName ? driver.data() : nullptr, reinterpret_cast<PSZ>(spool.QueryQueueDriverData(index)),
                   kStandard};
    hdc_ = DevOpenDC(hab.handle(), OD_QUEUED, kToken, 4, open, 0);
}

OPrintDC::OPrintDC(const OAnchorBlockHandle& hab, OSpoolInfo& spool, LONG index, const char* outputName, LONG copies,
                   ULONG flags)
{
    char queue[CCHMAXDEVICENAME];
    char driver[OSpoolInfo::DRIVER_NAME_LIMIT];
    if (!queueNames(spool, index, queue, driver))
        return;
    char params[32];
    // Copy counts below 1 are raised to 1, so 0 gives COP=1.
    std::snprintf(params, sizeof params, "COP=%i", static_cast<int>(std::max<LONG>(1, copies)));
    const bool direct = flags & FLAG_DIRECT;
    std::string output = outputName ? outputName : "";
    // For a direct context the logical address is the output name, or null without one, instead of
    // the queue. The seventh entry, the queue processor parameters, carries the copy count.
    PSZ open[9] = {direct ? (outputName ? output.data() : nullptr) : queue,
                   driver,
                   reinterpret_cast<PSZ>(spool.QueryQueueDriverData(index)),
                   (flags & FLAG_STANDARD) ? kStandard : kRaw,
                   nullptr,
                   nullptr,
                   params,
                   nullptr,
                   nullptr};
    hdc_ = DevOpenDC(hab.handle(), direct ? OD_DIRECT : OD_QUEUED, kToken, 9, open, 0);
}

OPrintDC::~OPrintDC()
{
    if (hdc_ != 0) {
        DevCloseDC(hdc_);
        hdc_ = 0;
    }
}

LONG OPrintDC::escape(LONG code, LONG count, const void* data)
{
    if (!hdc_)
        return 0;
    // DevEscape takes a non-const byte pointer, hence the cast. Only DEV_OK counts as success.
    return DevEscape(hdc_, code, count, static_cast<PBYTE>(const_cast<void*>(data)), nullptr, nullptr) == DEV_OK ? 1
                                                                                                                : 0;
}

LONG OPrintDC::startDocument(const char* name)
{
    const char* title = name ? name : "";
    // A null name sends an empty title of length 0.
    return escape(DEVESC_STARTDOC, static_cast<LONG>(std::strlen(title)), title);
}

LONG OPrintDC::startDocument(const char* name, const char* /*unused*/)
{
    return startDocument(name);
}

LONG OPrintDC::endDocument()
{
    return escape(DEVESC_ENDDOC, 0, nullptr);
}

LONG OPrintDC::abortDocument()
{
    return escape(DEVESC_ABORTDOC, 0, nullptr);
}

LONG OPrintDC::newPage()
{
    return escape(DEVESC_NEWFRAME, 0, nullptr);
}

LONG OPrintDC::rawData(void* bytes, ULONG count)
{
    // Counts above the largest LONG are refused rather than made negative by the cast.
    if (count > 0x7FFFFFFF)
        return 0;
    return escape(DEVESC_RAWDATA, static_cast<LONG>(count), bytes);
}

LONG OPrintDC::queryDeviceResolution(OPoint& dpi) const
{
    return deviceResolution(hdc_, dpi);
}

LONG OPrintDC::queryPrintableArea(ORect& area, OSize& size) const
{
    return printableArea(hdc_, area, size);
}

OPrintInfoDC::OPrintInfoDC(OSpoolInfo& spool, int index)
{
    char queue[CCHMAXDEVICENAME];
    char driver[OSpoolInfo::DRIVER_NAME_LIMIT];
    if (!queueNames(spool, index, queue, driver))
        return;
    PSZ open[3] = {queue, driver, reinterpret_cast<PSZ>(spool.QueryQueueDriverData(index))};
    // An information context is opened without an anchor block and is used here only for queries.
    hdc_ = DevOpenDC(0, OD_INFO, kToken, 3, open, 0);
}

OPrintInfoDC::~OPrintInfoDC()
{
    if (hdc_ != 0) {
        DevCloseDC(hdc_);
        hdc_ = 0;
    }
}

LONG OPrintInfoDC::queryDeviceResolution(OPoint& dpi) const
{
    return deviceResolution(hdc_, dpi);
}

LONG OPrintInfoDC::queryPrintableArea(ORect& area, OSize& size) const
{
    return printableArea(hdc_, area, size);
}
