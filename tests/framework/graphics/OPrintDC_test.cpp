// OPrintDC and OPrintInfoDC through the tests' own print server.
#include "framework/core/fwtest.h"

#include "framework/graphics/OPresentationSpace.h"
#include "framework/graphics/OPrintDC.h"
#include "platform/api/gpi.h"
#include "tests/support/cupsd.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace fwtest;
using testing_support::PrivateCupsd;

namespace {

class OPrintDCTest : public FwTest {
protected:
    // Each test starts with a fresh output capture and a queue list. EnumQueues must come before
    // VerifyQueueName, which gives the index of a named queue or a negative value when it is
    // absent, as the asserts below expect.
    void SetUp() override
    {
        FwTest::SetUp();
        ZL_REQUIRE_CUPSD();
        // Clearing the captured output makes pdfOutput show only the jobs this test prints.
        PrivateCupsd::instance().clearOutput();
        spool.EnumQueues();
        pdf = spool.VerifyQueueName("zlpdf");
        raw = spool.VerifyQueueName("zlraw");
        ASSERT_GE(pdf, 0);
        ASSERT_GE(raw, 0);
    }

    // Prints one page with a box on it; the server's job id.
    static int printBox(OPrintDC& dc)
    {
        // The inner block ends the OMicroPS before endDocument, so the drawing is finished before
        // the document closes. The newest zlpdf job is read while the document is still open.
        EXPECT_EQ(dc.startDocument("box"), 1);
        {
            OMicroPS ps(dc);
            RECTL r{0, 0, 50, 50};
            WinFillRect(ps.handle(), &r, CLR_BLACK);
        }
        const int id = PrivateCupsd::newestJob("zlpdf");
        EXPECT_EQ(dc.endDocument(), 1);
        return id;
    }

    // The spooler's queue list, filled in SetUp. pdf and raw are indexes into it, and stay -1
    // until found.
    OSpoolInfo spool;
    LONG pdf = -1;
    LONG raw = -1;
};

} // namespace

TEST_F(OPrintDCTest, ResolutionAndPrintableAreaOfTheCurrentForm)
{
    OPrintInfoDC info(spool, static_cast<int>(pdf));
    ASSERT_NE(info.handle(), 0u);
    OPoint dpi;
    EXPECT_EQ(info.queryDeviceResolution(dpi), 1);
    EXPECT_EQ(dpi.x, 300);
    EXPECT_EQ(dpi.y, 300);
    ORect area;
    OSize size;
    ASSERT_EQ(info.queryPrintableArea(area, size), 1);
    // A4 with the margins rounded inwards to 7, 13, 203 and 284 mm, at 300 dpi.
    EXPECT_EQ(area.xLeft, 82);
    EXPECT_EQ(area.yBottom, 153);
    EXPECT_EQ(area.xRight, 2397);
    EXPECT_EQ(area.yTop, 3354);
    EXPECT_EQ(size.cx, 2480);
    EXPECT_EQ(size.cy, 3507);
    // Width and height are the printable area's, 2397 - 82 = 2315 and 3354 - 153 = 3201, not the
    // page's.
    EXPECT_EQ(info.queryWidth(), area.xRight - area.xLeft);
    EXPECT_EQ(info.queryHeight(), area.yTop - area.yBottom);

    // An index far past the listed queues gives no context, and every query on it returns 0.
    OPrintInfoDC none(spool, 1000);
    EXPECT_EQ(none.handle(), 0u);
    EXPECT_EQ(none.queryDeviceResolution(dpi), 0);
    EXPECT_EQ(none.queryPrintableArea(area, size), 0);
}

TEST_F(OPrintDCTest, ByNameFindsTheQueueAndListsThePrinters)
{
    // Building an OPrintDC by name writes the printer listing to stdout. It is captured so the
    // test can find zlpdf in it.
    testing::internal::CaptureStdout();
    OPrintDC unknown(*app, "zlnone", "CUPS", 0);
    OPrintDC known(*app, "zlpdf", "CUPS", 0);
    const std::string listing = testing::internal::GetCapturedStdout();
    EXPECT_NE(listing.find("pszPrinterName: zlpdf\n"), std::string::npos);
    EXPECT_EQ(unknown.handle(), 0u);
    // With no handle, each job call returns 0.
    EXPECT_EQ(unknown.startDocument("x"), 0);
    EXPECT_EQ(unknown.newPage(), 0);
    EXPECT_EQ(unknown.endDocument(), 0);
    ASSERT_NE(known.handle(), 0u);
    const int id = printBox(known);
    EXPECT_EQ(PrivateCupsd::finalState("zlpdf", id), IPP_JSTATE_COMPLETED);
    EXPECT_EQ(testing_support::pdfInfo(PrivateCupsd::instance().pdfOutput()).pages, 1);
}

TEST_F(OPrintDCTest, CopiesAreAtLeastOne)
{
    // A copy count of 0 reaches the server as 1, while 3 reaches it as 3.
    for (auto [copies, expected] : {std::pair<LONG, const char*>{0, "1"}, {3, "3"}}) {
        OPrintDC dc(*app, spool, pdf, nullptr, copies, OPrintDC::FLAG_STANDARD);
        ASSERT_NE(dc.handle(), 0u);
        const int id = printBox(dc);
        EXPECT_EQ(PrivateCupsd::jobAttribute(id, "copies"), expected);
        PrivateCupsd::finalState("zlpdf", id);
    }
}

TEST_F(OPrintDCTest, TheDirectFlagPrintsIntoTheOutputFile)
{
    ScratchDir dir;
    const std::string out = dir / "page.pdf";
    // FLAG_DIRECT with an output file name writes the document into that file, which is read back
    // from out.
    OPrintDC dc(*app, spool, pdf, out.c_str(), 1, OPrintDC::FLAG_DIRECT | OPrintDC::FLAG_STANDARD);
    ASSERT_NE(dc.handle(), 0u);
    EXPECT_EQ(dc.startDocument("direct", "unused"), 1);
    EXPECT_EQ(dc.newPage(), 1);
    EXPECT_EQ(dc.newPage(), 1);
    EXPECT_EQ(dc.endDocument(), 1);
    // startDocument followed by two newPage calls is expected to give a two-page file.
    EXPECT_EQ(testing_support::pdfInfo(out).pages, 2);
}

TEST_F(OPrintDCTest, JobCallsSucceedOnlyWhenTheEscapeDoes)
{
    // Flags 0, on the raw queue.
    OPrintDC dc(*app, spool, raw, nullptr, 1, 0);
    ASSERT_NE(dc.handle(), 0u);
    EXPECT_EQ(dc.endDocument(), 0);    // no job
    EXPECT_EQ(dc.abortDocument(), 0);  // no job
    EXPECT_EQ(dc.newPage(), 0);
    char bytes[] = "raw";
    // Until startDocument succeeds there is no job, so page and data calls are refused as well.
    EXPECT_EQ(dc.rawData(bytes, 3), 0);
    ASSERT_EQ(dc.startDocument("refused"), 1);
    // A second startDocument while a job is open is refused, and the first job stays open for
    // rawData.
    EXPECT_EQ(dc.startDocument("twice"), 0);
    EXPECT_EQ(dc.rawData(bytes, 3), 1);
    // The server gives the job up before its end: the end of the document fails.
    const int id = PrivateCupsd::newestJob("zlraw");
    // cancel is run through the test server's client with the job id. The test waits for the
    // canceled state before it ends the document.
    ASSERT_EQ(PrivateCupsd::instance().client("cancel", {std::to_string(id)}), 0);
    ASSERT_EQ(PrivateCupsd::finalState("zlraw", id), IPP_JSTATE_CANCELED);
    EXPECT_EQ(dc.endDocument(), 0);
    // After the failed end, the context takes a new document, which abortDocument then ends with
    // 1.
    ASSERT_EQ(dc.startDocument("aborted"), 1);
    EXPECT_EQ(dc.abortDocument(), 1);
}

TEST_F(OPrintDCTest, NoContextWhenTheQueueCannotBeRead)
{
    // An index equal to the count is one past the last queue, and -1 is below the first. An
    // OSpoolInfo that was never listed has no queues, so index 0 is outside it too.
    OPrintDC outside(*app, spool, spool.QueryQueueCount(), nullptr, 1, 0);
    EXPECT_EQ(outside.handle(), 0u);
    OPrintDC negative(*app, spool, -1, nullptr, 1, 0);
    EXPECT_EQ(negative.handle(), 0u);
    OSpoolInfo empty;
    OPrintDC nothing(*app, empty, 0, nullptr, 1, 0);
    EXPECT_EQ(nothing.handle(), 0u);
}
