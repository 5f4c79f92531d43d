// The entry of the benchmark programs that draw: a QApplication (some measure real windows) on the
// offscreen platform and image buffers kept in the heap, as the program itself starts.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "imaging/allocator_tuning.h"

int main(int argc, char** argv) {
    keepImageBuffersInHeap();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
