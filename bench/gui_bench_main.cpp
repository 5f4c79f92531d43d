// The entry of the benchmark programs that draw: a QGuiApplication on the offscreen platform and
// image buffers kept in the heap, as the program itself starts.
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include "imaging/allocator_tuning.h"

int main(int argc, char** argv) {
    keepImageBuffersInHeap();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
