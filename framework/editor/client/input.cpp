// Keys, the pointer and the marking timer, turned into document operations.
//
// Typing keys (characters, Space, Enter, Tab, Backspace, Delete) restart the
// marking at the cursor; movement keys extend it with Shift held and
// collapse it at the cursor without. Page and arrow keys that pile up in the
// queue are merged into one movement.
#include "framework/editor/OEditorClient.h"

#include "framework/editor/OEditorPopupMenu.h"
#include "platform/api/ctl.h"

#include <algorithm>

namespace {

// What a virtual key did, for the marking rule that follows.
enum class KeyResult {
    NotHandled,  // the key goes on to the owner
    Moved,       // a movement: the marking follows with Shift, else collapses
    Typed,       // an edit: the marking restarts at the cursor
    Kept,        // the marking stays as it is
};

bool isTypingKey(USHORT vk)
{
    return vk == VK_BACKSPACE || vk == VK_TAB || vk == VK_NEWLINE || vk == VK_ENTER || vk == VK_ESC ||
           vk == VK_SPACE;
}

// Ctrl with a letter: the usual shortcuts become the editor's commands.
USHORT shortcutCommand(USHORT ch)
{
    switch (ch | 0x20) {
    case 'c':
        return OEditorClient::CMD_COPY;
    case 'x':
        return OEditorClient::CMD_CUT;
    case 'v':
        return OEditorClient::CMD_PASTE;
    case 'a':
        return OEditorClient::CMD_SELECT_ALL;
    case 'f':
        return OEditorClient::CMD_SEARCH;
    case 's':
        return OEditorClient::CMD_SAVE;
    default:
        return 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Keys

void OEditorClient::keyDown(OCharEvent& e)
{
    if (e.isDeadKey()) {
        typeDeadKey(e);
        e.setProcessed();
        return;
    }
    if (!e.isVirtualKey())
        return;  // characters go on to charKeyDown
    USHORT vk = e.virtualKey();
    // With Num Lock on, keys of the numeric pad type their digits; keys whose
    // character is a control byte keep their own meaning.
    if (e.isChar() && e.isNumLockOn() && !isTypingKey(vk) && e.character() >= 0x20) {
        typeCharacter(e);
        return;
    }
    if (handleVirtualKey(e))
        e.setProcessed();
}

void OEditorClient::charKeyDown(OCharEvent& e)
{
    typeCharacter(e);
}

void OEditorClient::virtualKeyDown(OCharEvent&) {}

bool OEditorClient::handleVirtualKey(OCharEvent& e)
{
    USHORT vk = e.virtualKey();
    bool shift = e.isShiftKeyDown(), ctrl = e.isCtrlKeyDown(), alt = e.isAltKeyDown();
    KeyResult result = KeyResult::Moved;
    switch (vk) {
    case VK_BACKSPACE:
        edCommand(EDCMD_BACKSPACE, 0);
        result = KeyResult::Typed;
        break;
    case VK_TAB:
        edCommand(EDCMD_TAB, 0);
        result = KeyResult::Typed;
        break;
    case VK_NEWLINE:
    case VK_ENTER:
        edCommand(EDCMD_CHAR, '\r');
        result = KeyResult::Typed;
        break;
    case VK_SHIFT:
    case VK_CAPSLOCK:
        // Modifiers leave the marking and a pending dead key alone.
        return true;
    case VK_CTRL:
    case VK_ALT:
    case VK_ALTGRAF:
        // The same; the owner still sees them (Alt opens its menu).
        return false;
    case VK_SPACE:
        if (ctrl) {
            // Ctrl+Space completes a hot string.
            sendCommandToOwner(CMD_HOTSTRING);
            result = KeyResult::Kept;
            break;
        }
        if (edIsMarked())
            edDeleteBlock();
        if (deadKeyPending && deadKeyChar)
            edMoveCursorPos(1, 0);  // the accent stays as typed
        else
            edCommand(EDCMD_CHAR, ' ');
        result = KeyResult::Typed;
        break;
    case VK_PAGEUP:
    case VK_PAGEDOWN:
        if (alt)
            return false;
        takeQueuedPresses(e);
        vk == VK_PAGEUP ? editPageUp() : editPageDn();
        break;
    case VK_END:
        if (alt)
            return false;
        if (ctrl)
            edSetCursorPos(0, lineCount > 0 ? lineCount - 1 : 0);
        else
            edCommand(EDCMD_END, 0);
        break;
    case VK_HOME:
        if (alt)
            return false;
        if (ctrl)
            edSetCursorPos(0, 0);
        else
            edCommand(EDCMD_HOME, 0);
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (alt)
            return false;
        if (ctrl && (vk == VK_LEFT || vk == VK_RIGHT)) {
            vk == VK_LEFT ? edWordSkipLeft() : edWordSkipRight();
            break;
        }
        takeQueuedPresses(e);
        edCommand(vk == VK_UP ? EDCMD_UP : vk == VK_DOWN ? EDCMD_DOWN : vk == VK_LEFT ? EDCMD_LEFT : EDCMD_RIGHT, 0);
        break;
    case VK_INSERT:
        if (shift) {
            sendCommandToOwner(CMD_PASTE);
            edSetStartMark();
            result = KeyResult::Kept;
        } else if (ctrl) {
            sendCommandToOwner(CMD_COPY);
        } else {
            edSetOverrideMode(edQueryOverrideMode() ? 0 : 1);
            setStateField(globals ? globals->insertField : nullptr, edQueryOverrideMode() ? STR_OVERRIDE : STR_INSERT);
        }
        break;
    case VK_DELETE:
        if (alt)
            return false;
        if (edIsMarked())
            edDeleteBlock();
        else
            edCommand(EDCMD_DELETE, 0);
        result = KeyResult::Typed;
        break;
    case VK_F1 + 11:  // F12
        // Toggling the block mode shows the marking in the other shape.
        edSetBlockMode(edQueryBlockMode() ? 0 : 1);
        setStateField(globals ? globals->blockField : nullptr, edQueryBlockMode() ? STR_BLOCK_ON : STR_BLOCK_OFF);
        result = KeyResult::Kept;
        break;
    default:
        return false;
    }
    switch (result) {
    case KeyResult::Moved:
        shift ? edSetEndMark() : edSetStartMark();
        break;
    case KeyResult::Typed:
        edSetStartMark();
        break;
    default:
        break;
    }
    deadKeyPending = false;
    return true;
}

void OEditorClient::typeCharacter(OCharEvent& e)
{
    if (e.isCtrlKeyDown() || e.isAltKeyDown()) {
        // Not typed: a shortcut, or a key for the owner.
        if (e.isCtrlKeyDown() && !e.isAltKeyDown()) {
            if (USHORT command = shortcutCommand(e.character())) {
                sendCommandToOwner(command);
                e.setProcessed();
            }
        }
        return;
    }
    char c = static_cast<char>(e.character());
    if (c == 0)
        return;
    if (!deadKeyPending) {
        if (edIsMarked())
            edDeleteBlock();
        edCommand(EDCMD_CHAR, c);
    } else if (e.isComposite()) {
        if (edIsMarked())
            edDeleteBlock();
        if (c == ' ' && deadKeyChar) {
            edMoveCursorPos(1, 0);  // the accent alone
        } else {
            if (deadKeyChar)
                edCommand(EDCMD_DELETE, 0);
            edCommand(EDCMD_CHAR, c);
        }
    } else {
        if (deadKeyChar)
            edMoveCursorPos(1, 0);
        edCommand(EDCMD_CHAR, c);
    }
    edSetStartMark();
    deadKeyPending = false;
    e.setProcessed();
}

// The dead key's accent is typed and the cursor stays on it, so that the
// character that follows can replace it by the composite. When the system
// composes by itself the dead key carries no character and nothing is typed.
void OEditorClient::typeDeadKey(OCharEvent& e)
{
    if (deadKeyPending && deadKeyChar)
        edMoveCursorPos(1, 0);
    if (edIsMarked())
        edDeleteBlock();
    deadKeyChar = static_cast<char>(e.character());
    if (deadKeyChar) {
        edCommand(EDCMD_CHAR, deadKeyChar);
        edMoveCursorPos(-1, 0);
    }
    edSetStartMark();
    deadKeyPending = true;
}

// Further presses of the same key waiting at the head of the queue (with
// that key's releases between them, as automatic repeat sends them) are
// taken out, so that the caller moves once. Nothing else is touched: the
// first other message ends the merging and stays where it is.
void OEditorClient::takeQueuedPresses(const OCharEvent& first)
{
    HAB hab = WinQueryAnchorBlock(hwnd_);
    const USHORT shifts = KC_SHIFT | KC_CTRL | KC_ALT;
    QMSG head;
    QMSG release{};
    bool releasePending = false;
    while (WinPeekMsg(hab, &head, 0, 0, 0, PM_NOREMOVE)) {
        USHORT flags = charFlags(head.mp1);
        if (head.hwnd != hwnd_ || head.msg != WM_CHAR || !(flags & KC_VIRTUALKEY) ||
            charVirtualKey(head.mp2) != first.virtualKey() || (flags & shifts) != (first.flags() & shifts))
            break;
        QMSG taken;
        if (!WinPeekMsg(hab, &taken, 0, 0, 0, PM_REMOVE))
            break;
        if (taken.hwnd != head.hwnd || taken.msg != head.msg || taken.mp1 != head.mp1 || taken.mp2 != head.mp2) {
            // Something else came first meanwhile: it goes its usual way.
            WinDispatchMsg(hab, &taken);
            break;
        }
        releasePending = (flags & KC_KEYUP) != 0;
        if (releasePending)
            release = taken;
    }
    // A release that no further press followed goes its usual way.
    if (releasePending)
        WinDispatchMsg(hab, &release);
}

void OEditorClient::sendCommandToOwner(USHORT command)
{
    HWND owner = WinQueryWindow(hwnd_, QW_OWNER);
    if (owner)
        WinSendMsg(owner, WM_COMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

void OEditorClient::setStateField(OWindow* field, ULONG stringId)
{
    if (!field)
        return;
    char text[64] = {};
    resources.loadString(stringId, sizeof text, text);
    field->setText(text);
}

// ---------------------------------------------------------------------------
// Pointer

bool OEditorClient::pointerPosition(OPoint& window) const
{
    POINTL p;
    if (!WinQueryPointerPos(HWND_DESKTOP, &p))
        return false;
    window = OPoint(p.x, p.y);
    return mapFromDesktop(window) != 0;
}

void OEditorClient::evButton1Down(OMouseEvent& e)
{
    if (!hasFocus())
        setFocus();
    setCapture();
    OPoint p(e.x(), e.y());
    if (mapWindowPointToCursor(p))
        edSetCursorPos(static_cast<ULONG>(p.x), static_cast<ULONG>(p.y));
    // Shift with the press extends the marking, as a third-button press does.
    e.isShiftKeyDown() ? edSetEndMark() : edSetStartMark();
    startTimer(TIMER_MARK, TIMER_MARK_MS);
    dragging = true;
    e.setProcessed();
}

void OEditorClient::evButton1DblClk(OMouseEvent& e)
{
    evButton1Down(e);
}

void OEditorClient::evPointerMove(OMouseEvent& e)
{
    if (dragging) {
        OPoint p(e.x(), e.y());
        if (mapWindowPointToCursor(p) && (p.x != cursor.x || p.y != cursor.y)) {
            edSetCursorPos(static_cast<ULONG>(p.x), static_cast<ULONG>(p.y));
            edSetEndMark();
        }
    }
    e.setProcessed();
}

void OEditorClient::evButton1Up(OMouseEvent& e)
{
    if (!dragging)
        return;
    releaseCapture();
    stopTimer(TIMER_MARK);
    OPoint p(e.x(), e.y());
    if (mapWindowPointToCursor(p)) {
        edSetCursorPos(static_cast<ULONG>(p.x), static_cast<ULONG>(p.y));
        edSetEndMark();
    }
    dragging = false;
    e.setProcessed();
}

void OEditorClient::evButton2Click(OMouseEvent& e)
{
    if (!popupMenu || !popupMenu->handle())
        return;
    OPoint p(e.x(), e.y());
    mapToDesktop(p);
    popupMenu->evOpen();
    popupMenu->display(p);
    e.setProcessed();
}

void OEditorClient::evButton3Down(OMouseEvent& e)
{
    if (!focused)
        return;
    OPoint p(e.x(), e.y());
    if (mapWindowPointToCursor(p)) {
        edSetCursorPos(static_cast<ULONG>(p.x), static_cast<ULONG>(p.y));
        edSetEndMark();
    }
    e.setProcessed();
}

// While button 1 is held outside the window, the marking runs on by two
// lines every tick.
ULONG OEditorClient::evTimer(USHORT id)
{
    if (id != TIMER_MARK)
        return 0;
    OPoint p;
    if (!dragging || !pointerPosition(p))
        return 1;
    LONG line = cursor.y;
    if (p.y < 0)
        line = static_cast<LONG>(std::min<int64_t>(static_cast<int64_t>(line) + 2, static_cast<int64_t>(lineCount) - 1));
    else if (p.y >= windowHeight)
        line = std::max<LONG>(line - 2, 0);
    if (line != cursor.y) {
        edSetCursorPos(static_cast<ULONG>(cursor.x), static_cast<ULONG>(line));
        edSetEndMark();
    }
    return 1;
}

ULONG OEditorClient::evUser(const OMsg& msg)
{
    if (msg.msg() != UM_MARK_LINE)
        return 0;
    ULONG_PTR line = reinterpret_cast<ULONG_PTR>(msg.mp1());
    if (line >= lineCount)
        return 1;  // no such line
    edEnableMsg(0);
    edSetCursorPos(static_cast<ULONG>(edQueryLineLength(static_cast<ULONG>(line))), static_cast<ULONG>(line));
    edEnableMsg(1);
    edSetStartMark();
    edSetCursorPos(0, static_cast<ULONG>(line));
    edSetEndMark();
    return 1;
}
