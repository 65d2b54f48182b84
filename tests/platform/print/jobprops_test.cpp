// The job-properties dialog: run as a user would on the headless desktop.
#include "platform/api/automation.h"
#include "platform/api/ctl.h"
#include "platform/api/dev.h"
#include "platform/api/win.h"
#include "platform/print/jobprops.h"
#include "tests/support/cupsd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using testing_support::PrivateCupsd;

namespace {

// DevPostDeviceModes on a thread of its own with a message queue, so that
// the test can drive the dialog while it runs.
class DialogRun {
public:
    // Starts the dialog thread, then polls until the call has already returned (so there is no
    // dialog to drive) or the dialog window exists and is visible, and waits for idle before the
    // test sends anything to its controls; dialog stays 0 when no dialog window was found.
    DialogRun(PDRIVDATA data, const char* queue)
    {
        // The thread keeps the data and queue pointers, so both must outlive it; finish joins the
        // thread before the test reads the record.
        thread_ = std::thread([this, data, queue] {
            // The dialog runs only on a thread with an anchor block and a message queue;
            // SizesAndRefusals shows that without them the call returns DPDM_ERROR.
            HAB hab = WinInitialize(0);
            HMQ hmq = WinCreateMsgQueue(hab, 0);
            // The driver name is "CUPS", and the device name comes from the record's own
            // szDeviceName field.
            result_ = DevPostDeviceModes(hab, data, "CUPS", data->szDeviceName, queue, DPDM_POSTJOBPROP);
            // done_ is set only after result_ is written; the constructor and finish poll it from
            // the test thread.
            done_ = true;
            WinDestroyMsgQueue(hmq);
            WinTerminate(hab);
        });
        testing_support::waitUntil([&] {
            dialog = AutoFindWindow(0, JPID_DIALOG, nullptr);
            return done_ || (dialog && WinIsWindowVisible(dialog));
        });
        AutoWaitIdle(20000);
    }
    // A failed ASSERT leaves the test early, so the destructor still dismisses and joins the
    // thread; destroying a joinable std::thread would call std::terminate.
    ~DialogRun() { finish(); }
    // Gives the call 10 s to return, then cancels a dialog that is still open, so join cannot
    // hang. A second call finds done_ set and the thread already joined, and returns the same
    // result, so a test calling finish before the destructor is fine.
    LONG finish()
    {
        AutoWaitIdle(20000);
        if (!testing_support::waitUntil([&] { return done_.load(); }, std::chrono::seconds(10)) && dialog)
            WinDismissDlg(dialog, DID_CANCEL);
        if (thread_.joinable())
            thread_.join();
        return result_;
    }
    HWND item(ULONG id) const { return WinWindowFromID(dialog, id); }

    HWND dialog = 0;

private:
    std::thread thread_;
    // Atomic because the dialog thread writes it while the test thread polls it.
    std::atomic<bool> done_{false};
    LONG result_ = 0;
};

// The device name, the Letter form, 600 dpi and 2 copies; orientation and cb stay as
// emptyJobProperties left them, and OkWritesTheChoicesBack sets cb itself.
JOBPROPS settingsRecord()
{
    JOBPROPS p = plat::print::emptyJobProperties();
    std::strcpy(p.szDeviceName, "Zelmar Test PDF Printer");
    std::strcpy(p.szFormName, "na_letter_8.5x11in");
    p.lXResolution = p.lYResolution = 600;
    p.lCopies = 2;
    return p;
}

} // namespace

// Four runs: our record and a foreign one, each cancelled once with Esc and once with the Cancel
// button.
TEST(JobPropertiesDialog, CancelLeavesTheDriverDataByteForByte)
{
    ZL_REQUIRE_CUPSD();
    JOBPROPS ours = settingsRecord();
    // A record of the driver's size that is not ours: zeros and junk.
    JOBPROPS foreign;
    std::memset(&foreign, 0x5A, sizeof foreign);
    // Only cb is correct, so the record passes the size check while every other byte is 0x5A.
    foreign.cb = sizeof foreign;
    for (JOBPROPS* record : {&ours, &foreign}) {
        // A copy taken before the dialog opens, so the comparison below catches a change to any
        // byte.
        const JOBPROPS before = *record;
        // The casts give the initializer list one element type; "\x1b" is the Esc key and nullptr
        // means the Cancel button.
        for (const char* keys : {static_cast<const char*>("\x1b"), static_cast<const char*>(nullptr)}) {
            DialogRun run(reinterpret_cast<PDRIVDATA>(record), "zlpdf");
            ASSERT_NE(run.dialog, 0u);
            // Change everything first, then cancel (Esc, or the Cancel button).
            WinSendMsg(run.item(JPID_LANDSCAPE), BM_CLICK, nullptr, nullptr);
            // 7 differs from the record's 2, so a cancel that wrote the copies back would show in
            // the memcmp.
            WinSendMsg(run.item(JPID_COPIES), SPBM_SETCURRENTVALUE, MPFROMLONG(7), nullptr);
            if (keys)
                AutoTypeText(keys);
            else
                WinSendMsg(run.item(DID_CANCEL), BM_CLICK, nullptr, nullptr);
            EXPECT_EQ(run.finish(), DPDM_CANCELLED);
            EXPECT_EQ(std::memcmp(record, &before, sizeof before), 0);
        }
    }
}

// The dialog must first show the record's settings; after changes and Enter, the record holds
// them, while untouched fields keep their values.
TEST(JobPropertiesDialog, OkWritesTheChoicesBack)
{
    ZL_REQUIRE_CUPSD();
    JOBPROPS record = settingsRecord();
    record.cb = sizeof record;
    {
        DialogRun run(reinterpret_cast<PDRIVDATA>(&record), "zlpdf");
        ASSERT_NE(run.dialog, 0u);
        // The record's settings are what the dialog shows.
        EXPECT_EQ(WinSendMsg(run.item(JPID_PORTRAIT), BM_QUERYCHECK, nullptr, nullptr), MRFROMLONG(1));
        LONG copies = 0;
        // SPBQ_DONOTUPDATE reads the spin button's value without taking typed text into it first.
        WinSendMsg(run.item(JPID_COPIES), SPBM_QUERYVALUE, &copies, MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
        EXPECT_EQ(copies, 2);
        char text[64] = "";
        WinQueryWindowText(run.item(JPID_FORM), sizeof text, text);
        // The dialog shows the form by its display name, not by the record's form id.
        EXPECT_STREQ(text, "Letter (216 x 279 mm)");
        WinQueryWindowText(run.item(JPID_RESOLUTION), sizeof text, text);
        EXPECT_STREQ(text, "600 dpi");

        WinSendMsg(run.item(JPID_LANDSCAPE), BM_CLICK, nullptr, nullptr);
        // List item 0 is expected to be A4, as the check for iso_a4_210x297mm below shows.
        WinSendMsg(run.item(JPID_FORM), LM_SELECTITEM, MPFROMSHORT(0), MPFROMLONG(TRUE));
        WinSendMsg(run.item(JPID_COPIES), SPBM_SETCURRENTVALUE, MPFROMLONG(3), nullptr);
        AutoTypeText("\r");  // Enter takes the default button
        EXPECT_EQ(run.finish(), DEV_OK);
    }
    // cb and lVersion are written by the driver; resolution and device name were not changed and
    // stay as they were.
    EXPECT_EQ(record.cb, static_cast<LONG>(sizeof record));
    EXPECT_EQ(record.lVersion, JOBPROPS_VERSION);
    EXPECT_STREQ(record.szFormName, "iso_a4_210x297mm");
    EXPECT_EQ(record.lOrientation, JP_LANDSCAPE);
    EXPECT_EQ(record.lCopies, 3);
    EXPECT_EQ(record.lXResolution, 600);
    EXPECT_STREQ(record.szDeviceName, "Zelmar Test PDF Printer");
}

TEST(JobPropertiesDialog, SizesAndRefusals)
{
    ZL_REQUIRE_CUPSD();
    // With no record the call returns the size of the driver's record instead of a status, so a
    // caller can allocate one first.
    EXPECT_EQ(DevPostDeviceModes(0, nullptr, "CUPS", "", "zlpdf", DPDM_POSTJOBPROP),
              static_cast<LONG>(sizeof(JOBPROPS)));
    // Only the "CUPS" driver name is taken; anything else is refused.
    EXPECT_EQ(DevPostDeviceModes(0, nullptr, "OTHER", "", "zlpdf", DPDM_POSTJOBPROP), DPDM_ERROR);
    JOBPROPS record = settingsRecord();
    // The queue zlnone does not exist on the test server, so the call fails before any dialog.
    EXPECT_EQ(DevPostDeviceModes(0, reinterpret_cast<PDRIVDATA>(&record), "CUPS", "", "zlnone", DPDM_POSTJOBPROP),
              DPDM_ERROR);
    record.cb = 16;  // smaller than the driver's record
    EXPECT_EQ(DevPostDeviceModes(0, reinterpret_cast<PDRIVDATA>(&record), "CUPS", "", "zlpdf", DPDM_POSTJOBPROP),
              DPDM_ERROR);
    // Without a message queue the dialog cannot run.
    record = settingsRecord();
    const JOBPROPS before = record;
    LONG result = 0;
    // A new thread with no WinInitialize and no message queue; the record must come back byte for
    // byte unchanged.
    std::thread([&] {
        result = DevPostDeviceModes(0, reinterpret_cast<PDRIVDATA>(&record), "CUPS", "", "zlpdf", DPDM_POSTJOBPROP);
    }).join();
    EXPECT_EQ(result, DPDM_ERROR);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof before), 0);
    // The queue's defaults without a dialog.
    JOBPROPS defaults;
    // A zeroed record with only cb set: DPDM_QUERYJOBPROP fills it from the queue's defaults
    // without showing a dialog.
    std::memset(&defaults, 0, sizeof defaults);
    defaults.cb = sizeof defaults;
    EXPECT_EQ(DevPostDeviceModes(0, reinterpret_cast<PDRIVDATA>(&defaults), "CUPS", "", "zlpdf", DPDM_QUERYJOBPROP),
              DEV_OK);
    EXPECT_STREQ(defaults.szFormName, "iso_a4_210x297mm");
    EXPECT_EQ(defaults.lXResolution, 300);
    EXPECT_STREQ(defaults.szDeviceName, "Zelmar Test PDF Printer");
}
