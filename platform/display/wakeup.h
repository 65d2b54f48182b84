// Waking a thread that waits in poll(): any thread signals, the waiting
// thread sees its descriptor readable and clears it. An eventfd, so that a
// signal never blocks and never needs the window system: a thread that owns
// a display library is woken without calling into that library.
#pragma once

namespace plat::display {

class Wakeup {
public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // False when the descriptor could not be made.
    bool valid() const { return fd_ >= 0; }
    // For poll(): readable once signalled, until cleared.
    int fd() const { return fd_; }
    // From any thread; never blocks.
    void signal();
    // Takes every signal so far.
    void clear();

private:
    int fd_ = -1;
};

} // namespace plat::display
