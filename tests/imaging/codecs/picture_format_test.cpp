/*
 * Checks which picture format is recognised from the leading bytes of a file, one table row per
 * case. A row carries a label, the bytes and the expected format; the single parameterised body
 * passes the bytes to sniffPictureFormat and compares the answer. Rows with a recognised signature
 * come first, then inputs that must give Unknown. A further signature needs a new row and no new
 * test code.
 */
#include "imaging/codecs/picture_format.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct SniffCase {
    // Becomes the last part of the generated test name, so it must be unique in the table and hold
    // letters, digits or underscores alone.
    std::string name;
    // Six bytes are the shortest input recognised here. PNG needs its full signature of eight, so
    // the first seven give Unknown.
    std::vector<std::uint8_t> bytes;
    PictureFormat expected;
};

class PictureFormatSniff : public testing::TestWithParam<SniffCase> {};

TEST_P(PictureFormatSniff, RecognisesTheLeadingBytes) {
    EXPECT_EQ(sniffPictureFormat(GetParam().bytes), GetParam().expected);
}

using F = PictureFormat;
INSTANTIATE_TEST_SUITE_P(
    PictureSignatures, PictureFormatSniff,
    testing::Values(
        SniffCase{"Jpeg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}, F::Jpeg},
        SniffCase{"Bitmap", {'B', 'M', 0x36, 0x00, 0x00, 0x00}, F::Bitmap},
        SniffCase{"Icon", {0x00, 0x00, 0x01, 0x00, 0x01, 0x00}, F::Icon},
        SniffCase{"Cursor", {0x00, 0x00, 0x02, 0x00, 0x01, 0x00}, F::Cursor},
        SniffCase{"Gif87", {'G', 'I', 'F', '8', '7', 'a'}, F::Gif},
        SniffCase{"Gif89", {'G', 'I', 'F', '8', '9', 'a', 0x01}, F::Gif},
        SniffCase{"Png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, F::Png},
        // Too short, whatever the bytes say.
        SniffCase{"Empty", {}, F::Unknown},
        SniffCase{"FiveJpegBytes", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, F::Unknown},
        SniffCase{"FiveBitmapBytes", {'B', 'M', 0, 0, 0}, F::Unknown},
        SniffCase{"FiveIconBytes", {0x00, 0x00, 0x01, 0x00, 0x01}, F::Unknown},
        SniffCase{"FiveGifBytes", {'G', 'I', 'F', '8', '9'}, F::Unknown},
        // Near misses.
        SniffCase{"JpegSecondByteWrong", {0xFF, 0xD9, 0xFF, 0xE0, 0x00, 0x10}, F::Unknown},
        SniffCase{"LowerCaseBitmap", {'b', 'm', 0, 0, 0, 0}, F::Unknown},
        SniffCase{"IconTypeThree", {0x00, 0x00, 0x03, 0x00, 0x01, 0x00}, F::Unknown},
        SniffCase{"IconReservedNotZero", {0x01, 0x00, 0x01, 0x00, 0x01, 0x00}, F::Unknown},
        SniffCase{"Gif88", {'G', 'I', 'F', '8', '8', 'a'}, F::Unknown},
        SniffCase{"PngSignatureCutShort", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, F::Unknown},
        SniffCase{
            "PngSignatureLastByteWrong", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x00}, F::Unknown},
        SniffCase{"Pcx", {0x0A, 0x05, 0x01, 0x08, 0x00, 0x00}, F::Unknown},
        SniffCase{"Text", {'h', 'e', 'l', 'l', 'o', '!'}, F::Unknown}),
    [](const testing::TestParamInfo<SniffCase>& info) { return info.param.name; });

} // namespace
