/*
 * Tests of help::Navigator over the fixture's sample library. Each test builds a navigator from
 * sample() and moves it with showPanel, followLink, showContents and showIndex. It then reads the
 * current page back through where(), either directly or by stepping back until back() fails.
 * Requests for pages that do not exist, and calls on a navigator without a library, are expected
 * to fail and leave the page and history untouched.
 */
#include "platform/shell/helpnavigator.h"
#include "tests/platform/shell/helpfixture.h"

#include <gtest/gtest.h>

namespace {

using Page = help::Navigator::Page;

// Decodes the fixture's sample bytes into a fresh library for each navigator.
help::LibraryPtr sample()
{
    std::vector<BYTE> bytes = helptest::sampleBytes();
    return help::Library::fromMemory(bytes.data(), bytes.size());
}

// The page as one comparable value: panels by id, other pages as 0.
std::pair<Page, USHORT> where(const help::Navigator& nav)
{
    return {nav.page(), nav.panel() ? nav.panel()->id : 0};
}

} // namespace

TEST(HelpNavigator, FollowsLinksAndGoesBackTheWayItCame)
{
    help::Navigator nav(sample());
    EXPECT_EQ(where(nav), std::make_pair(Page::None, USHORT(0)));
    EXPECT_FALSE(nav.canGoBack());

    ASSERT_TRUE(nav.showPanel(2000));
    ASSERT_TRUE(nav.followLink(nav.panel()->blocks[0].runs[0].target));  // to panel 2
    ASSERT_TRUE(nav.showPanel("DIALOG"));                                // by name, without case
    ASSERT_TRUE(nav.showContents());
    ASSERT_TRUE(nav.showIndex());

    std::vector<std::pair<Page, USHORT>> backwards;
    while (nav.back())
        backwards.push_back(where(nav));
    // Index steps back to Contents, then to panel 2000 reached by the name DIALOG, then panel 2,
    // then the first panel 2000. The starting page None is never a stop.
    std::vector<std::pair<Page, USHORT>> expected = {
        {Page::Contents, 0}, {Page::Panel, 2000}, {Page::Panel, 2}, {Page::Panel, 2000}};
    EXPECT_EQ(backwards, expected);
    EXPECT_EQ(where(nav), std::make_pair(Page::Panel, USHORT(2000)));
}

TEST(HelpNavigator, WhatDoesNotExistChangesNothing)
{
    help::Navigator nav(sample());
    ASSERT_TRUE(nav.showPanel(3));
    // Panel 4, id 0, an unknown name and link target 9 all fail. After them the page is still
    // panel 3, with no history.
    EXPECT_FALSE(nav.showPanel(4));
    EXPECT_FALSE(nav.showPanel(0));
    EXPECT_FALSE(nav.showPanel("nosuch"));
    EXPECT_FALSE(nav.followLink(9));
    EXPECT_EQ(where(nav), std::make_pair(Page::Panel, USHORT(3)));
    EXPECT_FALSE(nav.canGoBack());

    help::Navigator empty;
    EXPECT_FALSE(empty.showPanel(2000));
    EXPECT_FALSE(empty.showContents());
    EXPECT_FALSE(empty.showIndex());
    EXPECT_FALSE(empty.back());
    EXPECT_EQ(empty.page(), Page::None);
}

TEST(HelpNavigator, HistorySkipsRepeatsAndKeepsTheNewest)
{
    help::Navigator nav(sample());
    nav.showPanel(2);
    nav.showPanel(2);
    nav.showPanel("second");
    EXPECT_FALSE(nav.canGoBack()) << "showing the page shown adds nothing";

    // Alternating 3 and 2 makes every call a new page, so kMaxHistory + 50 shows overflow the
    // history and only kMaxHistory steps back remain.
    for (size_t i = 0; i < help::Navigator::kMaxHistory + 50; ++i)
        nav.showPanel(i % 2 ? 2 : 3);
    size_t steps = 0;
    while (nav.back())
        ++steps;
    EXPECT_EQ(steps, help::Navigator::kMaxHistory);
}

TEST(HelpNavigator, NewLibraryOrClearStartsAfresh)
{
    help::Navigator nav(sample());
    nav.showPanel(2);
    nav.showPanel(3);
    nav.clear();
    EXPECT_EQ(nav.page(), Page::None);
    EXPECT_FALSE(nav.canGoBack());

    nav.showPanel(2);
    nav.showPanel(3);
    nav.setLibrary(nullptr);
    EXPECT_EQ(nav.page(), Page::None);
    EXPECT_FALSE(nav.canGoBack());
    EXPECT_EQ(nav.panel(), nullptr);
}
