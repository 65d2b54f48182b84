/*
 * Tests the named pipe wrappers: a message-mode server and client passing data both ways, the
 * arguments create and open refuse, a last error that is cleared once read, and the instance count
 * a server reports. Pipe names carry the process id so test runs side by side get separate pipes.
 */
#include "framework/services/ONPipe.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

std::string uniquePipe(const char* what)
{
    return std::string("zltest\\") + what + "\\" + std::to_string(getpid());
}

// Duplex access, message type and message read mode, shared by the tests.
const ONPSOpenMode kDuplex(NP_ACCESS_DUPLEX);
const ONPMode kMessages = ONPipe::typeMessage | ONPipe::readModeMessage;

} // namespace

TEST(ONPipe, MessagesThroughServerAndClient)
{
    std::string name = uniquePipe("round");
    // One instance with 512-byte buffers each way; until a client opens, the state reads
    // listening.
    ONPipeServer server(name.c_str(), kDuplex, kMessages, 1, 512, 512);
    ONPipe::State state{};
    ASSERT_EQ(server.queryPipeState(&state), NO_ERROR);
    EXPECT_EQ(state, ONPipe::listening);

    ONPipeClient client(nullptr, name.c_str(), ONPipe::readModeMessage);
    ONPMode mode;
    ASSERT_EQ(client.queryMode(mode), NO_ERROR);
    // The expected mode is the read mode, the message type and the server's instance count of 1,
    // ORed together.
    EXPECT_EQ(mode(), NP_READMODE_MESSAGE | NP_TYPE_MESSAGE | 1u);
    EXPECT_EQ(server.connect(), NO_ERROR);

    ULONG n = 0;
    ASSERT_EQ(client.write("hello", 5, &n), NO_ERROR);
    ASSERT_EQ(server.queryCurrentMessageByteCount(&n), NO_ERROR);
    EXPECT_EQ(n, 5u);
    char buffer[8] = {};
    // Peeking 3 bytes leaves the message in the pipe, so the read below still gets all 5.
    ASSERT_EQ(server.queryCurrentMessageData(buffer, 3, &n), NO_ERROR);
    EXPECT_EQ(std::string(buffer, n), "hel");
    ASSERT_EQ(server.read(buffer, sizeof buffer, &n), NO_ERROR);
    EXPECT_EQ(std::string(buffer, n), "hello");

    OEventSem sem;
    // Key 1 ties the event to the pipe, so the server's write posts it; the wait allows 10
    // seconds.
    ASSERT_EQ(client.setSem(sem, 1), NO_ERROR);
    ASSERT_EQ(server.write("ok", 2, &n), NO_ERROR);
    EXPECT_EQ(sem.wait(10000), NO_ERROR);
    ASSERT_EQ(client.read(buffer, sizeof buffer, &n), NO_ERROR);
    EXPECT_EQ(std::string(buffer, n), "ok");
    EXPECT_EQ(server.disconnect(), NO_ERROR);
    ASSERT_EQ(client.queryPipeState(&state), NO_ERROR);
    // After the server disconnects, the client sees the pipe closing.
    EXPECT_EQ(state, ONPipe::closing);
}

TEST(ONPipe, RefusedArguments)
{
    ONPipeClient client;
    EXPECT_EQ(client.open("server", nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(client.open(nullptr, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(client.wait(nullptr, nullptr, 0), ERROR_INVALID_PARAMETER);
    // A 122-character name is refused, not cut.
    EXPECT_EQ(client.open(nullptr, std::string(122, 'p').c_str()), ERROR_OUT_OF_STRUCTURES);
    EXPECT_EQ(client.open(), 1);

    ONPipeServer server;
    EXPECT_EQ(server.create(nullptr, kDuplex, kMessages, 1, 0, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(server.create(std::string(122, 'p').c_str(), kDuplex, kMessages, 1, 0, 0), ERROR_OUT_OF_STRUCTURES);
    // A count of 256 instances is refused.
    EXPECT_EQ(server.create(uniquePipe("count").c_str(), kDuplex, kMessages, 256, 0, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(server.open(), 1);
}

TEST(ONPipe, LastErrorIsReportedOnce)
{
    ONPipeClient unopened;
    ONPipe::State state{};
    EXPECT_EQ(unopened.queryPipeState(&state), ERROR_INVALID_HANDLE);
    EXPECT_EQ(unopened.getLastError(), ERROR_INVALID_HANDLE);
    // Reading the last error clears it, so a second read gets 0.
    EXPECT_EQ(unopened.getLastError(), 0);
    EXPECT_EQ(unopened.close(), ERROR_INVALID_HANDLE);
    // The failing close leaves the last error cleared.
    EXPECT_EQ(unopened.getLastError(), 0); // nothing was closed
}

TEST(ONPipe, InstanceCounts)
{
    std::string name = uniquePipe("instances");
    struct Case {
        ULONG instances;
        int reported;
    } cases[] = {{3, 3}, {NP_UNLIMITED_INSTANCES, -1}};
    for (const Case& c : cases) {
        ONPipeServer server(name.c_str(), kDuplex, ONPipe::typeByte, c.instances, 0, 0);
        int count = 0;
        ASSERT_EQ(server.queryInstanceCount(&count), NO_ERROR);
        EXPECT_EQ(count, c.reported);
        EXPECT_EQ(server.close(), NO_ERROR);
        EXPECT_EQ(server.getLastError(), NO_ERROR);
    }
}
