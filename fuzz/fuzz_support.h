#pragma once

// Shared by the fuzz targets: the input as the spans and views the readers take, a Qt core
// application for the plugins and quiet Qt warnings (damaged input makes Qt warn on every run).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include <QByteArrayView>
#include <QCoreApplication>
#include <QGuiApplication>

inline std::span<const std::uint8_t> fuzzBytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

inline QByteArrayView fuzzView(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)};
}

inline void startQuietQt() {
    static int argc = 1;
    static char name[] = "lumivex-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// The same with a GUI application on the offscreen platform, for targets that draw text (fonts
// need one).
inline void startQuietGuiQt() {
    static int argc = 1;
    static char name[] = "lumivex-fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// A broken promise of the code under test: stops the run so the fuzzer keeps the input.
inline void fuzzCheck(bool holds) {
    if (!holds)
        std::abort();
}
