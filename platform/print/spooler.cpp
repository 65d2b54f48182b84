// SplEnumQueue and SplEnumDevice over the print server's destinations.
#include "platform/print/spooler.h"

#include "platform/api/dos.h"

#include <cstring>
#include <string>

namespace plat::print {

namespace {

// Every section starts on a multiple of the strictest fundamental alignment, so records of any
// type sit correctly if the buffer itself is so aligned.
constexpr size_t kAlign = alignof(std::max_align_t);

size_t aligned(size_t n)
{
    // Rounds up to a multiple: with an alignment of 16, 40 becomes 48, and 48 stays 48.
    return (n + kAlign - 1) / kAlign * kAlign;
}

size_t stringsSize(const std::vector<std::string>& strings)
{
    size_t n = 0;
    for (const std::string& s : strings)
        n += s.size() + 1;
    return n;
}

// Lays out `count` records of Fixed (and, when given, one Extra each) at the
// start of the buffer and the strings after them.
template <typename Fixed, typename Extra>
struct Layout {
    BYTE* base;
    size_t count;
    size_t stringsAt;

    Layout(PVOID buffer, size_t count_) : base(static_cast<BYTE*>(buffer)), count(count_)
    {
        // Strings start after the rounded record section and the rounded extra section, the same
        // sum sizeFor uses, so put() writes inside the buffer only when the caller sized it with
        // sizeFor for this count.
        stringsAt = aligned(count * sizeof(Fixed)) + aligned(count * sizeof(Extra));
    }
    Fixed* record(size_t i) { return reinterpret_cast<Fixed*>(base) + i; }
    Extra* extra(size_t i) { return reinterpret_cast<Extra*>(base + aligned(count * sizeof(Fixed))) + i; }
    PSZ put(const std::string& s)
    {
        PSZ at = reinterpret_cast<PSZ>(base + stringsAt);
        // The NUL is copied too, and stringsAt moves past it, so strings lie back to back.
        std::memcpy(at, s.c_str(), s.size() + 1);
        stringsAt += s.size() + 1;
        return at;
    }
    static size_t sizeFor(size_t count, size_t strings)
    {
        return aligned(count * sizeof(Fixed)) + aligned(count * sizeof(Extra)) + strings;
    }
};

// An empty type still has size 1, so a layout with it reserves count bytes, rounded up, for extras
// that are never written.
struct NoExtra {};

// How many of the records fit into `size` bytes, and the bytes all need.
template <typename L>
size_t fitting(const std::vector<std::vector<std::string>>& strings, ULONG size, ULONG& needed)
{
    size_t total = 0, fit = 0;
    for (size_t i = 0; i < strings.size(); ++i) {
        total += stringsSize(strings[i]);
        // sizeFor grows with the count, so `fit` ends as the longest prefix of whole records whose
        // strings also fit.
        if (L::sizeFor(i + 1, total) <= size)
            fit = i + 1;
    }
    const size_t all = L::sizeFor(strings.size(), total);
    // The full size is clamped to the largest ULONG when it does not fit in one.
    needed = all > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<ULONG>(all);
    return fit;
}

std::vector<std::string> queueStrings(const Destination& d)
{
    // The order matches s[0] to s[6] in the fill of packQueues: name, separator file, processor,
    // parameters, comment, printers, driver.
    return {d.name, "", "", "", d.comment, d.queue, driverNameOf(d)};
}

std::vector<std::string> deviceStrings(const Destination& d)
{
    return {d.queue, "", d.deviceUri, d.state, d.comment, driverNameOf(d)};
}

} // namespace

JOBPROPS defaultJobProperties(const Destination& dest)
{
    JOBPROPS p{};
    p.cb = sizeof(JOBPROPS);
    p.lVersion = JOBPROPS_VERSION;
    const std::string device = dest.model.empty() ? dest.queue : dest.model;
    // The device name is copied only when it and its NUL fit; otherwise it stays zeroed, so empty.
    if (device.size() < sizeof p.szDeviceName)
        std::memcpy(p.szDeviceName, device.c_str(), device.size() + 1);
    p.lOrientation = JP_PORTRAIT;
    p.lCopies = 1;
    return p;
}

// Whole records of the layout `L` as far as they fit, each with its
// strings; `fill(layout, i, strings)` writes record i.
template <typename L, typename Fill>
SPLERR pack(const std::vector<std::vector<std::string>>& strings, PVOID buffer, ULONG size, ULONG& returned,
            ULONG& total, ULONG& needed, Fill&& fill)
{
    // `total` counts every record, including those that did not fit.
    total = static_cast<ULONG>(strings.size());
    // A null buffer counts as size 0: nothing is written, and `needed` still reports the full size
    // for a second call.
    const size_t fit = fitting<L>(strings, buffer ? size : 0, needed);
    returned = static_cast<ULONG>(fit);
    // The layout is built for the records that fit, not for all, so their strings start right
    // after them and sizeFor(fit, ...) keeps every write within `size`.
    L layout(buffer, fit);
    for (size_t i = 0; i < fit; ++i)
        fill(layout, i, strings[i]);
    // ERROR_MORE_DATA tells the caller that `returned` is less than `total`.
    return fit == strings.size() ? NO_ERROR : ERROR_MORE_DATA;
}

SPLERR packQueues(const std::vector<Destination>& dests, PVOID buffer, ULONG size, ULONG& returned, ULONG& total,
                  ULONG& needed)
{
    using L = Layout<PRQINFO3, JOBPROPS>;
    std::vector<std::vector<std::string>> strings;
    for (const Destination& d : dests)
        strings.push_back(queueStrings(d));
    return pack<L>(strings, buffer, size, returned, total, needed, [&](L& layout, size_t i, const auto& s) {
        PRQINFO3& q = *layout.record(i);
        q = PRQINFO3{};
        q.pszName = layout.put(s[0]);
        q.uPriority = 5;
        q.pszSepFile = layout.put(s[1]);
        q.pszPrProc = layout.put(s[2]);
        q.pszParms = layout.put(s[3]);
        q.pszComment = layout.put(s[4]);
        q.fsStatus = dests[i].paused ? PRQ3_PAUSED : 0;
        q.pszPrinters = layout.put(s[5]);
        q.pszDriverName = layout.put(s[6]);
        *layout.extra(i) = defaultJobProperties(dests[i]);
        // The driver data points into the same buffer, at this queue's JOBPROPS in the extra
        // section.
        q.pDriverData = reinterpret_cast<PDRIVDATA>(layout.extra(i));
    });
}

SPLERR packDevices(const std::vector<Destination>& all, PVOID buffer, ULONG size, ULONG& returned, ULONG& total,
                   ULONG& needed)
{
    using L = Layout<PRDINFO3, NoExtra>;
    // Instances are queues of the same printer.
    std::vector<const Destination*> dests;
    // Only destinations without an instance become devices, so the device total can be smaller
    // than the queue total.
    for (const Destination& d : all)
        if (d.instance.empty())
            dests.push_back(&d);
    std::vector<std::vector<std::string>> strings;
    for (const Destination* d : dests)
        strings.push_back(deviceStrings(*d));
    return pack<L>(strings, buffer, size, returned, total, needed, [&](L& layout, size_t i, const auto& s) {
        PRDINFO3& p = *layout.record(i);
        p = PRDINFO3{};
        p.pszPrinterName = layout.put(s[0]);
        p.pszUserName = layout.put(s[1]);
        p.pszLogAddr = layout.put(s[2]);
        p.pszStatus = layout.put(s[3]);
        p.pszComment = layout.put(s[4]);
        p.pszDrivers = layout.put(s[5]);
    });
}

} // namespace plat::print

namespace {

SPLERR checked(PSZ computer, ULONG level, PULONG returned, PULONG total, PULONG needed)
{
    // The outputs are zeroed before the level and server checks, so every later failure leaves
    // them at 0.
    if (!returned || !total || !needed)
        return ERROR_INVALID_PARAMETER;
    *returned = *total = *needed = 0;
    if (level != 3)
        return ERROR_INVALID_LEVEL;
    // Only the local server.
    if (computer && *computer)
        return ERROR_INVALID_PARAMETER;
    return NO_ERROR;
}

} // namespace

SPLERR SplEnumQueue(PSZ pszComputerName, ULONG ulLevel, PVOID pBuf, ULONG cbBuf, PULONG pcReturned, PULONG pcTotal,
                    PULONG pcbNeeded, PVOID /*pReserved*/)
{
    if (SPLERR rc = checked(pszComputerName, ulLevel, pcReturned, pcTotal, pcbNeeded))
        return rc;
    // Destinations are listed anew on each call; when more appear between a sizing call and the
    // filling call, the result is ERROR_MORE_DATA.
    return plat::print::packQueues(plat::print::listDestinations(), pBuf, cbBuf, *pcReturned, *pcTotal, *pcbNeeded);
}

SPLERR SplEnumDevice(PSZ pszComputerName, ULONG ulLevel, PVOID pBuf, ULONG cbBuf, PULONG pcReturned,
                     PULONG pcTotal, PULONG pcbNeeded, PVOID /*pReserved*/)
{
    if (SPLERR rc = checked(pszComputerName, ulLevel, pcReturned, pcTotal, pcbNeeded))
        return rc;
    return plat::print::packDevices(plat::print::listDestinations(), pBuf, cbBuf, *pcReturned, *pcTotal, *pcbNeeded);
}
