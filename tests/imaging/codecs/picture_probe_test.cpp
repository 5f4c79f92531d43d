#include "imaging/codecs/picture_probe.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "exif_fixture.h"
#include "imaging/codecs/picture_format.h"
#include "picture_fixtures.h"

namespace {

namespace fixture = picture_fixture;
using fixture::Bytes;

const QSize kQuadrantSize(fixture::kWidth, fixture::kHeight);

Bytes quadrants(const char* format) {
    return fixture::encode(fixture::quadrantImage(), format);
}

Bytes cursor() {
    Bytes bytes = quadrants("ico");
    bytes[2] = 2; // an icon file of type 2
    return bytes;
}

Bytes withLe32(Bytes bytes, std::size_t at, int first, int second) {
    fixture::putLe32(bytes, at, static_cast<std::uint32_t>(first));
    fixture::putLe32(bytes, at + 4, static_cast<std::uint32_t>(second));
    return bytes;
}

Bytes gifWithScreen(int width, int height) {
    Bytes gif = fixture::quadrantGif();
    fixture::putLe16(gif, 6, width);
    fixture::putLe16(gif, 8, height);
    return gif;
}

struct ProbeCase {
    std::string name;
    std::function<Bytes()> make;
    QSize size;         // the size a decode gives, 0 x 0 when refused
    QSize declaredSize; // invalid when no header is read
    int orientation;
};

class PictureProbeTest : public testing::TestWithParam<ProbeCase> {};

// One probe must say what the decode and the reason for a failure both go by: the size a decode
// gives, the size behind a refusal, and which way a camera shot stands.
TEST_P(PictureProbeTest, ReadsSizesAndOrientationFromTheHeader) {
    const ProbeCase& c = GetParam();
    const Bytes bytes = c.make();
    const PictureProbe probe = probePicture(bytes, sniffPictureFormat(bytes));
    EXPECT_EQ(probe.format, sniffPictureFormat(bytes));
    EXPECT_EQ(probe.size, c.size);
    EXPECT_EQ(probe.declaredSize, c.declaredSize);
    EXPECT_EQ(probe.orientation, c.orientation);
    // Refused with a size read is too many pixels; refused without one, damaged.
    EXPECT_EQ(probe.declaresTooManyPixels(), c.size.isEmpty() && c.declaredSize.isValid());
}

const QSize kRefused(0, 0);
const QSize kVast(20000, 20000);

INSTANTIATE_TEST_SUITE_P(
    PictureProbes, PictureProbeTest,
    testing::Values(
        ProbeCase{"Jpeg", [] { return quadrants("jpg"); }, kQuadrantSize, kQuadrantSize, 1},
        ProbeCase{"Bitmap", [] { return quadrants("bmp"); }, kQuadrantSize, kQuadrantSize, 1},
        ProbeCase{"Gif", [] { return fixture::quadrantGif(); }, kQuadrantSize, kQuadrantSize, 1},
        ProbeCase{"Png", [] { return quadrants("png"); }, kQuadrantSize, kQuadrantSize, 1},
        ProbeCase{"Icon", [] { return quadrants("ico"); }, kQuadrantSize, kQuadrantSize, 1},
        ProbeCase{"Cursor", cursor, kQuadrantSize, kQuadrantSize, 1},
        // Stored 32 x 64, a quarter turn from upright: the probe gives the stored size.
        ProbeCase{"TurnedJpeg", [] { return exif_fixture::orientedJpeg(6); },
                  exif_fixture::kUprightSize.transposed(), exif_fixture::kUprightSize.transposed(),
                  6},
        ProbeCase{"VastJpeg", [] { return fixture::withJpegSize(quadrants("jpg"), 20000, 20000); },
                  kRefused, kVast, 1},
        ProbeCase{"VastBitmap", [] { return withLe32(quadrants("bmp"), 18, 20000, 20000); },
                  kRefused, kVast, 1},
        ProbeCase{"VastTopDownBitmap", [] { return withLe32(quadrants("bmp"), 18, 20000, -20000); },
                  kRefused, kVast, 1},
        ProbeCase{"VastGif", [] { return gifWithScreen(20000, 20000); }, kRefused, kVast, 1},
        ProbeCase{"CutJpeg", [] { return fixture::prefix(quadrants("jpg"), 8); }, kRefused, QSize(),
                  1},
        ProbeCase{"CutBitmap", [] { return fixture::prefix(quadrants("bmp"), 20); }, kRefused,
                  QSize(), 1},
        ProbeCase{"CutGif", [] { return fixture::prefix(fixture::quadrantGif(), 8); }, kRefused,
                  QSize(), 1}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

} // namespace
