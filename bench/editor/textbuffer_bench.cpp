// The editor document against GtkTextBuffer on the same synthetic LaTeX file
// (one million lines, about 100 MB), in one run: load, random line reads,
// line inserts and deletes at the front and at random places, a full-text
// search and a save. Each side runs in a child process of its own, so that
// its peak memory can be read from the kernel.
//
// Usage: bench_editor_textbuffer [--dir DIR] [--lines N]
// DIR defaults to /dev/shm (so that disk speed does not blur the figures),
// else the temp directory; both sides fsync their saved file. Times are
// process CPU seconds.
#include "bench/common/childprocess.h"
#include "bench/editor/SyntheticLatex.h"
#include "framework/editor/OEditor.h"

#include <gtk/gtk.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Config {
    std::string input;
    std::string output;
    long lines = 1000000;
    int reads = 100000;
    int frontEdits = 50000;   // half inserts, half deletes
    int randomEdits = 50000;  // half inserts, half deletes
    const char* pattern = "\\cite{";
};

struct Figures {
    double load = 0, reads = 0, frontEdits = 0, randomEdits = 0, search = 0, save = 0;
    long readChars = 0;
    long found = 0;
    long finalLines = 0;
    long savedBytes = 0;
    long baselineKb = 0;  // resident size before loading
    long loadedKb = 0;    // resident size right after loading
};

constexpr const char* INSERTED_LINE = "\\item an inserted line with some words and $x^2$ in it";

// Process CPU time: the machine may be shared, and both sides only compute
// (the files live in memory).
double cpuNow()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double seconds(double since)
{
    return cpuNow() - since;
}

using benchsupport::residentKb;

long fileSize(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// The phases that both sides run the same way: random line reads, then
// alternating line inserts and deletes, first at line 0, then at random lines.
template <class Read, class Insert, class Delete, class Count>
void timeReadsAndEdits(const Config& config, Figures& out, Read readLine, Insert insertAt, Delete deleteAt,
                       Count lines)
{
    std::mt19937 rng(1);
    double start = cpuNow();
    for (int i = 0; i < config.reads; ++i)
        out.readChars += readLine(static_cast<long>(rng() % static_cast<unsigned long>(lines())));
    out.reads = seconds(start);

    start = cpuNow();
    for (int i = 0; i < config.frontEdits; ++i) {
        if (i % 2 == 0)
            insertAt(0);
        else
            deleteAt(0);
    }
    out.frontEdits = seconds(start);

    rng.seed(2);
    start = cpuNow();
    for (int i = 0; i < config.randomEdits; ++i) {
        long line = static_cast<long>(rng() % static_cast<unsigned long>(lines() - 1));
        if (i % 2 == 0)
            insertAt(line);
        else
            deleteAt(line);
    }
    out.randomEdits = seconds(start);
    out.finalLines = lines();
}

// ---------------------------------------------------------------------------
// Our document

class BenchEditor : public OEditor {
public:
    explicit BenchEditor(std::string saveName) : saveName_(std::move(saveName)) {}
    LONG edFileMessage(ULONG code, LONG max, char* name) override
    {
        if (code == EDFILE_ASK_NAME)
            std::snprintf(name, static_cast<size_t>(max), "%s", saveName_.c_str());
        return 0;  // an existing file is overwritten
    }

private:
    std::string saveName_;
};

void runOurs(const Config& config, Figures& out)
{
    out.baselineKb = residentKb();
    auto* doc = new BenchEditor(config.output);
    double start = cpuNow();
    doc->edLoad(config.input.c_str());
    out.load = seconds(start);
    out.loadedKb = residentKb();

    std::vector<char> buffer(1 << 20);
    timeReadsAndEdits(
        config, out,
        [&](long line) {
            doc->edQueryLineText(static_cast<ULONG>(line), static_cast<ULONG>(buffer.size()), buffer.data());
            return static_cast<long>(std::strlen(buffer.data()));
        },
        [&](long line) {
            doc->edSetCursorPos(0, static_cast<ULONG>(line));
            auto* s = new OEditorSegment;
            s->edSegAssignString(INSERTED_LINE);
            doc->edInsertLine(s);
        },
        [&](long line) {
            doc->edSetCursorPos(0, static_cast<ULONG>(line));
            doc->edDeleteLine();
        },
        [&] { return static_cast<long>(doc->edQueryLineCount()); });

    start = cpuNow();
    for (ULONG fromStart = 1; doc->edSearchStringDown(config.pattern, fromStart, 1); fromStart = 0)
        ++out.found;
    out.search = seconds(start);

    start = cpuNow();
    if (doc->edSaveAs() != 0)
        std::fprintf(stderr, "our save failed\n");
    out.save = seconds(start);
    out.savedBytes = fileSize(config.output);
}

// ---------------------------------------------------------------------------
// GtkTextBuffer

void gtkLineIters(GtkTextBuffer* buffer, int line, GtkTextIter* start, GtkTextIter* end)
{
    gtk_text_buffer_get_iter_at_line(buffer, start, line);
    *end = *start;
    if (!gtk_text_iter_ends_line(end))
        gtk_text_iter_forward_to_line_end(end);
}

// chunked: the file is streamed into the buffer in 64 KB pieces, as a loader
// that keeps memory low does; otherwise it is read whole and set at once.
void runGtk(const Config& config, Figures& out, bool chunked)
{
    out.baselineKb = residentKb();
    GtkTextBuffer* buffer = gtk_text_buffer_new(nullptr);
    double start = cpuNow();
    if (chunked) {
        FILE* f = std::fopen(config.input.c_str(), "rb");
        std::vector<char> chunk(1 << 16);
        size_t n;
        GtkTextIter end;
        while ((n = std::fread(chunk.data(), 1, chunk.size(), f)) > 0) {
            gtk_text_buffer_get_end_iter(buffer, &end);
            gtk_text_buffer_insert(buffer, &end, chunk.data(), static_cast<int>(n));
        }
        std::fclose(f);
    } else {
        gchar* contents = nullptr;
        gsize length = 0;
        g_file_get_contents(config.input.c_str(), &contents, &length, nullptr);
        gtk_text_buffer_set_text(buffer, contents, static_cast<int>(length));
        g_free(contents);
    }
    out.load = seconds(start);
    out.loadedKb = residentKb();

    // GTK counts the empty line after the final line end as a line, as we do.
    GtkTextIter a, b;
    std::string inserted = std::string(INSERTED_LINE) + "\n";
    timeReadsAndEdits(
        config, out,
        [&](long line) {
            gtkLineIters(buffer, static_cast<int>(line), &a, &b);
            gchar* text = gtk_text_buffer_get_text(buffer, &a, &b, FALSE);
            long n = static_cast<long>(std::strlen(text));
            g_free(text);
            return n;
        },
        [&](long line) {
            gtk_text_buffer_get_iter_at_line(buffer, &a, static_cast<int>(line));
            gtk_text_buffer_insert(buffer, &a, inserted.data(), static_cast<int>(inserted.size()));
        },
        [&](long line) {
            gtk_text_buffer_get_iter_at_line(buffer, &a, static_cast<int>(line));
            gtk_text_buffer_get_iter_at_line(buffer, &b, static_cast<int>(line) + 1);
            gtk_text_buffer_delete(buffer, &a, &b);
        },
        [&] { return static_cast<long>(gtk_text_buffer_get_line_count(buffer)); });

    start = cpuNow();
    GtkTextIter from, matchStart, matchEnd;
    gtk_text_buffer_get_start_iter(buffer, &from);
    while (gtk_text_iter_forward_search(&from, config.pattern, GTK_TEXT_SEARCH_TEXT_ONLY, &matchStart, &matchEnd,
                                        nullptr)) {
        ++out.found;
        from = matchEnd;
    }
    out.search = seconds(start);

    start = cpuNow();
    gtk_text_buffer_get_bounds(buffer, &a, &b);
    gchar* all = gtk_text_buffer_get_text(buffer, &a, &b, FALSE);
    if (!g_file_set_contents(config.output.c_str(), all, -1, nullptr))
        std::fprintf(stderr, "GTK save failed\n");
    g_free(all);
    out.save = seconds(start);
    out.savedBytes = fileSize(config.output);
    g_object_unref(buffer);
}

// Runs one side in a child; returns its figures and its peak resident size.
bool runChild(void (*body)(const Config&, Figures&, int), const Config& config, int variant, Figures& figures,
              long& peakKb)
{
    return benchsupport::runInChild([&](Figures& f) { body(config, f, variant); }, figures, &peakKb);
}

void oursBody(const Config& config, Figures& f, int)
{
    runOurs(config, f);
}

void gtkBody(const Config& config, Figures& f, int chunked)
{
    runGtk(config, f, chunked != 0);
}

} // namespace

int main(int argc, char** argv)
{
    Config config;
    std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--dir") == 0)
            dir = argv[i + 1];
        else if (std::strcmp(argv[i], "--lines") == 0)
            config.lines = std::atol(argv[i + 1]);
    }
    char pattern[] = "/editor_bench_XXXXXX";
    std::string work = dir + pattern;
    if (!mkdtemp(work.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    config.input = work + "/synthetic.tex";
    config.output = work + "/saved.tex";

    double start = cpuNow();
    if (!writeSyntheticLatex(config.input, config.lines)) {
        std::perror(config.input.c_str());
        return 1;
    }
    std::printf("synthetic file: %ld lines, %.1f MB, generated in %.2f s in %s\n", config.lines,
                fileSize(config.input) / 1e6, seconds(start), work.c_str());

    struct Side {
        const char* name;
        void (*body)(const Config&, Figures&, int);
        int variant;
        Figures figures;
        long peakKb;
        bool ok;
    } sides[] = {
        {"document", oursBody, 0, {}, 0, false},
        {"GtkTextBuffer (read whole, set_text)", gtkBody, 0, {}, 0, false},
        {"GtkTextBuffer (64 KB chunks)", gtkBody, 1, {}, 0, false},
    };
    for (auto& side : sides) {
        // Both sides replace an existing file, so both fsync it.
        FILE* touch = std::fopen(config.output.c_str(), "wb");
        if (touch)
            std::fclose(touch);
        side.ok = runChild(side.body, config, side.variant, side.figures, side.peakKb);
        if (!side.ok)
            std::fprintf(stderr, "%s failed\n", side.name);
    }
    std::remove(config.input.c_str());
    std::remove(config.output.c_str());
    ::rmdir(work.c_str());

    const Figures& o = sides[0].figures;
    std::printf("\n%-40s %10s %10s %10s %10s %10s %10s %12s %12s\n", "", "load s", "reads s", "front s",
                "random s", "search s", "save s", "peak MB", "loaded MB");
    for (const auto& side : sides) {
        const Figures& f = side.figures;
        std::printf("%-40s %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %12.1f %12.1f\n", side.name, f.load, f.reads,
                    f.frontEdits, f.randomEdits, f.search, f.save, (side.peakKb - f.baselineKb) / 1024.0,
                    (f.loadedKb - f.baselineKb) / 1024.0);
    }
    std::printf("\nratios GTK / document (above 1: the document is faster or smaller)\n");
    for (size_t i = 1; i < sizeof sides / sizeof sides[0]; ++i) {
        const Figures& g = sides[i].figures;
        std::printf("%-40s %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %12.2f %12.2f\n", sides[i].name, g.load / o.load,
                    g.reads / o.reads, g.frontEdits / o.frontEdits, g.randomEdits / o.randomEdits,
                    g.search / o.search, g.save / o.save,
                    double(sides[i].peakKb - g.baselineKb) / double(sides[0].peakKb - o.baselineKb),
                    double(g.loadedKb - g.baselineKb) / double(o.loadedKb - o.baselineKb));
    }
    std::printf("\nchecks: matches %ld / %ld / %ld, lines after edits %ld / %ld / %ld, saved bytes %ld / %ld / %ld, "
                "read characters %ld / %ld / %ld\n",
                sides[0].figures.found, sides[1].figures.found, sides[2].figures.found, sides[0].figures.finalLines,
                sides[1].figures.finalLines, sides[2].figures.finalLines, sides[0].figures.savedBytes,
                sides[1].figures.savedBytes, sides[2].figures.savedBytes, sides[0].figures.readChars,
                sides[1].figures.readChars, sides[2].figures.readChars);
    bool ok = sides[0].ok && sides[1].ok && sides[2].ok;
    return ok ? 0 : 1;
}
