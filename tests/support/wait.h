// Waiting for a condition in tests: poll it, with a generous limit, instead
// of sleeping for a guessed time.
#pragma once

#include <chrono>
#include <thread>

namespace testing_support {

template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testing_support
