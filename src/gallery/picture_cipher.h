#pragma once

// The picture cipher and the gallery keys.
//
//   encipherPicture(bytes, key)   authenticated encryption (libsodium secretbox: XSalsa20-Poly1305)
//                                 with a fresh random nonce per call; the key is derived from the
//                                 key text. Empty bytes in, or an empty key: empty bytes out.
//   decipherPicture(value, key)   the bytes encipherPicture was given, length included; empty bytes
//                                 for an empty value, an empty or wrong key, a damaged or truncated
//                                 value, or anything encipherPicture did not make. Never throws.
//   galleryKey(material, type, category, column)
//                                 the key text of a gallery column: a run of the key material at a
//                                 start and length fixed per gallery and column. Single-layer and
//                                 user galleries have no foreground key (empty text); the heading
//                                 (index 0) and unknown indexes have empty keys.
//   usableGalleryKeyMaterial(stored)
//                                 the 108-character key material: the stored setting, or the
//                                 shipped default when it is missing or not 108 lowercase letters
//                                 and digits.
//   defaultGalleryKeyMaterial()   the shipped default; the shipped galleries are made with it.
//
// Values are laid out as: 1 version byte, 24 nonce bytes, then the sealed bytes (16-byte tag).

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "gallery/gallery_files.h"

inline constexpr qsizetype kGalleryKeyMaterialLength = 108;

QByteArray encipherPicture(QByteArrayView picture, QStringView key);
QByteArray decipherPicture(QByteArrayView value, QStringView key);
// The same, into a byte vector.
std::vector<std::uint8_t> decipherPictureBytes(QByteArrayView value, QStringView key);

QString galleryKey(QStringView material, GalleryType type, int category, GalleryColumn column);

QString defaultGalleryKeyMaterial();
QString usableGalleryKeyMaterial(QStringView stored);
// True for 108 characters, each a lowercase ASCII letter or a digit.
bool isValidGalleryKeyMaterial(QStringView material);
