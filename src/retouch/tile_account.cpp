#include "retouch/tile_account.h"

#include <new>

TileAccount::Block TileAccount::store(std::vector<std::uint8_t>&& bytes) {
    const std::size_t size = bytes.capacity();
    if (size > limit_ || held_ > limit_ - size)
        throw std::bad_alloc();
    const auto* raw = new const std::vector<std::uint8_t>(std::move(bytes));
    held_ += size;
    // The deleter keeps the account alive, so a block may outlive the history that made it. If
    // the shared pointer cannot be made, the deleter runs at once and gives the bytes back.
    std::shared_ptr<TileAccount> self = shared_from_this();
    return Block(raw, [self, size](const std::vector<std::uint8_t>* freed) {
        self->held_ -= size;
        delete freed;
    });
}
