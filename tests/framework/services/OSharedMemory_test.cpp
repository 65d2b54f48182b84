/*
 * Tests shared memory: how a name maps to the system name, opening a block another object made,
 * the block ending with its last user, and zero-filled unnamed and private allocations of several
 * pages.
 */
#include "framework/services/OMemory.h"
#include "framework/services/OSharedMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

const OAttr kReadWrite = OSharedMemory::read | OSharedMemory::write | OSharedMemory::commit;

std::string uniqueName(const char* what)
{
    return std::string("zltest\\") + what + "\\" + std::to_string(getpid());
}

} // namespace

TEST(OSharedMemory, BackslashesBecomeDotsInTheSystemNameOnly)
{
    std::string name = uniqueName("dots");
    OSharedMemory block(64, name.c_str(), kReadWrite);
    ASSERT_NE(block.getBaseAddress(), nullptr);
    std::string systemName = "\\SHAREMEM\\" + name;
    // The expected system name is the prefix plus the name with each backslash after the prefix
    // turned into a dot: zltest\dots\123 becomes \SHAREMEM\zltest.dots.123.
    for (size_t i = std::string("\\SHAREMEM\\").size(); i < systemName.size(); ++i)
        if (systemName[i] == '\\')
            systemName[i] = '.';
    PVOID same = nullptr;
    // Opening the system name directly gives the same address; the free drops only this extra
    // access.
    ASSERT_EQ(DosGetNamedSharedMem(&same, systemName.c_str(), PAG_READ), NO_ERROR);
    EXPECT_EQ(same, block.getBaseAddress());
    DosFreeMem(same);

    char buffer[128];
    // The name comes back with its backslashes; a buffer exactly as long as the name has no room
    // for the terminator.
    EXPECT_EQ(block.getName(buffer, sizeof buffer), 1u);
    EXPECT_EQ(std::string(buffer), name);
    EXPECT_EQ(block.getName(buffer, static_cast<ULONG>(name.size())), 0u); // no room for the zero
    EXPECT_EQ(block.verifyName(name.c_str()), 1u);
    EXPECT_EQ(block.verifyName(systemName.c_str()), 0u);
    EXPECT_EQ(block.verifyName(nullptr), 0u);
}

TEST(OSharedMemory, OpenCloseAndFailures)
{
    std::string name = uniqueName("open");
    auto* owner = new OSharedMemory(16, name.c_str(), kReadWrite);
    static_cast<char*>(owner->getBaseAddress())[3] = 'q';

    OSharedMemory second;
    EXPECT_EQ(second.create(16, name.c_str(), kReadWrite), 0u); // the name is taken
    EXPECT_EQ(second.verifyName(""), 1u);
    ASSERT_EQ(second.open(name.c_str(), kReadWrite), 1u);
    EXPECT_EQ(static_cast<char*>(second.getBaseAddress())[3], 'q');
    EXPECT_EQ(second.close(), 1u);
    EXPECT_EQ(second.close(), 0u);
    EXPECT_EQ(second.getBaseAddress(), nullptr);

    // second was closed, so deleting owner leaves no access and the open fails.
    delete owner; // the last access: the block is gone
    EXPECT_EQ(second.open(name.c_str(), kReadWrite), 0u);
    // A null name and a name of CCHMAXSHAREMEMNAME characters are both refused.
    EXPECT_EQ(second.create(16, nullptr, kReadWrite), 0u);
    std::string tooLong(CCHMAXSHAREMEMNAME, 'n');
    EXPECT_EQ(second.create(16, tooLong.c_str(), kReadWrite), 0u);
}

TEST(OSharedMemory, UnnamedAndPrivateBlocks)
{
    for (void* (*allocate)(ULONG) : {&OSharedMemory::alloc, &OMemory::memAllocMem}) {
        auto* p = static_cast<unsigned char*>(allocate(8192));
        ASSERT_NE(p, nullptr);
        // Checks the first byte, the last one of the first page and the last one of the second
        // page; writing the last byte shows all 8192 bytes can be used.
        EXPECT_EQ(p[0] | p[4095] | p[8191], 0);
        p[8191] = 1;
        if (allocate == &OMemory::memAllocMem)
            EXPECT_EQ(OMemory::memFreeMem(p), NO_ERROR);
        else
            OSharedMemory::free(p);
    }
    // A zero size gives null, and freeing null gives ERROR_INVALID_ADDRESS.
    EXPECT_EQ(OMemory::memAllocMem(0), nullptr);
    EXPECT_EQ(OMemory::memFreeMem(nullptr), ERROR_INVALID_ADDRESS);
}
