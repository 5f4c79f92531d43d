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

// Found by fuzzing: a text whose last line ends in a lone CR (a CR LF file cut short) and whose
// first line break is CR LF got a second CR on that line when a key was added after it, so the
// value read back with a CR at its end.
TEST(IniDocument, AddingAKeyAfterALastLineEndingInCrKeepsItsValue) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"\xEF\xBB\xBF\r\n[Booth]\r\nSkin=5\r", "\xEF\xBB\xBF\r\n[Booth]\r\nSkin=5\r\nMode=1\r\n"},
        {"[Booth]\nSkin=5\r", "[Booth]\nSkin=5\r\nMode=1\n"},
        {"[Booth]\r\nSkin=5", "[Booth]\r\nSkin=5\r\nMode=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        IniDocument document{QByteArray(c.text)};
        document.setValue(u"Booth", u"Mode", u"1");
        EXPECT_EQ(document.text(), QByteArray(c.expected));
        EXPECT_EQ(document.value(u"Booth", u"Skin"), QByteArray("5"));
        EXPECT_EQ(document.value(u"Booth", u"Mode"), QByteArray("1"));
    }
}

} // namespace
