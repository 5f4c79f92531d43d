#pragma once

#include <cstdint>
#include <span>

#include <QImage>

#include "imaging/codecs/picture_probe.h"

// Decodes what decodePicture accepts under PngPolicy::Refuse, but as an opaque Format_RGB32
// picture in the colours the file stores: a GIF's transparent index shows its palette colour, an
// icon's transparent or masked-out pixel the colour kept beneath it. For pictures drawn opaque,
// where letting the surface show through would be wrong. A null image where decodePicture gives
// one.
QImage decodeOpaquePicture(std::span<const std::uint8_t> bytes);
// The same for bytes already probed (probePicture), without reading the format or header again.
QImage decodeOpaquePicture(std::span<const std::uint8_t> bytes, const PictureProbe& probe);
