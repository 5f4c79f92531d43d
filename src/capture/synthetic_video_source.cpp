/*
 * Plays the part of a camera from a stored picture: selecting a source makes a preview possible,
 * and once it is on, frames pass through deliverFrame(), which stores each one before emitting it.
 */
#include "capture/synthetic_video_source.h"

#include <algorithm>

SyntheticVideoSource::SyntheticVideoSource(QStringList names, QImage frame, QObject* parent)
    : VideoSource(parent), names_(std::move(names)), frame_(std::move(frame)) {}

int SyntheticVideoSource::sourceCount() const {
    return std::min(int(names_.size()), kMaxSources);
}

bool SyntheticVideoSource::selectSource(int number) {
    // Refused numbers are recorded too, and a refused one also disconnects the current source.
    selections_.append(number);
    current_ = number >= 1 && number <= sourceCount() ? number : -1;
    return current_ != -1;
}

QString SyntheticVideoSource::sourceName() const {
    return current_ == -1 ? QString() : names_[current_ - 1];
}

void SyntheticVideoSource::setPreview(bool on) {
    if (on && busy_ && current_ != -1) {
        previewOn_ = false;
        emit failed(Failure::Busy);
        return;
    }
    previewOn_ = on && current_ != -1;
    // Clearing the old frame keeps latestFrame() null until this preview delivers one.
    if (previewOn_)
        latest_ = QImage();
    if (previewOn_ && !frame_.isNull())
        deliverFrame(frame_);
}

void SyntheticVideoSource::deliverFrame(const QImage& frame) {
    if (!previewOn_)
        return;
    latest_ = frame;
    emit frameArrived(frame);
}

void SyntheticVideoSource::unplug() {
    if (current_ == -1)
        return;
    current_ = -1;
    previewOn_ = false;
    emit failed(Failure::Lost);
}
