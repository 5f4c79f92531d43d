#pragma once

#include <QStringView>

// Reads the whole number at the start of a text: the one rule the program uses wherever a number is
// typed or stored as text.
//
// Full-width forms (U+FF01..U+FF5E) and the ideographic space (U+3000) count as their ASCII twins,
// so "－３" is -3. Leading white space (space, tab, line feed, carriage return, vertical tab, form
// feed) is skipped, then an optional '+' or '-' and the decimal digits after it are read; whatever
// follows is ignored ("12abc" is 12, "0x10" is 0). A text without digits is 0. A number beyond the
// int range is clamped to INT_MAX or INT_MIN ("99999999999" is INT_MAX).
int numberFromText(QStringView text);
