/*
 * Picks the band count; a core count reported as 0 gives one.
 */
#include "imaging/row_bands.h"

int rowBandsFor(std::int64_t pixels) {
    if (pixels < 1'000'000)
        return 1;
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}
