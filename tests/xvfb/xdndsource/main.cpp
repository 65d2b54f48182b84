// xdndsource X Y URI...
// Drops a list of URIs on the window at root point X,Y of $DISPLAY as a file
// manager does, through the X drag-and-drop protocol: the window must be
// marked as a drop target; it hears XdndEnter (text/uri-list), XdndPosition
// at the point and, when its status accepts, XdndDrop; the list is served
// when it asks for the selection; its XdndFinished ends the drop. The
// pointer is not moved. Prints each step; exits 0 when the target took the
// drop, 1 on a usage or display error, 2 when the window is no drop target,
// 3 when it refused, 4 when it did not answer in time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>

namespace {

constexpr long kMaxVersion = 5;
constexpr auto kAnswerTime = std::chrono::seconds(20);

struct Atoms {
    Atom aware, enter, position, status, drop, finished, leave, selection, actionCopy, uriList, targets;

    explicit Atoms(Display* d)
        : aware(XInternAtom(d, "XdndAware", False)), enter(XInternAtom(d, "XdndEnter", False)),
          position(XInternAtom(d, "XdndPosition", False)), status(XInternAtom(d, "XdndStatus", False)),
          drop(XInternAtom(d, "XdndDrop", False)), finished(XInternAtom(d, "XdndFinished", False)),
          leave(XInternAtom(d, "XdndLeave", False)), selection(XInternAtom(d, "XdndSelection", False)),
          actionCopy(XInternAtom(d, "XdndActionCopy", False)), uriList(XInternAtom(d, "text/uri-list", False)),
          targets(XInternAtom(d, "TARGETS", False))
    {
    }
};

// The top-level window at a root point, as a drag finds it.
Window windowAt(Display* d, int x, int y)
{
    Window root = DefaultRootWindow(d), child = None;
    int wx, wy;
    if (!XTranslateCoordinates(d, root, root, x, y, &wx, &wy, &child))
        return None;
    return child;
}

// The protocol version the window takes; 0 when it is no drop target.
long awareVersion(Display* d, const Atoms& a, Window w)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long version = 0;
    if (XGetWindowProperty(d, w, a.aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32 && count == 1)
        version = static_cast<long>(*reinterpret_cast<Atom*>(data));
    if (data)
        XFree(data);
    return version;
}

void send(Display* d, Window target, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = target;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    long data[5] = {l0, l1, l2, l3, l4};
    std::memcpy(e.xclient.data.l, data, sizeof data);
    XSendEvent(d, target, False, NoEventMask, &e);
    XFlush(d);
}

// Hands the list to a window that asks for the selection, in the form it
// asks for when that is the list; anything else is refused.
void serve(Display* d, const Atoms& a, const XSelectionRequestEvent& r, const std::string& list)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = d;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = r.property != None ? r.property : r.target;
    if (r.selection != a.selection) {
        reply.xselection.property = None;
    } else if (r.target == a.uriList) {
        XChangeProperty(d, r.requestor, reply.xselection.property, a.uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
    } else if (r.target == a.targets) {
        Atom offered[] = {a.targets, a.uriList};
        XChangeProperty(d, r.requestor, reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
    } else {
        reply.xselection.property = None;
    }
    std::printf("selection asked for %s\n", reply.xselection.property != None ? "the list" : "another form");
    XSendEvent(d, r.requestor, False, NoEventMask, &reply);
    XFlush(d);
}

// The next event, or false once the time for an answer has run out.
bool nextEvent(Display* d, std::chrono::steady_clock::time_point end, XEvent& e)
{
    while (!XPending(d)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
    }
    XNextEvent(d, &e);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: xdndsource X Y URI...\n");
        return 1;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    std::string list;
    for (int i = 3; i < argc; ++i)
        list += std::string(argv[i]) + "\r\n";
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "xdndsource: cannot open the display\n");
        return 1;
    }
    const Atoms a(d);
    // The drag's own window: it owns the selection and hears the answers.
    const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, a.selection, source, CurrentTime);
    const Window target = windowAt(d, x, y);
    const long version = target ? awareVersion(d, a, target) : 0;
    if (!version) {
        std::printf("no drop target at %d,%d\n", x, y);
        return 2;
    }
    std::printf("target 0x%lx takes version %ld\n", target, version);
    const long used = version < kMaxVersion ? version : kMaxVersion;
    send(d, target, a.enter, static_cast<long>(source), used << 24, static_cast<long>(a.uriList), None, None);
    send(d, target, a.position, static_cast<long>(source), 0, (long(x) << 16) | long(y), CurrentTime,
         static_cast<long>(a.actionCopy));

    const auto end = std::chrono::steady_clock::now() + kAnswerTime;
    bool dropped = false;
    for (XEvent e; nextEvent(d, end, e);) {
        if (e.type == SelectionRequest) {
            serve(d, a, e.xselectionrequest, list);
            continue;
        }
        if (e.type != ClientMessage || static_cast<Window>(e.xclient.data.l[0]) != target)
            continue;
        if (e.xclient.message_type == a.status && !dropped) {
            const bool accepted = (e.xclient.data.l[1] & 1) != 0;
            std::printf("status accepted=%d\n", accepted ? 1 : 0);
            if (!accepted) {
                send(d, target, a.leave, static_cast<long>(source), 0, 0, 0, 0);
                return 3;
            }
            send(d, target, a.drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (e.xclient.message_type == a.finished && dropped) {
            // Before version 5 a finished drop says nothing more.
            const bool taken = used < 5 || (e.xclient.data.l[1] & 1) != 0;
            std::printf("finished taken=%d\n", taken ? 1 : 0);
            std::fflush(stdout);
            XCloseDisplay(d);
            return taken ? 0 : 3;
        }
    }
    std::printf("no answer from the target\n");
    return 4;
}
