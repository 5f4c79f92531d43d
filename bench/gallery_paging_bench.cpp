// Paging through a 10,000-row gallery on the real main window: from the paging action to five
// thumbnails decoded in their slots, for page 1, the middle page and the last page. The baseline
// reads the last page the way a plain offset query would (the five rows found by skipping the
// rows before them), deciphering and decoding the same five pictures.
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "app/main_window.h"
#include "gallery/gallery_connection.h"
#include "gallery/gallery_pager.h"
#include "gallery/gallery_row_writer.h"
#include "gallery/picture_cipher.h"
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

// The gallery "名胜古迹" of kRows rows in a run directory, and a main window showing it.
struct Booth {
    Booth() {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("dmsgj.dll"));
        createGalleryFile(path);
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

        window = std::make_unique<MainWindow>(
            AppEnvironment{folder.path(), &messages, &dialogs, &desktop});
        auto* categories = window->findChild<QComboBox*>(QStringLiteral("组合框_图库选择"));
        categories->setCurrentIndex(2);
        emit categories->activated(2);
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

    QTemporaryDir folder;
    QuietMessages messages;
    NoFileDialogs dialogs;
    NoDesktop desktop;
    std::unique_ptr<MainWindow> window;
};

Booth& booth() {
    static Booth instance;
    return instance;
}

void showPage(benchmark::State& state, int page) {
    Booth& b = booth();
    auto* pageBox = b.window->findChild<QLineEdit*>(QStringLiteral("编辑框_跳转"));
    auto* jump = b.window->findChild<QPushButton*>(QStringLiteral("按钮_跳转到"));
    for (auto _ : state) {
        b.emptySlots();
        pageBox->setText(QString::number(page));
        jump->click();
        if (!b.thumbnailsReady())
            state.SkipWithError("thumbnails missing");
    }
}

void BM_PageFirst(benchmark::State& state) {
    showPage(state, 1);
}
void BM_PageMiddle(benchmark::State& state) {
    showPage(state, kPages / 2);
}
void BM_PageLast(benchmark::State& state) {
    showPage(state, kPages);
}

// Baseline: the last page by skipping rows, pictures and all.
void BM_PageLastByOffset(benchmark::State& state) {
    Booth& b = booth();
    GalleryPager& pager = b.window->galleryPager();
    GalleryConnection& connection = pager.connection();
    const QString key =
        galleryKey(pager.keyMaterial(), GalleryType::SingleLayer, 2, GalleryColumn::Picture);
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

BENCHMARK(BM_PageFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageLastByOffset)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
