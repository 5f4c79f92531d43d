/*
 * Tests the loading of a subject picture from a file or from bytes in memory. Pictures are encoded
 * on the spot and, where a case needs it, have header fields overwritten, data cut off or an
 * orientation added. A loaded file must report its full upright size even when its pixels were
 * decoded smaller, and a refused one must carry the expected error with no picture and no size.
 * Tests that need files on disk write them into the fixture's temporary folder.
 */
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../imaging/codecs/exif_fixture.h"
#include "capture/subject_file.h"
#include "core/atomic_file.h"
#include "picture_fixtures.h"

namespace {

using picture_fixture::Bytes;

QImage flat(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    return image;
}

// Headers declaring 20000 x 20000 pixels, the rest of the file as it was.
Bytes hugeBitmap() {
    Bytes bmp = picture_fixture::encode(flat(64, 48), "bmp");
    // In a BMP file the width is stored at byte 18 and the height at byte 22, both little-endian.
    picture_fixture::putLe32(bmp, 18, 20000);
    picture_fixture::putLe32(bmp, 22, 20000);
    return bmp;
}

// Changes only the logical screen size, at bytes 6 and 8 of a GIF; the frame inside keeps its own
// size.
Bytes hugeGif() {
    Bytes gif = picture_fixture::quadrantGif();
    picture_fixture::putLe16(gif, 6, 20000);
    picture_fixture::putLe16(gif, 8, 20000);
    return gif;
}

// The screen is small, so the file is taken for damaged rather than too large.
Bytes gifFrameBeyondItsScreen() {
    Bytes gif = picture_fixture::quadrantGif();
    // 13 bytes are the signature and the screen descriptor, and 12 are four colours of three
    // bytes. Within the frame descriptor the width follows at 5 and the height at 7, after the
    // separator, left and top.
    constexpr std::size_t kFrameDescriptor = 13 + 12; // after the screen and a 4-colour table
    picture_fixture::putLe16(gif, kFrameDescriptor + 5, 20000);
    picture_fixture::putLe16(gif, kFrameDescriptor + 7, 20000);
    return gif;
}

// Each test gets its own fixture object and so its own folder, which is removed with it. Within
// one test, writing the same name again replaces the earlier file.
class SubjectFileTest : public ::testing::Test {
protected:
    QString write(const char* name, const Bytes& bytes) {
        const QString path = folder.filePath(QString::fromUtf8(name));
        // A fatal assertion cannot be used in a function that returns a value, so a failed write
        // is recorded and the test goes on.
        EXPECT_TRUE(writeFileAtomically(path, bytes));
        return path;
    }
    QTemporaryDir folder;
};

TEST_F(SubjectFileTest, LargeJpegDecodesReducedButKeepsItsNaturalSize) {
    const SubjectFile file =
        loadSubjectFile(write("big.jpg", picture_fixture::encode(flat(2000, 1500), "jpg")));
    ASSERT_TRUE(file.isLoaded());
    EXPECT_EQ(file.naturalSize, QSize(2000, 1500));
    // Drawn at most 400 x 300 on the output layers: half scale covers twice that.
    EXPECT_EQ(subjectDecodeSize(file.naturalSize), QSize(800, 600));
    // A quarter scale would give only 500 x 375, less than the 800 x 600 asked for.
    EXPECT_EQ(QSize(file.picture.width(), file.picture.height()), QSize(1000, 750));
}

TEST_F(SubjectFileTest, DecodedSizeFollowsTheDrawnSize) {
    // 645 x 483 is drawn at most 129 x 96 on the output layers: half scale still covers twice.
    const SubjectFile jpeg =
        loadSubjectFile(write("small.jpg", picture_fixture::encode(flat(645, 483), "jpg")));
    const SubjectFile bmp =
        loadSubjectFile(write("small.bmp", picture_fixture::encode(flat(64, 48), "bmp")));
    ASSERT_TRUE(jpeg.isLoaded());
    ASSERT_TRUE(bmp.isLoaded());
    EXPECT_EQ(jpeg.naturalSize, QSize(645, 483));
    // Odd sizes round up when halved: 322.5 becomes 323 and 241.5 becomes 242. A quarter would be
    // about 161 x 121, short of the 258 x 192 wanted.
    EXPECT_EQ(QSize(jpeg.picture.width(), jpeg.picture.height()), QSize(323, 242));
    EXPECT_EQ(bmp.naturalSize, QSize(64, 48));
    EXPECT_EQ(bmp.picture.width(), 64); // other formats decode whole
}

TEST_F(SubjectFileTest, RefusesWhatIsNoUsablePicture) {
    const QString fifo = folder.filePath(QStringLiteral("fifo.jpg"));
    // Nothing ever writes to this FIFO, so a loader that opened it in the ordinary blocking way
    // would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Bytes jpeg = picture_fixture::encode(flat(640, 480), "jpg");
    const Bytes png = picture_fixture::encode(flat(64, 48), "png");
    // The files are written while this table is built, so they all exist before the loop starts
    // and need distinct names. The two GIF cases differ in where the size is too large: on the
    // screen it counts as too many pixels, in the frame as damage.
    const struct {
        const char* name;
        QString path;
        SubjectFileError error;
    } cases[] = {
        {"missing", folder.filePath(QStringLiteral("none.jpg")), SubjectFileError::Missing},
        {"folder", folder.path(), SubjectFileError::Unreadable},
        {"empty", write("empty.jpg", {}), SubjectFileError::UnknownFormat},
        {"text", write("text.jpg", Bytes(300, 'a')), SubjectFileError::UnknownFormat},
        {"truncated", write("cut.jpg", picture_fixture::prefix(jpeg, jpeg.size() / 2)),
         SubjectFileError::Damaged},
        {"cut png", write("cut.png", picture_fixture::prefix(png, png.size() / 2)),
         SubjectFileError::Damaged},
        {"huge", write("huge.jpg", picture_fixture::withJpegSize(jpeg, 60000, 60000)),
         SubjectFileError::TooManyPixels},
        {"huge bitmap", write("huge.bmp", hugeBitmap()), SubjectFileError::TooManyPixels},
        {"huge gif", write("huge.gif", hugeGif()), SubjectFileError::TooManyPixels},
        {"gif frame beyond its screen", write("frame.gif", gifFrameBeyondItsScreen()),
         SubjectFileError::Damaged},
        {"fifo", fifo, SubjectFileError::Unreadable},
        {"device", QStringLiteral("/dev/zero"), SubjectFileError::Unreadable},
    };
    for (const auto& c : cases) {
        const SubjectFile file = loadSubjectFile(c.path);
        EXPECT_EQ(file.error, c.error) << c.name;
        EXPECT_TRUE(file.picture.isNull()) << c.name;
        // A refused file reports 0 x 0, which is not the same as a default QSize, whose sides are
        // -1.
        EXPECT_EQ(file.naturalSize, QSize(0, 0)) << c.name;
    }
}

TEST_F(SubjectFileTest, CameraOrientationStandsTheSubjectUpright) {
    // 1 to 8 are all the orientations EXIF defines. Values 5 to 8 swap width and height, yet every
    // round expects the same upright size and quadrants.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation);
        const SubjectFile file =
            loadSubjectFile(write("turned.jpg", exif_fixture::orientedJpeg(orientation)));
        ASSERT_TRUE(file.isLoaded());
        EXPECT_EQ(file.naturalSize, exif_fixture::kUprightSize);
        // Drawn at a fifth, so half scale covers the decode: 32 x 16, upright too.
        EXPECT_EQ(file.picture.image().size(), exif_fixture::kUprightSize / 2);
        picture_fixture::expectQuadrants(file.picture.image(), 40);
    }
}

TEST_F(SubjectFileTest, SidewaysLargeShotDecodesReducedAtTheStoredScale) {
    // 2000 x 1500 stored, turned a quarter: a 1500 x 2000 subject whose decode covers 600 x 800
    // upright, 800 x 600 stored: half scale. Asking the stored pixels for 600 x 800 would need
    // them whole.
    const Bytes shot =
        exif_fixture::withOrientation(picture_fixture::encode(flat(2000, 1500), "jpg"), 6);
    const SubjectFile file = loadSubjectPicture(shot);
    ASSERT_TRUE(file.isLoaded());
    EXPECT_EQ(file.naturalSize, QSize(1500, 2000));
    EXPECT_EQ(subjectDecodeSize(file.naturalSize), QSize(600, 800));
    // The 1000 x 750 decode is turned after scaling, so its sides come out swapped.
    EXPECT_EQ(file.picture.image().size(), QSize(750, 1000));
}

TEST_F(SubjectFileTest, UnusableOrientationLoadsAsStored) {
    const Bytes stored = picture_fixture::encode(exif_fixture::storedImage(1), "jpg");
    // Keeps just the first 20 bytes of an otherwise usable orientation block.
    const Bytes cut = picture_fixture::prefix(exif_fixture::orientationPayload(6), 20);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"no exif", stored},
        {"cut short", exif_fixture::withApp1(stored, cut)},
        {"value 0", exif_fixture::withOrientation(stored, 0)},
        {"value 9", exif_fixture::withOrientation(stored, 9)},
    };
    // A bad orientation is no reason to refuse the picture: it loads as if none were given. 0 and
    // 9 are the values just outside the valid range on either side.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SubjectFile file = loadSubjectPicture(c.bytes);
        ASSERT_TRUE(file.isLoaded());
        EXPECT_EQ(file.naturalSize, exif_fixture::kUprightSize);
        picture_fixture::expectQuadrants(file.picture.image(), 40);
    }
}

} // namespace
