// Paging through a 10,000-row gallery on the real main window: from the paging action to five
// thumbnails decoded in their slots, for page 1, the middle page and the last page. The baseline
// reads the last page the way a plain offset query would (the five rows found by skipping the
// rows before them), deciphering and decoding the same five pictures. The yardstick decodes page
// 1's five pictures straight through libjpeg-turbo at the scale their slots show them.
// A user gallery compares a page of five 4000 x 3000 camera photos with a page of five
// 1024 x 768 photos of the same scenes: added as the booth adds them (each with its stored
// thumbnail), and, for comparison, the first showing of a gallery written without thumbnails.
#include <algorithm>
#include <cstdio> // jpeglib.h expects FILE and size_t to be declared
#include <functional>
#include <random>
#include <span>
#include <vector>

#include <jpeglib.h>

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/main_window.h"
#include "gallery/gallery_connection.h"
#include "gallery/gallery_pager.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"
#include "gallery/user_gallery_store.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/user_thumbnail.h"
#include "platform/desktop_service.h"
#include "platform/file_dialog_service.h"
#include "platform/message_service.h"
#include "widgets/picture_box.h"

namespace {

constexpr int kRows = 10'000;
constexpr int kPages = kRows / GalleryPager::kPageSize;

class QuietMessages : public MessageService {
public:
    void information(QWidget*, const QString&, const QString&) override {}
    bool question(QWidget*, const QString&, const QString&) override { return true; }
};
class NoFileDialogs : public FileDialogService {
public:
    QString openFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
};
class NoDesktop : public DesktopService {
public:
    bool openUrl(const QUrl&) override { return false; }
};

// A 1024 x 768 JPEG scene, a little different per row.
QByteArray scene(int variant) {
    QImage image(1024, 768, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 768);
    sky.setColorAt(0, QColor(40 + variant % 50, 110, 200));
    sky.setColorAt(1, QColor(230, 200, 150));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(60, 120, 50));
    painter.drawEllipse(100 + variant * 37 % 500, 450, 600, 400);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return jpeg;
}

// A photo-like scene at any size: sky, a hill and a figure drawn to scale, with grain at the pixel
// level as a camera's sensor gives it, so the JPEG holds about as many bytes per pixel as a photo.
QByteArray photo(QSize size, int variant) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(size.width() / 1000.0, size.height() / 750.0);
    QLinearGradient sky(0, 0, 0, 750);
    sky.setColorAt(0, QColor(70 + variant * 20, 130, 210));
    sky.setColorAt(1, QColor(235, 205, 160));
    painter.fillRect(QRect(0, 0, 1000, 750), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 125, 60));
    painter.drawEllipse(-200 + variant * 60, 420, 900, 500);
    painter.setBrush(QColor(150, 60, 50));
    painter.drawRoundedRect(420 + variant * 20, 250, 160, 420, 60, 60);
    painter.end();
    std::mt19937 random(static_cast<unsigned>(variant));
    std::uniform_int_distribution<int> grain(-6, 6);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int g = grain(random);
            const QRgb p = row[x];
            row[x] = qRgb(std::clamp(qRed(p) + g, 0, 255), std::clamp(qGreen(p) + g, 0, 255),
                          std::clamp(qBlue(p) + g, 0, 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return jpeg;
}

// A main window started in `folder`, and its thumbnail strip.
struct BoothWindow {
    explicit BoothWindow(const QString& folder)
        : window(
              std::make_unique<MainWindow>(AppEnvironment{folder, &messages, &dialogs, &desktop})) {
    }

    void showGallery(const char* radio, int index) const {
        window->findChild<QRadioButton*>(QString::fromUtf8(radio))->click();
        auto* galleries = window->findChild<QComboBox*>(QStringLiteral("组合框_图库选择"));
        galleries->setCurrentIndex(index);
        emit galleries->activated(index);
    }
    PictureBox* slot(int n) const {
        return window->findChild<PictureBox*>(QStringLiteral("图片框%1").arg(n));
    }
    void emptySlots() const {
        for (int n = 1; n <= GalleryPager::kPageSize; ++n)
            slot(n)->setPicture({});
    }
    bool thumbnailsReady() const {
        for (int n = 1; n <= GalleryPager::kPageSize; ++n)
            if (!slot(n)->hasPicture())
                return false;
        return true;
    }
    // The paging action: the page number typed and 跳转到 clicked, up to five thumbnails shown.
    // `untimed` runs before each action, outside the timing.
    void jumpTo(
        benchmark::State& state, int page, const std::function<void()>& untimed = [] {}) const {
        auto* pageBox = window->findChild<QLineEdit*>(QStringLiteral("编辑框_跳转"));
        auto* jump = window->findChild<QPushButton*>(QStringLiteral("按钮_跳转到"));
        for (auto _ : state) {
            state.PauseTiming();
            untimed();
            state.ResumeTiming();
            emptySlots();
            pageBox->setText(QString::number(page));
            jump->click();
            if (!thumbnailsReady())
                state.SkipWithError("thumbnails missing");
        }
    }

    QuietMessages messages;
    NoFileDialogs dialogs;
    NoDesktop desktop;
    std::unique_ptr<MainWindow> window;
};

QString makeGallery(const QTemporaryDir& folder, const char* name) {
    const QString path = QDir(folder.path()).filePath(QString::fromLatin1(name));
    createGalleryFile(path);
    return path;
}

// The gallery "名胜古迹" of kRows rows in a run directory, shown by a main window.
struct Booth {
    Booth() {
        GalleryConnection connection;
        connection.openGallery(path);
        const QString material = defaultGalleryKeyMaterial();
        std::vector<QByteArray> scenes;
        for (int i = 0; i < 16; ++i)
            scenes.push_back(scene(i));
        connection.runStatement(QStringLiteral("begin"));
        for (int n = 1; n <= kRows; ++n)
            writeGalleryRow(connection, material, GalleryType::SingleLayer, 2, QString::number(n),
                            scenes[n % scenes.size()]);
        connection.runStatement(QStringLiteral("commit"));
        connection.closeGallery();
        strip.showGallery("单选框_单层图库", 2);
        own.connection().openGallery(path);
    }

    // The pictures of page 1 as stored before enciphering: rows 1 to 5.
    static std::vector<QByteArray> firstPagePictures() {
        std::vector<QByteArray> pictures;
        for (int n = 1; n <= GalleryPager::kPageSize; ++n)
            pictures.push_back(scene(n % 16));
        return pictures;
    }

    QTemporaryDir folder;
    QString path = makeGallery(folder, "dmsgj.dll");
    BoothWindow strip{folder.path()};
    GalleryPager own; // a pager of the benchmark's own on the window's gallery file
};

Booth& booth() {
    static Booth instance;
    return instance;
}

// Five 4000 x 3000 camera photos, then five 1024 x 768 photos of the same scenes.
const std::vector<QByteArray>& userPhotos() {
    static const std::vector<QByteArray> photos = [] {
        std::vector<QByteArray> made;
        for (const QSize size : {QSize(4000, 3000), QSize(1024, 768)})
            for (int n = 0; n < GalleryPager::kPageSize; ++n)
                made.push_back(photo(size, n));
        return made;
    }();
    return photos;
}

// The thumbnail the booth stores with a photo it adds, made the same way.
QByteArray userThumbnail(const QByteArray& picture) {
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(picture.constData()),
        static_cast<std::size_t>(picture.size()));
    const std::vector<std::uint8_t> thumbnail =
        makeUserThumbnail(decodeJpegAtLeast(bytes, kUserThumbnailSize));
    return QByteArray(reinterpret_cast<const char*>(thumbnail.data()),
                      static_cast<qsizetype>(thumbnail.size()));
}

// The user gallery: page 1 holds the five camera photos, page 2 the five 1024 x 768 photos;
// added with their thumbnails as the settings window adds them, or written without.
struct UserBooth {
    explicit UserBooth(bool withThumbnails) {
        GalleryConnection connection;
        connection.openGallery(path);
        const QString key =
            galleryKey(defaultGalleryKeyMaterial(), GalleryType::User, 1, GalleryColumn::Picture);
        int n = 0;
        for (const QByteArray& picture : userPhotos()) {
            const QString name = QStringLiteral("照片%1").arg(++n);
            if (withThumbnails)
                addNamedPicture(connection, name, encipherPicture(picture, key),
                                encipherPicture(userThumbnail(picture), key));
            else
                writeGalleryRow(connection, defaultGalleryKeyMaterial(), GalleryType::User, 1, name,
                                picture);
        }
        connection.closeGallery();
        strip.showGallery("单选框_用户图库", 1);
        own.openGallery(path);
    }

    QTemporaryDir folder;
    QString path = makeGallery(folder, "yhtk.dll");
    BoothWindow strip{folder.path()};
    GalleryConnection own; // a connection of the benchmark's own to the window's gallery file
};

UserBooth& userBooth() {
    static UserBooth instance(true);
    return instance;
}
UserBooth& userBoothWithoutThumbnails() {
    static UserBooth instance(false);
    return instance;
}

std::vector<QByteArray> cameraPhotos() {
    const std::vector<QByteArray>& all = userPhotos();
    return {all.begin(), all.begin() + GalleryPager::kPageSize};
}

void BM_PageFirst(benchmark::State& state) {
    booth().strip.jumpTo(state, 1);
}
void BM_PageMiddle(benchmark::State& state) {
    booth().strip.jumpTo(state, kPages / 2);
}
void BM_PageLast(benchmark::State& state) {
    booth().strip.jumpTo(state, kPages);
}

// Baseline: the last page by skipping rows, pictures and all.
void BM_PageLastByOffset(benchmark::State& state) {
    const BoothWindow& b = booth().strip;
    GalleryConnection& connection = booth().own.connection();
    const QString key = galleryKey(defaultGalleryKeyMaterial(), GalleryType::SingleLayer, 2,
                                   GalleryColumn::Picture);
    for (auto _ : state) {
        b.emptySlots();
        const int rs = connection.runQuery(QStringLiteral("select * from tpsj limit 5 offset ?"),
                                           {qint64{kRows - 5}});
        int slot = 1;
        for (connection.moveFirst(rs); !connection.isAtEnd(rs); connection.moveNext(rs)) {
            const QByteArray picture =
                decipherPicture(columnBytes(connection.readColumn(rs, 3)), key);
            b.slot(slot++)->setPicture({picture.cbegin(), picture.cend()});
        }
        connection.closeRecordset(rs);
        if (!b.thumbnailsReady())
            state.SkipWithError("thumbnails missing");
    }
}

// Decodes a JPEG with libjpeg-turbo at the smallest scale of 1/8, 1/4, 1/2 and 1/1 whose output
// covers `area`; returns the output width.
JDIMENSION decodeCovering(const QByteArray& jpeg, QSize area, std::vector<JSAMPLE>& pixels) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = 1;
    for (const unsigned denominator : {8u, 4u, 2u, 1u}) {
        info.scale_denom = denominator;
        jpeg_calc_output_dimensions(&info);
        if (static_cast<int>(info.output_width) >= area.width() &&
            static_cast<int>(info.output_height) >= area.height())
            break;
    }
    jpeg_start_decompress(&info);
    pixels.resize(std::size_t{info.output_width} * info.output_height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + std::size_t{info.output_scanline} * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const JDIMENSION width = info.output_width;
    jpeg_destroy_decompress(&info);
    return width;
}

// Yardstick: page 1's five pictures decoded by libjpeg-turbo alone, at the scale their slots show.
void BM_FiveDecodesAtSlotScale(benchmark::State& state) {
    const BoothWindow& b = booth().strip;
    const QSize area = b.slot(1)->contentsRect().size();
    const std::vector<QByteArray> pictures = Booth::firstPagePictures();
    std::vector<JSAMPLE> pixels;
    for (auto _ : state)
        for (const QByteArray& picture : pictures)
            benchmark::DoNotOptimize(decodeCovering(picture, area, pixels));
}

// Yardstick for the camera page: its five photos decoded by libjpeg-turbo alone at slot scale.
void BM_CameraPhotoDecodesAtSlotScale(benchmark::State& state) {
    const UserBooth& b = userBooth();
    const QSize area = b.strip.slot(1)->contentsRect().size();
    const std::vector<QByteArray> photos = cameraPhotos();
    std::vector<JSAMPLE> pixels;
    for (auto _ : state)
        for (const QByteArray& picture : photos)
            benchmark::DoNotOptimize(decodeCovering(picture, area, pixels));
    state.counters["MB"] = [&photos] {
        double bytes = 0;
        for (const QByteArray& picture : photos)
            bytes += picture.size();
        return bytes / 1e6;
    }();
}

void BM_UserPageCameraPhotos(benchmark::State& state) {
    userBooth().strip.jumpTo(state, 1);
}
void BM_UserPage1024x768Photos(benchmark::State& state) {
    userBooth().strip.jumpTo(state, 2);
}
// The first showing of a page of a gallery written without thumbnails: the pictures read whole,
// their thumbnails made and stored (they are dropped again before each showing).
void showWithoutThumbnails(benchmark::State& state, int page) {
    UserBooth& b = userBoothWithoutThumbnails();
    GalleryConnection& connection = b.own;
    b.strip.jumpTo(state, page, [&connection] {
        connection.runStatement(QStringLiteral("drop table if exists tpsj_slt"));
    });
}
void BM_UserPageCameraPhotosFirstShowing(benchmark::State& state) {
    showWithoutThumbnails(state, 1);
}
void BM_UserPage1024x768PhotosFirstShowing(benchmark::State& state) {
    showWithoutThumbnails(state, 2);
}

// What opening the 10,000-row gallery now costs beside the count alone: the page count comes
// with the ordered IDs the page starts are found in.
void BM_PageCountWithIds(benchmark::State& state) {
    GalleryPager& pager = booth().own;
    for (auto _ : state)
        benchmark::DoNotOptimize(pager.refreshPageCount());
}
void BM_PlainCount(benchmark::State& state) {
    GalleryConnection& connection = booth().own.connection();
    for (auto _ : state) {
        const int rs = connection.runQuery(QStringLiteral("select count(*) from tpsj"));
        benchmark::DoNotOptimize(columnInteger(connection.readColumn(rs, 1)));
        connection.closeRecordset(rs);
    }
}

BENCHMARK(BM_PageFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageLastByOffset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveDecodesAtSlotScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserPageCameraPhotos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserPage1024x768Photos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraPhotoDecodesAtSlotScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserPageCameraPhotosFirstShowing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserPage1024x768PhotosFirstShowing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageCountWithIds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCount)->Unit(benchmark::kMillisecond);

} // namespace
