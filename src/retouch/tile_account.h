#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Counts the bytes held by the pixel blocks of one undo history and refuses a block that would
// take it past its limit, as if memory had run out (std::bad_alloc). A block gives its bytes back
// when the last state sharing it is dropped, so the account always holds what is alive.
class TileAccount : public std::enable_shared_from_this<TileAccount> {
public:
    using Block = std::shared_ptr<const std::vector<std::uint8_t>>;

    static std::shared_ptr<TileAccount> create() {
        return std::shared_ptr<TileAccount>(new TileAccount());
    }

    // A block holding these bytes; throws std::bad_alloc when over the limit or out of memory.
    Block store(std::vector<std::uint8_t>&& bytes);

    std::size_t heldBytes() const { return held_; }
    std::size_t limit() const { return limit_; }
    void setLimit(std::size_t bytes) { limit_ = bytes; }

private:
    TileAccount() = default;

    std::size_t held_ = 0;
    std::size_t limit_ = SIZE_MAX;
};
