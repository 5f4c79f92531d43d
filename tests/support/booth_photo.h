#pragma once

#include <QByteArray>
#include <QImage>

// A 4000 x 3000 photo as a booth camera gives it: a shaded green backdrop, a figure, and a little
// sensor noise. For benchmarks of loading and composing real-sized subjects.
QImage boothPhoto();

// The booth photo as a JPEG file's bytes, at quality 90, as a camera stores it.
QByteArray boothPhotoJpeg();
