#pragma once

#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "gallery/gallery_connection.h"
#include "gallery/gallery_pager.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"
#include "imaging/bitmap_conversion.h"
#include "main_window_fixture.h"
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

// A main window over a run directory that the test fills with gallery files.
class GalleryWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        window = start();
        window->show();
    }

    // A gallery file of `rows` rows named "1", "2", ... with pictures scenePicture(n) (and the
    // foreground for double-layer galleries). Made before or after the window starts.
    void writeGallery(GalleryType type, int category, int rows) {
        const QString path = runFile(galleryFileName(type, category));
        ASSERT_TRUE(createGalleryFile(path));
        GalleryConnection connection;
        ASSERT_TRUE(connection.openGallery(path));
        const QByteArray layer = isDoubleLayer(type) ? foregroundPicture() : QByteArray();
        for (int n = 1; n <= rows; ++n)
            ASSERT_TRUE(writeGalleryRow(connection, defaultGalleryKeyMaterial(), type, category,
                                        QString::number(n), scenePicture(n), layer));
    }

    void chooseType(const char* radio) {
        QTest::mouseClick(control<QRadioButton>(*window, radio), Qt::LeftButton);
    }
    void chooseCategory(int index) {
        QComboBox* list = control<QComboBox>(*window, "组合框_图库选择");
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(*window, button), Qt::LeftButton);
    }
    void typeJump(const QString& text) {
        QLineEdit* edit = control<QLineEdit>(*window, "编辑框_跳转");
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QString label(const char* name) { return control<QLabel>(*window, name)->text(); }
    PictureBox* slot(int n) {
        return control<PictureBox>(*window, ("图片框" + std::to_string(n)).c_str());
    }
    // The five names under the slots.
    QStringList names() {
        QStringList list;
        for (int n = 1; n <= 5; ++n)
            list << label(("标签" + std::to_string(n)).c_str());
        return list;
    }
    // Which slots show a picture, e.g. "11110".
    std::string shown() {
        std::string marks;
        for (int n = 1; n <= 5; ++n)
            marks += slot(n)->hasPicture() ? '1' : '0';
        return marks;
    }
    // Enabled states of 回首页, 上一页, 下一页, 到尾页, 跳转到, e.g. "00111".
    std::string buttons() {
        std::string marks;
        for (const char* name :
             {"按钮_回首页", "按钮_上一页", "按钮_下一页", "按钮_到尾页", "按钮_跳转到"})
            marks += control<QPushButton>(*window, name)->isEnabled() ? '1' : '0';
        return marks;
    }
    GalleryPager& pager() { return window->galleryPager(); }

    std::unique_ptr<MainWindow> window;
};
