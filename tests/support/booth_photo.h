#pragma once

#include <QByteArray>
#include <QImage>

// A 4000 x 3000 photo as a booth camera gives it: a shaded green backdrop, a figure, and a little
// sensor noise. For benchmarks of loading and composing real-sized subjects.
QImage boothPhoto();

// The booth photo as a JPEG file's bytes, at quality 90 as a camera stores it (about 1.2 MB), or
// at the quality given.
QByteArray boothPhotoJpeg(int quality = 90);
// The quality at which the booth photo is a JPEG of about 3 MB, as a shared full picture is.
inline constexpr int kBoothPhotoQuality3MB = 96;
