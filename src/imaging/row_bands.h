#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// How many bands of rows a picture of `pixels` pixels is worth splitting its work into: one
// under a megapixel (a thread costs more than it saves there, and the live picture's keying
// leaves the other core to the window), else one a core, at most four.
int rowBandsFor(std::int64_t pixels);

// The most bands forRowBands splits rows into, whatever it is asked.
inline constexpr int kMostRowBands = 16;

// Calls work(first, last) for `bands` consecutive bands of the rows [0, rows) (at most
// kMostRowBands, at most one a row), each on a thread of its own (this one does the first, and
// any band no thread could be started for), and returns when all have ended. An exception
// thrown in any band is thrown again here once every band has ended.
template <typename Work> void forRowBands(int rows, int bands, const Work& work) {
    bands = std::clamp(bands, 1, std::clamp(rows, 1, kMostRowBands));
    if (bands == 1) {
        work(0, rows);
        return;
    }
    std::vector<std::exception_ptr> failures(bands);
    const auto run = [&](int band) {
        try {
            work(static_cast<int>(std::int64_t(rows) * band / bands),
                 static_cast<int>(std::int64_t(rows) * (band + 1) / bands));
        } catch (...) {
            failures[band] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(bands - 1);
        int started = 1;
        try {
            for (; started < bands; ++started)
                threads.emplace_back(run, started);
        } catch (const std::system_error&) {
            // No more threads to be had: this one does the rest.
        }
        run(0);
        for (int band = started; band < bands; ++band)
            run(band);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}
