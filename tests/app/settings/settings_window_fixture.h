#pragma once

#include <QDir>
#include <QFile>

#include "app/gallery/gallery_browser.h"
#include "app/settings/settings_window.h"
#include "gallery/gallery_window_fixture.h"
#include "gallery/user_gallery_store.h"
#include "test_pictures.h"

// A main window and a settings window opened over it (not modal, so the test drives both).
class SettingsWindowTest : public GalleryWindowTest {
protected:
    void SetUp() override {
        GalleryWindowTest::SetUp();
        openSettings();
    }

    void openSettings() {
        environmentGiven = environment();
        settings = std::make_unique<SettingsWindow>(
            environmentGiven, window->findChild<GalleryBrowser*>(), window.get());
        settings->setWindowModality(Qt::NonModal);
        settings->show();
    }

    AppEnvironment environmentGiven; // the settings window keeps a reference

    QString userGallery() const { return runFile(QStringLiteral("yhtk.dll")); }

    // A picture file in the run directory; returns its path.
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(runFile(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString writeBitmap(const QString& name, int shade = 1) const {
        return writeFile(name, scenePicture(shade));
    }

    // The settings window's control of that name.
    template <class T> T* in(const char* name) { return control<T>(*settings, name); }
    void press(const char* button) { in<QPushButton>(button)->click(); }
    QString text(const char* label) { return in<QLabel>(label)->text(); }

    // Chooses the file in 通用对话框添加 (empty: cancels the dialog).
    void choose(const QString& path) {
        fileDialogs.chosen = path;
        press("按钮_打开");
    }
    // Chooses the file, names it and adds it.
    void add(const QString& path, const QString& name) {
        choose(path);
        in<QLineEdit>("编辑框_图片名称")->setText(name);
        press("按钮_添加");
    }
    // `rows` bitmaps named "1", "2", ... added through the window.
    void addPictures(int rows, int from = 1) {
        for (int n = from; n < from + rows; ++n)
            add(writeBitmap(QStringLiteral("p%1.bmp").arg(n), n), QString::number(n));
    }
    void clickSlot(int n) {
        QTest::mouseClick(in<PictureBox>(("图片框" + std::to_string(n)).c_str()), Qt::LeftButton);
    }
    void typePage(const QString& page) { in<QLineEdit>("编辑框_跳转")->setText(page); }

    QStringList userNames() { return slotNamesOf(*settings); }
    std::string userShown() { return slotsShownOf(*settings); }
    std::string userButtons() { return pagingButtonsOf(*settings); }
    QString pages() { return text("透明标签_当前") + "/" + text("透明标签_总页"); }

    // What a separate reader finds in the user gallery file.
    qint64 rowCount(const QString& where = {}) {
        GalleryConnection reader;
        if (!reader.openGallery(userGallery()))
            return -1;
        const int rs = reader.runQuery(QStringLiteral("select count(*) from tpsj ") + where);
        const qint64 n = rs ? columnInteger(reader.readColumn(rs, 1)) : -1;
        reader.closeRecordset(rs);
        return n;
    }
    // The picture stored in the user gallery under that ID, deciphered.
    std::vector<std::uint8_t> storedPicture(qint64 id) {
        GalleryConnection reader;
        reader.openGallery(userGallery());
        const std::optional<GalleryRow> row =
            readGalleryRow(reader, defaultGalleryKeyMaterial(), GalleryType::User, 1, id);
        return row ? row->picture : std::vector<std::uint8_t>();
    }
    QString integrity() {
        GalleryConnection reader;
        reader.openGallery(userGallery());
        const int rs = reader.runQuery(QStringLiteral("pragma integrity_check"));
        return columnText(reader.readColumn(rs, 1));
    }

    QStringList messageTexts() const {
        QStringList texts;
        for (const auto& message : messages.shown)
            texts << message.text;
        return texts;
    }
    QString lastMessage() const {
        return messages.shown.empty() ? QString() : messages.shown.back().text;
    }

    std::unique_ptr<SettingsWindow> settings;
};
