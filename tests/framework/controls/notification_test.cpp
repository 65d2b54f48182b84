// The control-notification handler families: each decodes the WM_CONTROL
// notifications of its own system class, passes those of other classes on
// with the control as source, consumes those of private classes, and lets
// notifications from ids without a child go on.
#include "framework/core/fwtest.h"

#include "framework/controls/OButton.h"
#include "framework/controls/OCombobox.h"
#include "framework/controls/OControlNotification.h"
#include "framework/controls/OEntryField.h"
#include "framework/controls/OListbox.h"
#include "framework/controls/OSlider.h"
#include "framework/controls/OSpin.h"
#include "platform/api/ctl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace fwtest;

namespace {

// The two vectors grow together, one entry per slot call in call order, so slots[i] belongs to
// controls[i].
struct Log {
    std::vector<std::string> slots;
    std::vector<OWindow*> controls;
    ULONG note(const char* slot, OWindow* control)
    {
        slots.push_back(slot);
        controls.push_back(control);
        return 1;  // results of the notification slots are ignored
    }
};

// The click slot returns 0 when clickResult is 0 but still logs, which PushButtonCommands uses to
// let a WM_COMMAND go on after the click was recorded.
class ButtonLog : public OButtonEventHandler {
public:
    explicit ButtonLog(Log* log) : log(log) {}
    ULONG evButtonClicked(OButton* b) override { return log->note("clicked", b) && clickResult; }
    ULONG evButtonDblClicked(OButton* b) override { return log->note("dblclicked", b); }
    Log* log;
    ULONG clickResult = 1;
};

// Slot names repeat across families, such as "killfocus"; the tests tell them apart by attaching
// one family at a time, except IdsFrom0x8000Up, whose two families use distinct names.
class ListLog : public OListboxEventHandler {
public:
    explicit ListLog(Log* log) : log(log) {}
    ULONG evLBEnter(OListbox* c) override { return log->note("enter", c); }
    ULONG evLBKillFocus(OListbox* c) override { return log->note("killfocus", c); }
    ULONG evLBScroll(OListbox* c) override { return log->note("scroll", c); }
    ULONG evLBSetFocus(OListbox* c) override { return log->note("setfocus", c); }
    ULONG evLBSelect(OListbox* c) override { return log->note("select", c); }
    Log* log;
};

class EntryLog : public OEntryFieldEventHandler {
public:
    explicit EntryLog(Log* log) : log(log) {}
    ULONG evEFChange(OEntryField* c) override { return log->note("change", c); }
    ULONG evEFKillFocus(OEntryField* c) override { return log->note("killfocus", c); }
    ULONG evEFMemFull(OEntryField* c) override { return log->note("memfull", c); }
    ULONG evEFOverflow(OEntryField* c) override { return log->note("overflow", c); }
    ULONG evEFScroll(OEntryField* c) override { return log->note("scroll", c); }
    ULONG evEFSetFocus(OEntryField* c) override { return log->note("setfocus", c); }
    Log* log;
};

class ComboLog : public OComboboxEventHandler {
public:
    explicit ComboLog(Log* log) : log(log) {}
    ULONG evCBEnter(OCombobox* c) override { return log->note("enter", c); }
    ULONG evCBSelect(OCombobox* c) override { return log->note("select", c); }
    Log* log;
};

class SliderLog : public OSliderEventHandler {
public:
    explicit SliderLog(Log* log) : log(log) {}
    ULONG evSliderChange(OSlider* c) override { return log->note("change", c); }
    ULONG evSliderKillFocus(OSlider* c) override { return log->note("killfocus", c); }
    ULONG evSliderSetFocus(OSlider* c) override { return log->note("setfocus", c); }
    ULONG evSliderTrack(OSlider* c) override { return log->note("track", c); }
    Log* log;
};

class SpinLog : public OSpinEventHandler {
public:
    explicit SpinLog(Log* log) : log(log) {}
    ULONG evSpinUpArrow(OSpin* c) override { return log->note("up", c); }
    ULONG evSpinDownArrow(OSpin* c) override { return log->note("down", c); }
    ULONG evSpinSetFocus(OSpin* c) override { return log->note("setfocus", c); }
    ULONG evSpinKillFocus(OSpin* c) override { return log->note("killfocus", c); }
    ULONG evSpinEndSpin(OSpin* c) override { return log->note("endspin", c); }
    ULONG evSpinChange(OSpin* c) override { return log->note("change", c); }
    Log* log;
};

// Attached before a family, so it sees what the family passes on.
class SourceProbe : public OEventHandler {
public:
    // Only WM_CONTROL and WM_COMMAND are counted, with the source they arrived with; every message
    // is chained, so the served window's own procedure still gets it.
    OMsgResult event(LONG index, OWindow* source, const OMsg& msg) override
    {
        if (msg.msg() == WM_CONTROL || msg.msg() == WM_COMMAND) {
            ++passed;
            lastSource = source;
        }
        return chain(index, msg);
    }
    int passed = 0;
    OWindow* lastSource = nullptr;
};

// A dialog-like window with one child of each system class the families
// know, a child of a private class, and nothing at id 99.
class NotificationTest : public FwTest {
protected:
    // Each id names one child made in SetUp; PRIVATE is a TestWindow and not a control wrapper.
    enum : USHORT { BUTTON = 11, SPIN = 12, SLIDER = 13, LISTBOX = 14, ENTRY = 15, COMBO = 16, PRIVATE = 17 };
    static constexpr USHORT NOBODY = 99;

    void SetUp() override
    {
        FwTest::SetUp();
        for (const char* cls : {"#3", "#32", "#38", "#7", "#6", "#2"})
            ensureSystemClass(cls);
        // served is of kRecordClass, which later tests query through reached and recordedReply.
        served = std::make_unique<TestWindow>(kRecordClass, nullptr, 1, ORect(0, 0, 400, 300));
        button = std::make_unique<OButton>(child("#3", BUTTON));
        spin = std::make_unique<OSpin>(child("#32", SPIN));
        slider = std::make_unique<OSlider>(child("#38", SLIDER));
        listbox = std::make_unique<OListbox>(child("#7", LISTBOX));
        entry = std::make_unique<OEntryField>(child("#6", ENTRY));
        combo = std::make_unique<OCombobox>(child("#2", COMBO));
        // The private child uses kPlainClass, which no family decodes.
        privateChild = std::make_unique<TestWindow>(kPlainClass, served.get(), PRIVATE);
        // The probe is attached here, before any family handler a test attaches later.
        probe.handleEventsFor(served.get());
    }
    void TearDown() override
    {
        // Detaching the probe comes first, and served goes last, after every object whose window
        // is its child.
        probe.stopHandlingEventsFor(served.get());
        combo.reset();
        entry.reset();
        listbox.reset();
        slider.reset();
        spin.reset();
        button.reset();
        privateChild.reset();
        served.reset();
        FwTest::TearDown();
    }

    // Each child is parented and owned by served with the given id, so WM_CONTROL for that id
    // names it.
    OWindowHandle child(const char* cls, USHORT id)
    {
        return OWindowHandle(WinCreateWindow(served->handle(), cls, "", 0, 0, 0, 20, 20, served->handle(), HWND_TOP,
                                             id, nullptr, nullptr));
    }

    // The id travels in the low word of mp1 and the code in the high word; the reply is returned
    // so tests can check that it ends with 0.
    MRESULT notify(USHORT id, USHORT code)
    {
        return WinSendMsg(served->handle(), WM_CONTROL, MPFROM2SHORT(id, code), nullptr);
    }

    // Maps an id to the wrapper the probe or a slot should report; PRIVATE, NOBODY and any other
    // id give nullptr.
    OWindow* objectOf(USHORT id)
    {
        switch (id) {
        case BUTTON: return button.get();
        case SPIN: return spin.get();
        case SLIDER: return slider.get();
        case LISTBOX: return listbox.get();
        case ENTRY: return entry.get();
        case COMBO: return combo.get();
        default: return nullptr;
        }
    }

    std::unique_ptr<TestWindow> served;
    std::unique_ptr<OButton> button;
    std::unique_ptr<OSpin> spin;
    std::unique_ptr<OSlider> slider;
    std::unique_ptr<OListbox> listbox;
    std::unique_ptr<OEntryField> entry;
    std::unique_ptr<OCombobox> combo;
    std::unique_ptr<TestWindow> privateChild;
    SourceProbe probe;
};

// codes lists, for the family's own child, each code sent and the slot it must reach; make builds
// the family's handler over a given Log.
struct Family {
    const char* name;
    USHORT ownChild;
    std::vector<std::pair<USHORT, const char*>> codes;  // code and the slot it reaches ("" for none)
    std::function<std::unique_ptr<OEventHandler>(Log*)> make;
};

// Each ownChild repeats the id of the matching enum value. Rows with "" are codes of the family's
// own class that reach no slot but are still ended.
std::vector<Family> families()
{
    return {
        {"button", 11, {{BN_CLICKED, "clicked"}, {BN_DBLCLICKED, "dblclicked"}, {BN_PAINT, ""}},
         [](Log* l) { return std::make_unique<ButtonLog>(l); }},
        {"listbox", 14,
         {{LN_SELECT, "select"}, {LN_SETFOCUS, "setfocus"}, {LN_KILLFOCUS, "killfocus"}, {LN_SCROLL, "scroll"},
          {LN_ENTER, "enter"}, {9, ""}},
         [](Log* l) { return std::make_unique<ListLog>(l); }},
        {"entry field", 15,
         {{EN_SETFOCUS, "setfocus"}, {EN_KILLFOCUS, "killfocus"}, {EN_CHANGE, "change"}, {EN_SCROLL, "scroll"},
          {EN_MEMFULL, "memfull"}, {EN_OVERFLOW, "overflow"}, {3, ""}},
         [](Log* l) { return std::make_unique<EntryLog>(l); }},
        {"combobox", 16, {{CBN_ENTER, "enter"}, {CBN_LBSELECT, "select"}, {1, ""}},
         [](Log* l) { return std::make_unique<ComboLog>(l); }},
        {"slider", 13,
         {{SLN_CHANGE, "change"}, {SLN_SLIDERTRACK, "track"}, {SLN_SETFOCUS, "setfocus"}, {SLN_KILLFOCUS, "killfocus"},
          {5, ""}},
         [](Log* l) { return std::make_unique<SliderLog>(l); }},
        {"spin button", 12,
         {{SPBN_UPARROW, "up"}, {SPBN_DOWNARROW, "down"}, {SPBN_ENDSPIN, "endspin"}, {SPBN_CHANGE, "change"},
          {SPBN_SETFOCUS, "setfocus"}, {SPBN_KILLFOCUS, "killfocus"}, {1, ""}},
         [](Log* l) { return std::make_unique<SpinLog>(l); }},
    };
}

} // namespace

// A family decodes the codes of its own class into its slots, with the
// control's object, and ends the message with 0.
TEST_F(NotificationTest, OwnCodesReachTheirSlots)
{
    // Only one family is attached at a time, so every slot logged belongs to the family under
    // test.
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        Log log;
        auto handler = f.make(&log);
        handler->handleEventsFor(served.get());
        for (const auto& [code, slot] : f.codes) {
            SCOPED_TRACE(code);
            // Log and counter are reset per code, so each check sees one notification only.
            log = Log{};
            probe.passed = 0;
            // A reply of 0 with the probe count still 0 shows the family ended the message instead
            // of passing it on.
            EXPECT_EQ(LONGFROMMR(notify(f.ownChild, code)), 0u);
            EXPECT_EQ(probe.passed, 0);
            // An empty slot name means the code must be consumed silently.
            if (*slot) {
                EXPECT_EQ(log.slots, std::vector<std::string>{slot});
                EXPECT_EQ(log.controls, std::vector<OWindow*>{objectOf(f.ownChild)});
            } else {
                EXPECT_TRUE(log.slots.empty());
            }
        }
        handler->stopHandlingEventsFor(served.get());
    }
}

// Every family passes a notification of another system class on with the
// control as source: "#3" is not "#32". A private class is consumed; an id
// without a child goes on untouched.
TEST_F(NotificationTest, OtherClassesAndUnknownIds)
{
    const USHORT children[] = {BUTTON, SPIN, SLIDER, LISTBOX, ENTRY, COMBO};
    for (const Family& f : families()) {
        SCOPED_TRACE(f.name);
        Log log;
        auto handler = f.make(&log);
        handler->handleEventsFor(served.get());
        for (USHORT id : children) {
            if (id == f.ownChild)
                continue;
            SCOPED_TRACE(id);
            probe.passed = 0;
            // Code 1 goes to each control of another class; the family passes it on, and the probe
            // sees it with that control's object as source, not nullptr.
            notify(id, 1);
            EXPECT_EQ(probe.passed, 1);
            EXPECT_EQ(probe.lastSource, objectOf(id));
        }
        EXPECT_TRUE(log.slots.empty());

        probe.passed = 0;
        // The private child's notification is answered with 0 and never reaches the probe.
        EXPECT_EQ(LONGFROMMR(notify(PRIVATE, 1)), 0u);
        EXPECT_EQ(probe.passed, 0);

        // After the private case the count is 0, so 1 here means NOBODY's notification went on,
        // with no object to name as source.
        notify(NOBODY, 1);
        EXPECT_EQ(probe.passed, 1);
        EXPECT_EQ(probe.lastSource, nullptr);
        EXPECT_TRUE(log.slots.empty());
        handler->stopHandlingEventsFor(served.get());
    }
    // reached shows that WM_CONTROL got through to served's own record class at least once.
    EXPECT_TRUE(reached(served->handle(), WM_CONTROL));
}

// A push button's WM_COMMAND is a click; a click slot that returns 0 lets
// the command go on, and commands from elsewhere are not clicks.
TEST_F(NotificationTest, PushButtonCommands)
{
    Log log;
    ButtonLog handler(&log);
    handler.handleEventsFor(served.get());
    // The low word names a push button as the command's source and the high word is TRUE.
    MPARAM fromButton = MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE);

    // A click slot returning 1 ends the command with 0; the button's object is logged and the
    // probe sees nothing.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(served->handle(), WM_COMMAND, MPFROMSHORT(BUTTON), fromButton)), 0u);
    EXPECT_EQ(log.controls, std::vector<OWindow*>{button.get()});
    EXPECT_EQ(probe.passed, 0);

    // With the slot returning 0 the click is still logged, but the command goes on to the probe
    // and the record class, whose reply comes back unchanged.
    handler.clickResult = 0;
    MRESULT r = WinSendMsg(served->handle(), WM_COMMAND, MPFROMSHORT(BUTTON), fromButton);
    EXPECT_EQ(r, recordedReply(WM_COMMAND));
    EXPECT_EQ(probe.passed, 1);

    // A menu source is not a click: no slot is called, and the probe count goes from 1 to 2.
    WinSendMsg(served->handle(), WM_COMMAND, MPFROMSHORT(BUTTON), MPFROM2SHORT(CMDSRC_MENU, 0));
    EXPECT_EQ(log.slots.size(), 2u);
    EXPECT_EQ(probe.passed, 2);

    // Once disabled, the handler lets both the command and the notification pass, taking the probe
    // count from 2 to 4 without new slots.
    handler.disable(served.get());
    WinSendMsg(served->handle(), WM_COMMAND, MPFROMSHORT(BUTTON), fromButton);
    notify(BUTTON, BN_CLICKED);
    EXPECT_EQ(log.slots.size(), 2u);
    EXPECT_EQ(probe.passed, 4);
    handler.stopHandlingEventsFor(served.get());
}

// Window ids are 16 bits: a child whose id has the top bit set notifies like
// any other.
TEST_F(NotificationTest, IdsFrom0x8000Up)
{
    Log log;
    ButtonLog buttons(&log);
    SpinLog spins(&log);
    // Both families are attached at once, and each must pick out only its own class among the high
    // ids.
    buttons.handleEventsFor(served.get());
    spins.handleEventsFor(served.get());
    for (USHORT id : {USHORT(0x8000), USHORT(0xFFFE)}) {
        SCOPED_TRACE(id);
        OButton high{child("#3", id)};
        // The spin child takes the id just below the button's, so the two ids differ by one while
        // both keep the top bit set.
        OSpin highSpin{child("#32", static_cast<USHORT>(id - 1))};
        log = Log{};
        notify(id, BN_CLICKED);
        notify(static_cast<USHORT>(id - 1), SPBN_CHANGE);
        // Both slots fire in send order, each with the object made for that high id.
        EXPECT_EQ(log.slots, (std::vector<std::string>{"clicked", "change"}));
        EXPECT_EQ(log.controls, (std::vector<OWindow*>{&high, &highSpin}));
    }
    spins.stopHandlingEventsFor(served.get());
    buttons.stopHandlingEventsFor(served.get());
}

TEST(ControlNotification, ClassNumbers)
{
    // -1 stands for a rejected name: only "#" followed by digits is accepted, so an empty name, a
    // bare "#", trailing letters, a missing or doubled "#" and a number too large for 32 bits all
    // fail.
    const std::pair<const char*, LONG> cases[] = {
        {"#3", 3}, {"#32", 32}, {"#38", 38}, {"#2", 2}, {"#", -1}, {"#3a", -1}, {"3", -1},
        {"##3", -1}, {"@@1", -1}, {"#99999999999", -1}, {"", -1},
    };
    for (const auto& [name, expected] : cases) {
        // number is preset, and the table reads it only when parseClassNumber returns true.
        ULONG number = 12345;
        bool ok = OControlNotification::parseClassNumber(name, &number);
        EXPECT_EQ(ok ? static_cast<LONG>(number) : -1, expected) << name;
    }
}
