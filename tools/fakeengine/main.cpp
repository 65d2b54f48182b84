// A stand-in engine for fast, deterministic runs of the session runner and the
// format tool. It follows a script of commands, one per line:
//
//   out TEXT       write TEXT as it is (escapes: \n \r \t \\ \xHH)
//   line TEXT      write TEXT and a line feed
//   repeat N C     write the character C N times
//   lines N TEXT   write N lines "TEXT 1" to "TEXT N"
//   args           write "arg <i>: <value>" for every argument
//   cwd            write "cwd: <working directory>"
//   stdin          write "stdin: <n> bytes", n being the size of standard input
//   fmt [NAME]     write the file NAME (default latex.fmt) in the working directory
//   ignoreterm     ignore SIGTERM from now on
//   wait           wait until a signal ends the program
//   signal N       end by signal N
//   exit N         end with result code N
//
// The script is taken from the arguments when the first one is "--run" (every
// further argument is one command); otherwise from the file fakeengine.script
// next to the program as it was called; without that file a short default
// script runs: a banner, the arguments, latex.fmt, result code 0.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> g_args;

void writeAll(const std::string& s)
{
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(1, s.data() + done, s.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

std::string unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x':
            if (i + 2 < s.size()) {
                out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
            }
            break;
        default: out += c; break;
        }
    }
    return out;
}

std::string programDir(const char* argv0)
{
    std::string p = argv0;
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

std::vector<std::string> readScript(int argc, char** argv)
{
    std::vector<std::string> lines;
    if (argc > 1 && std::strcmp(argv[1], "--run") == 0) {
        for (int i = 2; i < argc; ++i)
            lines.emplace_back(argv[i]);
        return lines;
    }
    std::string path = programDir(argv[0]) + "/fakeengine.script";
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, f)) {
            std::string l = buf;
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
                l.pop_back();
            lines.push_back(l);
        }
        std::fclose(f);
        return lines;
    }
    return {"line This is a fake engine, initialisation run", "args", "line Beginning to dump on file latex.fmt",
            "fmt", "exit 0"};
}

void run(const std::string& cmdLine)
{
    size_t sp = cmdLine.find(' ');
    std::string cmd = cmdLine.substr(0, sp);
    std::string rest = sp == std::string::npos ? std::string() : cmdLine.substr(sp + 1);

    if (cmd == "out") {
        writeAll(unescape(rest));
    } else if (cmd == "line") {
        writeAll(unescape(rest) + "\n");
    } else if (cmd == "repeat") {
        char* end = nullptr;
        long n = std::strtol(rest.c_str(), &end, 10);
        char c = (end && *end == ' ' && end[1]) ? end[1] : 'x';
        writeAll(std::string(n > 0 ? static_cast<size_t>(n) : 0, c));
    } else if (cmd == "lines") {
        char* end = nullptr;
        long n = std::strtol(rest.c_str(), &end, 10);
        std::string text = end && *end == ' ' ? end + 1 : "";
        std::string block;
        for (long i = 1; i <= n; ++i) {
            block += text + " " + std::to_string(i) + "\n";
            if (block.size() > 60000 || i == n) {
                writeAll(block);
                block.clear();
            }
        }
    } else if (cmd == "args") {
        for (size_t i = 0; i < g_args.size(); ++i)
            writeAll("arg " + std::to_string(i + 1) + ": " + g_args[i] + "\n");
    } else if (cmd == "cwd") {
        char buf[4096];
        writeAll(std::string("cwd: ") + (getcwd(buf, sizeof buf) ? buf : "?") + "\n");
    } else if (cmd == "stdin") {
        size_t total = 0;
        char buf[4096];
        ssize_t n;
        while ((n = read(0, buf, sizeof buf)) > 0)
            total += static_cast<size_t>(n);
        writeAll("stdin: " + std::to_string(total) + " bytes\n");
    } else if (cmd == "fmt") {
        std::string name = rest.empty() ? std::string("latex.fmt") : rest;
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            const char text[] = "fake format\n";
            if (write(fd, text, sizeof text - 1) < 0)
                std::perror("fmt");
            close(fd);
        }
    } else if (cmd == "ignoreterm") {
        std::signal(SIGTERM, SIG_IGN);
    } else if (cmd == "wait") {
        for (;;)
            pause();
    } else if (cmd == "signal") {
        int sig = std::atoi(rest.c_str());
        std::signal(sig, SIG_DFL);
        raise(sig);
    } else if (cmd == "exit") {
        std::exit(std::atoi(rest.c_str()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        g_args.emplace_back(argv[i]);
    for (const std::string& line : readScript(argc, argv))
        run(line);
    return 0;
}
