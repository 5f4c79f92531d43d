#include "sharing/client_limiter.h"

#include <algorithm>

ClientLimiter::ClientLimiter(int burst, Clock::duration refill, std::size_t mostClients)
    : burst_(burst), refill_(refill), mostClients_(mostClients) {}

double ClientLimiter::leftAt(const Bucket& bucket, Clock::time_point now) const {
    const double regained = std::chrono::duration<double>(now - bucket.at) /
                            std::chrono::duration<double>(refill_);
    return std::min<double>(burst_, bucket.left + std::max(0.0, regained));
}

bool ClientLimiter::allows(const QByteArray& client, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const auto it = clients_.find(client);
    if (it != clients_.end())
        return leftAt(it->second, now) >= 1.0;
    if (clients_.size() >= mostClients_)
        forgetRested(now);
    return clients_.size() < mostClients_;
}

void ClientLimiter::missed(const QByteArray& client, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = clients_.find(client);
    if (it == clients_.end()) {
        if (clients_.size() >= mostClients_)
            forgetRested(now);
        if (clients_.size() >= mostClients_)
            return;
        it = clients_.emplace(client, Bucket{double(burst_), now}).first;
    }
    it->second.left = std::max(0.0, leftAt(it->second, now) - 1.0);
    it->second.at = now;
}

void ClientLimiter::forgetRested(Clock::time_point now) {
    std::erase_if(clients_, [&](const auto& entry) { return leftAt(entry.second, now) >= burst_; });
}
