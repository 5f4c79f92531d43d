// Unpacking the installer's package: `extractArchive` (what lumivex-setup runs) beside Info-ZIP
// `unzip` of the same archive, each into an empty folder, in one run. The real package is the one
// the package_zip target builds; a larger made-up package (many small files, compressible and
// incompressible data) shows the rate once starting a process no longer dominates. The unzip
// figures include starting the unzip process; without unzip installed they are skipped.

#include <memory>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "installer/archive_extractor.h"
#include "zip_fixture.h"

namespace {

QString realPackage() {
    return QStringLiteral(LUMIVEX_PACKAGE_FOLDER "/lumivex.zip");
}

// About 37 MB in 328 files: 20 text-like files of 1 MiB, 8 random ones of 2 MiB, 300 of 2 KiB.
QString madeUpPackage() {
    static QTemporaryDir folder;
    static const QString path = [] {
        std::vector<ZipFixtureEntry> entries;
        QRandomGenerator random(2024);
        for (int i = 0; i < 20; ++i) {
            QByteArray text;
            for (int line = 0; text.size() < (1 << 20); ++line)
                text += "scene " + QByteArray::number(line) + " layer " +
                        QByteArray::number(random.bounded(1000)) + " of gallery " +
                        QByteArray::number(i) + "\n";
            entries.push_back(zipEntry(qPrintable(QStringLiteral("Lumivex/text%1.dat").arg(i)),
                                       text.left(1 << 20)));
        }
        for (int i = 0; i < 8; ++i) {
            QByteArray noise(2 << 20, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
            entries.push_back(
                zipEntry(qPrintable(QStringLiteral("Lumivex/noise%1.dll").arg(i)), noise));
        }
        for (int i = 0; i < 300; ++i)
            entries.push_back(zipEntry(qPrintable(QStringLiteral("Lumivex/small/%1.txt").arg(i)),
                                       QByteArray(2048, char('a' + i % 26))));
        const QString zip = folder.filePath("made-up.zip");
        return writeZip(zip, entries) ? zip : QString();
    }();
    return path;
}

// Runs `unpack` into a fresh empty folder per iteration; making and removing the folder are not
// timed.
template <class Unpack> void unpackIntoEmptyFolders(benchmark::State& state, Unpack unpack) {
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<QTemporaryDir>();
        const QString target = folder->filePath("target");
        state.ResumeTiming();
        const bool unpacked = unpack(target);
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
        if (!unpacked) {
            state.SkipWithError("unpacking failed");
            return;
        }
    }
}

void extractWithInstaller(benchmark::State& state, const QString& archive) {
    if (!QFile::exists(archive)) {
        state.SkipWithError("no package: build the package_zip target");
        return;
    }
    unpackIntoEmptyFolders(
        state, [&](const QString& target) { return extractArchive(archive, target).succeeded(); });
}

void extractWithUnzip(benchmark::State& state, const QString& archive) {
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty()) {
        state.SkipWithError("unzip is not installed");
        return;
    }
    unpackIntoEmptyFolders(state, [&](const QString& target) {
        QProcess process;
        process.start(unzip, {QStringLiteral("-q"), archive, QStringLiteral("-d"), target});
        return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    });
}

void BM_ExtractRealPackage(benchmark::State& state) {
    extractWithInstaller(state, realPackage());
}
void BM_UnzipRealPackage(benchmark::State& state) {
    extractWithUnzip(state, realPackage());
}
void BM_ExtractMadeUpPackage(benchmark::State& state) {
    extractWithInstaller(state, madeUpPackage());
}
void BM_UnzipMadeUpPackage(benchmark::State& state) {
    extractWithUnzip(state, madeUpPackage());
}

// Wall time: unzip works in a child process.
BENCHMARK(BM_ExtractRealPackage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipRealPackage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExtractMadeUpPackage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipMadeUpPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
