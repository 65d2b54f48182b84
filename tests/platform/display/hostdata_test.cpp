// What the native display converts on its own: clipboard text both ways,
// beep tones, and the changed areas it gathers between frames.
#include "platform/display/dirtyrects.h"
#include "platform/display/hosttext.h"
#include "platform/display/tone.h"
#include "platform/window/region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>

namespace {

using namespace plat::display;

// Each CR LF pair becomes a single LF, and code page bytes above 0x7F become multi-byte UTF-8. A
// CR or LF standing alone passes through unchanged.
TEST(HostClipboard, TextToTheHostIsUtf8WithLineFeeds)
{
    const struct {
        std::string cp850, utf8;
    } cases[] = {
        {"Zeile 1\r\nZeile 2\r\n", "Zeile 1\nZeile 2\n"},
        {"Gr\x94\xE1" "e \x84\x81\x8E", "Gr\xC3\xB6\xC3\x9F" "e \xC3\xA4\xC3\xBC\xC3\x84"},
        {"lone\rreturn", "lone\rreturn"},      // only the pair is a line end
        {"lone\nfeed", "lone\nfeed"},
        {"\r\n\r\n", "\n\n"},
        {"", ""},
    };
    // On failure the input text is printed with the case.
    for (const auto& c : cases)
        EXPECT_EQ(clipboardTextToHost(c.cp850), c.utf8) << c.cp850;
}

// Each LF not already preceded by a CR gets one, and a CR LF pair stays as it is. Characters
// outside the code page and bytes that are not valid UTF-8 are dropped, so a text made only of
// such characters becomes empty.
TEST(HostClipboard, TextFromTheHostIsCodePageWithCrLfAndDropsWhatDoesNotMap)
{
    const struct {
        std::string utf8, cp850;
    } cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"\nfirst", "\r\nfirst"},
        {"a\r\nb", "a\r\nb"},                              // no CR doubled
        {"Stra\xC3\x9F" "e", "Stra\xE1" "e"},
        {"5 \xE2\x82\xAC, \xE2\x86\x92 ok", "5 ,  ok"},   // euro and arrow are not in the code page
        {"bad \xFF\xC3 bytes", "bad  bytes"},
        {"\xF0\x9F\x98\x80", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clipboardTextFromHost(c.utf8), c.cp850) << c.utf8;
}

// Every byte from 0x20 to 0xFF must map to a character and back unchanged.
TEST(HostClipboard, EveryPrintableCodePageByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0x20; b <= 0xFF; ++b)
        all += static_cast<char>(b);
    // The line end is appended as a pair: a lone LF would come back with a CR in front of it.
    all += "\r\n\t";
    EXPECT_EQ(clipboardTextFromHost(clipboardTextToHost(all)), all);
}

// Sign changes of a tone: two per period.
int signChanges(const std::vector<int16_t>& s)
{
    // The function counts adjacent samples whose signs differ, with zero counted as non-negative.
    // A 440 Hz tone of 100 ms should give about 2 * 440 * 100 / 1000 = 88.
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0))
            ++n;
    return n;
}

TEST(BeepTone, HasTheFrequencyAndLengthAsked)
{
    const struct {
        ULONG frequency, ms;
        int rate;
    } cases[] = {{440, 100, 48000}, {1000, 250, 48000}, {37, 1000, 22050}, {8000, 50, 44100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frequency) + " Hz " + std::to_string(c.ms) + " ms");
        std::vector<int16_t> s = makeTone(c.frequency, c.ms, c.rate);
        // The length is `ms * rate / 1000` samples: 100 ms at 48000 gives 4800.
        ASSERT_EQ(s.size(), static_cast<size_t>(c.ms) * c.rate / 1000);
        const int expected = static_cast<int>(2 * c.frequency * c.ms / 1000);
        // A tolerance of 2 allows for a partial period at the start or the end.
        EXPECT_NEAR(signChanges(s), expected, 2);
        int peak = 0;
        for (int16_t v : s)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        // A peak above 5000 rules out a tone that is present but nearly inaudible.
        EXPECT_GT(peak, 5000);
        // It starts and ends quietly: no click.
        EXPECT_LT(std::abs(static_cast<int>(s.front())), 500);
        EXPECT_LT(std::abs(static_cast<int>(s.back())), 500);
    }
}

TEST(BeepTone, WhatCannotBePlayedIsSilenceOfTheSameLength)
{
    // 24000 Hz is half the 48000 sample rate and 32767 is above it. These, like 0, give 20 ms at
    // 48000, i.e. 960 samples, every one of them zero.
    for (ULONG frequency : {0ul, 24000ul, 32767ul}) {
        std::vector<int16_t> s = makeTone(frequency, 20, 48000);
        ASSERT_EQ(s.size(), 960u) << frequency;
        EXPECT_EQ(std::count(s.begin(), s.end(), 0), 960) << frequency;
    }
    // A zero length or a zero rate gives no samples at all.
    EXPECT_TRUE(makeTone(440, 0, 48000).empty());
    EXPECT_TRUE(makeTone(440, 100, 0).empty());
}

// A tuple lets `EXPECT_EQ` compare and print the four edges at once.
std::tuple<LONG, LONG, LONG, LONG> box(const RECTL& r)
{
    return {r.xLeft, r.yBottom, r.xRight, r.yTop};
}

// The edges are inclusive, so a box equal to `inner` contains it.
bool contains(const RECTL& outer, const RECTL& inner)
{
    return outer.xLeft <= inner.xLeft && outer.yBottom <= inner.yBottom && outer.xRight >= inner.xRight &&
           outer.yTop >= inner.yTop;
}

TEST(DirtyRects, MergesWhatOverlapsAndKeepsDistantAreasApart)
{
    DirtyRects d;
    // A zero-width rectangle adds nothing.
    d.add(RECTL{0, 0, 0, 10});  // empty
    EXPECT_TRUE(d.empty());
    d.add(RECTL{10, 10, 50, 20});
    // The two rectangles overlap almost entirely and merge into their bounding box, 10,10,52,22.
    d.add(RECTL{12, 12, 52, 22});  // nearly the same: one box
    ASSERT_EQ(d.rects().size(), 1u);
    EXPECT_EQ(box(d.rects()[0]), box(RECTL{10, 10, 52, 22}));
    d.add(RECTL{500, 500, 510, 510});  // far away: a box of its own
    ASSERT_EQ(d.rects().size(), 2u);
    // A rectangle already inside a box changes neither the box nor the count.
    d.add(RECTL{20, 14, 30, 18});  // inside the first
    EXPECT_EQ(d.rects().size(), 2u);
    // A rectangle joining two neighbours makes one box of all three.
    DirtyRects row;
    row.add(RECTL{0, 0, 10, 10});
    row.add(RECTL{20, 0, 30, 10});
    ASSERT_EQ(row.rects().size(), 2u);
    // This rectangle overlaps both neighbours, which merge into one box, 0,0,30,10.
    row.add(RECTL{8, 0, 22, 10});
    ASSERT_EQ(row.rects().size(), 1u);
    EXPECT_EQ(box(row.rects()[0]), box(RECTL{0, 0, 30, 10}));
    // A thin line across two areas does not pull them into one large box.
    DirtyRects corners;
    corners.add(RECTL{0, 0, 10, 10});
    corners.add(RECTL{390, 290, 400, 300});
    // Merging the line with either corner would cover far more than the parts themselves, so all
    // three stay apart.
    corners.add(RECTL{0, 150, 400, 151});
    EXPECT_EQ(corners.rects().size(), 3u);
}

TEST(DirtyRects, ManyAreasStayFewAndCoverEverything)
{
    // The fixed seed makes the 300 rectangles the same on every run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<LONG> pos(0, 990), size(1, 40);
    DirtyRects d, other;
    std::vector<RECTL> added;
    for (int i = 0; i < 300; ++i) {
        LONG x = pos(rng), y = pos(rng);
        RECTL r{x, y, x + size(rng), y + size(rng)};
        added.push_back(r);
        (i % 3 ? d : other).add(r);
        ASSERT_LE(d.rects().size(), DirtyRects::kMaxRects);
    }
    // Adding a whole set must also stay within the limit and lose no area.
    d.add(other);
    EXPECT_LE(d.rects().size(), DirtyRects::kMaxRects);
    for (const RECTL& r : added) {
        bool covered = false;
        // The boxes may cover more than was added, but every added rectangle must lie inside one
        // of them.
        for (const RECTL& box : d.rects())
            covered = covered || contains(box, r);
        EXPECT_TRUE(covered) << r.xLeft << "," << r.yBottom;
    }
    d.clear();
    EXPECT_TRUE(d.empty());
}

} // namespace
