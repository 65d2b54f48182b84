// OSpoolInfo against the tests' own print server, and against records made
// by hand for what a server does not give.
#include "framework/core/fwtest.h"

#include "framework/graphics/OSpoolInfo.h"
#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/win.h"
#include "tests/support/cupsd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

using namespace fwtest;
using testing_support::PrivateCupsd;

// The spooler's queue listing as the framework calls it, with a hook that
// runs between the size call and the call that fills the buffer.
static std::function<void()> betweenQueueCalls;

// Defined here with the spooler's signature, this takes the place of SplEnumQueue for the test
// program. dlsym with RTLD_NEXT finds the next definition after this one; it is resolved once into
// a static, and every call is passed on to it. The hook runs only on a call that has a buffer, the
// filling call, and is cleared after one run, so later listings are untouched.
SPLERR SplEnumQueue(PSZ computer, ULONG level, PVOID buf, ULONG cb, PULONG returned, PULONG total, PULONG needed,
                    PVOID reserved)
{
    using Real = SPLERR (*)(PSZ, ULONG, PVOID, ULONG, PULONG, PULONG, PULONG, PVOID);
    // The layer's own, by its C++ name.
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "_Z12SplEnumQueuePcjPvjPjS1_S1_S0_"));
    if (buf && betweenQueueCalls) {
        betweenQueueCalls();
        betweenQueueCalls = nullptr;
    }
    return real(computer, level, buf, cb, returned, total, needed, reserved);
}

namespace {

// Lists made by hand: one block of records and strings, as the spooler's.
class HandMadeSpoolInfo : public OSpoolInfo {
public:
    // One queue to put in the block. With driverData false, its record has a null pDriverData.
    struct Queue {
        std::string name;
        std::string driverName;
        bool driverData = true;
    };
    // Lays out one zeroed block as the queue records, then one JOBPROPS per queue, then the
    // strings, and sets the members a listing fills. The 3 is one terminator each for the name,
    // the driver name and the empty comment: a queue "ab" with driver "CUPS.X" takes 2 + 6 + 3 =
    // 11 string bytes.
    explicit HandMadeSpoolInfo(const std::vector<Queue>& queues)
    {
        size_t size = queues.size() * (sizeof(PRQINFO3) + sizeof(JOBPROPS));
        for (const Queue& q : queues)
            size += q.name.size() + q.driverName.size() + 3;
        // calloc zeroes the block, so every field not set below is 0 or null.
        auto* block = static_cast<char*>(std::calloc(1, size));
        auto* records = reinterpret_cast<PRQINFO3*>(block);
        auto* props = reinterpret_cast<JOBPROPS*>(block + queues.size() * sizeof(PRQINFO3));
        char* strings = reinterpret_cast<char*>(props + queues.size());
        auto put = [&](const std::string& s) {
            char* at = strings;
            std::memcpy(at, s.c_str(), s.size() + 1);
            strings += s.size() + 1;
            return at;
        };
        for (size_t i = 0; i < queues.size(); ++i) {
            records[i].pszName = put(queues[i].name);
            records[i].pszDriverName = put(queues[i].driverName);
            records[i].pszComment = put("");
            props[i].cb = sizeof(JOBPROPS);
            props[i].lVersion = JOBPROPS_VERSION;
            props[i].lCopies = 1;
            // The driver data points at this queue's own JOBPROPS inside the block.
            records[i].pDriverData = queues[i].driverData ? reinterpret_cast<PDRIVDATA>(&props[i]) : nullptr;
        }
        queues_ = records;
        queueCount_ = static_cast<ULONG>(queues.size());
        queueBufferSize_ = static_cast<ULONG>(size);
    }
};

// Runs lpstat through the test server's client and returns its non-empty lines as a set. With
// firstWordOnly, each line is cut at its first space; a line without a space is kept whole,
// because find then gives npos.
std::set<std::string> lpstat(const std::vector<std::string>& args, bool firstWordOnly)
{
    std::string out;
    PrivateCupsd::instance().client("lpstat", args, &out);
    std::istringstream lines(out);
    std::set<std::string> result;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            result.insert(firstWordOnly ? line.substr(0, line.find(' ')) : line);
    return result;
}

// Runs `act` on a thread of its own once the job-properties dialog shows.
std::thread whenDialogShows(std::function<void(HWND)> act)
{
    return std::thread([act] {
        HWND dialog = 0;
        testing_support::waitUntil([&] {
            dialog = AutoFindWindow(0, JPID_DIALOG, nullptr);
            return dialog && WinIsWindowVisible(dialog);
        });
        AutoWaitIdle(20000);
        act(dialog);
    });
}

class OSpoolInfoTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        ZL_REQUIRE_CUPSD();
    }
};

} // namespace

TEST_F(OSpoolInfoTest, ListsWhatTheServerHasAndPrintsThePrinters)
{
    OSpoolInfo spool;
    ASSERT_EQ(spool.EnumQueues(), 1u);
    const ULONG count = spool.QueryQueueCount();
    std::set<std::string> names;
    for (ULONG i = 0; i < count; ++i) {
        char name[CCHMAXDEVICENAME];
        ASSERT_EQ(spool.QueryQueueName(static_cast<LONG>(i), sizeof name, name), 1);
        names.insert(name);
    }
    // The queue names must equal the printers lpstat -e lists, no more and no fewer.
    EXPECT_EQ(names, lpstat({"-e"}, false));
    // A second listing: the same queues, the first buffer freed (ASan sees a leak otherwise).
    ASSERT_EQ(spool.EnumQueues(), 1u);
    EXPECT_EQ(spool.QueryQueueCount(), count);

    testing::internal::CaptureStdout();
    ASSERT_EQ(spool.EnumDevices(), 1u);
    const std::string listing = testing::internal::GetCapturedStdout();
    // rfind with position 0 tests for a prefix, so the listing must begin with this heading.
    ASSERT_EQ(listing.rfind("\nDruckertreiber:\n\n", 0), 0u);
    std::set<std::string> printers, devices;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // Both prefixes are 16 characters long, so substr(16) keeps what follows them.
        if (line.rfind("pszPrinterName: ", 0) == 0)
            printers.insert(line.substr(16));
        if (line.rfind("pszLogAddr:     ", 0) == 0)
            devices.insert(line.substr(16));
    }
    EXPECT_EQ(printers, lpstat({"-e"}, false));
    // "device for zlpdf: file:/..." as lpstat -v shows it
    std::set<std::string> expected;
    for (const std::string& line : lpstat({"-v"}, false))
        expected.insert(line.substr(line.find(": ") + 2));
    for (const std::string& d : devices)
        EXPECT_TRUE(expected.count(d) || expected.count(d.substr(d.find(':') + 1))) << d;
    EXPECT_NE(listing.find("pszPrinterName: zlpdf\npszUserName:    \npszLogAddr:     file:"), std::string::npos);
    EXPECT_NE(listing.find("pszComment:     Test PDF printer\npszDrivers:     CUPS.Zelmar Test PDF Printer\n\n"),
              std::string::npos);
}

TEST_F(OSpoolInfoTest, SearchesAndFieldCopies)
{
    OSpoolInfo spool;
    spool.EnumQueues();
    spool.EnumDevices();
    const LONG pdf = spool.VerifyQueueName("zlpdf");
    ASSERT_GE(pdf, 0);
    EXPECT_EQ(spool.VerifyQueueName("zlnone"), -1);
    // Queue names are compared with case.
    EXPECT_EQ(spool.VerifyQueueName("ZLPDF"), -1);
    EXPECT_EQ(spool.VerifyQueueComment("Test PDF printer"), pdf);
    EXPECT_EQ(spool.VerifyQueuePrinters(pdf, "zlp"), 1);
    EXPECT_EQ(spool.VerifyQueueDriverName(pdf, "CUPS.Zelmar Test PDF Printer"), 1);
    // Only the whole driver name matches; its part before the full stop does not.
    EXPECT_EQ(spool.VerifyQueueDriverName(pdf, "CUPS"), 0);
    const LONG printer = spool.VerifyPrinterName("zlraw");
    ASSERT_GE(printer, 0);
    EXPECT_EQ(spool.VerifyPrinterComment("Test raw printer"), printer);
    EXPECT_EQ(spool.VerifyPrinterDrivers(printer, "Raw"), 1);

    // Exactly one longer than the name copies it; the name's length does not.
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // With 5 bytes nothing is written, as the first byte still being '#' shows.
    EXPECT_EQ(spool.QueryQueueName(pdf, 5, buffer), 0);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(spool.QueryQueueName(pdf, 6, buffer), 1);
    EXPECT_STREQ(buffer, "zlpdf");
    char address[CCHMAXPATH];
    EXPECT_EQ(spool.QueryPrinterLogAddress(printer, sizeof address, address), 1);
    // The raw printer's address is zlcapture: followed by the file the test server writes raw
    // output to.
    EXPECT_EQ(std::string(address), "zlcapture:" + PrivateCupsd::instance().rawOutput());

    char driver[8], device[64];
    // The driver name is split at its full stop: "CUPS" goes into driver and the rest into device.
    // The 8 bytes of driver hold "CUPS" with room to spare.
    EXPECT_EQ(spool.QueryQueueDriverName(pdf, sizeof driver, driver, sizeof device, device), 1);
    EXPECT_STREQ(driver, "CUPS");
    EXPECT_STREQ(device, "Zelmar Test PDF Printer");

    // Indexes outside the list are refused.
    const LONG count = static_cast<LONG>(spool.QueryQueueCount());
    // -1 is below the list, count is one past its end and 1000 is far past it. Each query returns
    // 0 or null for them.
    for (LONG bad : {-1L, static_cast<long>(count), 1000L}) {
        EXPECT_EQ(spool.QueryQueueName(bad, sizeof buffer, buffer), 0);
        EXPECT_EQ(spool.QueryQueueDriverName(bad, sizeof driver, driver, sizeof device, device), 0);
        EXPECT_EQ(spool.QueryQueueDriverData(bad), nullptr);
        EXPECT_EQ(spool.VerifyQueuePrinters(bad, ""), 0);
        EXPECT_EQ(spool.QueryPrinterName(bad, sizeof buffer, buffer), 0);
    }
}

TEST_F(OSpoolInfoTest, TheCountIsWhatTheSecondCallReturned)
{
    // A queue added between the calls: the buffer holds fewer records than
    // the server then has, and only those are read.
    OSpoolInfo spool;
    // The hook adds a queue after the size call and before the filling call, so the server has one
    // more queue than the buffer was sized for.
    betweenQueueCalls = [] { PrivateCupsd::instance().addQueue("zlbetween"); };
    ASSERT_EQ(spool.EnumQueues(), 1u);
    const LONG count = static_cast<LONG>(spool.QueryQueueCount());
    OSpoolInfo after;
    after.EnumQueues();
    EXPECT_GE(count, 1);
    // A fresh listing sees the added queue, so its count is higher than the one kept.
    EXPECT_LT(count, static_cast<LONG>(after.QueryQueueCount()));
    for (LONG i = 0; i < count; ++i) {
        char name[CCHMAXDEVICENAME];
        EXPECT_EQ(spool.QueryQueueName(i, sizeof name, name), 1);
    }
    // A search for a name that no record has must stop at the kept count.
    EXPECT_EQ(spool.VerifyQueueName("zlnothing"), -1);  // reads only the records it has
    // Removes the queue so later tests see the server's usual list.
    PrivateCupsd::instance().removeQueue("zlbetween");
}

TEST_F(OSpoolInfoTest, DriverNamesWithoutAFullStopOrTooLongAreRefused)
{
    // tooLong has a device part of DRIVER_NAME_LIMIT characters. fits has DRIVER_NAME_LIMIT - 6,
    // so with its terminator it fits in device[DRIVER_NAME_LIMIT].
    const std::string tooLong = "CUPS." + std::string(OSpoolInfo::DRIVER_NAME_LIMIT, 'x');
    const std::string fits = "CUPS." + std::string(OSpoolInfo::DRIVER_NAME_LIMIT - 6, 'x');
    HandMadeSpoolInfo spool({{"nostop", "CUPS"}, {"empty", ""}, {"long", tooLong}, {"fits", fits}});
    char driver[16], device[OSpoolInfo::DRIVER_NAME_LIMIT];
    // Index 0 has no full stop, 1 is empty and 2 is too long. Each is refused, and neither buffer
    // is written.
    for (LONG i : {0, 1, 2}) {
        std::strcpy(driver, "untouched");
        std::strcpy(device, "untouched");
        EXPECT_EQ(spool.QueryQueueDriverName(i, sizeof driver, driver, sizeof device, device), 0) << i;
        EXPECT_STREQ(driver, "untouched");
        EXPECT_STREQ(device, "untouched");
    }
    EXPECT_EQ(spool.QueryQueueDriverName(3, sizeof driver, driver, sizeof device, device), 1);
    EXPECT_STREQ(driver, "CUPS");
    // The device part is the name after "CUPS.", which is 5 characters shorter.
    EXPECT_EQ(std::strlen(device), fits.size() - 5);
    // A part that does not fit its buffer is not copied; the call succeeds.
    std::strcpy(device, "untouched");
    EXPECT_EQ(spool.QueryQueueDriverName(3, sizeof driver, driver, 10, device), 1);
    EXPECT_STREQ(device, "untouched");
}

TEST_F(OSpoolInfoTest, CancelledJobPropertiesLeaveTheDriverDataAsItWas)
{
    OSpoolInfo spool;
    spool.EnumQueues();
    const LONG pdf = spool.VerifyQueueName("zlpdf");
    ASSERT_GE(pdf, 0);
    const PDRIVDATA data = spool.QueryQueueDriverData(pdf);
    // A copy of the driver data, compared with it after the cancelled dialog.
    const JOBPROPS before = *reinterpret_cast<JOBPROPS*>(data);
    AutoClearBeeps();
    // Escape cancels the dialog. The call must return DPDM_CANCELLED, and no beep may sound.
    std::thread cancel = whenDialogShows([](HWND) { AutoTypeText("\x1b"); });
    EXPECT_EQ(spool.SetJobProperties(*app, pdf), DPDM_CANCELLED);
    cancel.join();
    EXPECT_EQ(spool.QueryQueueDriverData(pdf), data);  // same size: the same block
    EXPECT_EQ(std::memcmp(data, &before, sizeof before), 0);
    EXPECT_TRUE(AutoQueryBeeps().empty());

    // Selecting landscape and then pressing Enter accepts the dialog, and the new orientation must
    // then be in the queue's driver data.
    std::thread ok = whenDialogShows([](HWND dialog) {
        WinSendMsg(WinWindowFromID(dialog, JPID_LANDSCAPE), BM_CLICK, nullptr, nullptr);
        AutoTypeText("\r");
    });
    EXPECT_EQ(spool.SetJobProperties(*app, pdf), 1);
    ok.join();
    EXPECT_EQ(reinterpret_cast<JOBPROPS*>(spool.QueryQueueDriverData(pdf))->lOrientation, JP_LANDSCAPE);
}

TEST_F(OSpoolInfoTest, AQueueWithoutDriverDataGetsAFreshBlock)
{
    // Queue 0 is on the server but has no driver data; queue 1 names a queue the server lacks.
    HandMadeSpoolInfo spool({{"zlpdf", "CUPS.Zelmar Test PDF Printer", false}, {"zlnone", "CUPS.Gone"}});
    std::thread ok = whenDialogShows([](HWND) { AutoTypeText("\r"); });
    // Enter accepts the dialog as it opens. The queue then gets a new JOBPROPS with its size,
    // version and the form named below.
    EXPECT_EQ(spool.SetJobProperties(*app, 0), 1);
    ok.join();
    const auto* props = reinterpret_cast<const JOBPROPS*>(spool.QueryQueueDriverData(0));
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->cb, static_cast<LONG>(sizeof(JOBPROPS)));
    EXPECT_EQ(props->lVersion, JOBPROPS_VERSION);
    EXPECT_STREQ(props->szFormName, "iso_a4_210x297mm");

    // The dialog cannot run for a queue the server does not have: 0 and a beep.
    AutoClearBeeps();
    EXPECT_EQ(spool.SetJobProperties(*app, 1), 0);
    EXPECT_EQ(AutoQueryBeeps(), (std::vector<AUTOBEEP>{{880, 50}}));
    // Only indexes 0 and 1 exist.
    EXPECT_EQ(spool.SetJobProperties(*app, 2), 0);  // no such index
}
