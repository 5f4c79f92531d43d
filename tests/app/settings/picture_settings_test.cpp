#include <functional>
#include <numeric>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include "app/composition/booth_composition.h"
#include "app/settings/settings_window.h"
#include "composition/finished_picture_fixture.h"
#include "core/booth_settings.h"
#include "imaging/chroma_key.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "settings_window_fixture.h"
#include "widgets/canvas_widget.h"
#include "widgets/picture_box.h"

namespace {

// The first quantisation table of a JPEG file (it follows from the quality alone).
QByteArray firstQuantTable(const QByteArray& jpeg) {
    const int at = jpeg.indexOf(QByteArray("\xFF\xDB", 2));
    return at < 0 ? QByteArray() : jpeg.mid(at, 69);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray quantTableAt(int quality) {
    const std::vector<std::uint8_t> jpeg = encodeJpeg(solid(16, 16, Qt::gray), quality);
    return firstQuantTable(QByteArray(reinterpret_cast<const char*>(jpeg.data()),
                                      static_cast<qsizetype>(jpeg.size())));
}

// The settings window over a booth that has stored no picture settings: it shows the defaults.
class PictureSettingsTest : public SettingsWindowTest {
protected:
    void SetUp() override {
        screenPicture = false;
        autoFraming.reset();
        SettingsWindowTest::SetUp();
    }
};

TEST_F(PictureSettingsTest, ChoicesAreStoredAsChosenAndShownAgain) {
    auto* mode = in<QComboBox>("组合框_抠像方式");
    auto* size = in<QComboBox>("组合框_成品尺寸");
    EXPECT_EQ(mode->currentText(), QStringLiteral("精细")) << "the default";
    EXPECT_EQ(size->currentText(), QStringLiteral("2048 x 1536")) << "the default";
    auto* framing = in<QCheckBox>("复选框_自动构图");
    EXPECT_TRUE(framing->isChecked()) << "the default";
    EXPECT_EQ(text("透明标签_空背景"), QStringLiteral("空背景：未拍摄"));
    EXPECT_FALSE(in<QPushButton>("按钮_清除空背景")->isEnabled());

    mode->setCurrentIndex(1);
    emit mode->activated(1);
    size->setCurrentIndex(2);
    emit size->activated(2);
    framing->click();
    EXPECT_TRUE(settingsBytes().contains("kxfs=0"));
    EXPECT_TRUE(settingsBytes().contains("cpcc=3072"));
    EXPECT_TRUE(settingsBytes().contains("zdgt=0"));
    EXPECT_TRUE(messages.shown.empty());

    settings.reset();
    openSettings();
    EXPECT_EQ(in<QComboBox>("组合框_抠像方式")->currentText(), QStringLiteral("标准"));
    EXPECT_EQ(in<QComboBox>("组合框_成品尺寸")->currentText(), QStringLiteral("3072 x 2304"));
    EXPECT_FALSE(in<QCheckBox>("复选框_自动构图")->isChecked());
}

TEST_F(PictureSettingsTest, CleanPlateIsAChosenPhotoKeptUntilTheOperatorSaysOtherwise) {
    const QString plate = runFile(QStringLiteral("kbj.png"));
    // Without a camera the operator chooses a photo of the empty backdrop.
    const std::vector<std::uint8_t> jpeg = encoded(solid(640, 480, QColor(20, 176, 42)), "jpg");
    fileDialogs.chosen = writeFile(QStringLiteral("empty.jpg"),
                                   QByteArray(reinterpret_cast<const char*>(jpeg.data()),
                                              static_cast<qsizetype>(jpeg.size())));
    press("按钮_拍摄空背景");
    ASSERT_TRUE(QFile::exists(plate));
    EXPECT_EQ(QImage(plate).size(), QSize(640, 480));
    EXPECT_EQ(text("透明标签_空背景"), QStringLiteral("空背景：已拍摄（640×480）"));
    EXPECT_TRUE(in<QPushButton>("按钮_清除空背景")->isEnabled());

    // A second shot replaces it only when the operator agrees.
    const QByteArray kept = fileBytes(plate);
    const std::size_t asked = fileDialogs.asked.size();
    messages.answer = false;
    press("按钮_拍摄空背景");
    EXPECT_EQ(fileBytes(plate), kept);
    EXPECT_EQ(fileDialogs.asked.size(), asked) << "no photo is asked for";

    // Something that is no photo leaves the plate alone and says so.
    messages.answer = true;
    fileDialogs.chosen = writeFile(QStringLiteral("notes.jpg"), "not a picture");
    press("按钮_拍摄空背景");
    EXPECT_EQ(fileBytes(plate), kept);
    EXPECT_TRUE(messages.shown.back().text.contains(QStringLiteral("不是可以使用的照片")));

    messages.answer = false;
    press("按钮_清除空背景");
    EXPECT_TRUE(QFile::exists(plate));
    messages.answer = true;
    press("按钮_清除空背景");
    EXPECT_FALSE(QFile::exists(plate));
    EXPECT_EQ(text("透明标签_空背景"), QStringLiteral("空背景：未拍摄"));
}

// The booth with the stored settings as they come (no kxfs, no cpcc): the matte and 2048 x 1536.
class PrintDefaultsTest : public FinishedPictureTest {
protected:
    void SetUp() override {
        screenPicture = false;
        FinishedPictureTest::SetUp();
    }

    QString saveAs(const QString& name) {
        const QString path = folder.filePath(name);
        fileDialogs.chosenSave = path;
        control<QPushButton>(*window, "按钮_保存")->click();
        return path;
    }

    // Opens the settings with 按钮_设置 and runs `whileOpen` on it before it closes.
    void changeSettings(const std::function<void(SettingsWindow&)>& whileOpen) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* open = qobject_cast<SettingsWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(open, nullptr);
            seen = true;
            whileOpen(*open);
            open->reject();
        });
        control<QPushButton>(*window, "按钮_设置")->click();
        EXPECT_TRUE(seen);
    }

    // Whether the working mask holds only black and white (the key mask's own).
    // A right click on the tolerance bar puts it back to 85 and recomposes.
    void recompose() {
        QScrollBar* bar = control<QScrollBar>(*window, "容差滚动条");
        QTest::mouseClick(bar, Qt::RightButton, {}, bar->rect().center());
    }
    bool maskIsBlackAndWhite() {
        const ImageBytes mask = control<CanvasWidget>(*window, "画板3_蒙版")->canvas().image();
        const ImageBytes keyed = buildKeyMask(
            control<CanvasWidget>(*window, "画板2_前景")->canvas().image(), 512, 384, kKey, 85);
        return mask == keyed;
    }

    QTemporaryDir folder;
};

TEST_F(PrintDefaultsTest, SavedPictureIsAPrintAtQuality92And300Dpi) {
    ASSERT_FALSE(settingsBytes().contains("kxfs")) << "the matte, as on a fresh install";
    recompose();
    EXPECT_FALSE(maskIsBlackAndWhite()) << "the matte cuts the working view";

    const QString path = saveAs(QStringLiteral("print.jpg"));
    const QImage saved(path);
    ASSERT_EQ(saved.size(), QSize(2048, 1536));
    EXPECT_NEAR(saved.dotsPerMeterX() * 0.0254, 300, 0.5);
    EXPECT_EQ(firstQuantTable(fileBytes(path)), quantTableAt(92));
    // The subject's red at its place (twice the 1024 x 768 place), the scene beside it.
    EXPECT_LE(std::abs(saved.pixelColor(1160, 1020).red() - 230), 8);
    EXPECT_LE(std::abs(saved.pixelColor(740, 740).blue() - 200), 8);
}

TEST_F(PrintDefaultsTest, PreviewShowsThePrintFittedToItsWindow) {
    preview([](PreviewWindow& open) {
        const ImageBytes shown(open.picture());
        EXPECT_EQ(shown.width(), 2048);
        EXPECT_EQ(shown.height(), 1536);
        auto* box = open.findChild<PictureBox*>(QStringLiteral("图片框_预览"));
        ASSERT_NE(box, nullptr);
        const QRect fitted = box->pictureRect();
        EXPECT_TRUE(box->rect().contains(fitted));
        EXPECT_GE(fitted.width(), 1000) << "the whole picture, shrunk to the window";
    });
}

TEST_F(PrintDefaultsTest, SettingsWindowChoiceIsUsedWhenItCloses) {
    recompose();
    const ImageBytes matteMask = control<CanvasWidget>(*window, "画板3_蒙版")->canvas().image();
    changeSettings([](SettingsWindow& settings) {
        auto* mode = settings.findChild<QComboBox*>(QStringLiteral("组合框_抠像方式"));
        auto* size = settings.findChild<QComboBox*>(QStringLiteral("组合框_成品尺寸"));
        mode->setCurrentIndex(1);
        emit mode->activated(1);
        size->setCurrentIndex(0);
        emit size->activated(0);
    });
    // Both taken at once: the key's mask, and a picture 1024 wide.
    EXPECT_TRUE(maskIsBlackAndWhite()) << "标准 keys with the tolerance box";

    const QString path = saveAs(QStringLiteral("screen.jpg"));
    EXPECT_EQ(QImage(path).size(), QSize(1024, 768));
    EXPECT_EQ(firstQuantTable(fileBytes(path)), quantTableAt(kDefaultJpegQuality));

    // A clean plate shot in the settings goes to the matte once the window closes: one whose
    // right half lies in shadow.
    fileDialogs.chosen = folder.filePath(QStringLiteral("empty.bmp"));
    QImage plate = solid(400, 300, toQColor(kKey));
    QPainter(&plate).fillRect(200, 0, 200, 300, toQColor(kKey).darker(160));
    plate.save(fileDialogs.chosen, "bmp");
    changeSettings([](SettingsWindow& settings) {
        settings.findChild<QPushButton*>(QStringLiteral("按钮_拍摄空背景"))->click();
    });
    EXPECT_EQ(QImage(runFile(QStringLiteral("kbj.png"))).size(), QSize(400, 300));
    recompose();
    EXPECT_TRUE(maskIsBlackAndWhite()) << "still 标准";
    changeSettings([](SettingsWindow& settings) {
        auto* mode = settings.findChild<QComboBox*>(QStringLiteral("组合框_抠像方式"));
        mode->setCurrentIndex(0);
        emit mode->activated(0);
    });
    EXPECT_FALSE(maskIsBlackAndWhite()) << "精细 again";
    EXPECT_NE(control<CanvasWidget>(*window, "画板3_蒙版")->canvas().image(), matteMask)
        << "the matte measures the backdrop on the clean plate";
}

// In 精细 the mask view shows the alpha each soft mask byte gives the picture, not the byte; in
// 标准 it shows the mask as it is.
TEST_F(PrintDefaultsTest, TheMaskViewShowsTheAlphaTheMaskGives) {
    recompose();
    auto* view = control<CanvasWidget>(*window, "画板3_蒙版1");
    const auto shownAgainstMask = [view](const std::vector<std::uint8_t>& expected) {
        const QImage mask = view->canvas().content().convertToFormat(QImage::Format_RGB32);
        const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int soft = 0, wrong = 0;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                const int m = qRed(mask.pixel(x, y));
                soft += m > 0 && m < 255;
                wrong += qRed(shown.pixel(x, y)) != expected[static_cast<std::size_t>(m)];
            }
        return std::pair{soft, wrong};
    };
    const auto [soft, wrong] = shownAgainstMask(alphasOfMasks());
    EXPECT_GT(soft, 0) << "the matte's outline is soft";
    EXPECT_EQ(wrong, 0);

    changeSettings([](SettingsWindow& settings) {
        auto* mode = settings.findChild<QComboBox*>(QStringLiteral("组合框_抠像方式"));
        mode->setCurrentIndex(1);
        emit mode->activated(1);
    });
    std::vector<std::uint8_t> same(256);
    std::iota(same.begin(), same.end(), 0);
    EXPECT_EQ(shownAgainstMask(same).second, 0);
}

// A photo larger than the matte's working copy: choosing another finished size decodes it again
// for that size, keeping its placement, and the print-size cut-out is made while the window
// thread goes on.
TEST_F(PrintDefaultsTest, NewFinishedSizeDecodesTheSubjectAgainAndCutsItOutOffTheWindowThread) {
    const auto chooseSize = [this](int index) {
        changeSettings([index](SettingsWindow& settings) {
            auto* size = settings.findChild<QComboBox*>(QStringLiteral("组合框_成品尺寸"));
            size->setCurrentIndex(index);
            emit size->activated(index);
        });
    };
    // The photo lands unmoved (zdgt=0) also after the settings window is closed.
    ASSERT_TRUE(BoothSettings(settingsPath()).setAutoFraming(false));
    chooseSize(0);
    ASSERT_TRUE(settingsBytes().contains("cpcc=1024"));
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(toQColor(kKey));
    QPainter(&photo).fillRect(1400, 800, 1200, 2200, toQColor(kRed));
    fileDialogs.chosen = folder.filePath(QStringLiteral("guest.png"));
    ASSERT_TRUE(photo.save(fileDialogs.chosen, "png"));
    control<QPushButton>(*window, "按钮_加载")->click();
    control<QPushButton>(*window, "按钮_右移")->click(); // by the move step, 10

    chooseSize(1);

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);
    const QImage saved(saveAs(QStringLiteral("print.jpg")));
    EXPECT_GT(ticks, 0) << "the window thread handled its timers while the photo was cut out";
    ASSERT_EQ(saved.size(), QSize(2048, 1536));
    // The red of the photo at its place, kept through the new size ((180 + 10, 180) working
    // pixels, a tenth of its size, four times over), the blue scene where the photo shows its
    // backdrop.
    EXPECT_LE(std::abs(saved.pixelColor(760 + 800, 720 + 720).red() - 230), 8);
    EXPECT_LE(std::abs(saved.pixelColor(760 + 100, 720 + 100).blue() - 200), 8);

    ticks = 0;
    EXPECT_EQ(QImage(saveAs(QStringLiteral("again.jpg"))).size(), QSize(2048, 1536));
    EXPECT_EQ(ticks, 0) << "the cut-out made for the first save is kept";
}

} // namespace
