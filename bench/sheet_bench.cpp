// A 6-inch ID sheet at 300 dpi from a 4000 x 3000 JPEG subject (the frame cut and keyed once by
// the refined matte, placed eight times as a one-inch photo and twice as a two-inch one), a
// sticker sheet of the finished picture, and the refined matte alone on a 1200 x 1600 portrait
// and on a two-inch photo's frame; beside a bare 1024 x 768 blendThroughMask, the yardstick (an
// ID sheet may cost at most 25 times that blend). The ID sheet counts the processor time of the
// whole process: Qt scales large pictures on helper threads.
#include <QImage>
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
#include "imaging/refined_matte.h"
#include "imaging/sheets/id_photo.h"
#include "imaging/sheets/id_photo_sheet.h"
#include "imaging/sheets/sticker_sheet.h"
#include "matte_portraits.h"

namespace {

const Colour kKey = colourFromRgb(20, 176, 42);

// The camera photo as the booth holds it after loading: the kept decode of the JPEG file.
const SubjectFile& subject() {
    static const SubjectFile file = [] {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("photo.jpg"));
        writeFileAtomically(path, encodeJpeg(boothPhoto(), 90));
        return loadSubjectFile(path);
    }();
    return file;
}

// What 保存 and 打印 of the ID window do once the frame is set: the two-inch photo keyed, the
// one-inch one scaled from it, the sheet laid out.
void BM_SixInchIdSheet(benchmark::State& state) {
    const QImage& photo = subject().picture.image();
    const QRect crop = defaultIdCrop(photo, kKey);
    for (auto _ : state) {
        const QImage two = idPhoto(photo, crop, kKey, QColor(67, 142, 219), kTwoInchPhoto);
        const QImage one =
            two.scaled(kOneInchPhoto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(idPhotoSheet(IdPaper::SixInch, one, two));
    }
}

void BM_DefaultIdCrop(benchmark::State& state) {
    const QImage& photo = subject().picture.image();
    for (auto _ : state)
        benchmark::DoNotOptimize(defaultIdCrop(photo, kKey));
}

void BM_StickerSheetFourByFour(benchmark::State& state) {
    const std::vector<QImage> pictures{gradientPicture(Qt::darkBlue, Qt::yellow)};
    for (auto _ : state)
        benchmark::DoNotOptimize(stickerSheet(StickerLayout::FourByFour, StickerFrame::Stars,
                                              pictures, QDate(2026, 12, 16)));
}

// The matte as the ID photo runs it: the frame already scaled to the two-inch photo's size.
void BM_RefinedMatteTwoInch(benchmark::State& state) {
    const QImage& photo = subject().picture.image();
    const QImage frame =
        photo.copy(defaultIdCrop(photo, kKey))
            .scaled(kTwoInchPhoto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (auto _ : state)
        benchmark::DoNotOptimize(keySubject(frame, {kKey, MatteOptions::kDefaultTolerance, {}}));
}

void BM_RefinedMattePortrait(benchmark::State& state) {
    static const MattePortrait portrait = matteCase(3, 1200, 1600);
    MatteOptions options;
    options.keyColour = portrait.key;
    for (auto _ : state)
        benchmark::DoNotOptimize(keySubject(portrait.photo, options));
}

BENCHMARK(blendThroughGreyMask)
    ->Name("BM_BareBlendThroughMask")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SixInchIdSheet)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_DefaultIdCrop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StickerSheetFourByFour)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefinedMatteTwoInch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefinedMattePortrait)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
