// Building the finished 1024 x 768 picture from a 12-megapixel camera subject, beside a bare
// blendThroughMask of the same size (the yardstick: a build may cost at most 4 times that blend),
// and saving it as JPEG beside libjpeg-turbo's own encode of the same pixels (at most 1.3 times).
// The 2048 x 1536 print with the subject cut out by the matte (精细) and by the key (标准),
// beside a bare blend of that size (at most 20 times it).
#include <cstdio> // jpeglib.h expects FILE and size_t to be declared
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "blend_yardsticks.h"
#include "booth_photo.h"
#include "capture/subject_file.h"
#include "core/atomic_file.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/chroma_key.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/codecs/picture_conversion.h"
#include "imaging/final_picture.h"
#include "imaging/subject_matte.h"

namespace {

constexpr int kWidth = FinalPictureBuilder::kWidth;
constexpr int kHeight = FinalPictureBuilder::kHeight;
const Colour kKey = colourFromRgb(20, 176, 42);

// A foreground as the booth reads it from a PNG: a frame band with a see-through middle.
QImage decodedForeground() {
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        painter.fillRect(0, 0, kWidth, 80, QColor(240, 200, 20, 220));
        painter.fillRect(0, kHeight - 80, kWidth, 80, QColor(20, 60, 240, 160));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(frame);
    return QImage::fromData(png, "png");
}

struct Sources {
    QTemporaryDir folder;
    QString photoPath = folder.filePath(QStringLiteral("photo.jpg"));
    std::vector<std::uint8_t> gallery = encodeJpeg(gradientPicture(Qt::darkBlue, Qt::cyan), 90);
    QImage foreground = decodedForeground();
    SubjectState subject;

    explicit Sources(int finishedWidth = kWidth) {
        writeFileAtomically(photoPath, encodeJpeg(boothPhoto(), 90));
        SubjectFile file = loadSubjectFile(photoPath, finishedWidth);
        subject.subjectPicture = std::move(file.picture);
        subject.subjectWidth = file.naturalSize.width();
        subject.subjectHeight = file.naturalSize.height();
        subject.resetPlacement();
    }

    FinalPictureSources finalSources() const {
        FinalPictureSources sources;
        sources.subject = &subject;
        sources.keyColour = kKey;
        sources.tolerance = 85;
        sources.plainColour = kWhite;
        sources.backgroundPicture = gallery;
        sources.overlay = foreground;
        return sources;
    }
};

const Sources& sources() {
    static const Sources all;
    return all;
}

// The finished picture as the save and preview build it.
const ImageBytes& finishedPicture() {
    static const ImageBytes picture = [] {
        FinalPictureBuilder builder;
        return builder.build(sources().finalSources());
    }();
    return picture;
}

// Repeated builds on one builder, as the preview and the save button make them after a
// placement click: nothing is rescaled or decoded again.
void BM_BuildFinalPicture(benchmark::State& state) {
    const FinalPictureSources all = sources().finalSources();
    FinalPictureBuilder builder;
    for (auto _ : state)
        benchmark::DoNotOptimize(builder.build(all));
}

// The first build of a new builder: the scene decoded and laid out, the foreground converted.
void BM_FirstBuildFinalPicture(benchmark::State& state) {
    const FinalPictureSources all = sources().finalSources();
    for (auto _ : state) {
        FinalPictureBuilder builder;
        benchmark::DoNotOptimize(builder.build(all));
    }
}

// libjpeg-turbo alone: the bitmap's bottom-up BGR rows straight into the compressor.
void BM_LibjpegEncode(benchmark::State& state) {
    const ImageBytes& picture = finishedPicture();
    const QImage rows = qImageFromImageBytes(picture);
    for (auto _ : state) {
        jpeg_compress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = kWidth;
        info.image_height = kHeight;
        info.input_components = 3;
        info.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, kDefaultJpegQuality, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            auto* row =
                const_cast<JSAMPLE*>(rows.constScanLine(static_cast<int>(info.next_scanline)));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        benchmark::DoNotOptimize(buffer);
        std::free(buffer);
    }
}

// What the save button does with the finished picture for a ".jpg" name.
void BM_ConvertPictureToJpeg(benchmark::State& state) {
    const ImageBytes& picture = finishedPicture();
    std::vector<std::uint8_t> encoded;
    for (auto _ : state) {
        convertPicture(picture.bytes(), static_cast<int>(ConvertedFormat::Jpeg), QString(),
                       encoded);
        benchmark::DoNotOptimize(encoded.data());
    }
}

const Sources& printSources() {
    static const Sources all(2048);
    return all;
}

// A bare blend of 2048 x 1536 layers through a grey gradient mask.
void BM_BareBlendGreyMask2048(benchmark::State& state) {
    blendThroughGreyMaskAt(state, {2048, 1536});
}

// Repeated 2048 x 1536 builds on one builder and one matte, as after a placement click: the
// matte and the scaled cut-out are kept.
void runPrintBuilds(benchmark::State& state, bool refined) {
    FinalPictureSources all = printSources().finalSources();
    all.width = 2048;
    SubjectMatte matte;
    if (refined) {
        all.matte = &matte;
        all.matteOptions = MatteOptions{kKey, 85, {}};
    }
    FinalPictureBuilder builder;
    builder.build(all);
    for (auto _ : state)
        benchmark::DoNotOptimize(builder.build(all));
}
void BM_BuildPrintPictureMatte(benchmark::State& state) {
    runPrintBuilds(state, true);
}
void BM_BuildPrintPictureKey(benchmark::State& state) {
    runPrintBuilds(state, false);
}

// The first print after the subject or the tolerance changed: the matte made at the subject's
// own resolution, then scaled into place.
void BM_FirstPrintPictureMatte(benchmark::State& state) {
    FinalPictureSources all = printSources().finalSources();
    all.width = 2048;
    all.matteOptions = MatteOptions{kKey, 85, {}};
    FinalPictureBuilder builder;
    for (auto _ : state) {
        SubjectMatte matte;
        all.matte = &matte;
        benchmark::DoNotOptimize(builder.build(all));
    }
}

BENCHMARK(BM_BareBlendGreyMask2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildPrintPictureMatte)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildPrintPictureKey)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstPrintPictureMatte)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(blendThroughGreyMask)
    ->Name("BM_BareBlendThroughMask")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BuildFinalPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstBuildFinalPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibjpegEncode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertPictureToJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
