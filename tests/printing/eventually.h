#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Polls `condition` every `step` until it holds or `timeout` has passed; whether it held. Unlike
// PrintQueue::waitFor, the condition may call the queue.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10),
                       std::chrono::milliseconds step = std::chrono::milliseconds(5)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}
