#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QObject>
#include <QString>

// A camera as the main window uses it: a fixed list of capture sources found when it was made,
// one connected source, a live picture switched on and off, and the latest frame. Sources are
// numbered from 1.
class VideoSource : public QObject {
    Q_OBJECT
public:
    // Never more sources than this are offered.
    static constexpr int kMaxSources = 10;

    // Why a live picture ended without being switched off.
    enum class Failure {
        Lost, // the connected source went away, e.g. unplugged
        Busy, // the source could not be opened, e.g. in use by another program
    };
    Q_ENUM(Failure)

    using QObject::QObject;

    // How many sources were found (0 to kMaxSources); not refreshed.
    virtual int sourceCount() const = 0;
    // Disconnects the current source and connects source `number`; false (and none connected)
    // when there is no such source.
    virtual bool selectSource(int number) = 0;
    // The connected source's number, or -1 when none is connected.
    virtual int currentSource() const = 0;
    // The connected source's name; empty when none is connected.
    virtual QString sourceName() const = 0;
    // Starts or stops the live picture of the connected source.
    virtual void setPreview(bool on) = 0;
    // The latest frame; a null image before the first one arrived.
    virtual QImage latestFrame() const = 0;

signals:
    // A new live frame, at the camera's own rate while the preview is on.
    void frameArrived(const QImage& frame);
    // The live picture of the connected source ended on its own; the preview is off.
    void failed(VideoSource::Failure failure);
};

// A frame as the bytes of the 24-bit bitmap file a shot saves; empty for a null frame.
std::vector<std::uint8_t> frameBitmap(const QImage& frame);
// The latest frame as frameBitmap gives it; empty when there is no frame.
std::vector<std::uint8_t> latestFrameBitmap(const VideoSource& source);
// Saves the latest frame as a 24-bit bitmap file, written whole; false when there is no frame or
// the file cannot be written.
bool saveLatestFrame(const VideoSource& source, const QString& path);
