/*
 * Limits how often each client may act, with a bucket of up to burst_ takes that regains one every
 * refill_, worked out from elapsed time.
 */
#include "sharing/client_limiter.h"

#include <algorithm>

ClientLimiter::ClientLimiter(int burst, Clock::duration refill, std::size_t mostClients)
    : burst_(burst), refill_(refill), mostClients_(mostClients) {}

double ClientLimiter::leftAt(const Bucket& bucket, Clock::time_point now) const {
    const double regained =
        std::chrono::duration<double>(now - bucket.at) / std::chrono::duration<double>(refill_);
    // With a refill of 2 s, 3 s regain 1.5; a time before the bucket's regains nothing.
    return std::min<double>(burst_, bucket.left + std::max(0.0, regained));
}

bool ClientLimiter::take(const QByteArray& client, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = clients_.find(client);
    if (it == clients_.end()) {
        if (clients_.size() >= mostClients_)
            forgetRested(now);
        if (clients_.size() >= mostClients_)
            return false;
        it = clients_.emplace(client, Bucket{double(burst_), now}).first;
    }
    const double left = leftAt(it->second, now);
    if (left < 1.0)
        return false;
    it->second = {left - 1.0, now};
    return true;
}

void ClientLimiter::forgetRested(Clock::time_point now) {
    // A full bucket equals a new client's, so forgetting it changes no answer.
    std::erase_if(clients_, [&](const auto& entry) { return leftAt(entry.second, now) >= burst_; });
}
