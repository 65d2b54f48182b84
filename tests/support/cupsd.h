// A print server of the tests' own: cupsd with its configuration, spool
// and state under a temporary directory, listening on a socket there
// (CUPS_SERVER points at it), browsing off. It has two queues:
//  - "zlpdf": a PDF printer (A4 and Letter with margins, 300 and 600 dpi)
//    whose file: device writes each job's document into pdfOutput();
//  - "zlraw": a raw queue whose bytes a small capture backend writes into
//    rawOutput() (the server sends nothing to a file: device when no filter
//    runs, which is the case for raw data).
// One server per test program, made on first use and stopped at exit.
// Where a confinement profile keeps the system's cupsd away from the
// temporary directory, a copy of the binary runs instead.
#pragma once

#include "tests/support/wait.h"
#include "tests/support/xserver.h"

#include <cups/cups.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {

class PrivateCupsd {
public:
    static PrivateCupsd& instance()
    {
        static PrivateCupsd server;
        return server;
    }

    bool running() const { return pid_ > 0; }
    const std::string& whyNot() const { return whyNot_; }
    const std::string& root() const { return root_; }
    std::string pdfOutput() const { return root_ + "/out/pdf.out"; }
    std::string rawOutput() const { return root_ + "/out/raw.out"; }
    std::string socket() const { return root_ + "/run/cups.sock"; }

    // Runs lpadmin (or another client) against the server; its exit code.
    int client(const std::string& program, const std::vector<std::string>& args, std::string* out = nullptr) const
    {
        return runProgram(program, args, out);
    }
    bool addQueue(const std::string& name)
    {
        return client("lpadmin", {"-p", name, "-E", "-v", "zlcapture:" + root_ + "/out/" + name + ".out", "-m", "raw",
                                  "-D", "Queue " + name}) == 0;
    }
    bool removeQueue(const std::string& name) { return client("lpadmin", {"-x", name}) == 0; }

    // Removes what earlier jobs left in the output files.
    void clearOutput() const
    {
        std::error_code ec;
        std::filesystem::remove(pdfOutput(), ec);
        std::filesystem::remove(rawOutput(), ec);
    }

    // The job's state once it has left the queue (completed, cancelled or
    // aborted); 0 when it does not leave it in time.
    static int finalState(const char* queue, int id)
    {
        int state = 0;
        waitUntil([&] {
            cups_job_t* jobs = nullptr;
            int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
            for (int i = 0; i < n; ++i)
                if (jobs[i].id == id && jobs[i].state >= IPP_JSTATE_STOPPED)
                    state = jobs[i].state;
            cupsFreeJobs(n, jobs);
            return state >= IPP_JSTATE_CANCELED;
        });
        return state;
    }
    // The newest job of the queue, 0 when it has none.
    static int newestJob(const char* queue)
    {
        cups_job_t* jobs = nullptr;
        int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
        int id = 0;
        for (int i = 0; i < n; ++i)
            id = std::max(id, jobs[i].id);
        cupsFreeJobs(n, jobs);
        return id;
    }
    // A job attribute as text ("copies", "media", ...), empty when missing.
    static std::string jobAttribute(int id, const char* name)
    {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        std::string value;
        if (ipp_attribute_t* a = response ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr) {
            char text[256];
            ippAttributeString(a, text, sizeof text);
            value = text;
        }
        ippDelete(response);
        return value;
    }

private:
    PrivateCupsd()
    {
        char pattern[] = "/tmp/zlcupsXXXXXX";
        if (!mkdtemp(pattern)) {
            whyNot_ = "no temporary directory";
            return;
        }
        root_ = pattern;
        // The server's filters and backends run as another user when it
        // runs as root: they must reach the directories.
        chmod(root_.c_str(), 0755);
        for (const char* d : {"etc", "etc/ppd", "spool", "spool/tmp", "cache", "state", "log", "run", "out", "sbin",
                              "sbin/backend"})
            std::filesystem::create_directories(root_ + "/" + d);
        chmod((root_ + "/out").c_str(), 0777);
        writeConfiguration();
        setenv("CUPS_SERVER", socket().c_str(), 1);
        setenv("CUPS_SERVERROOT", (root_ + "/etc").c_str(), 1);
        if (!std::filesystem::exists("/usr/sbin/cupsd")) {
            whyNot_ = "no cupsd on this machine (install the cups package)";
            return;
        }
        std::string binary = "/usr/sbin/cupsd";
        if (confined()) {
            binary = root_ + "/cupsd";
            std::filesystem::copy_file("/usr/sbin/cupsd", binary);
        }
        if (!start(binary) && binary == "/usr/sbin/cupsd") {
            // A confinement we could not see: a copy is not confined.
            binary = root_ + "/cupsd";
            std::error_code ec;
            std::filesystem::copy_file("/usr/sbin/cupsd", binary, ec);
            start(binary);
        }
        if (!running()) {
            whyNot_ = "cupsd did not start: " + readAll(root_ + "/log/error_log");
            return;
        }
        if (client("lpadmin", {"-p", "zlpdf", "-E", "-v", "file:" + pdfOutput(), "-P", root_ + "/zltest.ppd", "-D",
                               "Test PDF printer", "-o", "media-default=iso_a4_210x297mm", "-o",
                               "printer-resolution-default=300dpi"}) != 0 ||
            client("lpadmin", {"-p", "zlraw", "-E", "-v", "zlcapture:" + rawOutput(), "-m", "raw", "-D",
                               "Test raw printer"}) != 0) {
            whyNot_ = "lpadmin could not add the test queues";
            stop();
        }
    }
    ~PrivateCupsd()
    {
        stop();
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
    }

    static std::string readAll(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static bool confined()
    {
        const std::string profiles = readAll("/sys/kernel/security/apparmor/profiles");
        return profiles.find("cupsd (enforce)") != std::string::npos;
    }

    bool start(const std::string& binary)
    {
        // The server goes with the test program, however that ends; it
        // keeps none of the program's output open.
        const std::string conf = root_ + "/etc/cupsd.conf", files = root_ + "/etc/cups-files.conf";
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(127);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execl(binary.c_str(), binary.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
            _exit(127);
        }
        if (pid_ <= 0) {
            pid_ = 0;
            return false;
        }
        const bool up = waitUntil([&] {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = 0;
                return true;
            }
            return accepting();
        });
        if (!up || !pid_) {
            stop();
            return false;
        }
        return true;
    }

    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }

    bool accepting() const
    {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket().c_str());
        bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (fd >= 0)
            close(fd);
        return ok;
    }

    void writeConfiguration() const
    {
        std::ofstream(root_ + "/etc/cupsd.conf") << "Listen " << socket() << "\n"
                                                 << "Browsing Off\nBrowseLocalProtocols none\nLogLevel warn\n"
                                                    "WebInterface No\nDefaultAuthType None\nMaxCopies 999\n"
                                                    "PreserveJobHistory Yes\n"
                                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                    "  </Limit>\n</Policy>\n";
        std::ofstream files(root_ + "/etc/cups-files.conf");
        files << "FileDevice Yes\nSandboxing Relaxed\n"
              << "ServerRoot " << root_ << "/etc\nRequestRoot " << root_ << "/spool\nCacheDir " << root_
              << "/cache\nStateDir " << root_ << "/state\nTempDir " << root_ << "/spool/tmp\nErrorLog " << root_
              << "/log/error_log\nAccessLog " << root_ << "/log/access_log\nPageLog " << root_
              << "/log/page_log\nServerBin " << root_ << "/sbin\nDataDir /usr/share/cups\n";
        if (geteuid() != 0)
            files << "User " << getuid() << "\nGroup " << getgid() << "\n";
        else
            files << "SystemGroup root\n";
        // The server's programs, and a backend that captures a job's data.
        for (const char* d : {"daemon", "filter", "cgi-bin", "monitor", "notifier", "driver"}) {
            std::error_code ec;
            std::filesystem::create_directory_symlink(std::string("/usr/lib/cups/") + d, root_ + "/sbin/" + d, ec);
        }
        const std::string backend = root_ + "/sbin/backend/zlcapture";
        std::ofstream(backend) << "#!/bin/sh\n"
                                  "if [ $# -eq 0 ]; then echo 'direct zlcapture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                                  "out=\"${DEVICE_URI#zlcapture:}\"\n"
                                  "if [ -n \"$6\" ]; then cat \"$6\" > \"$out\"; else cat > \"$out\"; fi\n";
        chmod(backend.c_str(), 0700);
        std::ofstream(root_ + "/zltest.ppd")
            << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
               "*LanguageEncoding: ISOLatin1\n*PCFileName: \"ZLTEST.PPD\"\n*Manufacturer: \"Zelmar\"\n"
               "*Product: \"(Test PDF Printer)\"\n*ModelName: \"Zelmar Test PDF Printer\"\n"
               "*ShortNickName: \"Zelmar Test PDF\"\n*NickName: \"Zelmar Test PDF Printer\"\n"
               "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n"
               "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
               "*cupsVersion: 2.4\n*cupsMaxCopies: 999\n"
               // Documents pass unchanged; a filter must run for a file: device to be written.
               "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 gziptoany\"\n"
               "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
               "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
               "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageSize\n"
               "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
               "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
               "*PageRegion Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
               "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 36 577 806\"\n"
               "*ImageableArea Letter/US Letter: \"18 36 594 756\"\n*DefaultPaperDimension: A4\n"
               "*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Letter/US Letter: \"612 792\"\n"
               "*OpenUI *Resolution/Resolution: PickOne\n*OrderDependency: 10 AnySetup *Resolution\n"
               "*DefaultResolution: 300dpi\n*Resolution 300dpi/300 DPI: \"<</HWResolution[300 300]>>setpagedevice\"\n"
               "*Resolution 600dpi/600 DPI: \"<</HWResolution[600 600]>>setpagedevice\"\n*CloseUI: *Resolution\n";
    }

    std::string root_;
    std::string whyNot_;
    pid_t pid_ = 0;
};

// In a test: the server, or the test is skipped with the reason.
#define ZL_REQUIRE_CUPSD()                                                                                          \
    do {                                                                                                            \
        if (!testing_support::PrivateCupsd::instance().running())                                                  \
            GTEST_SKIP() << "no private print server: " << testing_support::PrivateCupsd::instance().whyNot();     \
    } while (0)

} // namespace testing_support
