#include "core/ini_document.h"

#include <gtest/gtest.h>

namespace {

TEST(IniDocument, ValuesLoseOnePairOfMatchingQuotes) {
    const struct {
        const char* stored;
        const char* read;
    } cases[] = {
        {R"("255")", "255"},
        {"'255'", "255"},
        {R"( "255" )", "255"},    // blanks go first, then the quotes
        {R"(" 255 ")", " 255 "},  // blanks inside the quotes stay
        {R"("255')", R"("255')"}, // mismatched: kept
        {R"("")", ""},            // empty
        {"''", ""},
        {R"(")", R"(")"}, // a lone quote
        {"'", "'"},
        {R"(""255"")", R"("255")"},     // only one pair
        {R"(a "b" c)", R"(a "b" c)"},   // quotes inside a value
        {R"("a" b "c")", R"(a" b "c)"}, // the outermost pair, even with quotes between
        {R"(255")", R"(255")"},
    };
    for (const auto& c : cases) {
        const IniDocument document(QByteArray("[pzsz]\nysz=") + c.stored + '\n');
        EXPECT_EQ(document.value(u"pzsz", u"ysz"), QByteArray(c.read)) << c.stored;
    }
}

TEST(IniDocument, QuotedValuesAreWrittenAsGiven) {
    IniDocument document("[pzsz]\nysz='1'\n");
    document.setValue(u"pzsz", u"ysz", u"\"255\"");
    EXPECT_EQ(document.text(), "[pzsz]\nysz=\"255\"\n");
    EXPECT_EQ(document.value(u"pzsz", u"ysz"), QByteArray("255"));
}

} // namespace
