#pragma once

#include <cstdint>
#include <span>

#include <QImage>
#include <QSize>
#include <QString>

#include "imaging/codecs/picture_format.h"
#include "imaging/codecs/picture_limits.h"
#include "imaging/codecs/picture_probe.h"

// Which formats a decode accepts. Picture handles take JPEG, bitmap, icon, cursor and GIF; PNG goes
// only into animation boxes and picture boxes.
enum class PngPolicy { Refuse, Accept };

// Decodes picture-file bytes. Opaque pictures come back as Format_RGB32, pictures with transparency
// (PNG, icons, GIF) as Format_ARGB32_Premultiplied. A null image for an unrecognised format, a
// declared size of 0 or above kMaxPicturePixels, or truncated or damaged data; never a crash.
QImage decodePicture(std::span<const std::uint8_t> bytes, PngPolicy png = PngPolicy::Refuse);
// The same for bytes already probed (probePicture): neither the format nor the header is read
// again.
QImage decodePicture(std::span<const std::uint8_t> bytes, const PictureProbe& probe,
                     PngPolicy png = PngPolicy::Refuse);

// The declared pixel size of picture-file bytes, read from the header alone; an empty size (0 x 0)
// when the bytes are not a picture decodePicture would accept under the same policy.
QSize pictureSize(std::span<const std::uint8_t> bytes, PngPolicy png = PngPolicy::Refuse);
