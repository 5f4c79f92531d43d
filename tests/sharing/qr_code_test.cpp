/*
 * Tests QR encoding and drawing at two levels: the module grid from encodeQr and the pixels that
 * qrImage and qrImageFitting make of it. The round-trip test gives the drawn pictures to the
 * external zbarimg program and compares what it reads with the encoded text. The other tests need
 * no outside program and look at grid sizes, single modules and pixel squares.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qr_reading.h"
#include "sharing/qr_code.h"
#include "sharing/wifi_qr.h"

namespace {

class QrRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a machine without zbarimg
        // reports a skip and no failure.
        if (!zbarAvailable())
            GTEST_SKIP() << "zbarimg is not installed (Debian package zbar-tools); the QR codes "
                            "cannot be read back";
    }
};

QByteArray longLink() {
    QByteArray link = "https://booth.example/share/AbCdEfGhIjKlMnOpQrStUv?";
    // Adds whole parameters until the link has at least 600 bytes, which calls for a far larger
    // symbol than the short address does.
    for (int i = 0; link.size() < 600; ++i)
        link += "photo" + QByteArray::number(i) + "=IMG_" + QByteArray::number(1000 + i) + ".jpg&";
    return link;
}

TEST_F(QrRoundTrip, ZbarReadsBackExactlyWhatWasEncoded) {
    const QByteArray texts[] = {
        "http://10.42.0.1:8080/p/AbCdEfGhIjKlMnOpQrStUv",
        longLink(),
        wifiQrText(QStringLiteral("照相亭·婚礼;现场"), QStringLiteral("pa:ss,wo\"rd\\1")).toUtf8(),
    };
    for (const QByteArray& text : texts) {
        const std::optional<QrCode> code = encodeQr(text);
        ASSERT_TRUE(code) << text.constData();
        // One picture has a fixed 4 pixels a module, the other derives its module size from a side
        // of 700 pixels.
        for (const QImage& image : {qrImage(*code, 4), qrImageFitting(*code, 700)}) {
            ASSERT_FALSE(image.isNull());
            const ZbarRun run = readWithZbar(image);
            EXPECT_TRUE(run.finished) << run.errors.toStdString();
            EXPECT_EQ(run.text.toStdString(), text.toStdString());
        }
    }
}

TEST(QrCode, TextLengthIsBounded) {
    EXPECT_FALSE(encodeQr(QByteArray()));
    // A symbol of version v has 17 + 4v modules a side, so version 40 gives 177.
    const std::optional<QrCode> longest = encodeQr(QByteArray(kQrMaxBytes, 'x'));
    ASSERT_TRUE(longest);
    EXPECT_LE(longest->size, 177); // version 40, the largest symbol
    EXPECT_FALSE(encodeQr(QByteArray(kQrMaxBytes + 1, 'x')));
}

TEST(QrCode, SmallestVersionAndPlainModules) {
    const std::optional<QrCode> code = encodeQr("hello");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->size, 21); // version 1
    ASSERT_EQ(code->dark.size(), 21u * 21u);
    for (const std::uint8_t module : code->dark)
        EXPECT_LE(module, 1);
    // The finder pattern's corner module is dark; outside the symbol nothing is.
    EXPECT_TRUE(code->at(0, 0));
    EXPECT_TRUE(code->at(20, 0));
    EXPECT_FALSE(code->at(-1, 0));
    EXPECT_FALSE(code->at(0, 21));
}

// Whether every pixel of the square is the grey level.
bool squareIs(const QImage& image, int left, int top, int side, int level) {
    for (int y = top; y < top + side; ++y)
        for (int x = left; x < left + side; ++x)
            if (qGray(image.pixel(x, y)) != level)
                return false;
    return true;
}

TEST(QrImage, ModulesAreWholeSquaresInsideTheQuietZone) {
    const std::optional<QrCode> code = encodeQr("http://10.42.0.1/");
    ASSERT_TRUE(code);
    const int module = 3;
    const int quiet = 4;
    const QImage image = qrImage(*code, module, quiet);
    // The sizes must hold first, since the loop below reads pixels by position.
    ASSERT_EQ(image.width(), (code->size + 2 * quiet) * module);
    ASSERT_EQ(image.height(), image.width());
    const int cells = code->size + 2 * quiet;
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x) {
            // In the quiet zone a coordinate is negative or past the symbol, where at() answers
            // light, so one comparison covers zone and symbol alike.
            const bool dark = code->at(x - quiet, y - quiet);
            ASSERT_TRUE(squareIs(image, x * module, y * module, module, dark ? 0 : 255))
                << "module " << x << "," << y;
        }
}

TEST(QrImage, FittingUsesTheLargestWholeModuleCentred) {
    const std::optional<QrCode> code = encodeQr("hello"); // 21 modules, 29 with the quiet zone
    ASSERT_TRUE(code);
    const QImage image = qrImageFitting(*code, 300); // 300 / 29 = 10 pixels a module
    ASSERT_EQ(image.size(), QSize(300, 300));
    // 300 - 21 × 10 = 90 pixels remain, 45 on either side: four modules of quiet zone take 40, and
    // half of the 10 pixels left over from 300 - 290 adds 5.
    const int margin = (300 - 21 * 10) / 2;
    EXPECT_TRUE(squareIs(image, margin, margin, 10, 0)); // top-left finder corner
    EXPECT_TRUE(squareIs(image, margin - 10, margin - 10, 10, 255));
    EXPECT_TRUE(squareIs(image, margin + 20 * 10, margin + 20 * 10, 10, 255)); // bottom-right
    EXPECT_TRUE(squareIs(image, margin + 20 * 10, margin, 10, 0));             // top-right
    // Right and bottom margins are the left and top ones, give or take the odd pixel.
    EXPECT_TRUE(squareIs(image, margin + 21 * 10, margin + 21 * 10, 300 - margin - 21 * 10, 255));

    // Symbol and zone need 21 + 2 × 4 = 29 modules, so 28 is the largest side that cannot work and
    // 29 the smallest that can.
    EXPECT_TRUE(qrImageFitting(*code, 28).isNull()); // not one pixel a module with the zone
    EXPECT_FALSE(qrImageFitting(*code, 29).isNull());
}

TEST(QrImage, SizesOutOfRangeGiveNoPicture) {
    const std::optional<QrCode> code = encodeQr("hello");
    ASSERT_TRUE(code);
    EXPECT_TRUE(qrImage(*code, 0).isNull());
    EXPECT_TRUE(qrImage(*code, 4, -1).isNull());
    // 21 modules of a million pixels would make a side of at least 21 million pixels, so a null
    // image has to come back.
    EXPECT_TRUE(qrImage(*code, 1'000'000).isNull());
    EXPECT_TRUE(qrImage(QrCode{}, 4).isNull());
    EXPECT_TRUE(qrImageFitting(*code, kQrMaxImageSide + 1).isNull());
    EXPECT_TRUE(qrImageFitting(*code, -5).isNull());
}

} // namespace
