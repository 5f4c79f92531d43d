// Loading a 12-megapixel camera photo as the subject and showing its first composite, beside
// libjpeg-turbo's own full decode of the same file (the yardstick: the load may cost at most 1.5
// times that decode).
#include <cstdio> // jpeglib.h expects FILE and size_t to be declared
#include <vector>

#include <jpeglib.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "booth_layers.h"
#include "booth_photo.h"
#include "capture/subject_file.h"
#include "core/atomic_file.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/composition.h"

namespace {

const Colour kKey = colourFromRgb(20, 176, 42);

struct PhotoFile {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("photo.jpg"));
    std::vector<std::uint8_t> bytes = encodeJpeg(boothPhoto(), 90);
    PhotoFile() { writeFileAtomically(path, bytes); }
};

const PhotoFile& photo() {
    static const PhotoFile file;
    return file;
}

// libjpeg-turbo alone: the whole picture at full size into 32-bit pixels.
void BM_LibjpegFullDecode(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = photo().bytes;
    std::vector<std::uint8_t> pixels(std::size_t{4000} * 3000 * 4);
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + std::size_t{info.output_scanline} * 4000 * 4;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// What a click on 按钮_加载 costs once the file is chosen: read and decode the file, a fresh
// placement, and the first rebuildComposite (in retouch mode also the output-size mask).
void runLoadAndCompose(benchmark::State& state, bool retouch) {
    BoothLayers layers(kKey);
    Composer composer(layers.refs());
    QImage scene(512, 384, QImage::Format_RGB32);
    QPainter(&scene).fillRect(scene.rect(), QLinearGradient(0, 0, 512, 384));
    layers.background.setBackgroundPicture(imageBytesFromQImage(scene));
    CompositionSettings settings;
    settings.keyColour = kKey;
    settings.tolerance = 85;
    settings.retouchMode = retouch;
    SubjectState subject;
    for (auto _ : state) {
        SubjectFile file = loadSubjectFile(photo().path);
        releasePicture(subject.subjectPicture);
        subject.subjectPicture = std::move(file.picture);
        subject.subjectWidth = file.naturalSize.width();
        subject.subjectHeight = file.naturalSize.height();
        subject.resetPlacement();
        composer.rebuildComposite(subject, settings);
    }
}

void BM_LoadSubjectAndFirstComposite(benchmark::State& state) {
    runLoadAndCompose(state, false);
}
void BM_LoadSubjectAndFirstCompositeRetouch(benchmark::State& state) {
    runLoadAndCompose(state, true);
}

BENCHMARK(BM_LibjpegFullDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSubjectAndFirstComposite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSubjectAndFirstCompositeRetouch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
