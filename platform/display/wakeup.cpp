#include "platform/display/wakeup.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace plat::display {

Wakeup::Wakeup() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Wakeup::~Wakeup()
{
    if (fd_ >= 0)
        close(fd_);
}

void Wakeup::signal()
{
    // Fails only when the counter is full, which wakes the reader all the same.
    const uint64_t one = 1;
    ssize_t n = write(fd_, &one, sizeof one);
    (void)n;
}

void Wakeup::clear()
{
    uint64_t count;
    ssize_t n = read(fd_, &count, sizeof count);
    (void)n;
}

} // namespace plat::display
