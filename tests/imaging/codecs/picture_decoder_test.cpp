/*
 * Runs the picture decoder over files built in memory, often the 64 x 48 four-colour quadrant
 * picture in one format or another. Valid files must be recognised, measured by pictureSize and
 * decoded by decodePicture to the right pixel format and colours. Other tests patch single header
 * fields, cut files short, replace the body with noise or declare far more pixels than the data
 * can fill; decoding these must end in a null image, and a refused size reads as 0 x 0. The
 * parameterised suites run one set of checks over a table of cases.
 */
#include "imaging/codecs/picture_decoder.h"

#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/picture_format.h"

#include <functional>
#include <string>

#include <QImage>

#include <gtest/gtest.h>

#include "picture_fixtures.h"

namespace {

namespace fixture = picture_fixture;
using fixture::Bytes;

// A cursor is an icon file with type 2 and the hot spot where an icon keeps planes and bit count.
Bytes quadrantCursor() {
    Bytes cursor = fixture::encode(fixture::quadrantImage(), "ico");
    // This is the low byte of the 16-bit type field, which is 1 in an icon; the high byte stays 0.
    cursor[2] = 2;
    // The six-byte file header is followed by a directory entry that starts with width, height,
    // colour count and a reserved byte, so the two fields sit at 6 + 4 = 10 and at 12.
    fixture::putLe16(cursor, 10, 5);  // hot spot x
    fixture::putLe16(cursor, 12, 40); // hot spot y
    return cursor;
}

Bytes quadrantJpeg(bool progressive = false) {
    return fixture::encode(fixture::quadrantImage(), "jpg", progressive);
}

struct FormatCase {
    std::string name;
    // Called inside the test, so the bytes are made when the case runs and not while the suites
    // are being registered.
    std::function<Bytes()> make;
    PictureFormat format;
    QImage::Format decodedFormat;
    int tolerance; // JPEG is lossy
};

class PictureDecoderFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(PictureDecoderFormats, DecodesToTheRightSizeFormatAndColours) {
    const FormatCase& c = GetParam();
    const Bytes bytes = c.make();
    // A fatal check, as the results below mean little if the bytes were taken for another format.
    ASSERT_EQ(sniffPictureFormat(bytes), c.format);

    // Accept is there for the PNG case, which both calls refuse by default.
    EXPECT_EQ(pictureSize(bytes, PngPolicy::Accept), QSize(fixture::kWidth, fixture::kHeight));
    const QImage image = decodePicture(bytes, PngPolicy::Accept);
    ASSERT_EQ(image.size(), QSize(fixture::kWidth, fixture::kHeight));
    EXPECT_EQ(image.format(), c.decodedFormat);
    fixture::expectQuadrants(image, c.tolerance);
    // The top byte of an RGB32 pixel is no alpha, but Qt expects 0xFF in it. A decoder that left
    // it 0 would give pixels that turn transparent once they are read as ARGB.
    if (image.format() == QImage::Format_RGB32) {
        EXPECT_TRUE(fixture::everyPixelOpaque(image));
    }
}

// Lossless formats allow no difference at all. Each case name becomes part of a test name, so it
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    PictureFormats, PictureDecoderFormats,
    testing::Values(
        FormatCase{"Jpeg", [] { return quadrantJpeg(); }, PictureFormat::Jpeg, QImage::Format_RGB32,
                   8},
        FormatCase{"ProgressiveJpeg", [] { return quadrantJpeg(true); }, PictureFormat::Jpeg,
                   QImage::Format_RGB32, 8},
        FormatCase{"Bitmap24", [] { return fixture::encode(fixture::quadrantImage(), "bmp"); },
                   PictureFormat::Bitmap, QImage::Format_RGB32, 0},
        FormatCase{"Bitmap8WithPalette",
                   [] {
                       // Converting to Indexed8 first makes this an 8-bit bitmap with a colour
                       // table, which still has to decode to RGB32.
                       return fixture::encode(
                           fixture::quadrantImage().convertToFormat(QImage::Format_Indexed8),
                           "bmp");
                   },
                   PictureFormat::Bitmap, QImage::Format_RGB32, 0},
        FormatCase{"Icon", [] { return fixture::encode(fixture::quadrantImage(), "ico"); },
                   PictureFormat::Icon, QImage::Format_ARGB32_Premultiplied, 0},
        FormatCase{"Cursor", quadrantCursor, PictureFormat::Cursor,
                   QImage::Format_ARGB32_Premultiplied, 0},
        FormatCase{"Gif", [] { return fixture::quadrantGif(); }, PictureFormat::Gif,
                   QImage::Format_RGB32, 0},
        FormatCase{"Png", [] { return fixture::encode(fixture::quadrantImage(), "png"); },
                   PictureFormat::Png, QImage::Format_RGB32, 0}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(PictureDecoder, PngOnlyUnderAcceptAndWithItsAlpha) {
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 100, 0, 128));
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    const Bytes png = fixture::encode(picture, "png");

    // Without a policy argument a valid PNG is refused just like an unknown format.
    EXPECT_TRUE(decodePicture(png).isNull());
    EXPECT_EQ(pictureSize(png), QSize(0, 0));

    const QImage image = decodePicture(png, PngPolicy::Accept);
    ASSERT_EQ(image.size(), QSize(8, 8));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // pixel() hands back the premultiplied value: 200 is stored as about 200 * 128 / 255 = 100 and
    // comes back as 100 * 255 / 128 = 199. This rounding is why the colour check allows a
    // difference of 2.
    const QRgb half = qUnpremultiply(image.pixel(4, 4));
    EXPECT_EQ(qAlpha(half), 128);
    fixture::expectColourNear(half, qRgb(200, 100, 0), 2);
}

TEST(PictureDecoder, GifTransparencyBecomesAlpha) {
    // Colour index 3, the bottom-right quadrant, is made transparent here, so the last pixel must
    // be clear while the first keeps its exact colour.
    const QImage image = decodePicture(fixture::quadrantGif(3));
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(image.pixel(fixture::kWidth - 1, fixture::kHeight - 1)), 0);
    EXPECT_EQ(image.pixel(0, 0), fixture::kQuadrants[0]);
}

TEST(PictureDecoder, GrayscaleJpegComesBackAsGreyRgb32) {
    QImage grey(16, 16, QImage::Format_Grayscale8);
    grey.fill(QColor(90, 90, 90));
    const Bytes jpeg = fixture::encode(grey, "jpg");

    const QImage image = decodePicture(jpeg);
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_TRUE(fixture::everyPixelOpaque(image));
    fixture::expectColourNear(image.pixel(8, 8), qRgb(90, 90, 90), 2);
}

// The same ink values in three ways of storing them. All must give one colour, so the decoder has
// to tell from the file whether the inks are inverted and whether YCCK must be turned into CMYK
// first.
struct CmykCase {
    std::string name;
    J_COLOR_SPACE stored;
    bool adobe;
};

class PictureDecoderCmyk : public testing::TestWithParam<CmykCase> {};

TEST_P(PictureDecoderCmyk, ConvertsToRgb) {
    // C 0, M 128, Y 255, K 64: red = 255 * 191 / 255, green = 127 * 191 / 255, blue = 0.
    const Bytes jpeg = fixture::cmykJpeg({0, 128, 255, 64}, GetParam().stored, GetParam().adobe);
    const QImage image = decodePicture(jpeg);
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    fixture::expectColourNear(image.pixel(8, 8), qRgb(191, 95, 0), 3);
}

INSTANTIATE_TEST_SUITE_P(PictureCmykStorage, PictureDecoderCmyk,
                         testing::Values(CmykCase{"AdobeInvertedCmyk", JCS_CMYK, true},
                                         CmykCase{"AdobeInvertedYcck", JCS_YCCK, true},
                                         CmykCase{"PlainCmyk", JCS_CMYK, false}),
                         [](const testing::TestParamInfo<CmykCase>& info) {
                             return info.param.name;
                         });

TEST(PictureDecoder, JpegWithHarmlessWarningsStillDecodes) {
    // Stray bytes between two segments draw libjpeg's "extraneous data" warning only.
    Bytes jpeg = quadrantJpeg();
    // The APP0 length at bytes 4 and 5 counts itself but not the marker before it, so 4 plus that
    // length is where the next segment starts.
    const std::size_t afterApp0 = 4 + (jpeg[4] << 8 | jpeg[5]);
    // None of the three bytes is 0xFF, so they cannot be taken for a marker and libjpeg skips them
    // to find the next one.
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(afterApp0), {0x00, 0x12, 0x34});

    const QImage image = decodePicture(jpeg);
    ASSERT_EQ(image.size(), QSize(fixture::kWidth, fixture::kHeight));
    fixture::expectQuadrants(image, 8);
}

TEST(PictureDecoder, ProgressiveJpegWithHundredsOfScansIsRefused) {
    // In this table each refinement adds 63 scans to the first 64: 3 give 64 + 189 = 253 and 5
    // give 64 + 315 = 379. The limit for a 64 x 48 picture is 300, as the next test shows, so the
    // last case alone is over it.
    struct {
        int refinements, scans;
        bool decodes;
    } const cases[] = {{0, 64, true}, {3, 253, true}, {5, 379, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scans << " scans");
        const Bytes jpeg = fixture::manyScanJpeg(c.refinements);
        const QImage image = decodePicture(jpeg);
        EXPECT_EQ(image.isNull(), !c.decodes);
        if (c.decodes)
            fixture::expectColourNear(image.pixel(10, 20), qRgb(70, 70, 70), 4);
        // The header alone says nothing about the scans that follow.
        EXPECT_EQ(pictureSize(jpeg), QSize(fixture::kWidth, fixture::kHeight));
    }
    // An ordinary progressive file has to stay clear of the scan limit.
    const QImage progressive =
        decodePicture(fixture::encode(fixture::quadrantImage(), "jpg", true));
    ASSERT_EQ(progressive.size(), QSize(fixture::kWidth, fixture::kHeight));
    fixture::expectQuadrants(progressive, 8);
}

TEST(PictureDecoder, LargerPicturesMayHaveFewerScans) {
    // The values fit a budget of 3,000 million pixels over all scans, held between 40 and 300. 12
    // million pixels allow 250 scans and 75 million allow 40; 9 million would allow 333 but stop
    // at 300, and 100 million would allow 30 but still get 40.
    const struct {
        int width, height, scans;
    } cases[] = {
        {64, 48, 300}, {3000, 3000, 300}, {4000, 3000, 250}, {10000, 7500, 40}, {10000, 10000, 40}};
    for (const auto& c : cases)
        EXPECT_EQ(maxJpegScans(c.width, c.height), c.scans) << c.width << " x " << c.height;
}

// Both sides have to be covered: 9 x 6 is too wide for 8 x 6 and 8 x 7 too high, so each moves up
// to 16 x 12. A side of 0 asks for nothing, an invalid QSize() gives the smallest scale, and 640 x
// 480 gets the full 64 x 48, since nothing is enlarged.
struct ScaleCase {
    QSize minimum;
    QSize expected;
};

class PictureJpegScaledDecode : public testing::TestWithParam<ScaleCase> {};

TEST_P(PictureJpegScaledDecode, PicksTheSmallestScaleStillCoveringTheMinimum) {
    const QImage image = decodeJpegAtLeast(quadrantJpeg(), GetParam().minimum);
    ASSERT_EQ(image.size(), GetParam().expected);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    if (image.width() >= 16) // smaller, the quadrant centres sit next to the blurred edges
        fixture::expectQuadrants(image, 10);
}

// The picture is 64 x 48: the scales give 8 x 6, 16 x 12, 32 x 24 and 64 x 48.
INSTANTIATE_TEST_SUITE_P(
    PictureMinimums, PictureJpegScaledDecode,
    testing::Values(ScaleCase{QSize(8, 6), QSize(8, 6)}, ScaleCase{QSize(9, 6), QSize(16, 12)},
                    ScaleCase{QSize(8, 7), QSize(16, 12)}, ScaleCase{QSize(16, 12), QSize(16, 12)},
                    ScaleCase{QSize(17, 1), QSize(32, 24)}, ScaleCase{QSize(0, 24), QSize(32, 24)},
                    ScaleCase{QSize(33, 0), QSize(64, 48)},
                    ScaleCase{QSize(640, 480), QSize(64, 48)}, ScaleCase{QSize(), QSize(8, 6)}));

TEST(PictureJpegScaledDecode, RefusesWhatAFullDecodeRefuses) {
    // Asking for a small scale does not relax the checks: half a file is refused, and so is a
    // header declaring 400 million pixels.
    const Bytes jpeg = quadrantJpeg();
    EXPECT_TRUE(decodeJpegAtLeast(fixture::prefix(jpeg, jpeg.size() / 2), QSize(8, 6)).isNull());
    EXPECT_TRUE(decodeJpegAtLeast(fixture::withJpegSize(jpeg, 20000, 20000), QSize(8, 6)).isNull());
}

// Headers declaring more than kMaxPicturePixels (or nothing) are refused from the header alone.

struct DeclaredSizeCase {
    std::string name;
    std::function<Bytes()> make;
};

// Overwrites the width and height fields, which start four bytes into the info header behind the
// 14-byte file header. The rows stay those of the 64 x 48 picture, so the result suits tests of
// the header alone.
Bytes bitmapDeclaring(int width, int height) {
    Bytes bmp = fixture::encode(fixture::quadrantImage(), "bmp");
    fixture::putLe32(bmp, 18, static_cast<std::uint32_t>(width));
    // The cast keeps the bits of a negative height, which marks a top-down bitmap: -20000 is
    // written as 0xFFFFB1E0.
    fixture::putLe32(bmp, 22, static_cast<std::uint32_t>(height));
    return bmp;
}

Bytes gifWithScreen(int width, int height) {
    Bytes gif = fixture::quadrantGif();
    // The size of the logical screen comes right after the six-byte signature, width first.
    fixture::putLe16(gif, 6, width);
    fixture::putLe16(gif, 8, height);
    return gif;
}

Bytes gifWithFrame(int width, int height) {
    Bytes gif = fixture::quadrantGif();
    constexpr std::size_t kFrameDescriptor = 13 + 12; // after the screen and a 4-colour table
    // The descriptor opens with a separator byte and two 16-bit positions, which puts the width at
    // + 5 and the height at + 7. The screen keeps its own size, so the frame has to be checked
    // separately.
    fixture::putLe16(gif, kFrameDescriptor + 5, width);
    fixture::putLe16(gif, kFrameDescriptor + 7, height);
    return gif;
}

class PictureDecoderRefusedSize : public testing::TestWithParam<DeclaredSizeCase> {};

TEST_P(PictureDecoderRefusedSize, GivesNullImageAndEmptySize) {
    const Bytes bytes = GetParam().make();
    EXPECT_TRUE(decodePicture(bytes, PngPolicy::Accept).isNull());
    EXPECT_EQ(pictureSize(bytes, PngPolicy::Accept), QSize(0, 0));
}

// 20000 x 20000 is 400 million pixels. A zero side makes the product 0 and a top-down height makes
// it negative, and a plain upper limit on the product would let both through.
INSTANTIATE_TEST_SUITE_P(
    PictureHeaders, PictureDecoderRefusedSize,
    testing::Values(
        DeclaredSizeCase{"Jpeg20000",
                         [] { return fixture::withJpegSize(quadrantJpeg(), 20000, 20000); }},
        DeclaredSizeCase{"ProgressiveJpeg20000",
                         [] { return fixture::withJpegSize(quadrantJpeg(true), 20000, 20000); }},
        DeclaredSizeCase{"JpegZeroWidth",
                         [] { return fixture::withJpegSize(quadrantJpeg(), 0, 48); }},
        DeclaredSizeCase{"Bitmap20000", [] { return bitmapDeclaring(20000, 20000); }},
        DeclaredSizeCase{"BitmapTopDown20000", [] { return bitmapDeclaring(20000, -20000); }},
        DeclaredSizeCase{"BitmapZeroWidth", [] { return bitmapDeclaring(0, 48); }},
        DeclaredSizeCase{"GifScreen20000", [] { return gifWithScreen(20000, 20000); }},
        DeclaredSizeCase{"GifFrame20000", [] { return gifWithFrame(20000, 20000); }}),
    [](const testing::TestParamInfo<DeclaredSizeCase>& info) { return info.param.name; });

TEST(PictureDecoder, DeclaredSizeUpToTheCapIsReported) {
    // Only the header is read, so a cut-off body does not matter here.
    EXPECT_EQ(pictureSize(fixture::withJpegSize(quadrantJpeg(), 10000, 10000)),
              QSize(10000, 10000));
    // 10000 x 10000 is 100,000,000 pixels and still allowed; one row more is refused, so the limit
    // is on the product and not on either side.
    EXPECT_EQ(pictureSize(fixture::withJpegSize(quadrantJpeg(), 10000, 10001)), QSize(0, 0));
    EXPECT_EQ(pictureSize(bitmapDeclaring(10000, 10000)), QSize(10000, 10000));
    EXPECT_EQ(pictureSize(bitmapDeclaring(10001, 10000)), QSize(0, 0));
    EXPECT_EQ(pictureSize(gifWithScreen(10000, 10000)), QSize(10000, 10000));
    EXPECT_EQ(pictureSize(gifWithScreen(10000, 10001)), QSize(0, 0));
}

// Cut-off and damaged data.

struct DamageCase {
    std::string name;
    std::function<Bytes()> make;
};

class PictureDecoderDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(PictureDecoderDamage, CutOffAnywhereGivesNull) {
    const Bytes whole = GetParam().make();
    // The whole file must decode first, or the null results below would prove nothing.
    ASSERT_FALSE(decodePicture(whole, PngPolicy::Accept).isNull());
    for (std::size_t cut : {std::size_t{6}, whole.size() / 4, whole.size() / 2,
                            whole.size() * 3 / 4, whole.size() - 1}) {
        // The cuts run from the first six bytes to all but the last one, so even a single missing
        // byte at the end has to be noticed.
        SCOPED_TRACE(testing::Message() << "first " << cut << " of " << whole.size() << " bytes");
        EXPECT_TRUE(decodePicture(fixture::prefix(whole, cut), PngPolicy::Accept).isNull());
    }
}

TEST_P(PictureDecoderDamage, NoiseAfterTheSignatureGivesNull) {
    const Bytes whole = GetParam().make();
    // The opening bytes are kept, eight for PNG and six for the others, so that the noise is meant
    // to reach the decoder of that format instead of failing as an unknown one.
    const Bytes signature =
        fixture::prefix(whole, sniffPictureFormat(whole) == PictureFormat::Png ? 8 : 6);
    // Numbered seeds let a failure be repeated from its trace.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const Bytes noisy = fixture::signatureThenNoise(signature, whole.size(), seed);
        EXPECT_TRUE(decodePicture(noisy, PngPolicy::Accept).isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(
    PictureFormats, PictureDecoderDamage,
    testing::Values(
        DamageCase{"Jpeg", [] { return quadrantJpeg(); }},
        DamageCase{"ProgressiveJpeg", [] { return quadrantJpeg(true); }},
        DamageCase{"Bitmap", [] { return fixture::encode(fixture::quadrantImage(), "bmp"); }},
        DamageCase{"Icon", [] { return fixture::encode(fixture::quadrantImage(), "ico"); }},
        DamageCase{"Cursor", quadrantCursor},
        DamageCase{"Gif", [] { return fixture::quadrantGif(); }},
        DamageCase{"Png", [] { return fixture::encode(fixture::quadrantImage(), "png"); }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(PictureDecoder, BitmapWithoutARowOffsetIsMeasuredFromItsPalette) {
    // With the offset at 0, the rows follow the palette; the last byte is still needed.
    Bytes bitmap =
        fixture::encode(fixture::quadrantImage().convertToFormat(QImage::Format_Indexed8), "bmp");
    // Bytes 10 to 13 of the file header hold the offset of the rows.
    fixture::putLe32(bitmap, 10, 0);

    const QImage image = decodePicture(bitmap);
    ASSERT_EQ(image.size(), QSize(fixture::kWidth, fixture::kHeight));
    fixture::expectQuadrants(image, 0);
    EXPECT_TRUE(decodePicture(fixture::prefix(bitmap, bitmap.size() - 1)).isNull());
}

TEST(PictureDecoder, TopDownBitmapDecodesUpright) {
    // The upper row comes first in this file. A decoder that ignored the sign of the height would
    // swap the upper and lower quadrants.
    const Bytes bitmap = fixture::topDownBitmap(fixture::quadrantImage());
    EXPECT_EQ(pictureSize(bitmap), QSize(fixture::kWidth, fixture::kHeight));
    const QImage image = decodePicture(bitmap);
    ASSERT_EQ(image.size(), QSize(fixture::kWidth, fixture::kHeight));
    fixture::expectQuadrants(image, 0);
    EXPECT_TRUE(decodePicture(fixture::prefix(bitmap, bitmap.size() - 1)).isNull());
}

// Run-length streams for a 64 x 48 picture, valid or stepping outside it.
Bytes rleStream(int bitCount, const std::function<void(Bytes&)>& change = {}) {
    // Without a change the stream stays valid. The check below is needed because calling an empty
    // std::function throws.
    Bytes stream = fixture::quadrantRleStream(bitCount);
    if (change)
        change(stream);
    return stream;
}

struct RleCase {
    const char* name;
    int bitCount;
    std::function<void(Bytes&)> change;
    bool accepted;
    // When false, the size field is written as 0, and the decoder has to find the end of the runs
    // without it.
    bool declaresSize = true;

    // GoogleTest finds this by argument-dependent lookup and prints the name in its messages
    // instead of the bytes of the object.
    friend void PrintTo(const RleCase& c, std::ostream* out) { *out << c.name; }
};

class PictureDecoderRle : public testing::TestWithParam<RleCase> {};

TEST_P(PictureDecoderRle, AcceptsOnlyRunsInsideThePicture) {
    const RleCase c = GetParam();
    const Bytes stream = rleStream(c.bitCount, c.change);
    const Bytes bitmap =
        fixture::rleBitmap(fixture::kWidth, fixture::kHeight, c.bitCount, fixture::kQuadrants,
                           stream, c.declaresSize ? static_cast<std::uint32_t>(stream.size()) : 0);
    const QImage image = decodePicture(bitmap);
    EXPECT_EQ(image.isNull(), !c.accepted);
    if (c.accepted) {
        ASSERT_EQ(image.size(), QSize(fixture::kWidth, fixture::kHeight));
        fixture::expectQuadrants(image, 0);
    }
}

// Offsets into the quadrant stream: each row is two runs (4 bytes) and an end of line (2 bytes).
constexpr std::size_t kRowBytes = 6;

// Each row is two runs of 32 pixels and s[2] is the count of the second, so 33 makes the row 65
// pixels long. The two streams without an end also declare no size: one loses just the two-byte
// end mark, the other six bytes more.
INSTANTIATE_TEST_SUITE_P(
    Bitmaps, PictureDecoderRle,
    testing::Values(
        RleCase{"Rle8", 8, {}, true}, RleCase{"Rle4", 4, {}, true},
        RleCase{"Rle8WithoutDeclaredSize", 8, {}, true, false},
        RleCase{"Rle8RunPastTheRow", 8, [](Bytes& s) { s[2] = fixture::kWidth / 2 + 1; }, false},
        RleCase{"Rle4RunPastTheRow", 4, [](Bytes& s) { s[2] = fixture::kWidth / 2 + 1; }, false},
        RleCase{"Rle8AbsoluteRunPastTheRow", 8,
                [](Bytes& s) {
                    // The second run of the first row becomes 34 literal pixels.
                    s.erase(s.begin() + 2, s.begin() + 4);
                    // A 0 followed by a count of 3 or more announces literal pixels. 32 + 34 = 66
                    // goes past the row's 64, and as 34 is even no fill byte is needed after the
                    // literals.
                    const Bytes literal = {0, fixture::kWidth / 2 + 2};
                    s.insert(s.begin() + 2, literal.begin(), literal.end());
                    s.insert(s.begin() + 4, fixture::kWidth / 2 + 2, std::uint8_t{1});
                },
                false},
        RleCase{"Rle8RowsPastThePicture", 8,
                [](Bytes& s) {
                    // One more row before the end of the picture.
                    const Bytes row = {0, 0, s[0], s[1], s[2], s[3]};
                    // The last two bytes end the picture, so the extra row must go in front of
                    // them to be read at all.
                    s.insert(s.end() - 2, row.begin(), row.end());
                },
                false},
        RleCase{"Rle8DeltaPastThePicture", 8,
                [](Bytes& s) {
                    // A delta is 0, 2, the step across and the step in rows. It stands after the
                    // first row, so a step of 48 rows leaves a picture that has 48.
                    const Bytes delta = {0, 2, 0, fixture::kHeight};
                    s.insert(s.begin() + kRowBytes, delta.begin(), delta.end());
                },
                false},
        RleCase{"Rle8DeltaInside", 8,
                [](Bytes& s) {
                    // The second row is skipped over rather than drawn.
                    const Bytes delta = {0, 2, 0, 1};
                    // The six bytes of the second row give way to a delta of one row, so the rows
                    // after it keep their places.
                    s.erase(s.begin() + kRowBytes, s.begin() + 2 * kRowBytes);
                    s.insert(s.begin() + kRowBytes, delta.begin(), delta.end());
                },
                true},
        RleCase{"Rle8WithoutEnd", 8, [](Bytes& s) { s.resize(s.size() - 2); }, false, false},
        RleCase{"Rle4WithoutEnd", 4, [](Bytes& s) { s.resize(s.size() - 8); }, false, false}),
    [](const testing::TestParamInfo<RleCase>& info) { return info.param.name; });

TEST(PictureDecoder, AnimatedGifGivesItsFirstFrameButOnlyWhenWhole) {
    // A second frame: the first one's descriptor and data again, before the trailer.
    constexpr std::size_t kFrameDescriptor = 13 + 12;
    const Bytes single = fixture::quadrantGif();
    // Leaves out the trailer byte, which would end the file after the first frame; the copied part
    // brings its own.
    Bytes animated(single.begin(), single.end() - 1);
    animated.insert(animated.end(), single.begin() + kFrameDescriptor, single.end());

    const QImage image = decodePicture(animated);
    ASSERT_EQ(image.size(), QSize(fixture::kWidth, fixture::kHeight));
    fixture::expectQuadrants(image, 0);
    // The second frame starts at single.size() - 1, so the cut lies 21 bytes into it, past its
    // ten-byte descriptor. The first frame is complete by then, yet the file is refused.
    const std::size_t inSecondFrame = single.size() + 20;
    EXPECT_TRUE(decodePicture(fixture::prefix(animated, inSecondFrame)).isNull());
}

// Found by fuzzing: files of a few hundred bytes declaring about 64 million pixels, under the size
// cap, took seconds and hundreds of megabytes to decode into an almost undefined picture.
TEST(PictureDecoder, TinyFilesDeclaringVastPicturesAreRefused) {
    // A 4-bit run-length bitmap 64 x 1,048,624 whose stream ends the picture at once.
    const Bytes endAtOnce = {0, 1};
    EXPECT_TRUE(decodePicture(fixture::rleBitmap(64, 1048624, 4, fixture::kQuadrants, endAtOnce, 2))
                    .isNull());
    // A one-pixel GIF frame on a 7,740 x 8,232 screen, and a frame that size with one pixel's data.
    Bytes screen = fixture::gif(1, 1, fixture::kQuadrants, {0});
    // Both sides go in low byte first: 7740 is 0x1E3C and becomes 0x3C, 0x1E. The screen then has
    // 63,715,680 pixels, of which the frame covers one.
    screen[6] = 7740 & 0xFF, screen[7] = 7740 >> 8, screen[8] = 8232 & 0xFF, screen[9] = 8232 >> 8;
    EXPECT_TRUE(decodePicture(screen).isNull());
    // Starts from the enlarged screen, so the large frame fits inside it and has to be refused for
    // its missing pixel data.
    Bytes frame = screen;
    constexpr std::size_t kFrameSize = 13 + 12 + 5;
    // The frame's width and height have the same four-byte layout as the screen's, so they can be
    // copied over as they are.
    std::copy(screen.begin() + 6, screen.begin() + 10, frame.begin() + kFrameSize);
    EXPECT_TRUE(decodePicture(frame).isNull());
    // Pictures whose data covers them still decode, as the tests above show for every format.
    EXPECT_FALSE(decodePicture(fixture::quadrantGif()).isNull());
}

TEST(PictureDecoder, UnknownBytesGiveNullAndEmptySize) {
    // Matches no signature, so it is refused even with PNG accepted.
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    EXPECT_TRUE(decodePicture(text, PngPolicy::Accept).isNull());
    EXPECT_EQ(pictureSize(text, PngPolicy::Accept), QSize(0, 0));
    const Bytes jpeg = quadrantJpeg();
    // Five bytes still begin like a JPEG but end before any size is given, so neither call has
    // enough to go on.
    EXPECT_TRUE(decodePicture(fixture::prefix(jpeg, 5)).isNull());
    EXPECT_EQ(pictureSize(fixture::prefix(jpeg, 5)), QSize(0, 0));
}

} // namespace
