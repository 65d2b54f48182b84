/*
 * Keeps the spooler's level 3 queue and printer records in two malloc'd buffers and answers
 * index-based queries on them. EnumQueues and EnumDevices fill the buffers through the enumerate
 * helper. Every query checks its index against the current count, so it finds nothing before an
 * enumeration. SetJobProperties may give a queue a driver-data block of its own, allocated outside
 * the queue buffer. insideQueueBuffer tells those blocks apart from the spooler's, and freeQueues
 * frees them before the buffer itself; each new queue enumeration and the destructor do this.
 */
#include "framework/graphics/OSpoolInfo.h"

#include "platform/api/dos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The two-call size protocol: the size, then the records into a buffer of
// that size. The count is the number of records the second call wrote,
// which may be fewer than the first reported when the list grew between
// the calls. False (and no buffer) when there is nothing or the call fails.
template <typename Record, typename Enum>
bool enumerate(Enum call, Record*& records, ULONG& count, ULONG& size)
{
    // The outputs are cleared first so that every failure path leaves no list behind.
    records = nullptr;
    count = size = 0;
    ULONG returned = 0, total = 0, needed = 0;
    // The first call, made without a buffer, only reports the number of bytes needed.
    call(nullptr, 0, &returned, &total, &needed);
    if (needed == 0)
        return false;
    const ULONG allocated = needed;  // the second call may report more
    void* buffer = std::malloc(allocated);
    if (!buffer)
        return false;
    returned = 0;
    const SPLERR rc = call(buffer, allocated, &returned, &total, &needed);
    // ERROR_MORE_DATA is accepted: the records that fitted are kept, and returned says how many
    // there are.
    if ((rc != NO_ERROR && rc != ERROR_MORE_DATA) || returned == 0) {
        std::free(buffer);
        return false;
    }
    records = static_cast<Record*>(buffer);
    count = returned;
    // The buffer size is kept so that insideQueueBuffer can tell pointers into this buffer from
    // separate blocks.
    size = allocated;
    return true;
}

const char* text(PSZ s)
{
    // Null fields read as empty strings, so comparisons and copies never receive a null pointer.
    return s ? s : "";
}

LONG copyField(PSZ field, LONG size, char* buffer)
{
    const size_t n = std::strlen(text(field));
    // The buffer must hold the text and its terminator, so a two-character name needs size 3. A
    // null buffer or a negative size fails.
    if (!buffer || size < 0 || static_cast<size_t>(size) < n + 1)
        return 0;
    std::memcpy(buffer, text(field), n + 1);
    return 1;
}

template <typename Record, typename Field>
LONG findFirst(const Record* records, ULONG count, const char* wanted, Field field)
{
    if (!records || !wanted)
        return -1;
    for (ULONG i = 0; i < count; ++i)
        if (std::strcmp(text(records[i].*field), wanted) == 0)
            return static_cast<LONG>(i);
    return -1;
}

} // namespace

OSpoolInfo::~OSpoolInfo()
{
    freeMemory();
}

bool OSpoolInfo::insideQueueBuffer(const void* p) const
{
    const char* base = reinterpret_cast<const char*>(queues_);
    const char* at = static_cast<const char*>(p);
    // Tests a half-open range from the buffer's start to its end; with no queue buffer, nothing is
    // inside.
    return base && at >= base && at < base + queueBufferSize_;
}

void OSpoolInfo::freeQueues()
{
    // Driver data that SetJobProperties put in place of the spooler's.
    for (ULONG i = 0; queues_ && i < queueCount_; ++i)
        if (queues_[i].pDriverData && !insideQueueBuffer(queues_[i].pDriverData))
            std::free(queues_[i].pDriverData);
    std::free(queues_);
    // The pointer, count and size are reset together, so validQueue rejects every index until the
    // next enumeration.
    queues_ = nullptr;
    queueCount_ = 0;
    queueBufferSize_ = 0;
}

void OSpoolInfo::freeMemory()
{
    freeQueues();
    std::free(printers_);
    printers_ = nullptr;
    printerCount_ = 0;
}

ULONG OSpoolInfo::EnumQueues()
{
    // Freeing first also frees driver data that SetJobProperties allocated, so any pointer
    // QueryQueueDriverData returned earlier becomes invalid here.
    freeQueues();
    auto call = [](PVOID buf, ULONG cb, PULONG returned, PULONG total, PULONG needed) {
        // A null computer name asks the local spooler; level 3 gives PRQINFO3 records.
        return SplEnumQueue(nullptr, 3, buf, cb, returned, total, needed, nullptr);
    };
    return enumerate(call, queues_, queueCount_, queueBufferSize_) ? 1 : 0;
}

ULONG OSpoolInfo::EnumDevices()
{
    // Only the printer list is replaced; the queue list is left untouched.
    std::free(printers_);
    printers_ = nullptr;
    printerCount_ = 0;
    ULONG size = 0;
    auto call = [](PVOID buf, ULONG cb, PULONG returned, PULONG total, PULONG needed) {
        return SplEnumDevice(nullptr, 3, buf, cb, returned, total, needed, nullptr);
    };
    const bool listed = enumerate(call, printers_, printerCount_, size);
    // The heading is written even when no printer was listed.
    std::printf("\nDruckertreiber:\n\n");
    for (ULONG i = 0; i < printerCount_; ++i) {
        const PRDINFO3& p = printers_[i];
        std::printf("pszPrinterName: %s\n", text(p.pszPrinterName));
        std::printf("pszUserName:    %s\n", text(p.pszUserName));
        std::printf("pszLogAddr:     %s\n", text(p.pszLogAddr));
        std::printf("pszComment:     %s\n", text(p.pszComment));
        std::printf("pszDrivers:     %s\n\n", text(p.pszDrivers));
    }
    // The output is flushed so the listing appears at once even when standard output is buffered.
    std::fflush(stdout);
    return listed ? 1 : 0;
}

LONG OSpoolInfo::VerifyQueueName(const char* name) const
{
    return findFirst(queues_, queueCount_, name, &PRQINFO3::pszName);
}

LONG OSpoolInfo::VerifyQueueComment(const char* comment) const
{
    return findFirst(queues_, queueCount_, comment, &PRQINFO3::pszComment);
}

LONG OSpoolInfo::VerifyPrinterName(const char* name) const
{
    return findFirst(printers_, printerCount_, name, &PRDINFO3::pszPrinterName);
}

LONG OSpoolInfo::VerifyPrinterComment(const char* comment) const
{
    return findFirst(printers_, printerCount_, comment, &PRDINFO3::pszComment);
}

LONG OSpoolInfo::VerifyQueuePrinters(LONG index, const char* wanted) const
{
    // This is a substring match: a wanted value of P1 matches a printer list of P1,P2, and also
    // one of P10.
    return validQueue(index) && wanted && std::strstr(text(queues_[index].pszPrinters), wanted) ? 1 : 0;
}

LONG OSpoolInfo::VerifyQueueDriverName(LONG index, const char* wanted) const
{
    // Unlike the printer checks, the driver name must match in full.
    return validQueue(index) && wanted && std::strcmp(text(queues_[index].pszDriverName), wanted) == 0 ? 1 : 0;
}

LONG OSpoolInfo::VerifyPrinterDrivers(LONG index, const char* wanted) const
{
    return validPrinter(index) && wanted && std::strstr(text(printers_[index].pszDrivers), wanted) ? 1 : 0;
}

LONG OSpoolInfo::QueryQueueName(LONG index, LONG size, char* buffer) const
{
    return validQueue(index) ? copyField(queues_[index].pszName, size, buffer) : 0;
}

LONG OSpoolInfo::QueryQueueComment(LONG index, LONG size, char* buffer) const
{
    return validQueue(index) ? copyField(queues_[index].pszComment, size, buffer) : 0;
}

LONG OSpoolInfo::QueryPrinterName(LONG index, LONG size, char* buffer) const
{
    return validPrinter(index) ? copyField(printers_[index].pszPrinterName, size, buffer) : 0;
}

LONG OSpoolInfo::QueryPrinterComment(LONG index, LONG size, char* buffer) const
{
    return validPrinter(index) ? copyField(printers_[index].pszComment, size, buffer) : 0;
}

LONG OSpoolInfo::QueryPrinterDrivers(LONG index, LONG size, char* buffer) const
{
    return validPrinter(index) ? copyField(printers_[index].pszDrivers, size, buffer) : 0;
}

LONG OSpoolInfo::QueryPrinterLogAddress(LONG index, LONG size, char* buffer) const
{
    return validPrinter(index) ? copyField(printers_[index].pszLogAddr, size, buffer) : 0;
}

LONG OSpoolInfo::QueryQueueDriverName(LONG index, LONG driverSize, char* driver, LONG deviceSize,
                                      char* device) const
{
    if (!validQueue(index))
        return 0;
    // A name longer than the working buffer is refused, not cut.
    char work[DRIVER_NAME_LIMIT];
    const char* name = text(queues_[index].pszDriverName);
    // strnlen stops at the work size, so an overlong name is found too long without reading past
    // the limit.
    const size_t n = strnlen(name, sizeof work);
    if (n == 0 || n >= sizeof work)
        return 0;
    std::memcpy(work, name, n + 1);
    // The split is at the first full stop: DRV.Model.X gives driver DRV and device Model.X.
    char* stop = std::strchr(work, '.');
    if (!stop)
        return 0;
    *stop = '\0';
    const char* devicePart = stop + 1;
    // A part that does not fit its buffer is skipped without notice, and the result is still 1.
    // Its length must be below the size to leave room for the terminator.
    if (device && static_cast<LONG>(std::strlen(devicePart)) < deviceSize)
        std::strcpy(device, devicePart);
    if (driver && static_cast<LONG>(std::strlen(work)) < driverSize)
        std::strcpy(driver, work);
    return 1;
}

PDRIVDATA OSpoolInfo::QueryQueueDriverData(LONG index) const
{
    return validQueue(index) ? queues_[index].pDriverData : nullptr;
}

LONG OSpoolInfo::SetJobProperties(const OAnchorBlockHandle& hab, LONG index)
{
    char driver[DRIVER_NAME_LIMIT] = "";
    if (!validQueue(index) || !QueryQueueDriverName(index, sizeof driver, driver, 0, nullptr)) {
        DosBeep(880, 50);
        return 0;
    }
    PRQINFO3& queue = queues_[index];
    PDRIVDATA current = queue.pDriverData;
    const char* deviceName = current ? current->szDeviceName : "";
    // This first call passes no driver data and asks how many bytes the driver's job properties
    // need. It uses this queue and the device name from the current data.
    const LONG needed = DevPostDeviceModes(hab.handle(), nullptr, driver, deviceName, queue.pszName, DPDM_POSTJOBPROP);
    if (needed <= 0) {
        DosBeep(880, 50);
        return 0;
    }
    const LONG currentSize = current ? current->cb : 0;
    // A new block is made when the queue has no driver data or its size differs from the driver's.
    // A block of the right size is edited in place.
    if (!current || needed != currentSize) {
        // A block of the driver's size with as much of the current data as
        // both hold; a queue without driver data gets a zeroed one.
        auto* block = static_cast<PDRIVDATA>(std::calloc(1, static_cast<size_t>(needed)));
        if (!block) {
            DosBeep(880, 50);
            return 0;
        }
        if (current && currentSize > 0)
            std::memcpy(block, current, static_cast<size_t>(std::min(needed, currentSize)));
        // Only a block made by an earlier call is freed; data inside the spooler's buffer is freed
        // with that buffer.
        if (current && !insideQueueBuffer(current))
            std::free(current);
        // The size field is set to the driver's size, because the copy may have brought over the
        // old one.
        block->cb = needed;
        // From here on the object owns the block, and freeQueues frees it.
        queue.pDriverData = current = block;
    }
    const LONG result =
        DevPostDeviceModes(hab.handle(), current, driver, current->szDeviceName, queue.pszName, DPDM_POSTJOBPROP);
    if (result == DPDM_ERROR || result == DPDM_NONE) {
        DosBeep(880, 50);
        return 0;
    }
    // Any other result counts as OK and maps to 1.
    return result == DPDM_CANCELLED ? DPDM_CANCELLED : 1;
}
