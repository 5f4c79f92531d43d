/*
 * Tests the random tokens and short codes of shared pictures and the ShareStore that keeps
 * pictures, thumbnails and an index in a folder. The store tests work in a temporary folder, and
 * where persistence matters they destroy one store and open a second on the same folder. Pictures
 * are then looked up through the catalogue by token, code or group, and the stored files are
 * compared with the bytes that went in.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "core/atomic_file.h"
#include "encoded_picture.h"
#include "sharing/share_store.h"
#include "sharing/share_token.h"

using namespace Qt::StringLiterals;

namespace {

TEST(ShareTokenTest, TokensAndCodesAreRandomAndWellFormed) {
    QSet<QByteArray> tokens;
    QSet<QString> codes;
    for (int i = 0; i < 2000; ++i) {
        const QByteArray token = newShareToken();
        const QString code = newShortCode();
        ASSERT_TRUE(hasTokenShape(token)) << token.constData();
        // A fresh code must come back unchanged from the reader of typed codes, or a guest could
        // not use it.
        ASSERT_EQ(typedShortCode(code), code);
        for (QChar c : code)
            ASSERT_FALSE(c == u'0' || c == u'O' || c == u'1' || c == u'I');
        tokens.insert(token);
        codes.insert(code);
    }
    // Tokens may not repeat at all. For codes, about 2 million pairs spread over 1.07 billion
    // values make even one repeat unlikely.
    EXPECT_EQ(tokens.size(), 2000);
    EXPECT_GT(codes.size(), 1990); // 32^6 codes: a repeat in 2000 is rare
}

TEST(ShareTokenTest, TypedCodesAreReadLikeAGuestMeansThem) {
    // Case, spaces and hyphens are forgiven; a wrong length or a character outside the code
    // alphabet gives an empty string, with no attempt at correction.
    const std::pair<QString, QString> cases[] = {
        {u"AB3DEF"_s, u"AB3DEF"_s},
        {u"ab3def"_s, u"AB3DEF"_s},
        {u" ab3-def "_s, u"AB3DEF"_s},
        {u"AB3DE"_s, {}},
        {u"AB3DEFG"_s, {}},
        {u"AB0DEF"_s, {}}, // 0 is never in a code
        {u"AB3DE/"_s, {}},
        {u"AB3DÉF"_s, {}},
    };
    for (const auto& [typed, code] : cases)
        EXPECT_EQ(typedShortCode(typed), code) << typed.toStdString();
    EXPECT_FALSE(hasTokenShape("../../etc/passwd....."));
    // Dots alone, without a slash, must fail the shape test too.
    EXPECT_FALSE(hasTokenShape(QByteArray(22, '.')));
}

TEST(ShareStoreTest, KeepsPicturesByteForByteAndOutlivesARestart) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"fx"_s);
    const QByteArray jpeg = encodedPicture("JPEG");
    const QByteArray png = encodedPicture("PNG", 300, 200);
    QByteArray token;
    {
        // The first store ends with this scope, so the second can know the pictures from the
        // folder alone.
        ShareStore store(folder);
        const auto picture = store.share(jpeg, SharedKind::Picture, u"subject-1"_s);
        const auto sheet = store.share(png, SharedKind::IdSheet, u"subject-1"_s);
        ASSERT_TRUE(picture && sheet);
        token = picture->token;
        EXPECT_EQ(fileBytes(store.pathOf(picture->fileName)), jpeg);
        EXPECT_EQ(fileBytes(store.pathOf(sheet->fileName)), png);
        EXPECT_EQ(sheet->mimeType, "image/png");
        const QImage thumbnail(store.pathOf(picture->thumbnailName));
        EXPECT_EQ(thumbnail.size(), QSize(480, 360));
    }
    ShareStore reopened(folder);
    const auto catalogue = reopened.catalogue();
    ASSERT_EQ(catalogue->items().size(), 2u);
    const SharedItem* picture = catalogue->withToken(token);
    ASSERT_NE(picture, nullptr);
    // Token and code must lead to the same object, hence the comparison of pointers.
    EXPECT_EQ(catalogue->withCode(picture->code), picture);
    // The shared name subject-1 ties the two together, in the order they were shared.
    ASSERT_EQ(catalogue->groupOf(*picture).size(), 2u);
    EXPECT_EQ(catalogue->groupOf(*picture)[1]->kind, SharedKind::IdSheet);
}

TEST(ShareStoreTest, PicturesPhonesCannotShowAreStoredAsJpeg) {
    QTemporaryDir dir;
    ShareStore store(dir.path());
    // BMP is converted, so both the reported type and the leading bytes FF D8 FF, the start of a
    // JPEG file, must say JPEG.
    const auto item = store.share(encodedPicture("BMP"), SharedKind::Shot, {});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->mimeType, "image/jpeg");
    EXPECT_TRUE(fileBytes(store.pathOf(item->fileName)).startsWith("\xFF\xD8\xFF"));
    QString error;
    EXPECT_FALSE(store.share("not a picture", SharedKind::Shot, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // The refused bytes leave the earlier picture as the one entry.
    EXPECT_EQ(store.catalogue()->items().size(), 1u);
}

TEST(ShareStoreTest, WithdrawnPicturesLoseTheirFilesAndStayWithdrawn) {
    QTemporaryDir dir;
    QByteArray token;
    QString file;
    {
        ShareStore store(dir.path());
        const auto item = store.share(encodedPicture("JPEG"), SharedKind::Picture, {});
        ASSERT_TRUE(item);
        token = item->token;
        file = store.pathOf(item->fileName);
        EXPECT_TRUE(store.withdraw(token));
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_FALSE(QFile::exists(store.pathOf(item->thumbnailName)));
        EXPECT_TRUE(store.catalogue()->newest(10).empty());
    }
    ShareStore reopened(dir.path());
    const SharedItem* item = reopened.catalogue()->withToken(token);
    // The entry outlives its files: newest() hides it, but after a restart the token still finds
    // it, marked withdrawn.
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->withdrawn);
}

TEST(ShareStoreTest, AFailedWriteAddsNothingAndSaysWhy) {
    QTemporaryDir dir;
    const QString blocked = dir.filePath(u"fx"_s);
    // The temporary object closes at once and leaves an empty file, so the store can create
    // nothing below that path.
    QFile(blocked).open(QIODevice::WriteOnly); // a file where the folder should be
    ShareStore store(blocked);
    QString error;
    EXPECT_FALSE(store.share(encodedPicture("JPEG"), SharedKind::Picture, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(store.catalogue()->items().empty());
}

TEST(ShareStoreTest, ADamagedIndexReadsAsEmptyAndIsLeftAlone) {
    QTemporaryDir dir;
    const QString index = dir.filePath(ShareStore::kIndexName.toString());
    // The outer object lacks its closing brace, so this is not valid JSON; its entry also names a
    // file outside the folder.
    const QByteArray damaged =
        R"({"pictures":[{"token":"../../x","code":"AAAAAA","file":"/etc/passwd","type":"image/jpeg"}])";
    ASSERT_TRUE(writeFileAtomically(
        index, std::span(reinterpret_cast<const std::uint8_t*>(damaged.data()), damaged.size())));
    ShareStore store(dir.path());
    EXPECT_TRUE(store.catalogue()->items().empty());
    // Opening the store must not replace the index with an empty one, which would destroy what
    // could still be recovered.
    EXPECT_EQ(fileBytes(index), damaged);
}

} // namespace
