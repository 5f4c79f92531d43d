// What the window pays to send the finished picture to the print queue, beside a bare blend of a
// picture of that size; and the page the queue lays out and encodes off the window's thread.
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "blend_yardsticks.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "printing/print_page.h"
#include "printing/print_queue.h"

namespace {

// A printer that never answers: the queue lays out the first page and then waits, so every job
// added stays waiting and the measured call is the window's part alone.
class SilentPrinter : public PrinterConnection {
public:
    std::optional<int> submit(const PrintDocument&, std::string& error) override {
        error = "off";
        return std::nullopt;
    }
    PrinterJobStatus jobStatus(int) override { return {}; }
    bool cancel(int) override { return true; }
    PrinterStatus status() override { return {}; }
    bool resume() override { return false; }
    std::vector<std::string> mediaSupported() override { return {}; }
};

QImage finishedPicture() {
    return gradientPicture(Qt::red, Qt::blue).scaled(2048, 1536);
}

void BM_BareBlendGreyMask2048(benchmark::State& state) {
    blendThroughGreyMaskAt(state, {2048, 1536});
}

void BM_SendToPrintQueue2048(benchmark::State& state) {
    QTemporaryDir folder;
    PrintQueue queue(
        folder.path(), [](const std::string&) { return std::make_unique<SilentPrinter>(); },
        PrintQueue::Timing{std::chrono::milliseconds(500), std::chrono::hours(1)});
    const QImage picture = finishedPicture();
    const PrintRequest request{picture,
                               {fourBySixPaper(), false, PageFit::Fill},
                               2,
                               {"照相打印机", "ipp://127.0.0.1:1/ipp/print"},
                               "照片"};
    for (auto _ : state) {
        const int id = queue.add(request);
        state.PauseTiming();
        queue.cancel(id);
        state.ResumeTiming();
    }
}

void BM_LayOutAndEncodePage4x6(benchmark::State& state) {
    const QImage picture = finishedPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            encodeJpeg(layOutPage(picture, {fourBySixPaper(), false, PageFit::Fill}), 95, 300));
}

} // namespace

BENCHMARK(BM_BareBlendGreyMask2048)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SendToPrintQueue2048)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LayOutAndEncodePage4x6)->Unit(benchmark::kMillisecond)->UseRealTime();
