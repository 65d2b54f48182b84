// The spooler's print queues and printers: listed, searched and read by
// index, and a queue's job properties edited in its driver's dialog. The
// records are kept as the spooler writes them.
#pragma once

#include "framework/core/OAnchorBlock.h"
#include "platform/api/dev.h"
#include "platform/api/spooler.h"

class OSpoolInfo {
public:
    OSpoolInfo() = default;
    virtual ~OSpoolInfo();

    OSpoolInfo(const OSpoolInfo&) = delete;
    OSpoolInfo& operator=(const OSpoolInfo&) = delete;

    // Frees both lists, and the driver data SetJobProperties gave a queue.
    void freeMemory();
    // Each replaces the previous list of its kind; 1 when a list was read.
    // EnumDevices also writes a listing of the printers to standard output.
    ULONG EnumQueues();
    ULONG EnumDevices();
    ULONG QueryQueueCount() const { return queueCount_; }

    // The index of the first record that matches exactly, or -1.
    LONG VerifyQueueName(const char* name) const;
    LONG VerifyQueueComment(const char* comment) const;
    LONG VerifyPrinterName(const char* name) const;
    LONG VerifyPrinterComment(const char* comment) const;
    // 1 when the record at the index matches, 0 otherwise (and for an
    // index outside the list).
    LONG VerifyQueuePrinters(LONG index, const char* text) const;    // occurs in the printer list
    LONG VerifyQueueDriverName(LONG index, const char* text) const;  // the whole driver name
    LONG VerifyPrinterDrivers(LONG index, const char* text) const;   // occurs in the driver list

    // Copies of one field: 1 when the buffer holds the field and its
    // terminator, else 0 and nothing is copied.
    LONG QueryQueueName(LONG index, LONG size, char* buffer) const;
    LONG QueryQueueComment(LONG index, LONG size, char* buffer) const;
    LONG QueryPrinterName(LONG index, LONG size, char* buffer) const;
    LONG QueryPrinterComment(LONG index, LONG size, char* buffer) const;
    LONG QueryPrinterDrivers(LONG index, LONG size, char* buffer) const;
    LONG QueryPrinterLogAddress(LONG index, LONG size, char* buffer) const;
    // The driver name split at its first full stop: the part after it into
    // the device buffer and the part before it into the driver buffer, each
    // when the buffer is not null and the part fits. 0 for a name that is
    // empty, has no full stop or is longer than DRIVER_NAME_LIMIT.
    LONG QueryQueueDriverName(LONG index, LONG driverSize, char* driver, LONG deviceSize, char* device) const;
    PDRIVDATA QueryQueueDriverData(LONG index) const;

    // The job-properties dialog of the queue's driver; the result becomes
    // the queue's driver data. 1 after OK, DPDM_CANCELLED after Cancel (the
    // driver data as it was), 0 when the dialog could not run (with a beep).
    LONG SetJobProperties(const OAnchorBlockHandle& hab, LONG index);

    // The longest driver name ("driver.device") taken, with the terminator.
    static constexpr LONG DRIVER_NAME_LIMIT = 2 * CCHMAXDEVICENAME;

protected:
    bool validQueue(LONG index) const { return queues_ && index >= 0 && static_cast<ULONG>(index) < queueCount_; }
    bool validPrinter(LONG index) const
    {
        return printers_ && index >= 0 && static_cast<ULONG>(index) < printerCount_;
    }
    bool insideQueueBuffer(const void* p) const;
    void freeQueues();

    ULONG queueCount_ = 0;
    ULONG queueBufferSize_ = 0;
    PPRQINFO3 queues_ = nullptr;
    ULONG printerCount_ = 0;
    PPRDINFO3 printers_ = nullptr;
};
