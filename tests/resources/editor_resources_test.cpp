// The editor's language modules and help files, as the build made them:
// the strings, messages, context menu and search dialog the editor relies
// on, in both languages, and help panels every link of which leads
// somewhere.
#include "platform/api/ctl.h"
#include "platform/api/dos.h"
#include "platform/api/win.h"
#include "platform/kernel/module.h"
#include "platform/shell/helplibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One language's pair of files, each looked up under ZL_BIN_DIR: the resource module the tests
// load and the help library they read.
struct EditorLanguage {
    const char* module;
    const char* help;
};

// gtest calls this to print a parameter in its output, so failures name only the module, not the
// help file.
void PrintTo(const EditorLanguage& l, std::ostream* os)
{
    *os << l.module;
}

// It uses EXPECT rather than ASSERT because gtest allows ASSERT only in functions returning void.
// On a failed load the test goes on, and whatever DosLoadModule left in module is returned, 0 if
// it wrote nothing.
HMODULE load(const char* name)
{
    HMODULE module = 0;
    EXPECT_EQ(DosLoadModule(nullptr, 0, (std::string(ZL_BIN_DIR "/") + name).c_str(), &module), NO_ERROR);
    return module;
}

class EditorResources : public ::testing::TestWithParam<EditorLanguage> {
protected:
    // Each test gets a fresh load, and TearDown frees it even after a failed assertion.
    void SetUp() override { module = load(GetParam().module); }
    void TearDown() override { DosFreeModule(module); }
    HMODULE module = 0;
};

} // namespace

TEST_P(EditorResources, StringsMessagesAndMenu)
{
    char buffer[512];
    // Every listed string id must load with a positive length.
    for (ULONG id : {2, 3, 4, 5, 8, 9, 10, 11, 12, 13})
        EXPECT_GT(WinLoadString(0, module, id, sizeof buffer, buffer), 0) << "string " << id;
    // The spin buttons are sized to strings 8 and 9, at most 32 characters.
    EXPECT_LE(WinLoadString(0, module, 8, sizeof buffer, buffer), 32);
    for (ULONG id : {1, 2, 3, 4, 5, 6}) {
        LONG n = WinLoadMessage(0, module, id, sizeof buffer, buffer);
        EXPECT_GT(n, 0) << "message " << id;
        // The text is cut at n, so stale bytes from an earlier, longer load are not searched for
        // '%'.
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)).find('%'), std::string::npos) << "message " << id;
    }
    auto menu = resmod::findMenu(module, 10);
    ASSERT_NE(menu, nullptr);
    std::set<USHORT> ids;
    // Entries without text are left out. Because the ids go into a set, a duplicate counts once,
    // while a missing or extra id fails the comparison.
    for (const resmod::MenuItem& item : menu->items)
        if (!item.text.empty())
            ids.insert(item.id);
    EXPECT_EQ(ids, (std::set<USHORT>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_P(EditorResources, SearchDialog)
{
    auto dialog = resmod::findDialog(module, 100);
    ASSERT_NE(dialog, nullptr);
    // Modeless beside the editor: a frame of its own, shown by the program.
    EXPECT_NE(dialog->frame.frameFlags & FCF_TITLEBAR, 0u);
    EXPECT_EQ(dialog->frame.style & WS_VISIBLE, 0u);
    struct Case {
        USHORT id;
        const char* className;
        // Class names are given in the "#n" form, and kind is compared with the low three bits of
        // the style.
        ULONG kind;  // button kind, ~0 for entry fields
    } cases[] = {{101, "#6", ~0u}, {102, "#6", ~0u}, {106, "#3", 2}, {107, "#3", 2}, {108, "#3", 2},
                 {109, "#3", 0},   {110, "#3", 0},   {112, "#3", 0}, {113, "#3", 0}};
    for (const Case& c : cases) {
        const resmod::WindowTemplate* w = nullptr;
        // If two controls share an id, the last one found is checked.
        for (const resmod::WindowTemplate& t : dialog->controls)
            if (t.id == c.id)
                w = &t;
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->className, c.className) << c.id;
        // Entry fields skip the kind and text checks.
        if (c.kind != ~0u) {
            EXPECT_EQ(w->style & 0x7, c.kind) << c.id;
            EXPECT_FALSE(w->text.empty()) << c.id;
        }
    }
}

TEST_P(EditorResources, HelpPanelsAndLinks)
{
    auto lib = help::Library::load((std::string(ZL_BIN_DIR "/") + GetParam().help).c_str());
    ASSERT_NE(lib, nullptr);
    // Panels 3000 and 3100 must exist, and a missing one stops the test.
    for (USHORT id : {3000, 3100})
        ASSERT_NE(lib->panel(id), nullptr) << id;
    for (const help::Panel& panel : lib->panels())
        for (const help::Block& block : panel.blocks)
            for (const help::Run& run : block.runs)
                if (run.kind == help::Run::Kind::Link) {
                    // The message names the panel holding the link, not the target it failed to
                    // reach.
                    EXPECT_NE(lib->panel(run.target), nullptr) << panel.id;
                }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EditorResources,
                         ::testing::Values(EditorLanguage{"zed044.dll", "zed044.hlp"},
                                           EditorLanguage{"zed049.dll", "zed049.hlp"}),
                         [](const ::testing::TestParamInfo<EditorLanguage>& info) {
                             // The test name is the module name's first six characters, for
                             // example "zed044.dll" gives "zed044".
                             return std::string(info.param.module).substr(0, 6);
                         });

// The two languages differ in their texts only.
TEST(EditorLanguages, GermanMatchesEnglishInAllButText)
{
    HMODULE en = load("zed044.dll"), de = load("zed049.dll");
    auto a = resmod::findDialog(en, 100);
    auto b = resmod::findDialog(de, 100);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->controls.size(), b->controls.size());
    for (size_t i = 0; i < a->controls.size(); ++i) {
        // Copies are taken so that the texts can be blanked. Every other field must then match
        // control by control in the same order.
        resmod::WindowTemplate x = a->controls[i], y = b->controls[i];
        x.text = y.text = "";
        EXPECT_EQ(x, y) << a->controls[i].text;
    }
    char text[64];
    WinLoadString(0, de, 11, sizeof text, text);
    // The expected first byte is a code page 850 character, so the German text is compared as raw
    // bytes.
    EXPECT_STREQ(text, "\x9A" "berschreiben");  // code page 850
    DosFreeModule(en);
    DosFreeModule(de);
}
