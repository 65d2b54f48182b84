// The format tool's language modules and help files, as the build made them:
// every id the program relies on, with the control kinds it expects, in both
// languages.
#include "platform/api/dos.h"
#include "platform/api/win.h"
#include "platform/kernel/module.h"
#include "platform/shell/helplibrary.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Style bits of the predefined controls, as the resource compiler knows them.
constexpr ULONG kKindMask = 0x7;  // the kind in the low bits of button and static styles
constexpr ULONG kPushButton = 0, kAutoCheckBox = 2, kHelpButton = 0x100, kDefaultButton = 0x400;
constexpr ULONG kStaticText = 1, kMultipleSelection = 0x1, kExtendedSelection = 0x10;

struct Language {
    const char* module;
    const char* help;
};

void PrintTo(const Language& l, std::ostream* os)
{
    *os << l.module << " and " << l.help;
}

class FormatToolResources : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DosLoadModule(nullptr, 0, (std::string(ZL_BIN_DIR "/") + GetParam().module).c_str(), &module),
                  NO_ERROR);
    }
    void TearDown() override { DosFreeModule(module); }

    const resmod::WindowTemplate* control(const resmod::DialogTemplate& dialog, USHORT id)
    {
        for (const resmod::WindowTemplate& c : dialog.controls)
            if (c.id == id)
                return &c;
        return nullptr;
    }

    HMODULE module = 0;
};

bool hasCommand(const std::vector<resmod::MenuItem>& items, USHORT id)
{
    for (const resmod::MenuItem& item : items)
        if ((item.id == id && item.items.empty() && !item.text.empty()) || hasCommand(item.items, id))
            return true;
    return false;
}

bool overlap(const resmod::WindowTemplate& a, const resmod::WindowTemplate& b)
{
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

} // namespace

TEST_P(FormatToolResources, StringsAndMessagesAreThere)
{
    char buffer[512];
    for (ULONG id : {1, 2}) {
        LONG n = WinLoadString(0, module, id, sizeof buffer, buffer);
        EXPECT_GT(n, 0) << "string " << id;
        EXPECT_LE(n, 255) << "string " << id;
    }
    for (ULONG id : {3, 4, 5, 6}) {
        LONG n = WinLoadMessage(0, module, id, sizeof buffer, buffer);
        EXPECT_GT(n, 0) << "message " << id;
        // The program shows these texts as they are: a format sign would show.
        EXPECT_EQ(std::string(buffer, n).find('%'), std::string::npos) << "message " << id;
    }
    // The lines the tool adds to the output list, with the values it fills
    // in as %1, %2, ... and no other '%'.
    struct Line {
        ULONG id;
        int values;
    };
    for (Line line : {Line{10, 0}, Line{11, 0}, Line{12, 1}, Line{13, 1}, Line{14, 3}, Line{20, 0}, Line{21, 0},
                      Line{22, 0}, Line{23, 0}, Line{24, 0}, Line{25, 1}}) {
        LONG n = WinLoadMessage(0, module, line.id, sizeof buffer, buffer);
        ASSERT_GT(n, 0) << "message " << line.id;
        std::string text(buffer, n);
        EXPECT_EQ(text.rfind("Zelmar: ", 0), 0u) << text;
        int values = 0;
        for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
            EXPECT_EQ(text[at + 1], '1' + values++) << text;
        EXPECT_EQ(values, line.values) << text;
    }
}

TEST_P(FormatToolResources, MenuHoldsExitAndAbout)
{
    auto menu = resmod::findMenu(module, 1);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(hasCommand(menu->items, 101));
    EXPECT_TRUE(hasCommand(menu->items, 131));
}

TEST_P(FormatToolResources, FormatDialogHoldsEveryControlOfItsKind)
{
    auto dialog = resmod::findDialog(module, 100);
    ASSERT_NE(dialog, nullptr);
    // It sits inside the main window's client area: no frame controls, and
    // hidden until the program has set it up.
    EXPECT_EQ(dialog->frame.frameFlags, 0u);
    EXPECT_EQ(dialog->frame.style & WS_VISIBLE, 0u);

    struct Case {
        USHORT id;
        const char* className;
        ULONG kind;     // button kind, or ~0 for other classes
        bool labelled;  // a static text stands right before it in creation order
    } cases[] = {
        {403, "#7", ~0u, true},
        {404, "#3", kPushButton, false},
        {405, "#3", kPushButton, false},
        {406, "#3", kPushButton, false},
        {416, "#6", ~0u, true},
        {420, "#7", ~0u, true},
        {421, "#7", ~0u, true},
        {422, "#3", kAutoCheckBox, false},
    };
    for (const Case& c : cases) {
        const resmod::WindowTemplate* w = control(*dialog, c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->className, c.className) << c.id;
        EXPECT_EQ(w->style & (WS_VISIBLE | WS_DISABLED | WS_TABSTOP), WS_VISIBLE | WS_TABSTOP) << c.id;
        if (c.kind != ~0u) {
            EXPECT_EQ(w->style & kKindMask, c.kind) << c.id;
            EXPECT_FALSE(w->text.empty()) << c.id;
            // A help-style button would send WM_HELP instead of the command
            // the dialog handles.
            EXPECT_EQ(w->style & kHelpButton, 0u) << c.id;
        }
        if (c.className == std::string("#7")) {
            EXPECT_EQ(w->style & (kMultipleSelection | kExtendedSelection), 0u) << c.id << ": single selection";
        }
        if (c.labelled) {
            const resmod::WindowTemplate& before = *(w - 1);
            EXPECT_EQ(before.className, "#5") << c.id;
            EXPECT_EQ(before.style & kKindMask, kStaticText) << c.id;
            EXPECT_FALSE(before.text.empty()) << c.id;
        }
    }
    EXPECT_NE(control(*dialog, 404)->style & kDefaultButton, 0u);
    EXPECT_EQ(control(*dialog, 405)->style & kDefaultButton, 0u);
    EXPECT_EQ(control(*dialog, 406)->style & kDefaultButton, 0u);
    // The entry field shows a whole name of 31 characters (4 units each).
    EXPECT_GE(control(*dialog, 416)->cx, 31 * 4);

    // Every control lies inside the dialog, none covers another.
    const resmod::WindowTemplate& frame = dialog->frame;
    for (size_t i = 0; i < dialog->controls.size(); ++i) {
        const resmod::WindowTemplate& a = dialog->controls[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.cx <= frame.cx && a.y + a.cy <= frame.cy) << a.id << a.text;
        for (size_t j = i + 1; j < dialog->controls.size(); ++j)
            EXPECT_FALSE(overlap(a, dialog->controls[j])) << a.text << " / " << dialog->controls[j].text;
    }
}

TEST_P(FormatToolResources, AboutBoxHasAnOkButton)
{
    auto about = resmod::findDialog(module, 200);
    ASSERT_NE(about, nullptr);
    const resmod::WindowTemplate* ok = control(*about, 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->style & (kKindMask | kDefaultButton), kPushButton | kDefaultButton);
    EXPECT_FALSE(about->frame.text.empty());
}

TEST_P(FormatToolResources, HelpFileHoldsPanel2000AndEveryLinkLeadsSomewhere)
{
    auto lib = help::Library::load((std::string(ZL_BIN_DIR "/") + GetParam().help).c_str());
    ASSERT_NE(lib, nullptr);
    ASSERT_NE(lib->panel(USHORT(2000)), nullptr);

    // Every link resolves, and every panel is reached from panel 2000 by
    // links or from the contents.
    std::set<USHORT> reached;
    std::vector<USHORT> todo{2000};
    for (const help::ContentsEntry& entry : lib->contents())
        todo.push_back(entry.panel);
    while (!todo.empty()) {
        USHORT id = todo.back();
        todo.pop_back();
        const help::Panel* panel = lib->panel(id);
        ASSERT_NE(panel, nullptr) << id;
        if (!reached.insert(id).second)
            continue;
        for (const help::Block& block : panel->blocks)
            for (const help::Run& run : block.runs)
                if (run.kind == help::Run::Kind::Link)
                    todo.push_back(run.target);
    }
    EXPECT_EQ(reached.size(), lib->panels().size());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, FormatToolResources,
                         ::testing::Values(Language{"zlm044.dll", "zlm044.hlp"}, Language{"zlm049.dll", "zlm049.hlp"}),
                         // Named by the module, so that the names CTest runs stay the same from run to run.
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::string(info.param.module).substr(0, 6);
                         });

// The two languages differ in their texts only.
TEST(FormatToolLanguages, GermanMatchesEnglishInAllButText)
{
    HMODULE en = 0, de = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, ZL_BIN_DIR "/zlm044.dll", &en), NO_ERROR);
    ASSERT_EQ(DosLoadModule(nullptr, 0, ZL_BIN_DIR "/zlm049.dll", &de), NO_ERROR);
    for (ULONG id : {100, 200}) {
        auto a = resmod::findDialog(en, id);
        auto b = resmod::findDialog(de, id);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->controls.size(), b->controls.size());
        for (size_t i = 0; i < a->controls.size(); ++i) {
            resmod::WindowTemplate x = a->controls[i], y = b->controls[i];
            x.text = y.text = "";
            EXPECT_EQ(x, y) << id << "/" << a->controls[i].text;
        }
    }
    // German texts arrive as code page 850 bytes.
    auto dialog = resmod::findDialog(de, 100);
    EXPECT_EQ(dialog->controls[dialog->controls.size() - 2].text, "S~chlie\xE1" "en");
    DosFreeModule(en);
    DosFreeModule(de);

    auto libEn = help::Library::load(ZL_BIN_DIR "/zlm044.hlp");
    auto libDe = help::Library::load(ZL_BIN_DIR "/zlm049.hlp");
    ASSERT_TRUE(libEn && libDe);
    EXPECT_EQ(libEn->contents(), libDe->contents());
    ASSERT_EQ(libEn->panels().size(), libDe->panels().size());
    for (size_t i = 0; i < libEn->panels().size(); ++i) {
        EXPECT_EQ(libEn->panels()[i].id, libDe->panels()[i].id);
        EXPECT_EQ(libEn->panels()[i].name, libDe->panels()[i].name);
    }
    EXPECT_EQ(libDe->panel(USHORT(2020))->title, "Die Dateien f\x81r die Trennung");
    // The help window's buttons speak the help's language.
    EXPECT_STREQ(libEn->label(help::Label::Key::Back), "Back");
    EXPECT_STREQ(libDe->label(help::Label::Key::Back), "Zur\x81" "ck");
    EXPECT_STREQ(libDe->label(help::Label::Key::Contents), "Inhalt");
}
