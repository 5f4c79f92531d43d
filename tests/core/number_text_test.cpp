/*
 * Pins down how numberFromText() reads an int from the start of a text: leading white space is
 * skipped, one sign may follow, then digits are taken until something else comes. Text without
 * such a number gives 0, and numbers beyond the range of int stop at its ends.
 */
#include "core/number_text.h"

#include <climits>

#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(NumberFromText, ReadsTheLeadingNumber) {
    // "0x10" gives 0 because reading ends at the x, and "+-3" and "- 3" give 0 because a digit
    // must follow the sign directly. 2147483648 is one above INT_MAX and must give INT_MAX, not
    // wrap round to a negative number.
    const struct {
        const char16_t* text;
        int expected;
    } cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"12", 12},
        {u"12abc", 12},
        {u"1,2", 1},
        {u" 255", 255},
        {u"  -7", -7},
        {u"\t\n\r\v\f9", 9},
        {u"+5", 5},
        {u"-0", 0},
        {u"007", 7},
        {u"0x10", 0},
        {u"-", 0},
        {u"+-3", 0},
        {u"- 3", 0},
        {u"3 4", 3},
        {u"\u00A07", 0},                         // no-break space is not white space here
        {u"\uFF11\uFF12", 12},                   // full-width digits
        {u"\uFF0D\uFF13", -3},                   // full-width minus
        {u"\uFF0B\uFF18", 8},                    // full-width plus
        {u"\u3000\u3000\uFF14\uFF12\uFF41", 42}, // ideographic spaces, trailing full-width letter
        {u"\uFF11"
         u"2\uFF13",
         123},          // mixed widths
        {u"\u0661", 0}, // other scripts' digits are not digits
        {u"2147483647", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"2147483648", INT_MAX},
        {u"-2147483649", INT_MIN},
        {u"99999999999", INT_MAX},
        {u"-99999999999999999999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(numberFromText(text), c.expected) << qPrintable(text);
    }
}

} // namespace
