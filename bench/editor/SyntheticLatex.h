// A synthetic LaTeX document for the editor benchmarks: about 100 bytes a
// line, sections, commands with arguments, inline math, comments, lists and
// code-page letters, the same text for the same seed. Written to a
// temporary directory at run time and removed afterwards.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

class SyntheticLatex {
public:
    // Generates `lines` lines into a fresh temporary directory.
    explicit SyntheticLatex(long lines = 1000000, uint32_t seed = 4711)
    {
        char dirTemplate[] = "/tmp/zlbenchXXXXXX";
        if (!mkdtemp(dirTemplate))
            std::abort();
        dir = dirTemplate;
        path = dir + "/synthetic.tex";
        std::string text = generate(lines, seed);
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0)
            std::abort();
    }
    ~SyntheticLatex()
    {
        unlink(path.c_str());
        rmdir(dir.c_str());
    }
    SyntheticLatex(const SyntheticLatex&) = delete;
    SyntheticLatex& operator=(const SyntheticLatex&) = delete;

    const std::string& file() const { return path; }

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

    static std::string generate(long lines, uint32_t seed)
    {
        static const char* const words[] = {"der",   "Satz",     "f\x81r",    "Formate", "mit",     "Trennung",
                                            "und",   "Sprachen", "k\x94nnen", "wir",     "the",     "engine",
                                            "dumps", "a",        "format",    "file",    "\x84hnlich", "hyphen"};
        static const char* const commands[] = {"\\emph{", "\\textbf{", "\\cite{", "\\ref{", "\\label{"};
        uint32_t state = seed;
        auto next = [&state](uint32_t n) {
            state = state * 1103515245u + 12345u;
            return (state >> 8) % n;
        };
        std::string out;
        out.reserve(static_cast<size_t>(lines) * 101);
        for (long i = 0; i < lines; ++i) {
            std::string line;
            switch (next(20)) {
            case 0:
                line = "\\section{Abschnitt " + std::to_string(i) + "}";
                break;
            case 1:
                line = "% Kommentar: " + std::string(words[next(18)]) + " " + words[next(18)];
                break;
            case 2:
                line = next(2) ? "\\begin{itemize}" : "\\end{itemize}";
                break;
            case 3:
                line = "";
                break;
            default:
                break;
            }
            // Fill the line with prose up to about a hundred bytes.
            size_t target = line.empty() && next(8) == 0 ? 0 : 70 + next(80);
            while (line.size() < target) {
                uint32_t kind = next(12);
                if (kind == 0)
                    line += std::string(commands[next(5)]) + words[next(18)] + "}";
                else if (kind == 1)
                    line += "$x_" + std::to_string(next(10)) + "^2 + y$";
                else if (kind == 2)
                    line += "\\item";
                else
                    line += words[next(18)];
                line += next(10) ? " " : ", ";
            }
            out += line;
            out += '\n';
        }
        return out;
    }

private:
    std::string dir;
    std::string path;
};
