#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QImage>
#include <QSize>

// The thumbnail stored with each user picture: the picture shrunk to fit the largest slot user
// pictures are shown in (the main window's, 200 x 150), with a margin, never enlarged.
inline constexpr QSize kUserThumbnailSize(256, 192);

// A picture file of the thumbnail of `picture`: a JPEG, or a PNG when the picture has
// transparent pixels. Empty for a null image.
std::vector<std::uint8_t> makeUserThumbnail(const QImage& picture);

// The thumbnail file of picture-file bytes (a JPEG decoded only at the scale the thumbnail
// needs); empty when the bytes are not a picture.
std::vector<std::uint8_t> userThumbnailOf(std::span<const std::uint8_t> picture);

// Whether stored thumbnail bytes are fit to show: their header declares a picture no larger than
// kUserThumbnailSize (read before anything is decoded, so a small file declaring a huge picture
// costs nothing) and they decode.
bool isUsableUserThumbnail(std::span<const std::uint8_t> thumbnail);
