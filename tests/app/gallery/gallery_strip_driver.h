#pragma once

#include <string>

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "gallery/gallery_connection.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"
#include "imaging/bitmap_conversion.h"
#include "widgets/picture_box.h"

// A bitmap file of one colour.
inline QByteArray scenePicture(int shade, int width = 64, int height = 48) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(shade % 256, 90, 200 - shade % 200));
    const ImageBytes bitmap = imageBytesFromQImage(image);
    const std::vector<std::uint8_t>& bytes = bitmap.bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// A 1024 x 768 PNG foreground: transparent, with an opaque red frame 200 pixels wide on the left.
inline QByteArray foregroundPicture() {
    QImage image(1024, 768, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(0, 0, 200, 768, QColor(220, 10, 10));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline std::vector<std::uint8_t> toVector(const QByteArray& bytes) {
    return {bytes.cbegin(), bytes.cend()};
}

// The five names under the slots of a strip under `root`.
inline QStringList slotNamesOf(QWidget& root) {
    QStringList list;
    for (int n = 1; n <= 5; ++n)
        list << root.findChild<QLabel*>(QString::fromStdString("标签" + std::to_string(n)))->text();
    return list;
}
// Which slots of a strip under `root` show a picture, e.g. "11110".
inline std::string slotsShownOf(QWidget& root) {
    std::string marks;
    for (int n = 1; n <= 5; ++n)
        marks += root.findChild<PictureBox*>(QString::fromStdString("图片框" + std::to_string(n)))
                         ->hasPicture()
                     ? '1'
                     : '0';
    return marks;
}
// Enabled states of the paging buttons under `root`: 回首页, 上一页, 下一页, 到尾页, 跳转到, e.g.
// "00111".
inline std::string pagingButtonsOf(QWidget& root) {
    std::string marks;
    for (const char* name :
         {"按钮_回首页", "按钮_上一页", "按钮_下一页", "按钮_到尾页", "按钮_跳转到"})
        marks += root.findChild<QPushButton*>(QString::fromUtf8(name))->isEnabled() ? '1' : '0';
    return marks;
}

// The gallery strip driven as the operator drives it and read as it shows itself, its controls
// found by name under stripRoot(): the main window or the bench.
class GalleryStripDriver {
protected:
    virtual ~GalleryStripDriver() = default;
    virtual QWidget& stripRoot() = 0;
    virtual QString stripRunFile(const QString& name) const = 0;

    template <class T> T* stripControl(const char* name) {
        return stripRoot().findChild<T*>(QString::fromUtf8(name));
    }

    // A gallery file in the run directory of `rows` rows named "1", "2", ... with pictures
    // scenePicture(n) (and the foreground for double-layer galleries).
    void writeGallery(GalleryType type, int category, int rows) {
        const QString path = stripRunFile(galleryFileName(type, category));
        ASSERT_TRUE(createGalleryFile(path));
        GalleryConnection connection;
        ASSERT_TRUE(connection.openGallery(path));
        const QByteArray layer = isDoubleLayer(type) ? foregroundPicture() : QByteArray();
        for (int n = 1; n <= rows; ++n)
            ASSERT_TRUE(writeGalleryRow(connection, defaultGalleryKeyMaterial(), type, category,
                                        QString::number(n), scenePicture(n), layer));
    }

    void chooseType(const char* radio) {
        QTest::mouseClick(stripControl<QRadioButton>(radio), Qt::LeftButton);
    }
    void chooseCategory(int index) {
        auto* list = stripControl<QComboBox>("组合框_图库选择");
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void click(const char* button) {
        QTest::mouseClick(stripControl<QPushButton>(button), Qt::LeftButton);
    }
    void typeJump(const QString& text) {
        auto* edit = stripControl<QLineEdit>("编辑框_跳转");
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QString label(const char* name) { return stripControl<QLabel>(name)->text(); }
    PictureBox* slot(int n) {
        return stripControl<PictureBox>(("图片框" + std::to_string(n)).c_str());
    }
    QStringList names() { return slotNamesOf(stripRoot()); }
    std::string shown() { return slotsShownOf(stripRoot()); }
    std::string buttons() { return pagingButtonsOf(stripRoot()); }
};
