#pragma once

#include <chrono>
#include <map>
#include <mutex>

#include <QByteArray>

// Counts one kind of guess (a short code, a PIN) per client: a client may try `burst` times, then
// one more each `refill`. Guessing 6 characters from 32 at that pace takes far longer than any
// event. At most `mostClients` clients are followed; when that many are guessing at once, new
// ones wait too.
class ClientLimiter {
public:
    using Clock = std::chrono::steady_clock;

    ClientLimiter(int burst, Clock::duration refill, std::size_t mostClients = 4096);

    // Whether the client may guess now; a guess allowed is counted at once, so guesses sent
    // side by side are counted one by one too.
    bool take(const QByteArray& client, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double left = 0;
        Clock::time_point at;
    };
    double leftAt(const Bucket& bucket, Clock::time_point now) const;
    void forgetRested(Clock::time_point now);

    const int burst_;
    const Clock::duration refill_;
    const std::size_t mostClients_;
    std::mutex mutex_;
    std::map<QByteArray, Bucket> clients_;
};
