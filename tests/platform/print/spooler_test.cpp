// The spooler's lists against the tests' own print server.
#include "platform/api/spooler.h"
#include "tests/support/cupsd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <sstream>
#include <thread>

using testing_support::PrivateCupsd;

namespace {

// The first call, with no buffer, learns the needed size; the second fills a buffer of that size,
// or of size when one is given.
std::vector<BYTE> enumerate(bool queues, ULONG& returned, ULONG& total, SPLERR& rc, ULONG size = 0)
{
    ULONG needed = 0;
    // SplEnumQueue and SplEnumDevice must have the same type for the conditional to choose between
    // them.
    auto call = queues ? SplEnumQueue : SplEnumDevice;
    // The first call is made only for needed; its return code and counts are overwritten by the
    // second.
    call(nullptr, 3, nullptr, 0, &returned, &total, &needed, nullptr);
    std::vector<BYTE> buffer(size ? size : needed);
    rc = call(nullptr, 3, buffer.data(), static_cast<ULONG>(buffer.size()), &returned, &total, &needed, nullptr);
    return buffer;
}

// lpstat -e prints one queue name per line; blank lines are skipped so they cannot add an empty
// name.
std::set<std::string> lpstatNames()
{
    std::string out;
    PrivateCupsd::instance().client("lpstat", {"-e"}, &out);
    std::istringstream lines(out);
    std::set<std::string> names;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            names.insert(line);
    return names;
}

} // namespace

TEST(Spooler, QueuesAreWhatTheServerHas)
{
    ZL_REQUIRE_CUPSD();
    ULONG returned = 0, total = 0;
    SPLERR rc = 0;
    std::vector<BYTE> buffer = enumerate(true, returned, total, rc);
    ASSERT_EQ(rc, NO_ERROR);
    // The buffer has the size asked for, so every queue fits.
    EXPECT_EQ(returned, total);
    auto* q = reinterpret_cast<PRQINFO3*>(buffer.data());
    std::set<std::string> names;
    for (ULONG i = 0; i < returned; ++i)
        names.insert(q[i].pszName);
    EXPECT_EQ(names, lpstatNames());
    for (ULONG i = 0; i < returned; ++i) {
        const std::string name = q[i].pszName;
        if (name == "zlpdf") {
            // The driver name is "CUPS." followed by the printer's device name.
            EXPECT_STREQ(q[i].pszDriverName, "CUPS.Zelmar Test PDF Printer");
            EXPECT_STREQ(q[i].pszComment, "Test PDF printer");
            EXPECT_STREQ(q[i].pszPrinters, "zlpdf");
            EXPECT_EQ(q[i].pDriverData->lVersion, JOBPROPS_VERSION);
        }
    }

    buffer = enumerate(false, returned, total, rc);
    ASSERT_EQ(rc, NO_ERROR);
    auto* p = reinterpret_cast<PRDINFO3*>(buffer.data());
    names.clear();
    for (ULONG i = 0; i < returned; ++i) {
        names.insert(p[i].pszPrinterName);
        if (std::string(p[i].pszPrinterName) == "zlpdf") {
            // The device's logical address is a file: URI of the test server's PDF output path.
            EXPECT_EQ(std::string(p[i].pszLogAddr), "file:" + PrivateCupsd::instance().pdfOutput());
        }
    }
    EXPECT_EQ(names, lpstatNames());

    ULONG needed = 0;
    // Only level 3 is answered; a remote computer name is refused.
    EXPECT_EQ(SplEnumQueue(nullptr, 2, nullptr, 0, &returned, &total, &needed, nullptr), ERROR_INVALID_LEVEL);
    char remote[] = "elsewhere";
    EXPECT_EQ(SplEnumQueue(remote, 3, nullptr, 0, &returned, &total, &needed, nullptr), ERROR_INVALID_PARAMETER);
}

// The buffer is sized for the queues before zlgrown is added, but the length passed is still
// needed; the 256 extra bytes of 0xEE must stay untouched.
TEST(Spooler, AQueueAddedBetweenTheTwoCallsIsNotWrittenPastTheBuffer)
{
    ZL_REQUIRE_CUPSD();
    ULONG returned = 0, total = 0, needed = 0;
    SplEnumQueue(nullptr, 3, nullptr, 0, &returned, &total, &needed, nullptr);
    const ULONG before = total;
    ASSERT_TRUE(PrivateCupsd::instance().addQueue("zlgrown"));
    std::vector<BYTE> buffer(needed + 256, 0xEE);
    // With one more queue than the buffer holds, the call returns ERROR_MORE_DATA, the new total
    // and fewer records.
    EXPECT_EQ(SplEnumQueue(nullptr, 3, buffer.data(), needed, &returned, &total, &needed, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(total, before + 1);
    EXPECT_LT(returned, total);
    EXPECT_TRUE(std::all_of(buffer.end() - 256, buffer.end(), [](BYTE b) { return b == 0xEE; }));
    // Removes the added queue so that later tests see only the server's own queues.
    EXPECT_TRUE(PrivateCupsd::instance().removeQueue("zlgrown"));
}

TEST(Spooler, WithoutAServerTheListsAreEmptyAtOnce)
{
    const char* was = std::getenv("CUPS_SERVER");
    const std::string saved = was ? was : "";
    setenv("CUPS_SERVER", "/nonexistent/zl/cups.sock", 1);
    // Starting at 1 shows that the call itself wrote the zeros.
    ULONG returned = 1, total = 1, needed = 1;
    SPLERR rc = 1;
    const auto start = std::chrono::steady_clock::now();
    // A thread of its own: the print library reads the server once per thread.
    std::thread([&] { rc = SplEnumQueue(nullptr, 3, nullptr, 0, &returned, &total, &needed, nullptr); }).join();
    const auto spent = std::chrono::steady_clock::now() - start;
    // CUPS_SERVER is restored before the checks, and unset when it was not set before.
    if (was)
        setenv("CUPS_SERVER", saved.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    EXPECT_EQ(rc, NO_ERROR);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(needed, 0u);
    // Under 5 s shows the missing server gives an answer at once, not after waiting.
    EXPECT_LT(spent, std::chrono::seconds(5));
}
