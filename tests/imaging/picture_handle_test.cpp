/*
 * Checks how pictures become handles, first from bytes in memory and then from files on disk. The
 * in-memory tests follow a handle from loading through moving to release, looking at its id, its
 * image and its null state at each stage. The file tests write encoded fixtures into a temporary
 * directory, then compare a full load with a size query that reads much less. Refusal has a fixed
 * form throughout: a null handle from loading and a 0 by 0 size from the query.
 */
#include "imaging/picture_handle.h"

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "imaging/codecs/picture_decoder.h"
#include "picture_fixtures.h"

namespace {

namespace fixture = picture_fixture;
using fixture::Bytes;

const QSize kQuadrantSize(fixture::kWidth, fixture::kHeight);

Bytes quadrantBitmap() {
    return fixture::encode(fixture::quadrantImage(), "bmp");
}

TEST(PictureHandle, LoadsEveryHandleFormat) {
    Bytes cursor = fixture::encode(fixture::quadrantImage(), "ico");
    // Bytes 2 and 3 of an ICO header hold the type, low byte first: 1 for an icon, 2 for a cursor.
    // Changing this one byte makes a cursor file of the same picture.
    cursor[2] = 2;
    for (const Bytes& bytes :
         {fixture::encode(fixture::quadrantImage(), "jpg"), quadrantBitmap(),
          fixture::encode(fixture::quadrantImage(), "ico"), cursor, fixture::quadrantGif()}) {
        const PictureHandle handle = loadPicture(bytes);
        // The first byte tells the formats apart on failure: 255 for JPEG, 66 for BMP, 71 for GIF.
        // Icon and cursor both print 0.
        ASSERT_TRUE(handle) << "first byte " << int(bytes[0]);
        EXPECT_NE(handle.id(), 0u);
        EXPECT_EQ(handle.image().size(), kQuadrantSize);
        EXPECT_EQ(handle.width(), fixture::kWidth);
        EXPECT_EQ(handle.height(), fixture::kHeight);
    }
}

TEST(PictureHandle, TransparentPixelsTakeTheColourTheFileStores) {
    const QRgb left = qRgb(200, 30, 90), right = qRgb(20, 176, 42);
    // Each case names one opaque and one transparent pixel. In the GIF, pixel (1, 0) has palette
    // index 1, so its stored colour is `right` even though display decoding gives it alpha 0.
    struct {
        const char* name;
        Bytes bytes;
        QPoint opaque, transparent;
    } const cases[] = {
        {"gif", fixture::gif(2, 1, {left, right, 0, 0}, {0, 1}, 1), {0, 0}, {1, 0}},
        {"icon32", fixture::halfTransparentIcon(32, left, right), {0, 0}, {3, 1}},
        {"icon8", fixture::halfTransparentIcon(8, left, right), {1, 1}, {2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Decoded for display, the pixel is transparent.
        ASSERT_EQ(qAlpha(decodePicture(c.bytes).pixel(c.transparent)), 0);
        const PictureHandle handle = loadPicture(c.bytes);
        ASSERT_TRUE(handle);
        // RGB32 has no alpha, and pixel() reports 255 for it, so the comparisons with qRgb values
        // below are exact.
        EXPECT_EQ(handle.image().format(), QImage::Format_RGB32);
        EXPECT_EQ(handle.image().pixel(c.opaque), left);
        EXPECT_EQ(handle.image().pixel(c.transparent), right);
    }
}

TEST(PictureHandle, RefusedBytesGiveANullHandle) {
    const Bytes bitmap = quadrantBitmap();
    // A bitmap lacking only its last byte is refused as a whole, not loaded in part. The PNG is
    // complete, but its format is not one that handles accept.
    for (const Bytes& bytes :
         {Bytes{}, fixture::prefix(bitmap, 5), fixture::prefix(bitmap, bitmap.size() - 1),
          fixture::encode(fixture::quadrantImage(), "png"),
          Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}}) {
        const PictureHandle handle = loadPicture(bytes);
        EXPECT_TRUE(handle.isNull()) << bytes.size() << " bytes";
        EXPECT_EQ(handle.id(), 0u);
        EXPECT_TRUE(handle.image().isNull());
    }
}

TEST(PictureHandle, IdsAreDistinctAndNonZeroAcrossThreads) {
    constexpr int kThreads = 4, kEach = 25;
    const Bytes bitmap = quadrantBitmap();
    // The outer vector gets its full size before any thread starts, and each thread appends only
    // to its own inner list, so no lock is needed. The bitmap is shared but only read.
    std::vector<std::vector<std::uint32_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each handle is a temporary that dies at the end of its statement, so an id must not
            // come back even after its handle is gone.
            for (int i = 0; i < kEach; ++i)
                ids[t].push_back(loadPicture(bitmap).id());
        });
    // Joining must come before the lists are read below; destroying a thread that is still
    // joinable would also end the program.
    for (std::thread& thread : threads)
        thread.join();

    std::set<std::uint32_t> distinct;
    for (const auto& list : ids)
        distinct.insert(list.begin(), list.end());
    // 4 threads with 25 loads each must give 100 different ids; a single repeat would leave 99.
    EXPECT_EQ(distinct.size(), std::size_t{kThreads * kEach});
    EXPECT_EQ(distinct.count(0), 0u);
}

TEST(PictureHandle, MovingTransfersThePictureAndLeavesTheSourceNull) {
    PictureHandle first = loadPicture(quadrantBitmap());
    // Read before the move, because a null handle's id is 0.
    const std::uint32_t id = first.id();

    PictureHandle second(std::move(first));
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(first.image().isNull());
    EXPECT_EQ(second.id(), id);
    EXPECT_EQ(second.image().size(), kQuadrantSize);

    // The target already holds a picture of its own, so this covers move assignment over a
    // non-null handle, unlike the construction above.
    PictureHandle third = loadPicture(quadrantBitmap());
    third = std::move(second);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(third.id(), id);
    EXPECT_EQ(third.image().size(), kQuadrantSize);
}

TEST(PictureHandle, ReleaseFreesThePictureAndIsHarmlessOnNull) {
    PictureHandle handle = loadPicture(quadrantBitmap());
    ASSERT_TRUE(handle);
    handle.keepShrunkCopy(QSize(2, 2), QImage(2, 2, QImage::Format_RGB32));
    releasePicture(handle);
    EXPECT_EQ(handle.id(), 0u);
    EXPECT_TRUE(handle.image().isNull());
    // Asks for the same size that was stored, so a null answer means the release dropped the copy,
    // not that the size failed to match.
    EXPECT_TRUE(handle.shrunkCopy(QSize(2, 2)).isNull());

    releasePicture(handle);
    PictureHandle none;
    releasePicture(none);
    EXPECT_TRUE(none.isNull());
}

// GoogleTest builds a new fixture for each test, so each one gets its own directory and file names
// can repeat between tests. QTemporaryDir deletes the directory with its contents when the fixture
// is destroyed.
class PictureFiles : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString write(const QString& name, const Bytes& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns a QString. The file is closed on return, so its bytes
        // are flushed before the caller opens the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }

    QString missing() const { return dir_.filePath("missing.jpg"); }

    QTemporaryDir dir_;
};

TEST_F(PictureFiles, LoadsAWholeFile) {
    const PictureHandle handle =
        loadPictureFile(write("photo.jpg", fixture::encode(fixture::quadrantImage(), "jpg")));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle.image().size(), kQuadrantSize);
    fixture::expectQuadrants(handle.image(), 8);
}

TEST_F(PictureFiles, UnreadableOrRefusedFilesGiveANullHandle) {
    EXPECT_TRUE(loadPictureFile(missing()).isNull());
    EXPECT_TRUE(loadPictureFile(QDir::tempPath()).isNull()); // a directory
    EXPECT_TRUE(loadPictureFile(write("empty.bmp", {})).isNull());
    EXPECT_TRUE(
        loadPictureFile(write("picture.png", fixture::encode(fixture::quadrantImage(), "png")))
            .isNull());
}

TEST_F(PictureFiles, FifosAndDevicesAreRefusedWithoutBlockingOrEndlessReading) {
    // Nobody writes to the FIFO, so a plain open would wait forever; /dev/zero reports size 0 and
    // never ends.
    const QString fifo = dir_.filePath("fifo.jpg");
    // Fatal on failure: without a FIFO the path would merely be missing, and the refusals below
    // would pass without testing anything.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        EXPECT_TRUE(loadPictureFile(path).isNull()) << path.toStdString();
        // The zeros are explicit because a default-constructed QSize is (-1, -1), which would not
        // compare equal.
        EXPECT_EQ(pictureFileSize(path), QSize(0, 0)) << path.toStdString();
    }
}

TEST_F(PictureFiles, SizeComesFromTheHeader) {
    const Bytes jpeg = fixture::encode(fixture::quadrantImage(), "jpg");
    EXPECT_EQ(pictureFileSize(write("photo.jpg", jpeg)), kQuadrantSize);
    EXPECT_EQ(pictureFileSize(write("picture.bmp", quadrantBitmap())), kQuadrantSize);
    EXPECT_EQ(pictureFileSize(write("picture.gif", fixture::quadrantGif())), kQuadrantSize);
    // Only the header (for a JPEG: everything before the picture data) is read, so picture data
    // cut off does not change the answer.
    EXPECT_EQ(pictureFileSize(write("cut.jpg", fixture::prefix(jpeg, jpeg.size() - 20))),
              kQuadrantSize);
    // Half a bitmap still reports its size, though loadPicture refuses one that is a single byte
    // short. A size from the query therefore does not promise that the file will load.
    const Bytes bitmap = quadrantBitmap();
    EXPECT_EQ(pictureFileSize(write("cut.bmp", fixture::prefix(bitmap, bitmap.size() / 2))),
              kQuadrantSize);
}

TEST_F(PictureFiles, SizeIsFoundBehindLargeMetadata) {
    // About 400 KB of segments before the frame header, far past a first small read.
    const Bytes jpeg =
        fixture::withLeadingMetadata(fixture::encode(fixture::quadrantImage(), "jpg"), 6);
    const QString path = write("camera.jpg", jpeg);
    EXPECT_EQ(pictureFileSize(path), kQuadrantSize);
    EXPECT_EQ(loadPictureFile(path).image().size(), kQuadrantSize);
}

TEST_F(PictureFiles, SizeIsEmptyForWhatCannotBeLoaded) {
    EXPECT_EQ(pictureFileSize(missing()), QSize(0, 0));
    EXPECT_EQ(pictureFileSize(write("notes.txt", {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'})),
              QSize(0, 0));
    EXPECT_EQ(
        pictureFileSize(write("picture.png", fixture::encode(fixture::quadrantImage(), "png"))),
        QSize(0, 0));
    // The header states 20000 x 20000, or 400 million pixels. A size can be read from it, yet the
    // answer must be empty.
    EXPECT_EQ(pictureFileSize(write(
                  "huge.jpg", fixture::withJpegSize(
                                  fixture::encode(fixture::quadrantImage(), "jpg"), 20000, 20000))),
              QSize(0, 0));
}

} // namespace
