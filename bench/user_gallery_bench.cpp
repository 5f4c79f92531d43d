// Adding one 4000 x 3000 camera JPEG to the user gallery through the real settings window: the
// click on 添加 reads and checks the file, makes its thumbnail, enciphers both, inserts them in
// one transaction and shows the new last page (five thumbnails). The yardstick, measured in the
// same run, is the plain sqlite3 insert of the same bytes into a table of one blob column plus one
// page of thumbnails: five libjpeg-turbo decodes of the photo at the scale a 128 x 96 slot shows.
#include <span>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "app/settings/settings_window.h"
#include "booth_photo.h"
#include "gallery/gallery_connection.h"
#include "gallery/picture_cipher.h"
#include "gallery/user_gallery_store.h"
#include "imaging/codecs/jpeg_decoder.h"
#include "imaging/user_thumbnail.h"
#include "platform/desktop_service.h"
#include "platform/file_dialog_service.h"
#include "platform/message_service.h"

namespace {

constexpr QSize kSlotSize(128, 96);

class LastMessage : public MessageService {
public:
    void information(QWidget*, const QString&, const QString& text) override { last = text; }
    bool question(QWidget*, const QString&, const QString&) override { return true; }
    QString last;
};
class ChosenFile : public FileDialogService {
public:
    QString openFile(QWidget*, const QString&, const QString&) override { return path; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString path;
};
class NoDesktop : public DesktopService {
public:
    bool openUrl(const QUrl&) override { return false; }
};

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// A run directory whose user gallery holds four photos, the photo file to add, and a settings
// window over it.
struct Booth {
    Booth() {
        QFile file(photoPath);
        file.open(QIODevice::WriteOnly);
        file.write(photo);
        file.close();
        dialogs.path = photoPath;

        const QString gallery = QDir(folder.path()).filePath(QStringLiteral("yhtk.dll"));
        createGalleryFile(gallery);
        GalleryConnection connection;
        connection.openGallery(gallery);
        const QString key =
            galleryKey(defaultGalleryKeyMaterial(), GalleryType::User, 1, GalleryColumn::Picture);
        // Added as the window adds them: each with its thumbnail.
        const std::vector<std::uint8_t> thumbnail =
            makeUserThumbnail(decodeJpegAtLeast(bytesOf(photo), kUserThumbnailSize));
        for (int n = 1; n <= 4; ++n)
            addNamedPicture(connection, QString::number(n), encipherPicture(photo, key),
                            encipherPicture(thumbnail, key));
        connection.closeGallery();

        environment = AppEnvironment{folder.path(), &messages, &dialogs, &desktop};
        window = std::make_unique<SettingsWindow>(environment, nullptr);
    }

    template <class T> T* control(const char* name) const {
        return window->findChild<T*>(QString::fromUtf8(name));
    }

    QTemporaryDir folder;
    QByteArray photo = boothPhotoJpeg();
    QString photoPath = QDir(folder.path()).filePath(QStringLiteral("photo.jpg"));
    LastMessage messages;
    ChosenFile dialogs;
    NoDesktop desktop;
    AppEnvironment environment;
    std::unique_ptr<SettingsWindow> window;
};

Booth& booth() {
    static Booth instance;
    return instance;
}

void BM_AddPhotoThroughTheWindow(benchmark::State& state) {
    Booth& b = booth();
    auto* open = b.control<QPushButton>("按钮_打开");
    auto* add = b.control<QPushButton>("按钮_添加");
    auto* name = b.control<QLineEdit>("编辑框_图片名称");
    for (auto _ : state) {
        open->click();
        name->setText(QStringLiteral("added"));
        add->click();
        if (b.messages.last != QStringLiteral("添加成功!"))
            state.SkipWithError("the add failed");
        state.PauseTiming();
        deleteNamedPictures(b.window->userPager().connection(), QStringLiteral("added"));
        state.ResumeTiming();
    }
    state.counters["photo_MB"] = static_cast<double>(b.photo.size()) / 1e6;
}

struct PlainTable {
    explicit PlainTable(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &database);
        sqlite3_exec(database, "create table t(id integer primary key, b blob)", nullptr, nullptr,
                     nullptr);
    }
    ~PlainTable() { sqlite3_close(database); }
    void insert(const QByteArray& bytes) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, "insert into t(b) values (?)", -1, &statement, nullptr);
        sqlite3_bind_blob(statement, 1, bytes.constData(), static_cast<int>(bytes.size()),
                          SQLITE_STATIC);
        sqlite3_step(statement);
        sqlite3_finalize(statement);
    }
    void empty() { sqlite3_exec(database, "delete from t", nullptr, nullptr, nullptr); }
    sqlite3* database = nullptr;
};

void decodePage(const QByteArray& photo) {
    for (int n = 0; n < 5; ++n)
        benchmark::DoNotOptimize(decodeJpegAtLeast(bytesOf(photo), kSlotSize));
}

// Yardstick: plain insert of the same bytes plus five slot-scale decodes.
void BM_PlainInsertAndPage(benchmark::State& state) {
    Booth& b = booth();
    PlainTable table(QDir(b.folder.path()).filePath(QStringLiteral("plain.db")));
    for (auto _ : state) {
        table.insert(b.photo);
        decodePage(b.photo);
        state.PauseTiming();
        table.empty();
        state.ResumeTiming();
    }
}

// The two parts of the yardstick alone.
void BM_PlainInsert(benchmark::State& state) {
    Booth& b = booth();
    PlainTable table(QDir(b.folder.path()).filePath(QStringLiteral("plain_only.db")));
    for (auto _ : state) {
        table.insert(b.photo);
        state.PauseTiming();
        table.empty();
        state.ResumeTiming();
    }
}
void BM_PageOfSlotDecodes(benchmark::State& state) {
    const QByteArray& photo = booth().photo;
    for (auto _ : state)
        decodePage(photo);
}

BENCHMARK(BM_AddPhotoThroughTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainInsertAndPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainInsert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageOfSlotDecodes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
