// Print jobs through the tests' own print server: pages as PDF of the
// form's size, where the printable area says, no blank last page, jobs
// given up without a page, copies, raw bytes, direct files and the
// rasterizer's share of a page.
#include "platform/api/dev.h"
#include "platform/api/gpi.h"
#include "platform/print/forms.h"
#include "platform/graphics/font.h"
#include "platform/graphics/graphicsstate.h"
#include "tests/support/cupsd.h"
#include "tests/support/files.h"
#include "tests/support/pdf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using testing_support::PrivateCupsd;

namespace {

// Queue-processor parameters for a single copy; a mutable array because the open data holds
// non-const PSZ pointers.
char kQueueProcParams[] = "COP=1";

// What open returns; close releases the space before the device context.
struct Context {
    HDC dc = 0;
    HPS ps = 0;
};

// A context on the queue (or a direct one into `output`) with a space on it.
Context open(const char* queue, const JOBPROPS* props = nullptr, const char* params = nullptr, LONG type = OD_QUEUED,
             const char* output = nullptr)
{
    // A direct context takes the output file as its logical address; a queued one takes the queue
    // name.
    std::string logical = output ? output : queue;
    std::string cop = params ? params : kQueueProcParams;
    // Nine slots: logical address, driver name, job properties (or null for the queue's defaults),
    // data type, two empty slots, queue-processor parameters, and two more empty slots. They point
    // into the local strings only for the DevOpenDC call.
    PSZ data[9] = {logical.data(), const_cast<PSZ>("CUPS"), reinterpret_cast<PSZ>(const_cast<JOBPROPS*>(props)),
                   const_cast<PSZ>("PM_Q_STD"), nullptr, nullptr, cop.data(), nullptr, nullptr};
    Context c;
    c.dc = DevOpenDC(0, type, "*", 9, data, 0);
    SIZEL page{0, 0};
    // When DevOpenDC fails, for example on a missing queue, ps stays 0 and the tests' ASSERT_NE
    // stops them.
    if (c.dc)
        c.ps = GpiCreatePS(0, c.dc, &page, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    return c;
}

// Destroys the space before its context, then resets both handles, so a second close does nothing.
void close(Context& c)
{
    if (c.ps)
        GpiDestroyPS(c.ps);
    if (c.dc)
        DevCloseDC(c.dc);
    c = Context{};
}

// Sends data as the escape's input with no output buffer; the default empty string sends zero
// bytes.
LONG escape(HDC dc, LONG code, const std::string& data = "")
{
    return DevEscape(dc, code, static_cast<LONG>(data.size()),
                     reinterpret_cast<PBYTE>(const_cast<char*>(data.data())), nullptr, nullptr);
}

// Ends the document and waits until the server has finished the job.
int endAndWait(HDC dc, const char* queue)
{
    LONG id = 0, size = sizeof id;
    // ENDDOC writes the server's job id into the four-byte output buffer; finalState needs that id
    // to wait for the job.
    EXPECT_EQ(DevEscape(dc, DEVESC_ENDDOC, 0, nullptr, &size, reinterpret_cast<PBYTE>(&id)), DEV_OK);
    EXPECT_GT(id, 0);
    return PrivateCupsd::finalState(queue, id);
}

// The right and top edges are exclusive: box {0, 0, 20, 20} inks pels 0 to 19, as PrintPlacement
// expects with left + 19.
void box(HPS ps, RECTL r, LONG colour = CLR_BLACK)
{
    WinFillRect(ps, &r, colour);
}

// A zero-filled record with cb and lVersion set, so it passes the driver's size and version
// checks; orientation stays 0.
JOBPROPS properties(LONG dpi, LONG copies = 1, const char* form = "iso_a4_210x297mm")
{
    JOBPROPS p{};
    p.cb = sizeof p;
    p.lVersion = JOBPROPS_VERSION;
    std::strcpy(p.szFormName, form);
    p.lXResolution = p.lYResolution = dpi;
    p.lCopies = copies;
    return p;
}

// SetUp skips without the test server and clears its output, so each test reads only the PDF of
// its own job.
class PrintJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZL_REQUIRE_CUPSD();
        PrivateCupsd::instance().clearOutput();
    }
    std::string pdf() const { return PrivateCupsd::instance().pdfOutput(); }
};

} // namespace

TEST_F(PrintJob, TwoPagesArriveAsAPdfOfTwoFormSizedPages)
{
    // No job properties: the queue's defaults, A4 among them, size the pages.
    Context c = open("zlpdf");
    ASSERT_NE(c.ps, 0u);
    ASSERT_EQ(escape(c.dc, DEVESC_STARTDOC, "two pages"), DEV_OK);
    box(c.ps, RECTL{0, 0, 100, 100});
    ASSERT_EQ(escape(c.dc, DEVESC_NEWFRAME), DEV_OK);
    box(c.ps, RECTL{100, 100, 200, 200});
    // NEWFRAME after the last page, then the end: no blank third page.
    ASSERT_EQ(escape(c.dc, DEVESC_NEWFRAME), DEV_OK);
    // A job that ends this way is expected to reach IPP_JSTATE_COMPLETED on the server.
    EXPECT_EQ(endAndWait(c.dc, "zlpdf"), IPP_JSTATE_COMPLETED);
    close(c);
    const testing_support::PdfInfo info = testing_support::pdfInfo(pdf());
    EXPECT_EQ(info.pages, 2);
    // A4 in points: 210 mm / 25.4 × 72 = 595.28 wide and 297 mm gives 841.89 high.
    EXPECT_NEAR(info.width, 595.28, 0.5);
    EXPECT_NEAR(info.height, 841.89, 0.5);
}

// Page one has a box, page two is empty and asked for by its own NEWFRAME, and page three is drawn
// but ended only by ENDDOC; all three are kept.
TEST_F(PrintJob, ABlankPageAskedForIsKeptAndTheLastDrawnPageWithoutNewFrameToo)
{
    Context c = open("zlpdf");
    ASSERT_NE(c.ps, 0u);
    ASSERT_EQ(escape(c.dc, DEVESC_STARTDOC, "three pages"), DEV_OK);
    box(c.ps, RECTL{0, 0, 10, 10});
    ASSERT_EQ(escape(c.dc, DEVESC_NEWFRAME), DEV_OK);
    ASSERT_EQ(escape(c.dc, DEVESC_NEWFRAME), DEV_OK);  // an empty page of its own
    box(c.ps, RECTL{0, 0, 10, 10});
    EXPECT_EQ(endAndWait(c.dc, "zlpdf"), IPP_JSTATE_COMPLETED);
    close(c);
    EXPECT_EQ(testing_support::pdfInfo(pdf()).pages, 3);
}

// Marks at the corners of the printable area and a string at its top left:
// on the paper they lie where the current form's clip limits say, at the
// resolution of the job, and the text is the font's outlines.
class PrintPlacement : public PrintJob, public ::testing::WithParamInterface<LONG> {};

TEST_P(PrintPlacement, MarksAndTextLandWhereThePrintableAreaSays)
{
    const LONG dpi = GetParam();
    const JOBPROPS props = properties(dpi);
    Context c = open("zlpdf", &props);
    ASSERT_NE(c.ps, 0u);
    LONG caps[6] = {};
    // The test reads caps[0] and caps[1] as width and height in pels and caps[4] as pels per
    // metre: 11811 × 0.0254 + 0.5 rounds to 300.
    ASSERT_TRUE(DevQueryCaps(c.dc, CAPS_WIDTH, 6, caps));
    const LONG width = caps[0], height = caps[1], perMetre = caps[4];
    EXPECT_EQ(static_cast<LONG>(perMetre * 0.0254 + 0.5), dpi);
    HCINFO form{};
    LONG current = -1;
    // The first call, with a count of 0, returns how many forms there are; each form is then
    // fetched alone, and form keeps the one flagged current.
    for (LONG i = 0; i < DevQueryHardcopyCaps(c.dc, 0, 0, nullptr); ++i) {
        ASSERT_EQ(DevQueryHardcopyCaps(c.dc, i, 1, &form), 1);
        if (form.flAttributes & HCAPS_CURRENT) {
            current = i;
            break;
        }
    }
    ASSERT_GE(current, 0);
    EXPECT_STREQ(form.szFormname, "iso_a4_210x297mm");
    // The page in pels is the current form's printable area, not the whole sheet.
    EXPECT_EQ(width, form.xPels);
    EXPECT_EQ(height, form.yPels);

    ASSERT_EQ(escape(c.dc, DEVESC_STARTDOC, "placement"), DEV_OK);
    // The page origin is bottom left, so these boxes sit in the area's bottom-left and top-right
    // corners.
    box(c.ps, RECTL{0, 0, 20, 20});
    box(c.ps, RECTL{width - 20, height - 20, width, height});
    // The space's current font is read through a Drawing that lives only within the braces.
    plat::FontRef font;
    {
        plat::Drawing d(c.ps);
        font = d.ps().font;
    }
    EXPECT_EQ(font->em64(), plat::FontRequest::em64FromPoints(10, dpi));  // 10 points at the job's resolution
    // Baseline 200 pels right of the area's left edge and 200 pels below its top.
    const POINTL base{200, height - 200};
    GpiCharStringAt(c.ps, const_cast<POINTL*>(&base), 1, "H");
    EXPECT_EQ(endAndWait(c.dc, "zlpdf"), IPP_JSTATE_COMPLETED);
    close(c);
    // The glyphs reach the PDF as an embedded DejaVu font, not as an image.
    EXPECT_NE(testing_support::pdfFonts(pdf()).find("DejaVu"), std::string::npos);

    testing_support::GreyPage page;
    // The page is rendered at the job's resolution, with picture rows counted down from the top of
    // the sheet.
    ASSERT_TRUE(testing_support::renderPage(pdf(), 1, static_cast<int>(dpi), page));
    // pelsOf turns the form's clip values into pels at this resolution; the picture's y runs
    // downward, so the values are subtracted from page.height.
    const int left = plat::print::pelsOf(form.xLeftClip, dpi);
    const int top = page.height - plat::print::pelsOf(form.yTopClip, dpi);  // of the area, in the picture
    // The minus 1 makes the area's lowest row an inclusive picture row.
    const int bottom = page.height - plat::print::pelsOf(form.yBottomClip, dpi) - 1;
    int l, t, r, b;
    // The small box is searched for only in the bottom-left quarter and the other box only in the
    // top-right quarter, so neither is mistaken for the other.
    ASSERT_TRUE(page.inkBox(l, t, r, b, 0, page.height / 2, page.width / 2, page.height - 1));
    EXPECT_NEAR(l, left, 1);
    EXPECT_NEAR(b, bottom, 1);
    EXPECT_NEAR(r, left + 19, 1);
    ASSERT_TRUE(page.inkBox(l, t, r, b, page.width / 2, 0, page.width - 1, page.height / 2));
    EXPECT_NEAR(r, left + width - 1, 1);
    EXPECT_NEAR(t, top, 1);
    // The H where our rasterizer puts its pels.
    const plat::Glyph& g = font->glyph('H');
    // The search window lies around the H, which sits 200 pels in from the left and top, away from
    // both corner boxes.
    ASSERT_TRUE(page.inkBox(l, t, r, b, left + 100, top + 100, left + 400, top + 400));
    EXPECT_NEAR(l, left + base.x + g.left, 2);
    EXPECT_NEAR(r, left + base.x + g.left + g.width - 1, 2);
    // The glyph's top row in area coordinates (y up) is base.y + g.top - 1; height - 1 minus that
    // row gives the picture row below the area's top.
    EXPECT_NEAR(t, top + (height - 1 - (base.y + g.top - 1)), 2);
    EXPECT_NEAR(b - t + 1, g.rows, 2);
}

// Runs at two resolutions, so positions that ignore the job's dpi would fail at one of them.
INSTANTIATE_TEST_SUITE_P(Resolutions, PrintPlacement, ::testing::Values(300, 600));

TEST_F(PrintJob, XorGoesThroughTheRasterizerOntoThePage)
{
    Context c = open("zlpdf");
    ASSERT_NE(c.ps, 0u);
    ASSERT_EQ(escape(c.dc, DEVESC_STARTDOC, "xor"), DEV_OK);
    box(c.ps, RECTL{0, 0, 300, 300});
    RECTL inverted{150, 150, 450, 450};
    WinInvertRect(c.ps, &inverted);  // white where it overlaps the box, black beyond
    GpiSetMix(c.ps, FM_XOR);
    GpiSetColor(c.ps, CLR_WHITE);
    POINTL from{500, 100}, to{600, 100};
    GpiMove(c.ps, &from);
    GpiLine(c.ps, &to);  // white XOR white paper: black
    EXPECT_EQ(endAndWait(c.dc, "zlpdf"), IPP_JSTATE_COMPLETED);
    close(c);
    testing_support::GreyPage page;
    ASSERT_TRUE(testing_support::renderPage(pdf(), 1, 300, page));
    // The left and bottom edges of A4's printable area at 300 dpi, from its clip values; pel takes
    // area coordinates with y up.
    const int left = plat::print::pelsOf(7, 300), bottom = page.height - plat::print::pelsOf(13, 300) - 1;
    auto pel = [&](int x, int y) { return page.at(left + x, bottom - y); };
    // Below 64 counts as dark and above 192 as light; the grey between them is left for
    // antialiased edges.
    EXPECT_LT(pel(50, 50), 64);    // the box
    EXPECT_GT(pel(200, 200), 192);  // box and inversion
    EXPECT_LT(pel(400, 400), 64);  // inversion alone
    EXPECT_LT(pel(550, 100), 64);  // the XOR line
    // Ten pels above the line the paper stays white, so the XOR covered only the line itself.
    EXPECT_GT(pel(550, 110), 192);
}

// The rasterizer is given the text drawn before it, also text drawn after
// an earlier raster operation.
TEST_F(PrintJob, TextUnderAnInversionIsInvertedWithIt)
{
    Context c = open("zlpdf");
    ASSERT_NE(c.ps, 0u);
    ASSERT_EQ(escape(c.dc, DEVESC_STARTDOC, "text and xor"), DEV_OK);
    // Each band gets text and then an inversion, so the second band's text is drawn after the
    // first raster operation.
    const RECTL bands[] = {{80, 150, 700, 300}, {80, 450, 700, 600}};
    for (const RECTL& band : bands) {
        POINTL at{100, band.yBottom + 50};
        GpiCharStringAt(c.ps, &at, 8, "HHHHHHHH");
        WinInvertRect(c.ps, &band);
    }
    EXPECT_EQ(endAndWait(c.dc, "zlpdf"), IPP_JSTATE_COMPLETED);
    close(c);
    testing_support::GreyPage page;
    ASSERT_TRUE(testing_support::renderPage(pdf(), 1, 300, page));
    const int left = plat::print::pelsOf(7, 300), bottom = page.height - plat::print::pelsOf(13, 300) - 1;
    for (const RECTL& band : bands) {
        int light = 0, dark = 0;
        // A 5-pel inset keeps the band's edges out of the count.
        for (LONG y = band.yBottom + 5; y < band.yTop - 5; ++y)
            for (LONG x = band.xLeft + 5; x < band.xRight - 5; ++x)
                (page.at(left + x, bottom - y) > 192 ? light : dark) += 1;
        EXPECT_GT(light, 100) << "band at " << band.yBottom;  // the letters, white on black
        // The inverted band must be mostly black, with at least ten dark pels for each light one.
        EXPECT_GT(dark, 10 * light) << "band at " << band.yBottom;
    }
}

TEST_F(PrintJob, AbortAndCloseSendNoPageAndLeaveNoTemporaryFile)
{
    // TMPDIR points to an empty scratch directory, so any temporary file the job makes through it
    // would be left behind there.
    ScratchDir temp;
    const char* was = std::getenv("TMPDIR");
    const std::string saved = was ? was : "";
    setenv("TMPDIR", temp.path.c_str(), 1);
    // One pass aborts the document; the other closes the context without ending it.
    for (bool abort : {true, false}) {
        Context c = open("zlpdf");
        ASSERT_NE(c.ps, 0u);
        ASSERT_EQ(escape(c.dc, DEVESC_STARTDOC, abort ? "aborted" : "closed"), DEV_OK);
        box(c.ps, RECTL{0, 0, 100, 100});
        ASSERT_EQ(escape(c.dc, DEVESC_NEWFRAME), DEV_OK);
        box(c.ps, RECTL{0, 0, 100, 100});
        // The job is already on the server after a page, so its id is taken before it is given up.
        const int id = PrivateCupsd::newestJob("zlpdf");
        if (abort) {
            EXPECT_EQ(escape(c.dc, DEVESC_ABORTDOC), DEV_OK);
            EXPECT_EQ(escape(c.dc, DEVESC_ENDDOC), DEVESC_ERROR);  // no job any more
        }
        close(c);
        // Both ways cancel the job on the server, so no PDF arrives and no temporary file is left.
        EXPECT_EQ(PrivateCupsd::finalState("zlpdf", id), IPP_JSTATE_CANCELED);
        EXPECT_FALSE(std::filesystem::exists(pdf()));
        EXPECT_TRUE(std::filesystem::is_empty(temp.path));
    }
    // TMPDIR is restored, or unset when it was not set before.
    if (was)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(PrintJob, CopiesReachTheServer)
{
    struct Case {
        const char* params;
        LONG propsCopies;
        const char* expected;
    };
    // The server's copies are the product of COP and the record's lCopies: 3 × 1 = 3, 1 × 2 = 2
    // and 2 × 3 = 6.
    for (const Case& k : {Case{"COP=3", 1, "3"}, Case{"COP=1", 2, "2"}, Case{"COP=2", 3, "6"}}) {
        const JOBPROPS props = properties(300, k.propsCopies);
        Context c = open("zlpdf", &props, k.params);
        ASSERT_NE(c.ps, 0u);
        ASSERT_EQ(escape(c.dc, DEVESC_STARTDOC, "copies"), DEV_OK);
        box(c.ps, RECTL{0, 0, 10, 10});
        LONG id = 0, size = sizeof id;
        // The id is read without waiting for the job, since only its attributes are checked.
        ASSERT_EQ(DevEscape(c.dc, DEVESC_ENDDOC, 0, nullptr, &size, reinterpret_cast<PBYTE>(&id)), DEV_OK);
        close(c);
        EXPECT_EQ(PrivateCupsd::jobAttribute(id, "copies"), k.expected) << k.params;
        EXPECT_EQ(PrivateCupsd::jobAttribute(id, "media"), "iso_a4_210x297mm");
        // Waits for each job to end before the next case starts.
        PrivateCupsd::finalState("zlpdf", id);
    }
}

TEST_F(PrintJob, ARawQueueGetsExactlyTheRawBytes)
{
    // The length is given explicitly because the bytes contain a NUL; without it the string would
    // stop there.
    const std::string raw("\x1b%-12345X@PJL\r\n\0\xff\x80 bytes as they are", 36);
    Context c = open("zlraw");
    ASSERT_NE(c.dc, 0u);
    ASSERT_EQ(escape(c.dc, DEVESC_STARTDOC, "raw"), DEV_OK);
    // The bytes are split around a NEWFRAME; nothing was drawn, so no page goes between them, and
    // the server must get exactly the 36 bytes.
    ASSERT_EQ(escape(c.dc, DEVESC_RAWDATA, raw.substr(0, 10)), DEV_OK);
    ASSERT_EQ(escape(c.dc, DEVESC_NEWFRAME), DEV_OK);  // no page: nothing was drawn
    ASSERT_EQ(escape(c.dc, DEVESC_RAWDATA, raw.substr(10)), DEV_OK);
    EXPECT_EQ(endAndWait(c.dc, "zlraw"), IPP_JSTATE_COMPLETED);
    close(c);
    EXPECT_EQ(readFile(PrivateCupsd::instance().rawOutput()), raw);
}

TEST_F(PrintJob, ADirectContextWritesItsFileWholeOrNotAtAll)
{
    ScratchDir dir;
    const std::string out = dir / "direct.pdf";
    const JOBPROPS props = properties(300, 1, "iso_a5_148x210mm");
    // The first pass closes without ENDDOC and must leave no file; the second ends the document
    // and writes it.
    for (bool finish : {false, true}) {
        Context c = open("zlpdf", &props, nullptr, OD_DIRECT, out.c_str());
        ASSERT_NE(c.ps, 0u);
        ASSERT_EQ(escape(c.dc, DEVESC_STARTDOC, "direct"), DEV_OK);
        box(c.ps, RECTL{0, 0, 10, 10});
        if (finish) {
            EXPECT_EQ(escape(c.dc, DEVESC_ENDDOC), DEV_OK);
        }
        close(c);
        // Aborted: no file and nothing beside it.
        EXPECT_EQ(std::filesystem::exists(out), finish);
        // Counting the directory's entries shows that no partial or temporary file is left beside
        // the output.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), finish ? 1 : 0);
    }
    const testing_support::PdfInfo info = testing_support::pdfInfo(out);
    EXPECT_EQ(info.pages, 1);
    // A5 in points: 148 mm / 25.4 × 72 ≈ 419.5 wide and 210 mm ≈ 595.3 high.
    EXPECT_NEAR(info.width, 419.5, 0.5);  // A5, from the form's name
    EXPECT_NEAR(info.height, 595.3, 0.5);
    // A directory that does not exist: the end of the document fails.
    Context c = open("zlpdf", &props, nullptr, OD_DIRECT, (dir / "missing/x.pdf").c_str());
    // STARTDOC still succeeds with the missing directory; the failure comes only at ENDDOC, when
    // the file is written.
    ASSERT_EQ(escape(c.dc, DEVESC_STARTDOC, "direct"), DEV_OK);
    box(c.ps, RECTL{0, 0, 10, 10});
    EXPECT_EQ(escape(c.dc, DEVESC_ENDDOC), DEVESC_ERROR);
    close(c);
}

TEST_F(PrintJob, FormsAndInformationContexts)
{
    // The test printer's forms, A4 current with its margins.
    Context info = open("zlpdf", nullptr, nullptr, OD_INFO);
    ASSERT_NE(info.dc, 0u);
    // The count call returns the test printer's two forms.
    ASSERT_EQ(DevQueryHardcopyCaps(info.dc, 0, 0, nullptr), 2);
    HCINFO forms[2] = {};
    ASSERT_EQ(DevQueryHardcopyCaps(info.dc, 0, 2, forms), 2);
    EXPECT_STREQ(forms[0].szFormname, "iso_a4_210x297mm");
    EXPECT_EQ(forms[0].flAttributes & HCAPS_CURRENT, HCAPS_CURRENT);
    EXPECT_EQ(forms[1].flAttributes & HCAPS_CURRENT, 0);
    // The test expects A4's printable area to start 7 from the left and end at 284 from the
    // bottom.
    EXPECT_EQ(forms[0].xLeftClip, 7);
    EXPECT_EQ(forms[0].yTopClip, 284);
    // Asking for 5 forms from index 1 returns only the 1 that remains.
    EXPECT_EQ(DevQueryHardcopyCaps(info.dc, 1, 5, forms), 1);
    // Nothing is printed on an information context.
    EXPECT_EQ(escape(info.dc, DEVESC_STARTDOC, "no"), DEVESC_ERROR);
    close(info);

    // A queue without media: A4 and Letter, A4 current, the whole page.
    Context raw = open("zlraw", nullptr, nullptr, OD_INFO);
    ASSERT_NE(raw.dc, 0u);
    ASSERT_EQ(DevQueryHardcopyCaps(raw.dc, 0, 2, forms), 2);
    EXPECT_STREQ(forms[0].szFormname, "iso_a4_210x297mm");
    EXPECT_EQ(forms[0].flAttributes & HCAPS_CURRENT, HCAPS_CURRENT);
    EXPECT_STREQ(forms[1].szFormname, "na_letter_8.5x11in");
    // With no media on the queue, the clip is the whole sheet.
    EXPECT_EQ(forms[0].xLeftClip, 0);
    close(raw);

    // Landscape turns the current form.
    JOBPROPS props = properties(300);
    props.lOrientation = JP_LANDSCAPE;
    Context turned = open("zlpdf", &props, nullptr, OD_INFO);
    LONG size[2] = {};
    DevQueryCaps(turned.dc, CAPS_WIDTH, 2, size);
    // Width greater than height shows the current form was turned.
    EXPECT_GT(size[0], size[1]);
    close(turned);

    // No such queue, no context.
    EXPECT_EQ(open("zlnone").dc, 0u);
    // A handle that names no context gives DQHC_ERROR.
    EXPECT_EQ(DevQueryHardcopyCaps(0x12345, 0, 0, nullptr), DQHC_ERROR);
}
