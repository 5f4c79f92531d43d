/*
 * Checks that enciphered pictures come back byte for byte, and that each picture column gets its
 * own key. The cipher reports failure by empty bytes, be it for a changed or cut value, a wrong
 * key or nothing to encipher. The key tests then follow galleryKey, which takes a run out of the
 * material text, and usableGalleryKeyMaterial, which falls back to the default when a stored text
 * is malformed.
 */
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "gallery/picture_cipher.h"

namespace {

const QString kKey = QStringLiteral("h5lp1l26ufyl48ld");

// The size also seeds the generator, so a given size yields the same bytes in each run and a
// failure can be repeated.
QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(static_cast<quint32>(size));
    for (char& b : bytes)
        b = static_cast<char>(generator.bounded(256));
    return bytes;
}

class CipherRoundTrip : public ::testing::TestWithParam<qsizetype> {};

TEST_P(CipherRoundTrip, GivesBackTheSameBytes) {
    const QByteArray picture = randomBytes(GetParam());
    const QByteArray value = encipherPicture(picture, kKey);
    EXPECT_NE(value, picture);
    EXPECT_EQ(decipherPicture(value, kKey), picture);
}

// Tiny sizes up to eight bytes, and one of 6 MiB plus 3 bytes for a large picture of uneven
// length.
INSTANTIATE_TEST_SUITE_P(Sizes, CipherRoundTrip, ::testing::Values(1, 7, 8, 6 * 1024 * 1024 + 3));

TEST(PictureCipher, EveryPictureGetsItsOwnNonce) {
    const QByteArray picture = randomBytes(100);
    // Equal input gives different values, so stored values cannot be compared to find equal
    // pictures.
    EXPECT_NE(encipherPicture(picture, kKey), encipherPicture(picture, kKey));
}

TEST(PictureCipher, AnythingButAnIntactValueUnderItsKeyGivesEmptyBytes) {
    const QByteArray picture = randomBytes(5000);
    const QByteArray value = encipherPicture(picture, kKey);
    // Guards the loops below, which index into the value and cut it.
    ASSERT_FALSE(value.isEmpty());
    for (qsizetype at :
         {qsizetype{0}, qsizetype{5}, qsizetype{30}, value.size() / 2, value.size() - 1}) {
        QByteArray flipped = value;
        // Flipping the lowest bit is sure to change the byte, whatever it holds.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
        EXPECT_TRUE(decipherPicture(flipped, kKey).isEmpty()) << "flipped byte " << at;
    }
    for (qsizetype size :
         {qsizetype{0}, qsizetype{1}, qsizetype{25}, qsizetype{41}, value.size() - 1})
        EXPECT_TRUE(decipherPicture(value.first(size), kKey).isEmpty()) << "cut to " << size;
    // Differs from kKey in its last character only.
    EXPECT_TRUE(decipherPicture(value, QStringLiteral("h5lp1l26ufyl48le")).isEmpty());
    EXPECT_TRUE(decipherPicture(value, QString()).isEmpty());
    // A plain picture file as some other program stores it.
    EXPECT_TRUE(decipherPicture(picture, kKey).isEmpty());
    EXPECT_TRUE(decipherPicture(QByteArray(), kKey).isEmpty());
}

TEST(PictureCipher, NothingIsEncipheredWithoutKeyOrBytes) {
    EXPECT_TRUE(encipherPicture(QByteArray(), kKey).isEmpty());
    EXPECT_TRUE(encipherPicture(randomBytes(10), QString()).isEmpty());
}

TEST(GalleryKey, RunsFollowTheKeyTable) {
    const QString material = defaultGalleryKeyMaterial();
    ASSERT_TRUE(isValidGalleryKeyMaterial(material));
    QSet<QString> keys;
    // Collects the keys in a set, where a repeated key would not count twice; the size check below
    // relies on it.
    auto expectKey = [&](GalleryType type, int category, GalleryColumn column) {
        const QString key = galleryKey(material, type, category, column);
        EXPECT_FALSE(key.isEmpty());
        EXPECT_TRUE(material.contains(key));
        keys.insert(key);
    };
    for (int category = 1; category <= 7; ++category) {
        expectKey(GalleryType::SingleLayer, category, GalleryColumn::Picture);
        EXPECT_TRUE(
            galleryKey(material, GalleryType::SingleLayer, category, GalleryColumn::Foreground)
                .isEmpty());
    }
    for (int category = 1; category <= 4; ++category) {
        expectKey(GalleryType::DoubleLayer, category, GalleryColumn::Picture);
        expectKey(GalleryType::DoubleLayer, category, GalleryColumn::Foreground);
    }
    expectKey(GalleryType::User, 1, GalleryColumn::Picture);
    EXPECT_TRUE(galleryKey(material, GalleryType::User, 1, GalleryColumn::Foreground).isEmpty());
    // Seven single-layer pictures, four double-layer categories with two columns each, and one
    // user picture: 16 keys.
    EXPECT_EQ(keys.size(), 7 + 8 + 1) << "every gallery column has a key of its own";
    // The heading and indexes a type does not have.
    for (auto [type, category] :
         {std::pair{GalleryType::SingleLayer, 0}, std::pair{GalleryType::SingleLayer, 8},
          std::pair{GalleryType::DoubleLayer, 5}, std::pair{GalleryType::User, 0},
          std::pair{GalleryType::User, 2}})
        EXPECT_TRUE(galleryKey(material, type, category, GalleryColumn::Picture).isEmpty());
}

TEST(GalleryKey, StoredMaterialIsUsedOnlyWhenWellFormed) {
    EXPECT_EQ(usableGalleryKeyMaterial(u""), defaultGalleryKeyMaterial());
    const QString own(kGalleryKeyMaterialLength, QLatin1Char('7'));
    EXPECT_EQ(usableGalleryKeyMaterial(own), own);
    // Two texts are refused for their length, and one of the right length for its capitals.
    for (const QString& bad : {QString(107, QLatin1Char('a')), QString(109, QLatin1Char('a')),
                               QString(kGalleryKeyMaterialLength, QLatin1Char('A'))})
        EXPECT_EQ(usableGalleryKeyMaterial(bad), defaultGalleryKeyMaterial()) << bad.size();
}

} // namespace
