/*
 * Exercises convertPicture, which takes the bytes of a picture, a format number and a path, and
 * hands back the encoded bytes, also writing them to the path unless it is blank. The numbers are
 * 1 for bitmap, 2 for JPEG, 3 for GIF, 4 for TIFF and 5 for PNG. The tests compare the returned
 * bytes with the file on disk and decode them again to compare pixels. Two of them hold JPEG
 * encoding to the same bytes whatever way the pixels reach the encoder.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/atomic_file.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/canvas.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/codecs/picture_conversion.h"
#include "imaging/codecs/picture_decoder.h"
#include "picture_fixtures.h"

namespace {

using picture_fixture::Bytes;

Bytes bitmapOf(const QImage& image) {
    return imageBytesFromQImage(image).bytes();
}

// Decodes what convertPicture wrote by converting it back to a bitmap.
QImage decodedResult(const Bytes& encoded) {
    Bytes bitmap;
    // Goes through format 1 because decodePicture refuses PNG by default, while a bitmap adds no
    // loss of its own.
    EXPECT_TRUE(convertPicture(encoded, 1, QString(), bitmap));
    return decodePicture(bitmap).convertToFormat(QImage::Format_RGB32);
}

class ConvertPictureTest : public ::testing::Test {
protected:
    // Builds a path and creates nothing. GoogleTest makes a new fixture object for each test, so
    // the folder starts empty and is removed with the object.
    QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    static Bytes fileBytes(const QString& path) { return readWholeFile(path); }

    QTemporaryDir folder;
    const Bytes source = bitmapOf(picture_fixture::quadrantImage());
};

TEST_F(ConvertPictureTest, JpegWithoutPathReturnsBytesAndWritesNothing) {
    Bytes encoded;
    // Blanks alone count as no path, so the call succeeds and the folder stays empty.
    ASSERT_TRUE(convertPicture(source, 2, QStringLiteral("   "), encoded));
    ASSERT_GE(encoded.size(), 2u);
    EXPECT_EQ(encoded[0], 0xFF);
    EXPECT_EQ(encoded[1], 0xD8);
    EXPECT_EQ(jpegSize(encoded), QSize(64, 48));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ConvertPictureTest, UnlistedFormatsAndUndecodableBytesLeaveEverythingAlone) {
    const QString out = file("kept.jpg");
    const Bytes old = {1, 2, 3};
    ASSERT_TRUE(writeFileAtomically(out, old));
    const Bytes garbage = picture_fixture::signatureThenNoise({0xFF, 0xD8, 0xFF}, 500, 7);
    struct Case {
        Bytes input;
        int format;
    };
    for (const Case& c :
         {Case{source, 0}, Case{source, 6}, Case{source, -1}, Case{garbage, 2}, Case{Bytes(), 1}}) {
        // The starting byte 9 shows that a failed call leaves the output alone rather than
        // clearing it. The first three cases fail on the format number, the last two on the input.
        Bytes encoded = {9};
        EXPECT_FALSE(convertPicture(c.input, c.format, out, encoded)) << c.format;
        EXPECT_EQ(encoded, Bytes{9});
        EXPECT_EQ(fileBytes(out), old);
    }
}

TEST_F(ConvertPictureTest, CanvasImageBecomesJpegFileOfTheSameSize) {
    Canvas canvas(128, 96, colourFromRgb(0, 255, 0));
    canvas.setBackgroundPicture(bitmapOf(picture_fixture::quadrantImage()));
    const QString out = file("取色图.jpg");
    Bytes encoded;
    // The path is passed with a blank on either side, and the file must appear under the trimmed
    // name. The size checked below is that of the 128 x 96 canvas, not of its 64 x 48 background.
    ASSERT_TRUE(
        convertPicture(canvas.image().bytes(), 2, QStringLiteral(" %1 ").arg(out), encoded));
    EXPECT_EQ(fileBytes(out), encoded);
    EXPECT_EQ(jpegSize(encoded), QSize(128, 96));
}

// Fine detail in every channel, so a byte lost or swapped on the way to the encoder shows.
QImage noisyImage(int width, int height) {
    // Each channel has its own formula: pixel (1, 0) is 37, 7, 5, so swapping red and blue changes
    // it.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb((x * 37 + y * 11) % 256, (x * y + 7) % 256, (x ^ y) * 5 % 256));
    return image;
}

TEST(JpegEncoder, EveryOpaqueRowLayoutGivesTheSameBytes) {
    // A row of 67 pixels takes 201 bytes at three per pixel and is padded to 204, so an encoder
    // that overlooked the fill would drift from row to row.
    const QImage image = noisyImage(67, 41);
    const Bytes expected = encodeJpeg(image);
    ASSERT_FALSE(expected.empty());
    for (const QImage::Format format :
         {QImage::Format_BGR888, QImage::Format_RGB888, QImage::Format_ARGB32})
        EXPECT_EQ(encodeJpeg(image.convertToFormat(format)), expected) << format;
}

// A canvas bitmap goes to the encoder as its own rows; the bytes are those of the decoded pixels.
TEST_F(ConvertPictureTest, BitmapToJpegEqualsEncodingTheDecodedPixels) {
    for (const int width : {64, 67}) { // with and without row fill
        const Bytes bitmap = bitmapOf(noisyImage(width, 41));
        Bytes encoded;
        ASSERT_TRUE(convertPicture(bitmap, 2, QString(), encoded));
        EXPECT_EQ(encoded, encodeJpeg(decodePicture(bitmap).convertToFormat(QImage::Format_RGB32)))
            << width;
    }
}

// Each format decodes back to the picture: exactly, except JPEG, which is close.
TEST_F(ConvertPictureTest, RoundTripsThroughEveryFormat) {
    const QImage original = picture_fixture::quadrantImage();
    const struct {
        int format;
        int tolerance;
    } cases[] = {{1, 0}, {2, 12}, {3, 0}, {4, 0}, {5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The path has no extension: the number decides the format.
        const QString out = file("round") + QString::number(c.format);
        Bytes encoded;
        ASSERT_TRUE(convertPicture(source, c.format, out, encoded));
        EXPECT_EQ(fileBytes(out), encoded);
        const QImage back = decodedResult(encoded);
        ASSERT_EQ(back.size(), original.size());
        picture_fixture::expectQuadrants(back, c.tolerance);
        // And the encoded file is itself accepted as input again.
        Bytes again;
        EXPECT_TRUE(convertPicture(encoded, 5, QString(), again));
    }
}

TEST_F(ConvertPictureTest, FileFormatsAreTheStandardOnes) {
    Bytes bmp, gif, tiff, png;
    ASSERT_TRUE(convertPicture(source, 1, QString(), bmp));
    ASSERT_TRUE(convertPicture(source, 3, QString(), gif));
    ASSERT_TRUE(convertPicture(source, 4, QString(), tiff));
    ASSERT_TRUE(convertPicture(source, 5, QString(), png));
    EXPECT_EQ(ImageBytes(bmp).bitCount(), 24);
    EXPECT_TRUE(ImageBytes(bmp).isWellFormed());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(gif.data()), 6), "GIF89a");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(tiff.data()), 2), "II");
    // A PNG file opens with the byte 0x89, so its letters start at offset 1.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(png.data()) + 1, 3), "PNG");
}

} // namespace
