// The editor view against GtkSourceView 4 on the same synthetic LaTeX file
// (one million lines), in one run, with LaTeX highlighting on both sides, the
// same font size and the same window size:
//   - paging: Page Down, then the paint of the whole page, timed per page
//     over stretches of consecutive pages at four places in the file;
//   - a key typed at line 500,000 until its line is repainted;
//   - the memory of the open file (resident size after opening and showing
//     it, less the size before).
// Each side runs in a child process of its own. The view paints on the
// headless display; GtkSourceView draws its widget offscreen into a cairo
// image surface, on an Xvfb of its own when there is no display. Its
// background highlighting and line validation are made to finish before a
// paint is timed (gtk_source_buffer_ensure_highlight and the main loop).
//
// Usage: bench_editor_view [--lines N] [--pages N] [--keys N]
// Ratios are ours / GtkSourceView's: below 1, the view is faster or smaller.
#include "bench/common/childprocess.h"
#include "bench/editor/SyntheticLatex.h"
#include "framework/core/OApplication.h"
#include "framework/core/OFrame.h"
#include "framework/core/OModule.h"
#include "framework/editor/OEditorClient.h"
#include "platform/api/ctl.h"
#include "tests/support/xserver.h"

#include <gtksourceview/gtksource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int FONT_POINTS = 10;
constexpr int STRETCHES = 4;  // places in the file where paging starts

struct Config {
    std::string input;
    long lines = 1000000;
    int pages = 100;  // per stretch
    int keys = 200;
};

struct Figures {
    bool highlighted = true;  // the side kept its highlighting on to the end
    double pageMs = 0;  // median paint of one page
    double keyMs = 0;   // median key until its line is repainted
    long openKb = 0;    // resident size of the open file
    long pagesPainted = 0;
    long linesShown = 0;
};

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---------------------------------------------------------------------------
// The view

void runView(const Config& config, Figures& out)
{
    setenv("ZL_DISPLAY", "headless", 1);
    OApplication app;
    OModule module(ZL_BIN_DIR "/zed044.dll");
    EDITORGLOBALS globals;
    globals.resources = module;
    OFrame frame(1, nullptr, "bench", OFrame::FRAME_TITLEBAR);
    OEditorClient view(FID_CLIENT, &frame, nullptr, nullptr, module, &globals);
    view.selectNewFont((std::to_string(FONT_POINTS) + ".Courier").c_str());
    std::string config_text = readFile(ZL_SOURCE_DIR "/tools/zedit/latex.cfg");
    view.loadSyntaxHiliteStateTable(config_text.c_str());
    OSize size(WIDTH, HEIGHT);
    frame.calcWindowSizeFromClient(size);
    WinSetWindowPos(frame.handle(), HWND_TOP, 0, 0, size.cx, size.cy, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    view.show();
    view.setFocus();
    WinUpdateWindow(view.handle());

    long before = benchsupport::residentKb();
    view.loadFile(config.input.c_str());
    WinUpdateWindow(view.handle());
    out.openKb = benchsupport::residentKb() - before;
    out.linesShown = static_cast<long>(view.queryLinesVisible());

    std::vector<double> pages;
    for (int s = 0; s < STRETCHES; ++s) {
        view.edSetCursorPos(0, static_cast<ULONG>(config.lines / STRETCHES * s));
        WinUpdateWindow(view.handle());
        for (int p = 0; p < config.pages; ++p) {
            WinSendMsg(view.handle(), WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_PAGEDOWN));
            auto t0 = std::chrono::steady_clock::now();
            view.invalidate();
            WinUpdateWindow(view.handle());
            pages.push_back(msSince(t0));
        }
    }
    out.pageMs = median(pages);
    out.pagesPainted = static_cast<long>(pages.size());

    view.edSetCursorPos(10, static_cast<ULONG>(config.lines / 2));
    WinUpdateWindow(view.handle());
    std::vector<double> keys;
    for (int k = 0; k < config.keys; ++k) {
        auto t0 = std::chrono::steady_clock::now();
        WinSendMsg(view.handle(), WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('x', 0));
        WinUpdateWindow(view.handle());
        keys.push_back(msSince(t0));

        WinSendMsg(view.handle(), WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_CHAR, 1, 0), MPFROM2SHORT('\b', VK_BACKSPACE));
        WinUpdateWindow(view.handle());
    }
    out.keyMs = median(keys);
}

// ---------------------------------------------------------------------------
// GtkSourceView

void settle()
{
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

// Highlighting of the lines in view finished, then their layout.
void finishVisible(GtkTextView* view, GtkSourceBuffer* buffer)
{
    GdkRectangle visible;
    gtk_text_view_get_visible_rect(view, &visible);
    GtkTextIter first, last;
    gtk_text_view_get_line_at_y(view, &first, visible.y, nullptr);
    gtk_text_view_get_line_at_y(view, &last, visible.y + visible.height, nullptr);
    gtk_text_iter_forward_line(&last);
    gtk_source_buffer_ensure_highlight(buffer, &first, &last);
    settle();
}

// GtkSourceView switches its highlighting off for good when one line takes
// it too long (as on a machine that stalls it for seconds); it says so in a
// critical message.
bool highlightingOff = false;

void noteCritical(const gchar*, GLogLevelFlags, const gchar* message, gpointer)
{
    if (message && std::strstr(message, "highlighting will be disabled"))
        highlightingOff = true;
    std::fprintf(stderr, "GtkSourceView: %s\n", message ? message : "");
}

void runGtk(const Config& config, Figures& out)
{
    gtk_init(nullptr, nullptr);
    g_log_set_handler("GtkSourceView", G_LOG_LEVEL_CRITICAL, noteCritical, nullptr);
    GtkSourceLanguage* latex =
        gtk_source_language_manager_get_language(gtk_source_language_manager_get_default(), "latex");
    GtkSourceBuffer* buffer = gtk_source_buffer_new_with_language(latex);
    gtk_source_buffer_set_highlight_syntax(buffer, TRUE);
    GtkWidget* widget = gtk_source_view_new_with_buffer(buffer);
    GtkTextView* view = GTK_TEXT_VIEW(widget);
    GtkCssProvider* css = gtk_css_provider_new();
    std::string style = "textview { font-family: \"DejaVu Sans Mono\"; font-size: " + std::to_string(FONT_POINTS) + "pt; }";
    gtk_css_provider_load_from_data(css, style.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The view scrolls inside a window of the benchmark's size, without
    // scroll bars, as ours does.
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL);
    gtk_widget_set_size_request(scrolled, WIDTH, HEIGHT);
    gtk_container_add(GTK_CONTAINER(scrolled), widget);
    GtkWidget* window = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window), scrolled);
    gtk_widget_show_all(window);
    settle();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT);
    auto paint = [&](const GdkRectangle* clip) {
        cairo_t* cr = cairo_create(surface);
        if (clip) {
            cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
            cairo_clip(cr);
        }
        gtk_widget_draw(widget, cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    };
    paint(nullptr);

    long before = benchsupport::residentKb();
    std::string text = readFile(config.input);
    gtk_text_buffer_set_text(GTK_TEXT_BUFFER(buffer), text.data(), static_cast<int>(text.size()));
    std::string().swap(text);
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(GTK_TEXT_BUFFER(buffer), &start);
    gtk_text_buffer_place_cursor(GTK_TEXT_BUFFER(buffer), &start);
    settle();
    finishVisible(view, buffer);
    paint(nullptr);
    out.openKb = benchsupport::residentKb() - before;
    GdkRectangle visible;
    gtk_text_view_get_visible_rect(view, &visible);

    // The cursor's line in view, its highlighting and layout finished: the
    // view scrolls lazily and learns line heights as it validates them, so
    // this repeats until the line stays in view.
    GtkAdjustment* vadj = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view));
    auto showCursor = [&] {
        for (int i = 0; i < 50; ++i) {
            settle();
            finishVisible(view, buffer);
            GtkTextIter cursor;
            gtk_text_buffer_get_iter_at_mark(GTK_TEXT_BUFFER(buffer), &cursor,
                                             gtk_text_buffer_get_insert(GTK_TEXT_BUFFER(buffer)));
            gint y = 0, height = 0;
            gtk_text_view_get_line_yrange(view, &cursor, &y, &height);
            GdkRectangle shown;
            gtk_text_view_get_visible_rect(view, &shown);
            if (y >= shown.y && y + height <= shown.y + shown.height)
                return;
            gtk_adjustment_set_value(vadj, y);
        }
    };

    std::vector<double> pages;
    for (int s = 0; s < STRETCHES; ++s) {
        GtkTextIter at;
        gtk_text_buffer_get_iter_at_line(GTK_TEXT_BUFFER(buffer), &at, static_cast<int>(config.lines / STRETCHES * s));
        gtk_text_buffer_place_cursor(GTK_TEXT_BUFFER(buffer), &at);
        showCursor();
        paint(nullptr);
        for (int p = 0; p < config.pages; ++p) {
            g_signal_emit_by_name(view, "move-cursor", GTK_MOVEMENT_PAGES, 1, FALSE);
            showCursor();
            auto t0 = std::chrono::steady_clock::now();
            paint(nullptr);
            pages.push_back(msSince(t0));
        }
    }
    out.pageMs = median(pages);
    out.pagesPainted = static_cast<long>(pages.size());

    GtkTextIter at;
    gtk_text_buffer_get_iter_at_line_offset(GTK_TEXT_BUFFER(buffer), &at, static_cast<int>(config.lines / 2), 10);
    gtk_text_buffer_place_cursor(GTK_TEXT_BUFFER(buffer), &at);
    showCursor();
    paint(nullptr);
    std::vector<double> keys;
    for (int k = 0; k < config.keys; ++k) {
        auto t0 = std::chrono::steady_clock::now();
        gtk_text_buffer_insert_at_cursor(GTK_TEXT_BUFFER(buffer), "x", 1);
        GtkTextIter cursor, lineStart, lineEnd;
        gtk_text_buffer_get_iter_at_mark(GTK_TEXT_BUFFER(buffer), &cursor, gtk_text_buffer_get_insert(GTK_TEXT_BUFFER(buffer)));
        lineStart = cursor;
        gtk_text_iter_set_line_offset(&lineStart, 0);
        lineEnd = lineStart;
        gtk_text_iter_forward_line(&lineEnd);
        gtk_source_buffer_ensure_highlight(buffer, &lineStart, &lineEnd);
        // Only the changed line is painted, as an expose of its rectangle would.
        gint y = 0, height = 0;
        gtk_text_view_get_line_yrange(view, &lineStart, &y, &height);
        GdkRectangle clip{0, 0, WIDTH, height};
        gtk_text_view_buffer_to_window_coords(view, GTK_TEXT_WINDOW_WIDGET, 0, y, &clip.x, &clip.y);
        clip.x = 0;
        if (clip.y < 0 || clip.y + clip.height > HEIGHT)
            std::fprintf(stderr, "GtkSourceView: the cursor's line is out of view\n");
        paint(&clip);
        keys.push_back(msSince(t0));

        GtkTextIter back = cursor;
        gtk_text_iter_backward_char(&back);
        gtk_text_buffer_delete(GTK_TEXT_BUFFER(buffer), &back, &cursor);
        showCursor();
    }
    out.keyMs = median(keys);
    out.linesShown = visible.height;  // pels here
    out.highlighted = !highlightingOff;
    cairo_surface_destroy(surface);
}

} // namespace

int main(int argc, char** argv)
{
    Config config;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--lines") == 0)
            config.lines = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--pages") == 0)
            config.pages = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--keys") == 0)
            config.keys = std::atoi(argv[i + 1]);
    }
    testing_support::XServer xserver;
    if (!getenv("DISPLAY")) {
        if (!xserver.start(1024, 768)) {
            std::fprintf(stderr, "GtkSourceView needs a display and no Xvfb could be started\n");
            return 1;
        }
        setenv("DISPLAY", xserver.display().c_str(), 1);
    }
    // In memory, so that disk speed does not blur the figures.
    std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string work = dir + "/view_bench_XXXXXX";
    if (!mkdtemp(work.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    config.input = work + "/synthetic.tex";
    if (!writeSyntheticLatex(config.input, config.lines)) {
        std::perror(config.input.c_str());
        return 1;
    }

    Figures ours, gtk;
    bool ok = benchsupport::runInChild([&](Figures& f) { runView(config, f); }, ours);
    ok = benchsupport::runInChild([&](Figures& f) { runGtk(config, f); }, gtk) && ok;
    std::remove(config.input.c_str());
    ::rmdir(work.c_str());
    std::printf("%ld lines, window %d x %d, %d pt, %ld pages painted per side, %d keys\n", config.lines, WIDTH, HEIGHT,
                FONT_POINTS, ours.pagesPainted, config.keys);
    std::printf("%-28s %12s %12s %12s\n", "", "page ms", "key ms", "open MB");
    std::printf("%-28s %12.3f %12.3f %12.1f\n", "editor view", ours.pageMs, ours.keyMs, ours.openKb / 1024.0);
    std::printf("%-28s %12.3f %12.3f %12.1f\n", "GtkSourceView 4", gtk.pageMs, gtk.keyMs, gtk.openKb / 1024.0);
    std::printf("%-28s %12.2f %12.2f %12.2f\n", "ratio (view / GtkSourceView)", ours.pageMs / gtk.pageMs,
                ours.keyMs / gtk.keyMs, static_cast<double>(ours.openKb) / static_cast<double>(gtk.openKb));
    if (!gtk.highlighted)
        std::printf("GtkSourceView switched its highlighting off during the run: its figures are without it\n");
    return ok ? 0 : 1;
}
