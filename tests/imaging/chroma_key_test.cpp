/*
 * Checks the key mask, the mask blend and the colour text helper in three ways: hand-computed
 * cases, boundary and refusal cases, and comparison with the slower reference functions on random
 * or exhaustive input. Images are raw byte buffers with 54 header bytes followed by rows of blue,
 * green, red triples, each row padded to its stride. Mask building and blending share one
 * convention: a mask byte of 0 marks backdrop and selects the background, while 255 marks the kept
 * subject and selects the foreground. The kernel test goes below buildKeyMask and runs the pixel
 * comparison directly at each supported level.
 */
#include "imaging/chroma_key.h"

#include <random>

#include <gtest/gtest.h>

#include "chroma_key_reference.h"
#include "imaging/chroma_key_kernels.h"
#include "imaging/colour.h"

namespace {

// An image of the given grid whose every pixel is (red, green, blue) and whose row fill bytes
// are 0xAB, so that a fill byte that gets written shows.
ImageBytes solidImage(int width, int height, int red, int green, int blue) {
    // The blank image supplies a header that fits the grid, so just the bytes from offset 54
    // onward are overwritten here.
    std::vector<std::uint8_t> b = ImageBytes::blank(width, height).bytes();
    const std::size_t stride = ImageBytes::strideFor(width);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = b.data() + 54 + stride * y;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(blue);
            row[3 * x + 1] = static_cast<std::uint8_t>(green);
            row[3 * x + 2] = static_cast<std::uint8_t>(red);
        }
        // At width 5 the pixels take 15 bytes of a 16-byte stride, so this loop writes the single
        // byte at index 15.
        for (std::size_t i = width * 3; i < stride; ++i)
            row[i] = 0xAB;
    }
    return ImageBytes(std::move(b));
}

// Header positions are filled with noise too, so the result is no valid image file. It suits
// functions that take the grid as arguments or work purely byte by byte.
ImageBytes randomBytes(std::size_t n, std::mt19937& rng) {
    std::vector<std::uint8_t> b(n);
    for (auto& v : b)
        v = static_cast<std::uint8_t>(rng());
    return ImageBytes(std::move(b));
}

struct MaskCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // hold only letters, digits or underscores.
    const char* name;
    int red, green, blue; // the subject's single pixel
    std::uint32_t key;
    int tolerance;
    // 0 for backdrop, 255 for a kept pixel. The test widens it to the 24-bit value of a whole mask
    // pixel, because a pixel's three mask bytes are equal.
    std::uint8_t expected;
};

class KeyMaskCases : public ::testing::TestWithParam<MaskCase> {};

// The fixed expectation pins the rule on one pixel, and the comparison with the reference then
// covers the whole buffer, including header and fill bytes.
TEST_P(KeyMaskCases, PixelIsBackdropOnlyStrictlyWithinTolerance) {
    const MaskCase c = GetParam();
    const ImageBytes subject = solidImage(3, 2, c.red, c.green, c.blue);
    const ImageBytes mask = buildKeyMask(subject, 3, 2, c.key, c.tolerance);
    ASSERT_EQ(mask.size(), subject.size());
    EXPECT_EQ(mask.pixel(0, 0), c.expected ? 0xFFFFFFu : 0u);
    EXPECT_EQ(mask, referenceKeyMask(subject, 3, 2, c.key, c.tolerance));
}

const std::uint32_t kGreenKey = colourFromRgb(20, 176, 42);

// A pixel is backdrop when each channel differs from the key by less than the tolerance. With red
// 20 in the key, 104 differs by 84 and matches at 85, while 105 differs by 85 and does not. Hence
// zero and negative tolerances match nothing, not even the key itself, and 256 matches everything
// because no difference exceeds 255. The two int extremes would expose overflow in the range
// arithmetic. The lowest is spelled as a subtraction because 2147483648 does not fit an int
// literal.
INSTANTIATE_TEST_SUITE_P(
    Tolerances, KeyMaskCases,
    ::testing::Values(MaskCase{"difference84", 104, 176, 42, kGreenKey, 85, 0},
                      MaskCase{"difference85", 105, 176, 42, kGreenKey, 85, 255},
                      MaskCase{"blueOff", 20, 176, 127, kGreenKey, 85, 255},
                      MaskCase{"exactAtTolerance1", 20, 176, 42, kGreenKey, 1, 0},
                      MaskCase{"offByOneAtTolerance1", 20, 177, 42, kGreenKey, 1, 255},
                      MaskCase{"exactAtTolerance0", 20, 176, 42, kGreenKey, 0, 255},
                      MaskCase{"negativeTolerance", 20, 176, 42, kGreenKey, -7, 255},
                      MaskCase{"farAtTolerance256", 255, 0, 255, kGreenKey, 256, 0},
                      MaskCase{"hugeTolerance", 255, 0, 255, 0, 2147483647, 0},
                      MaskCase{"lowestTolerance", 0, 0, 0, 0, -2147483647 - 1, 255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyMask, KeepsHeaderFillBytesAndBytesPastTheGrid) {
    // 5 columns: 15 bytes a row, one fill byte.
    const ImageBytes subject = solidImage(5, 4, 20, 176, 42);
    const ImageBytes mask = buildKeyMask(subject, 5, 3, kGreenKey, 85);
    ASSERT_EQ(mask.size(), subject.size());
    const auto& b = mask.bytes();
    for (std::size_t i = 0; i < 54; ++i)
        EXPECT_EQ(b[i], subject.bytes()[i]);
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(b[54 + 16 * row + i], 0);
        EXPECT_EQ(b[54 + 16 * row + 15], 0xAB) << "fill byte of row " << row;
    }
    // The fourth stored row lies outside the 3-row grid and stays a copy of the subject.
    EXPECT_EQ(b[54 + 48], 42);
}

// The grid may be smaller than the subject but not larger: one extra row or one extra column
// already yields an empty result. An accepted smaller grid still returns a mask of the subject's
// full length.
TEST(KeyMask, RefusesASubjectTooShortForItsGrid) {
    const ImageBytes subject = solidImage(512, 384, 1, 2, 3);
    EXPECT_TRUE(buildKeyMask(subject, 512, 385, 0, 10).isEmpty());
    EXPECT_TRUE(buildKeyMask(subject, 513, 384, 0, 10).isEmpty());
    EXPECT_TRUE(buildKeyMask(ImageBytes(), 1, 1, 0, 10).isEmpty());
    EXPECT_TRUE(buildKeyMask(subject, -1, 4, 0, 10).isEmpty());
    EXPECT_EQ(buildKeyMask(subject, 256, 100, 0, 10).size(), subject.size());
}

TEST(KeyMask, MatchesTheByteByByteLoopOnRandomImages) {
    // A fixed seed makes each run draw the same engine sequence, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        const int columns = 1 + static_cast<int>(rng() % 1500);
        const int rows = 1 + static_cast<int>(rng() % 6);
        // Up to 7 surplus bytes follow the grid, which the mask must carry over unchanged.
        const std::size_t size = ImageBytes::fileSizeFor(columns, rows) + rng() % 8;
        const ImageBytes subject = randomBytes(size, rng);
        // Keys near the subject's bytes so that both outcomes occur.
        const std::uint32_t key = colourFromRgb(rng() % 256, rng() % 256, rng() % 256);
        // Runs from -20 to 279, reaching both the match-nothing and the match-everything ends.
        const int tolerance = static_cast<int>(rng() % 300) - 20;
        ASSERT_EQ(buildKeyMask(subject, columns, rows, key, tolerance),
                  referenceKeyMask(subject, columns, rows, key, tolerance))
            << columns << " x " << rows << " tolerance " << tolerance;
    }
}

TEST(KeyMaskKernel, EveryInstructionSetThisProcessorHasMatchesThePlainTest) {
    std::mt19937 rng(3);
    for (const kernels::KernelLevel level : kernels::supportedKernelLevels()) {
        for (int round = 0; round < 300; ++round) {
            // The first 64 rounds use every length from 0 to 63, where vector loops and their
            // leftover handling meet; later rounds take lengths up to 2999.
            const std::size_t pixels = round < 64 ? round : rng() % 3000;
            kernels::ChannelRange ranges[3];
            for (auto& r : ranges) {
                r.low = static_cast<std::uint8_t>(rng() % 200);
                // Keeps low + span at 255 or less, so the inclusive range never wraps. A span of 0
                // accepts exactly one value.
                r.span = static_cast<std::uint8_t>(rng() % (256 - r.low));
            }
            const kernels::KeyMaskKernel kernel(ranges[0], ranges[1], ranges[2], level);
            // Input bytes clustered near the ranges so both outcomes are common; guard bytes
            // after the output show a write past the end.
            std::vector<std::uint8_t> in(pixels * 3), out(pixels * 3 + 64, 0x5A);
            // Each byte lies between low and low + span + 2, so up to two values fall just above
            // the range. Where that passes 255 the cast wraps: low 100 with span 155 can give 257,
            // stored as 1, which is below the range.
            for (std::size_t i = 0; i < in.size(); ++i)
                in[i] =
                    static_cast<std::uint8_t>(ranges[i % 3].low + rng() % (ranges[i % 3].span + 3));
            kernel(in.data(), out.data(), pixels);
            // One channel outside its range is enough to keep the pixel, and the verdict goes to
            // all three output bytes. Range 0 belongs to the first byte of each triple.
            for (std::size_t p = 0; p < pixels; ++p) {
                bool backdrop = true;
                for (int c = 0; c < 3; ++c)
                    backdrop &= in[3 * p + c] >= ranges[c].low &&
                                in[3 * p + c] <= ranges[c].low + ranges[c].span;
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(out[3 * p + c], backdrop ? 0 : 255)
                        << "level " << static_cast<int>(level) << " pixel " << p << " of "
                        << pixels;
            }
            for (std::size_t i = pixels * 3; i < out.size(); ++i)
                ASSERT_EQ(out[i], 0x5A)
                    << "write past the end at level " << static_cast<int>(level);
        }
    }
}

struct BlendCase {
    std::uint8_t background, foreground, mask, expected;
};

// These values are not a single linear mix: 200 towards 100 at mask 100 would give about 160. They
// agree with three successive mixes by mask / 255, each cut down to a whole number: 200, 160, 136,
// 121. Likewise 255 towards 0 at mask 128 runs 127, 63, 31.
TEST(Blend, WorkedExamples) {
    const BlendCase cases[] = {{200, 100, 100, 121}, {255, 0, 128, 31}, {0, 255, 1, 1},
                               {0, 255, 128, 223},   {17, 99, 0, 17},   {17, 99, 255, 99}};
    for (const BlendCase& c : cases) {
        const ImageBytes bg = solidImage(2, 1, c.background, c.background, c.background);
        const ImageBytes fg = solidImage(2, 1, c.foreground, c.foreground, c.foreground);
        const ImageBytes mask = solidImage(2, 1, c.mask, c.mask, c.mask);
        const ImageBytes out = blendThroughMask(bg, fg, mask);
        ASSERT_EQ(out.size(), bg.size());
        EXPECT_EQ(out.bytes()[54], c.expected)
            << int(c.background) << " " << int(c.foreground) << " " << int(c.mask);
    }
}

TEST(Blend, FullMaskGivesForegroundUnderBackgroundHeaderAndEmptyMaskTheBackground) {
    ImageBytes bg = solidImage(5, 3, 10, 20, 30);
    std::vector<std::uint8_t> header = bg.bytes();
    header[6] = 0x77; // a reserved header byte, to see whose header is kept
    bg = ImageBytes(header);
    const ImageBytes fg = solidImage(5, 3, 200, 210, 220);

    const ImageBytes shown = blendThroughMask(bg, fg, solidImage(5, 3, 255, 255, 255));
    EXPECT_TRUE(std::equal(shown.data(), shown.data() + 54, bg.data()));
    EXPECT_EQ(shown.pixel(4, 2), fg.pixel(4, 2));

    // The mask's own header is zero here as well, yet the result must equal the background in
    // every byte, so mask header bytes do not reach the output.
    std::vector<std::uint8_t> zero(bg.size(), 0);
    EXPECT_EQ(blendThroughMask(bg, fg, ImageBytes(zero)), bg);
}

// The blend receives no grid and so cannot tell fill from pixels. The fill byte follows its own
// mask byte: 0 keeps the background's 0xAB, 255 takes the foreground's 0x11.
TEST(Blend, RowFillBytesAreBlendedLikeAnyOtherByte) {
    const ImageBytes bg = solidImage(5, 1, 0, 0, 0); // fill 0xAB
    const ImageBytes fg = solidImage(5, 1, 0, 0, 0); // fill 0xAB
    std::vector<std::uint8_t> m = solidImage(5, 1, 255, 255, 255).bytes();
    m[54 + 15] = 0;
    std::vector<std::uint8_t> f = fg.bytes();
    f[54 + 15] = 0x11;
    EXPECT_EQ(blendThroughMask(bg, ImageBytes(f), ImageBytes(m)).bytes()[54 + 15], 0xAB);
    m[54 + 15] = 255;
    EXPECT_EQ(blendThroughMask(bg, ImageBytes(f), ImageBytes(m)).bytes()[54 + 15], 0x11);
}

TEST(Blend, RefusesInputsOfUnequalOrTooShortLength) {
    const ImageBytes a = solidImage(4, 4, 1, 2, 3);
    const ImageBytes wider = solidImage(5, 4, 1, 2, 3);
    EXPECT_TRUE(blendThroughMask(a, wider, a).isEmpty());
    EXPECT_TRUE(blendThroughMask(a, a, wider).isEmpty());
    EXPECT_TRUE(blendThroughMask(wider, a, a).isEmpty());
    // Equal lengths alone are not enough: 20 bytes cannot even hold the 54-byte header.
    const ImageBytes stub(std::vector<std::uint8_t>(20, 1));
    EXPECT_TRUE(blendThroughMask(stub, stub, stub).isEmpty());
    EXPECT_TRUE(blendThroughMask({}, {}, {}).isEmpty());
}

TEST(Blend, EveryBackgroundForegroundMaskTripleMatchesTheDoubleFormula) {
    // All 2^24 combinations in one buffer, after a header.
    const std::size_t n = 54 + (std::size_t{1} << 24);
    std::vector<std::uint8_t> bg(n), fg(n), m(n);
    for (std::size_t i = 54; i < n; ++i) {
        // The low byte of k is the background, the next the foreground, the top the mask, so each
        // triple occurs once. For example, k = 0x6464C8 gives 200, 100, 100.
        const std::size_t k = i - 54;
        bg[i] = static_cast<std::uint8_t>(k);
        fg[i] = static_cast<std::uint8_t>(k >> 8);
        m[i] = static_cast<std::uint8_t>(k >> 16);
    }
    const ImageBytes b(std::move(bg)), f(std::move(fg)), mask(std::move(m));
    EXPECT_TRUE(blendThroughMask(b, f, mask) == referenceBlend(b, f, mask));
}

TEST(Blend, MatchesTheDoubleFormulaOnRandomImagesAndMasks) {
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        const int width = 1 + static_cast<int>(rng() % 1100);
        const int height = 1 + static_cast<int>(rng() % 5);
        const std::size_t size = ImageBytes::fileSizeFor(width, height);
        const ImageBytes bg = randomBytes(size, rng), fg = randomBytes(size, rng);
        // Hard masks, grey masks and hard masks with a few brush greys in them.
        std::vector<std::uint8_t> m = randomBytes(size, rng).bytes();
        const int kind = round % 3;
        for (auto& v : m) {
            // Kind 0 turns every byte into 0 or 255 by its lowest bit, kind 1 leaves the noise
            // alone, and kind 2 leaves about one byte in 500 grey.
            if (kind == 0 || (kind == 2 && rng() % 500 != 0))
                v = (v & 1) ? 255 : 0;
        }
        const ImageBytes mask(std::move(m));
        ASSERT_EQ(blendThroughMask(bg, fg, mask), referenceBlend(bg, fg, mask))
            << width << " x " << height << " mask kind " << kind;
    }
}

TEST(SplitColour, ComponentsAndHexTexts) {
    // As hex this is 0xFF8040: red sits in the lowest byte and blue in the highest, so the hex
    // texts read blue first.
    const std::uint32_t colour = 16'744'512; // red 64, green 128, blue 255
    EXPECT_EQ(colour, colourFromRgb(64, 128, 255));
    const std::pair<int, const char*> rows[] = {{1, "64"},       {2, "128"},     {3, "255"},
                                                {4, "0xFF8040"}, {5, "#FF8040"}, {0, "-1"},
                                                {6, "-1"},       {-1, "-1"}};
    for (const auto& [selector, text] : rows)
        EXPECT_EQ(splitColour(colour, selector), text) << "selector " << selector;
    // Hex texts are not padded with zeros, so pure red shortens to two digits.
    EXPECT_EQ(splitColour(0, 4), "0x0");
    EXPECT_EQ(splitColour(0xFF, 5), "#FF");
}

} // namespace
