#include "core/number_text.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Full-width forms and the ideographic space read as their ASCII twins.
char16_t toAscii(char16_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) {
        return static_cast<char16_t>(c - 0xFF01 + 0x21);
    }
    return c == 0x3000 ? u' ' : c;
}

// The white space C's atoi skips, after the full-width mapping.
bool isLeadingSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

int numberFromText(QStringView text) {
    qsizetype i = 0;
    const auto at = [&](qsizetype k) { return toAscii(text[k].unicode()); };
    while (i < text.size() && isLeadingSpace(at(i))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (at(i) == u'+' || at(i) == u'-')) {
        negative = at(i) == u'-';
        ++i;
    }
    // The magnitude saturates at the limit of its sign, so long digit runs cannot overflow.
    const std::int64_t limit = negative ? -std::int64_t{INT_MIN} : std::int64_t{INT_MAX};
    std::int64_t magnitude = 0;
    for (; i < text.size() && isDigit(at(i)); ++i) {
        magnitude = std::min(magnitude * 10 + (at(i) - u'0'), limit);
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}
