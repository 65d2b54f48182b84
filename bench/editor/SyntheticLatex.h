// The synthetic LaTeX file of the editor benchmarks: one million lines of
// about 100 MB by default, the same bytes on every run. Generated at run time
// into a temporary directory, never kept.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

// Sections, paragraphs of words, inline math, citations, comments and
// environments; lines of 0 to about 200 characters. False when the file
// cannot be written.
inline bool writeSyntheticLatex(const std::string& path, long lines)
{
    static const char* const words[] = {
        "the", "of", "and", "theorem", "proof", "lemma", "we", "show", "that", "function", "space", "is",
        "continuous", "compact", "Hilbert", "operator", "bounded", "for", "every", "which", "\\emph{strictly}",
        "$x_n$", "$\\alpha + \\beta$", "$f(x) = \\int_0^1 g$", "convergence", "sequence", "\\textbf{Note}",
        "{\\em{uniformly}}", "measure", "algebra", "by", "Corollary~\\ref{cor:main}", "with", "respect", "to"};
    std::mt19937 rng(42);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::string line;
    bool ok = true;
    for (long i = 0; i < lines && ok; ++i) {
        line.clear();
        unsigned kind = rng() % 100;
        if (i % 500 == 0) {
            line = "\\section{Section " + std::to_string(i / 500) + "}\\label{sec:" + std::to_string(i) + "}";
        } else if (kind < 6) {
            // paragraph break
        } else if (kind < 9) {
            line = "% comment: remember to check the constant in equation " + std::to_string(i);
        } else if (kind < 11) {
            line = kind == 9 ? "\\begin{equation}" : "\\end{equation}";
        } else {
            size_t target = 44 + rng() % 120;
            while (line.size() < target) {
                if (rng() % 100 == 0)
                    line += "\\cite{ref" + std::to_string(rng() % 1000) + "} ";
                line += words[rng() % (sizeof words / sizeof words[0])];
                line += ' ';
            }
            line.pop_back();
        }
        line += '\n';
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    }
    return std::fclose(f) == 0 && ok;
}

// The file in a temporary directory of its own, removed with the object.
class SyntheticLatexFile {
public:
    explicit SyntheticLatexFile(long lines = 1000000)
    {
        char dirTemplate[] = "/tmp/zlbenchXXXXXX";
        if (!mkdtemp(dirTemplate))
            std::abort();
        dir = dirTemplate;
        path = dir + "/synthetic.tex";
        if (!writeSyntheticLatex(path, lines))
            std::abort();
    }
    ~SyntheticLatexFile()
    {
        unlink(path.c_str());
        rmdir(dir.c_str());
    }
    SyntheticLatexFile(const SyntheticLatexFile&) = delete;
    SyntheticLatexFile& operator=(const SyntheticLatexFile&) = delete;

    std::string read() const
    {
        std::string text;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            std::abort();
        char buf[1 << 16];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            text.append(buf, n);
        std::fclose(f);
        return text;
    }

private:
    std::string dir;
    std::string path;
};
