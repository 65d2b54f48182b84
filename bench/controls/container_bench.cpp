// The container against GTK's tree view with a list store, both in this
// process, on an X server of the benchmark's own (Xvfb; DISPLAY when set).
// Each figure is a ratio, ours over GTK's, medians of alternating rounds:
//   InsertAndPaint  100,000 records of four columns (name, size, date and
//                   time) inserted one by one, then the first page of the
//                   detail view painted
//   ScrollToEnd     from the top to the last page, page by page, each page
//                   painted; the ratio is per page, as GTK's pages hold a
//                   few rows fewer
//   Memory          the heap the records take with the view's bookkeeping
// Both paint into memory: our headless display, and GTK's tree view drawn
// into a cairo image surface while it stands realized in a window. GTK gets
// its fast paths (fixed-height mode, the store filled before the view gets
// it), and its cells are as high as our rows.
#include "platform/api/ctl.h"
#include "platform/api/gpi.h"
#include "platform/api/win.h"

#include "bench/common/paired.h"
#include "tests/support/xserver.h"

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace {

using benchsupport::CpuClock;
using benchsupport::median;

constexpr int kRecords = 100000;
constexpr LONG kWidth = 480;
constexpr LONG kHeight = 600;

struct Row {
    char name[24];
    ULONG size;
    CDATE date;
    CTIME time;
};

Row rowOf(int i)
{
    Row r{};
    std::snprintf(r.name, sizeof r.name, "record %06d name", i);
    r.size = static_cast<ULONG>(i) * 37u % 1000003u;
    r.date = CDATE{static_cast<UCHAR>(1 + i % 28), static_cast<UCHAR>(1 + i % 12), static_cast<USHORT>(1990 + i % 30)};
    r.time = CTIME{static_cast<UCHAR>(i % 24), static_cast<UCHAR>(i % 60), static_cast<UCHAR>(i / 60 % 60), 0};
    return r;
}

// The heap in use: small blocks and the large ones malloc maps on their own.
size_t heapInUse()
{
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// --- ours ------------------------------------------------------------------

// A record: the core, then the row with a pointer to its name for the
// string column.
struct OurRecord {
    RECORDCORE core;
    PSZ name;
    Row row;
};

MRESULT topProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CONTROL)
        return nullptr;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class Ours {
public:
    Ours()
    {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, "CnrBenchTop", topProc, 0, 8);
        top_ = WinCreateWindow(HWND_DESKTOP, "CnrBenchTop", "", WS_VISIBLE, 0, 0, kWidth, kHeight, 0, HWND_TOP, 1,
                               nullptr, nullptr);
    }
    ~Ours()
    {
        WinDestroyWindow(top_);
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }

    void create()
    {
        cnr_ = WinCreateWindow(top_, WC_ID(WC_CONTAINER), "", WS_VISIBLE | CCS_SINGLESEL, 0, 0, kWidth, kHeight, top_,
                               HWND_TOP, 10, nullptr, nullptr);
        CNRINFO info{};
        info.cb = sizeof info;
        info.flWindowAttr = CV_DETAIL | CA_DETAILSVIEWTITLES;
        WinSendMsg(cnr_, CM_SETCNRINFO, &info, MPFROMLONG(CMA_FLWINDOWATTR));
        struct Column {
            ULONG data;
            size_t offset;
            const char* title;
        } columns[] = {
            {CFA_STRING, offsetof(OurRecord, name), "Name"},
            {CFA_ULONG | CFA_RIGHT, offsetof(OurRecord, row.size), "Size"},
            {CFA_DATE, offsetof(OurRecord, row.date), "Date"},
            {CFA_TIME, offsetof(OurRecord, row.time), "Time"},
        };
        auto* f = static_cast<FIELDINFO*>(WinSendMsg(cnr_, CM_ALLOCDETAILFIELDINFO, MPFROMSHORT(4), nullptr));
        FIELDINFO* each = f;
        for (const Column& c : columns) {
            each->flData = c.data | CFA_SEPARATOR;
            each->flTitle = CFA_STRING;
            each->pTitleData = const_cast<char*>(c.title);
            each->offStruct = static_cast<ULONG>(c.offset);
            each = each->pNextFieldInfo;
        }
        FIELDINFOINSERT fi{sizeof fi, nullptr, TRUE, 4};
        WinSendMsg(cnr_, CM_INSERTDETAILFIELDINFO, f, &fi);
    }

    void fill()
    {
        RECORDINSERT ri{sizeof ri, nullptr, nullptr, TRUE, CMA_TOP, 1};
        for (int i = 0; i < kRecords; ++i) {
            auto* r = static_cast<OurRecord*>(WinSendMsg(
                cnr_, CM_ALLOCRECORD, MPFROMLONG(sizeof(OurRecord) - sizeof(RECORDCORE)), MPFROMSHORT(1)));
            r->row = rowOf(i);
            r->name = r->row.name;
            r->core.pszText = r->row.name;
            WinSendMsg(cnr_, CM_INSERTRECORD, r, &ri);
        }
    }

    void paint() { WinUpdateWindow(top_); }
    void destroy() { WinDestroyWindow(cnr_); }

    LONG rowHeight()
    {
        auto* first = static_cast<PRECORDCORE>(WinSendMsg(cnr_, CM_QUERYRECORD, nullptr, MPFROM2SHORT(CMA_FIRST, CMA_ITEMORDER)));
        QUERYRECORDRECT q{sizeof q, first, FALSE, 0};
        RECTL r{};
        WinSendMsg(cnr_, CM_QUERYRECORDRECT, &r, &q);
        return r.yTop - r.yBottom;
    }

    void toTop()
    {
        WinSendMsg(cnr_, WM_VSCROLL, MPFROMSHORT(1), MPFROM2SHORT(0, SB_SLIDERPOSITION));
        paint();
    }
    int scrollToEnd()
    {
        int pages = 0;
        for (LONG before = -1; origin() != before; ++pages) {
            before = origin();
            WinSendMsg(cnr_, WM_VSCROLL, MPFROMSHORT(1), MPFROM2SHORT(0, SB_PAGEDOWN));
            paint();
        }
        return pages;
    }

private:
    LONG origin()
    {
        CNRINFO info{};
        WinSendMsg(cnr_, CM_QUERYCNRINFO, &info, MPFROMSHORT(sizeof info));
        return info.ptlOrigin.y;
    }

    HAB hab_ = 0;
    HMQ hmq_ = 0;
    HWND top_ = 0;
    HWND cnr_ = 0;
};

// --- GTK ---------------------------------------------------------------------

class Gtk {
public:
    explicit Gtk(int rowHeight)
    {
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size(GTK_WINDOW(window_), kWidth, kHeight);
        GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
        view_ = gtk_tree_view_new();
        gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(view_), TRUE);
        const char* titles[] = {"Name", "Size", "Date", "Time"};
        for (int i = 0; i < 4; ++i) {
            GtkCellRenderer* text = gtk_cell_renderer_text_new();
            gtk_cell_renderer_set_fixed_size(text, -1, rowHeight);
            gtk_cell_renderer_set_padding(text, 2, 0);
            GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(titles[i], text, "text", i, nullptr);
            gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
            gtk_tree_view_column_set_fixed_width(column, i == 0 ? 140 : 90);
            gtk_tree_view_append_column(GTK_TREE_VIEW(view_), column);
        }
        gtk_container_add(GTK_CONTAINER(scrolled), view_);
        gtk_container_add(GTK_CONTAINER(window_), scrolled);
        gtk_widget_show_all(window_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        settle();
    }
    ~Gtk()
    {
        cairo_surface_destroy(surface_);
        gtk_widget_destroy(window_);
        settle();
    }

    void fill()
    {
        GtkListStore* store = gtk_list_store_new(4, G_TYPE_STRING, G_TYPE_UINT, G_TYPE_STRING, G_TYPE_STRING);
        char date[16], time[16];
        for (int i = 0; i < kRecords; ++i) {
            Row r = rowOf(i);
            std::snprintf(date, sizeof date, "%04u-%02u-%02u", unsigned(r.date.year), unsigned(r.date.month),
                          unsigned(r.date.day));
            std::snprintf(time, sizeof time, "%02u:%02u:%02u", unsigned(r.time.hours), unsigned(r.time.minutes),
                          unsigned(r.time.seconds));
            gtk_list_store_insert_with_values(store, nullptr, -1, 0, r.name, 1, r.size, 2, date, 3, time, -1);
        }
        gtk_tree_view_set_model(GTK_TREE_VIEW(view_), GTK_TREE_MODEL(store));
        g_object_unref(store);
    }
    void paint()
    {
        settle();
        // The frame clock lays out before it paints; drawing into memory,
        // the layout is done here at once.
        GtkWidget* scrolled = gtk_widget_get_parent(view_);
        GtkAllocation a;
        gtk_widget_get_allocation(scrolled, &a);
        gtk_widget_size_allocate(scrolled, &a);
        cairo_t* cr = cairo_create(surface_);
        gtk_widget_draw(scrolled, cr);
        cairo_destroy(cr);
    }
    void clear()
    {
        gtk_tree_view_set_model(GTK_TREE_VIEW(view_), nullptr);
        settle();
    }
    void toTop()
    {
        gtk_adjustment_set_value(adjustment(), 0);
        paint();
    }
    int scrollToEnd()
    {
        GtkAdjustment* a = adjustment();
        int pages = 0;
        for (;; ++pages) {
            double now = gtk_adjustment_get_value(a);
            double last = gtk_adjustment_get_upper(a) - gtk_adjustment_get_page_size(a);
            double next = std::min(now + gtk_adjustment_get_page_size(a), last);
            if (next <= now)
                return pages;
            gtk_adjustment_set_value(a, next);
            paint();
        }
    }

private:
    static void settle()
    {
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
    }
    GtkAdjustment* adjustment() { return gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view_)); }

    GtkWidget* window_ = nullptr;
    GtkWidget* view_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
};

// --- the run -------------------------------------------------------------------

struct World {
    testing_support::XServer server;
    std::unique_ptr<Ours> ours;
    std::unique_ptr<Gtk> gtk;
    LONG rowHeight = 0;
    bool ok = false;

    World()
    {
        if (!std::getenv("DISPLAY")) {
            if (!server.start(1024, 768))
                return;
            setenv("DISPLAY", server.display().c_str(), 1);
        }
        if (!gtk_init_check(nullptr, nullptr))
            return;
        ours = std::make_unique<Ours>();
        ours->create();
        ours->fill();
        rowHeight = ours->rowHeight();
        ours->destroy();
        gtk = std::make_unique<Gtk>(rowHeight);
        ok = true;
    }
};

World* made = nullptr;

World& world()
{
    static World w;
    made = &w;
    return w;
}

template <class F>
double cpuSeconds(F&& f)
{
    auto t0 = CpuClock::now();
    f();
    return std::chrono::duration<double>(CpuClock::now() - t0).count();
}

void InsertAndPaint(benchmark::State& state)
{
    World& w = world();
    if (!w.ok) {
        state.SkipWithError("no X server or GTK");
        return;
    }
    std::vector<double> ours, theirs, ratios;
    for (auto _ : state) {
        double g = cpuSeconds([&] {
            w.gtk->fill();
            w.gtk->paint();
        });
        w.gtk->clear();
        double o = cpuSeconds([&] {
            w.ours->create();
            w.ours->fill();
            w.ours->paint();
        });
        w.ours->destroy();
        theirs.push_back(g);
        ours.push_back(o);
        ratios.push_back(o / g);
    }
    state.counters["gtk_ms"] = median(theirs) * 1e3;
    state.counters["ours_ms"] = median(ours) * 1e3;
    state.counters["ratio"] = median(ratios);
}

void ScrollToEnd(benchmark::State& state)
{
    World& w = world();
    if (!w.ok) {
        state.SkipWithError("no X server or GTK");
        return;
    }
    w.gtk->fill();
    w.gtk->paint();
    w.ours->create();
    w.ours->fill();
    w.ours->paint();
    std::vector<double> ours, theirs, ratios;
    int ourPages = 0, gtkPages = 0;
    for (auto _ : state) {
        w.gtk->toTop();
        double g = cpuSeconds([&] { gtkPages = w.gtk->scrollToEnd(); });
        w.ours->toTop();
        double o = cpuSeconds([&] { ourPages = w.ours->scrollToEnd(); });
        theirs.push_back(g);
        ours.push_back(o);
        ratios.push_back((o / ourPages) / (g / gtkPages));
    }
    w.gtk->clear();
    w.ours->destroy();
    state.counters["gtk_ms"] = median(theirs) * 1e3;
    state.counters["ours_ms"] = median(ours) * 1e3;
    state.counters["gtk_pages"] = gtkPages;
    state.counters["our_pages"] = ourPages;
    state.counters["ratio"] = median(ratios);
}

void Memory(benchmark::State& state)
{
    World& w = world();
    if (!w.ok) {
        state.SkipWithError("no X server or GTK");
        return;
    }
    double gtkBytes = 0, ourBytes = 0;
    for (auto _ : state) {
        malloc_trim(0);
        size_t before = heapInUse();
        w.gtk->fill();
        w.gtk->paint();
        gtkBytes = static_cast<double>(heapInUse() - before);
        w.gtk->clear();
        malloc_trim(0);
        before = heapInUse();
        w.ours->create();
        w.ours->fill();
        w.ours->paint();
        ourBytes = static_cast<double>(heapInUse() - before);
        w.ours->destroy();
    }
    state.counters["gtk_bytes_per_record"] = gtkBytes / kRecords;
    state.counters["our_bytes_per_record"] = ourBytes / kRecords;
    state.counters["ratio"] = ourBytes / gtkBytes;
}

BENCHMARK(InsertAndPaint)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollToEnd)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // GLib's slices come from malloc, as in GLib from 2.76 on, so that the
    // heap figures see GTK's rows as they see ours. GLib reads the setting
    // as it loads, so the program starts again with it.
    if (!std::getenv("G_SLICE")) {
        setenv("G_SLICE", "always-malloc", 1);
        execv("/proc/self/exe", argv);
    }
    // Ours paints into memory as GTK does here, whatever DISPLAY says.
    setenv("ZL_DISPLAY", "headless", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(nullptr);
    if (made)
        made->server.stop();
    // Fontconfig is shared with GTK's text: leave without the exit handlers
    // that would give it back while GTK still holds it.
    _exit(0);
}
