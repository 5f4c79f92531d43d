/*
 * Feeds command lines to parseKeyerArguments and checks the outcome, which is either a filled set
 * of options or an error text. The lines are written as single strings and cut at blanks by split,
 * so no program is started and no named file has to exist.
 */
#include <gtest/gtest.h>

#include "keyer/keyer_options.h"

namespace {

// Runs of blanks count as one and no argument can contain a blank, as there is no quoting.
QStringList split(const char* line) {
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

TEST(KeyerOptions, ReadsEveryOption) {
    const KeyerArguments parsed = parseKeyerArguments(
        split("--batch --key 00b140 --background bg.jpg --alpha mattes --exact --tolerance 40 "
              "--force in out"));
    // The options are dereferenced below, so a failed parse has to end the test here.
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    const KeyerOptions& o = *parsed.options;
    EXPECT_TRUE(o.batch);
    EXPECT_EQ(o.keyColour, colourFromRgb(0x00, 0xB1, 0x40));
    EXPECT_EQ(o.backgroundFile, u"bg.jpg");
    EXPECT_EQ(o.alphaPath, u"mattes");
    EXPECT_TRUE(o.exact);
    EXPECT_EQ(o.tolerance, 40);
    EXPECT_TRUE(o.force);
    EXPECT_EQ(o.input, u"in");
    EXPECT_EQ(o.output, u"out");
}

TEST(KeyerOptions, DefaultsAreAutoKeyWhiteBackgroundAndTheBoothTolerance) {
    const KeyerArguments parsed = parseKeyerArguments(split("--key auto a.jpg b.png"));
    ASSERT_TRUE(parsed.options);
    // "auto" leaves the key colour unset instead of storing a special colour.
    EXPECT_FALSE(parsed.options->keyColour);
    EXPECT_EQ(parsed.options->plainColour, kWhite);
    EXPECT_TRUE(parsed.options->backgroundFile.isEmpty());
    EXPECT_EQ(parsed.options->tolerance, 85);
    EXPECT_FALSE(parsed.options->exact || parsed.options->force || parsed.options->batch);
}

TEST(KeyerOptions, RefusesWhatCannotBeMeant) {
    // Each line breaks one rule. The tolerances 0 and 101 lie just outside the accepted range, and
    // "4x" shows that a number followed by other characters is not cut down to 4.
    const char* cases[] = {
        "--background bg.jpg --colour 102030 a.jpg b.jpg", // two backgrounds
        "--colour 12345G a.jpg b.jpg",                     // not hexadecimal
        "--colour 1234567 a.jpg b.jpg",                    // seven digits
        "--key green a.jpg b.jpg",
        "--tolerance 0 a.jpg b.jpg",
        "--tolerance 101 a.jpg b.jpg",
        "--tolerance 4x a.jpg b.jpg",
        "--frobnicate a.jpg b.jpg",
        "a.jpg",               // no output
        "a.jpg b.jpg c.jpg",   // one too many
        "a.jpg b.jpg --alpha", // option without its value
    };
    for (const char* line : cases) {
        const KeyerArguments parsed = parseKeyerArguments(split(line));
        EXPECT_FALSE(parsed.options) << line;
        EXPECT_FALSE(parsed.error.isEmpty()) << line;
        // Messages must fit on one line, as the program tests count the line feeds on the error
        // stream.
        EXPECT_FALSE(parsed.error.contains(u'\n')) << line;
    }
}

TEST(KeyerOptions, HelpAndNamesAfterTheEndOfOptions) {
    EXPECT_TRUE(parseKeyerArguments(split("--help")).helpRequested);
    // After "--" a name with leading dashes is taken as a file, where "--frobnicate" above is
    // refused as an option.
    const KeyerArguments parsed = parseKeyerArguments(split("-- --odd-name.jpg out.png"));
    ASSERT_TRUE(parsed.options);
    EXPECT_EQ(parsed.options->input, u"--odd-name.jpg");
    // A leading # and mixed upper and lower case digits are both accepted.
    EXPECT_EQ(parseHexColour(QStringLiteral("#FfA001")), colourFromRgb(0xFF, 0xA0, 0x01));
}

} // namespace
