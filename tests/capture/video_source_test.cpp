/*
 * Tests the video source interface through its synthetic version, which needs no camera. A source
 * is selected by number, then the preview is switched on, and only then do frames arrive, as
 * signals counted by spies. Saving uses the latest frame the source accepted.
 */
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "capture/synthetic_video_source.h"
#include "core/atomic_file.h"
#include "imaging/image_bytes.h"

namespace {

QImage frame(QRgb colour) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(VideoSourceTest, SyntheticSourceNumbersFromOneAndCapsTheList) {
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << QStringLiteral("cam %1").arg(i + 1);
    SyntheticVideoSource source(names);
    EXPECT_EQ(source.sourceCount(), VideoSource::kMaxSources);
    EXPECT_EQ(source.currentSource(), -1);
    EXPECT_TRUE(source.selectSource(2));
    EXPECT_EQ(source.sourceName(), QStringLiteral("cam 2"));
    // Only part of the 12 names is kept, so 11 is out of range. The refused call also drops the
    // earlier selection of source 2.
    EXPECT_FALSE(source.selectSource(11));
    EXPECT_EQ(source.currentSource(), -1);
}

TEST(VideoSourceTest, SavesTheLatestFrameOfThePreviewAsA24BitBitmap) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("1.bmp"));
    SyntheticVideoSource source({QStringLiteral("cam")}, frame(qRgb(0, 255, 0)));
    EXPECT_FALSE(saveLatestFrame(source, path)); // nothing seen yet
    source.selectSource(1);
    QSignalSpy frames(&source, &VideoSource::frameArrived);
    source.setPreview(true);
    source.deliverFrame(frame(qRgb(200, 10, 10)));
    source.setPreview(false);
    source.deliverFrame(frame(qRgb(1, 2, 3))); // after the preview: ignored
    // Starting the preview delivers the frame given to the constructor, and the red one follows;
    // the third came too late.
    EXPECT_EQ(frames.count(), 2);
    ASSERT_TRUE(saveLatestFrame(source, path));
    const ImageBytes saved(readWholeFile(path));
    EXPECT_TRUE(saved.isWellFormed());
    EXPECT_EQ(saved.bitCount(), 24);
    EXPECT_EQ(saved.width(), 320);
    // The saved pixel is the red frame's (200, 10, 10), with red in the low byte.
    EXPECT_EQ(saved.pixel(5, 5), 200u + 256u * 10 + 65536u * 10);
}

TEST(VideoSourceTest, SyntheticSourceFailsBusyOnStartAndLostWhenUnplugged) {
    SyntheticVideoSource source({QStringLiteral("cam")}, frame(qRgb(0, 255, 0)));
    source.selectSource(1);
    QSignalSpy failures(&source, &VideoSource::failed);
    QSignalSpy frames(&source, &VideoSource::frameArrived);
    source.setBusy(true);
    source.setPreview(true);
    // A failed start leaves the preview off but keeps the selection, so the next attempt works
    // without selecting again.
    EXPECT_FALSE(source.previewOn());
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.at(0).at(0).value<VideoSource::Failure>(), VideoSource::Failure::Busy);
    EXPECT_EQ(frames.count(), 0);

    source.setBusy(false);
    source.setPreview(true);
    EXPECT_EQ(frames.count(), 1);
    source.unplug();
    ASSERT_EQ(failures.count(), 2);
    EXPECT_EQ(failures.at(1).at(0).value<VideoSource::Failure>(), VideoSource::Failure::Lost);
    EXPECT_FALSE(source.previewOn());
    // Unplugging clears the selection as well, unlike the busy failure above.
    EXPECT_EQ(source.currentSource(), -1);
    source.deliverFrame(frame(qRgb(1, 2, 3)));
    EXPECT_EQ(frames.count(), 1);
}

} // namespace
