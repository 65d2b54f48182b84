// Forms, job properties and the spooler's records: plain logic, no server.
#include "platform/print/forms.h"
#include "platform/print/jobprops.h"
#include "platform/print/spooler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace plat::print;

namespace {

// The test printer's A4: margins of a quarter inch at the sides and half
// an inch at top and bottom.
const Form kA4{"iso_a4_210x297mm", 21000, 29700, 635, 1270, 635, 1270};

} // namespace

TEST(Forms, PrintableAreaIsRoundedInwardsToWholeMillimetres)
{
    // Form lengths are in hundredths of a millimetre, so 21000 gives cx 210 and a 635 margin is
    // 6.35 mm.
    const HCINFO info = hardcopyInfo(kA4, 300, 300);
    EXPECT_STREQ(info.szFormname, "iso_a4_210x297mm");
    EXPECT_EQ(info.cx, 210);
    EXPECT_EQ(info.cy, 297);
    EXPECT_EQ(info.xLeftClip, 7);     // 6.35 up
    EXPECT_EQ(info.yBottomClip, 13);  // 12.7 up
    EXPECT_EQ(info.xRightClip, 203);  // 203.65 down
    EXPECT_EQ(info.yTopClip, 284);    // 284.3 down
    // The pels a program computes from the millimetres, truncated.
    EXPECT_EQ(info.xPels, pelsOf(203, 300) - pelsOf(7, 300));
    EXPECT_EQ(info.yPels, pelsOf(284, 300) - pelsOf(13, 300));

    // Different x and y resolutions check that each axis uses its own. The page size is in points:
    // 210 mm / 25.4 * 72 = 595.28.
    const Geometry g = geometryOf(kA4, 600, 300);
    EXPECT_NEAR(g.pageWidth, 595.28, 0.01);
    EXPECT_NEAR(g.pageHeight, 841.89, 0.01);
    EXPECT_EQ(g.origin.x, pelsOf(7, 600));
    EXPECT_EQ(g.origin.y, pelsOf(13, 300));
    EXPECT_EQ(g.pels.cx, pelsOf(203, 600) - pelsOf(7, 600));
    EXPECT_EQ(g.pels.cy, pelsOf(284, 300) - pelsOf(13, 300));
}

TEST(Forms, LandscapeTurnsSizeAndMargins)
{
    // Turning swaps width and length and moves each margin a quarter round: the top margin becomes
    // the left one, and the left one becomes the bottom.
    const Form l = turned(kA4);
    EXPECT_EQ(l.width, 29700);
    EXPECT_EQ(l.length, 21000);
    EXPECT_EQ(l.left, kA4.top);
    EXPECT_EQ(l.bottom, kA4.left);
    const HCINFO info = hardcopyInfo(l, 300, 300);
    EXPECT_EQ(info.cx, 297);
    EXPECT_EQ(info.cy, 210);
    EXPECT_GT(info.xPels, info.yPels);
}

TEST(Forms, MarginsWiderThanTheFormLeaveAnEmptyArea)
{
    // Left and right margins of 8 mm each exceed the 10 mm width, so the left edge rounds to 8 and
    // the right to 2. The pel counts stop at 0 instead of going negative.
    const HCINFO info = hardcopyInfo(Form{"x", 1000, 1000, 800, 800, 800, 800}, 300, 300);
    EXPECT_EQ(info.xPels, 0);
    EXPECT_EQ(info.yPels, 0);
}

TEST(Forms, SizesFromMediaNames)
{
    struct Case {
        const char* name;
        bool ok;
        LONG width, length;
    };
    // The size comes from the final WxH part in mm or in: 8.5 in gives 21590 and 11 in gives 27940
    // hundredths of a millimetre. A name with no size, another unit, text after the unit or a zero
    // side is refused.
    const Case cases[] = {
        {"iso_a5_148x210mm", true, 14800, 21000},
        {"na_letter_8.5x11in", true, 21590, 27940},
        {"custom_min_10x10mm", true, 1000, 1000},
        {"na_letter", false, 0, 0},
        {"iso_a4_210x297cm", false, 0, 0},
        {"iso_a4_210x297mmx", false, 0, 0},
        {"x_0x10mm", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        Form f;
        EXPECT_EQ(formFromMediaName(c.name, f), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(f.width, c.width) << c.name;
            EXPECT_EQ(f.length, c.length) << c.name;
        }
    }
    // The fallback list holds exactly A4 and then Letter.
    const std::vector<Form> fallback = fallbackForms();
    ASSERT_EQ(fallback.size(), 2u);
    EXPECT_EQ(fallback[0].name, "iso_a4_210x297mm");
    EXPECT_EQ(fallback[1].name, "na_letter_8.5x11in");
}

TEST(JobProperties, CopiesFromQueueProcessorParameters)
{
    // Only a COP= value of 1 or more is taken, wherever it stands among blank-separated
    // parameters. A zero, negative, empty, malformed, null or too large count gives 1.
    const std::pair<const char*, LONG> cases[] = {
        {"COP=3", 3}, {"COP=1", 1}, {"XY=2 COP=4", 4}, {"COP=0", 1}, {"COP=-2", 1},
        {"COP=", 1},  {"COP=3x", 1}, {"", 1},          {nullptr, 1}, {"COP=99999", 1},
    };
    for (const auto& [text, copies] : cases)
        EXPECT_EQ(copiesOf(text), copies) << (text ? text : "(null)");
}

TEST(JobProperties, ForeignRecordsReadAsTheQueueDefaults)
{
    JOBPROPS good = emptyJobProperties();
    std::strcpy(good.szFormName, "iso_a5_148x210mm");
    good.lOrientation = JP_LANDSCAPE;
    good.lCopies = 4;
    JOBPROPS out;
    // A record built from emptyJobProperties passes the checks and reads back as stored.
    EXPECT_TRUE(readJobProperties(reinterpret_cast<DRIVDATA*>(&good), out));
    EXPECT_STREQ(out.szFormName, "iso_a5_148x210mm");
    EXPECT_EQ(out.lCopies, 4);

    JOBPROPS wrongVersion = good;
    wrongVersion.lVersion = 1;
    JOBPROPS tooSmall = good;
    tooSmall.cb = 40;
    JOBPROPS unterminated = good;
    std::memset(unterminated.szFormName, 'x', sizeof unterminated.szFormName);
    // Each bad record is refused, and out is reset to the defaults of an empty form name and one
    // copy instead of keeping the good record read before.
    for (JOBPROPS* bad : {&wrongVersion, &tooSmall, &unterminated}) {
        EXPECT_FALSE(readJobProperties(reinterpret_cast<DRIVDATA*>(bad), out));
        EXPECT_STREQ(out.szFormName, "");
        EXPECT_EQ(out.lCopies, 1);
    }
    EXPECT_FALSE(readJobProperties(nullptr, out));

    JOBPROPS odd = good;
    odd.lOrientation = 7;
    odd.lCopies = -3;
    odd.lXResolution = -300;
    // Bad field values in an otherwise valid record do not refuse it but are brought into range:
    // an unknown orientation becomes portrait, copies below 1 become 1, and a negative resolution
    // becomes 0.
    EXPECT_TRUE(readJobProperties(reinterpret_cast<DRIVDATA*>(&odd), out));
    EXPECT_EQ(out.lOrientation, JP_PORTRAIT);
    EXPECT_EQ(out.lCopies, 1);
    EXPECT_EQ(out.lXResolution, 0);
}

TEST(JobProperties, SettingsTakeWhatTheQueueOffers)
{
    Capabilities caps;
    caps.forms = {kA4, Form{"na_letter_8.5x11in", 21590, 27940, 0, 0, 0, 0}};
    caps.defaultForm = "na_letter_8.5x11in";
    caps.resolutions = {{300, 300}, {600, 600}};
    caps.defaultResolution = {300, 300};

    JOBPROPS p = emptyJobProperties();
    // Empty properties take the queue's default form and resolution.
    JobSettings s = resolveSettings(p, caps);
    EXPECT_EQ(s.form.name, "na_letter_8.5x11in");
    EXPECT_EQ(s.resolution.x, 300);

    std::strcpy(p.szFormName, "iso_a4_210x297mm");
    p.lXResolution = p.lYResolution = 600;
    s = resolveSettings(p, caps);
    EXPECT_EQ(s.form.name, "iso_a4_210x297mm");
    EXPECT_EQ(s.form.left, 635);  // the server's margins, not the name's
    EXPECT_EQ(s.resolution.x, 600);

    // Not offered: the defaults.
    std::strcpy(p.szFormName, "iso_a5_148x210mm");
    p.lXResolution = p.lYResolution = 1200;
    s = resolveSettings(p, caps);
    EXPECT_EQ(s.form.name, "na_letter_8.5x11in");
    EXPECT_EQ(s.resolution.x, 300);

    // A queue that names no media takes a size from the name, else A4.
    s = resolveSettings(p, Capabilities{});
    EXPECT_EQ(s.form.width, 14800);
    EXPECT_EQ(s.resolution.x, 1200);
    p.szFormName[0] = '\0';
    s = resolveSettings(p, Capabilities{});
    EXPECT_EQ(s.form.name, "iso_a4_210x297mm");

    JOBPROPS stored = emptyJobProperties();
    s.landscape = true;
    s.copies = 2;
    // storeSettings writes what resolveSettings reads back, so form name, orientation and copies
    // survive the round trip.
    storeSettings(s, stored);
    JobSettings again = resolveSettings(stored, Capabilities{});
    EXPECT_EQ(again.form.name, s.form.name);
    EXPECT_TRUE(again.landscape);
    EXPECT_EQ(again.copies, 2);
}

TEST(SpoolerRecords, OnlyWholeRecordsAndTheirStringsGoIntoTheBuffer)
{
    std::vector<Destination> dests(3);
    for (size_t i = 0; i < dests.size(); ++i) {
        dests[i].queue = dests[i].name = "queue" + std::to_string(i);
        dests[i].model = "Model " + std::to_string(i);
        dests[i].comment = "Comment";
    }
    ULONG returned = 9, total = 0, needed = 0;
    // A null buffer of size 0 only counts. Nothing is returned, the total is all three records,
    // and needed is the bytes for all of them with their strings.
    EXPECT_EQ(packQueues(dests, nullptr, 0, returned, total, needed), ERROR_MORE_DATA);
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(total, 3u);
    ASSERT_GT(needed, 3 * (sizeof(PRQINFO3) + sizeof(JOBPROPS)));

    // One byte short: every record but the last, nothing written past the end.
    std::vector<BYTE> buffer(needed + 64, 0xEE);
    // One byte short leaves room for two whole records with their strings, and the third is left
    // out entirely. The 0xEE fill shows that no byte from needed - 1 on is touched.
    EXPECT_EQ(packQueues(dests, buffer.data(), needed - 1, returned, total, needed), ERROR_MORE_DATA);
    EXPECT_EQ(returned, 2u);
    for (size_t i = needed - 1; i < buffer.size(); ++i)
        ASSERT_EQ(buffer[i], 0xEE) << i;
    auto* q = reinterpret_cast<PRQINFO3*>(buffer.data());
    for (ULONG i = 0; i < returned; ++i) {
        // Every string and the driver data of a returned record point inside the bytes granted.
        for (const char* s : std::initializer_list<const char*>{q[i].pszName, q[i].pszComment, q[i].pszPrinters, q[i].pszDriverName,
                              reinterpret_cast<const char*>(q[i].pDriverData)}) {
            ASSERT_GE(reinterpret_cast<const BYTE*>(s), buffer.data());
            ASSERT_LT(reinterpret_cast<const BYTE*>(s), buffer.data() + needed - 1);
        }
        EXPECT_EQ(std::string(q[i].pszName), "queue" + std::to_string(i));
        // The driver name is a fixed prefix and a full stop, followed by the model. The driver
        // data is a JOBPROPS whose device name is the model.
        EXPECT_EQ(std::string(q[i].pszDriverName), "CUPS.Model " + std::to_string(i));
        EXPECT_EQ(q[i].pDriverData->cb, static_cast<LONG>(sizeof(JOBPROPS)));
        EXPECT_EQ(std::string(q[i].pDriverData->szDeviceName), "Model " + std::to_string(i));
    }

    EXPECT_EQ(packQueues(dests, buffer.data(), needed, returned, total, needed), NO_ERROR);
    EXPECT_EQ(returned, 3u);

    // Instances are queues, not printers.
    dests[1].instance = "draft";
    dests[1].name = "queue1/draft";
    // A destination with an instance counts as one more queue but not one more printer, so three
    // destinations give two devices.
    EXPECT_EQ(packDevices(dests, nullptr, 0, returned, total, needed), ERROR_MORE_DATA);
    EXPECT_EQ(total, 2u);

    // An empty list succeeds at once with nothing needed.
    EXPECT_EQ(packQueues({}, nullptr, 0, returned, total, needed), NO_ERROR);
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(total, 0u);
}

TEST(SpoolerRecords, DriverNamesAlwaysHaveAFullStop)
{
    Destination d;
    d.queue = d.name = "plain";
    // Without a model, the queue name follows the prefix. A model is used as it stands, full stops
    // and blanks included.
    EXPECT_EQ(driverNameOf(d), "CUPS.plain");
    d.model = "Maker Model 4.0";
    EXPECT_EQ(driverNameOf(d), "CUPS.Maker Model 4.0");
}
