#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "app/app_environment.h"
#include "gallery/gallery_connection.h"
#include "gallery/user_gallery_store.h"

class GalleryBrowser;
class GalleryPager;
class QLineEdit;
class QPushButton;
class QWidget;
class UserGalleryStrip;

// The controls of the user gallery's changes in the settings window.
struct UserGalleryPanelControls {
    QWidget* window = nullptr;      // parent of the messages and dialogs
    QLineEdit* name = nullptr;      // 编辑框_图片名称
    QLineEdit* path = nullptr;      // 编辑框_图片路径 (hidden)
    QPushButton* open = nullptr;    // 按钮_打开
    QPushButton* add = nullptr;     // 按钮_添加
    QPushButton* compact = nullptr; // 按钮_压缩数据库
    QPushButton* remove = nullptr;  // 按钮_删除
    QPushButton* clear = nullptr;   // 按钮_清空
};

// Filling the user gallery "yhtk.dll" on the settings window's own connection: choosing a
// picture file, adding it under a name, deleting the chosen picture, clearing and compacting the
// file. Every change is one transaction and is reported truthfully: a failure names its reason and
// is never followed by the success message. Reading a picture and compacting run off the window
// thread. `mainGallery` (may be null) is the main window's strip, whose connection compaction
// closes and reopens while it shows the user gallery.
class UserGalleryPanel : public QObject {
    Q_OBJECT
public:
    UserGalleryPanel(const UserGalleryPanelControls& controls, const AppEnvironment& environment,
                     GalleryPager& pager, UserGalleryStrip& strip, GalleryBrowser* mainGallery,
                     QObject* parent);

    // Shows the gallery's first page when the file is there.
    void showExisting();

    void choosePictureFile();
    void addUserPicture();
    void deleteUserPicture();
    void clearUserGallery();
    void compactUserGallery();

    QString userGalleryPath() const;
    // True while a change runs; the window must not close then.
    bool isBusy() const { return busy_; }

private:
    void connectControls();
    template <class Action> void exclusively(Action action);
    void tell(const QString& text);
    void tellFailure(const char* what, GalleryFailure failure);
    // An add's result; `problem` says why a file was refused before anything was written.
    struct StoreOutcome : AddOutcome {
        QString problem;
    };
    StoreOutcome storePicture(const QString& name);
    bool openUserGallery();
    GalleryFailure openFailure();
    GalleryFailure reopenFailure();
    GalleryFailure withoutBlocking(const std::function<GalleryFailure()>& change);
    GalleryFailure compactInBackground();
    bool mainHoldsUserGallery() const;

    UserGalleryPanelControls controls_;
    const AppEnvironment& environment_;
    GalleryPager& pager_;
    UserGalleryStrip& strip_;
    GalleryBrowser* mainGallery_;
    QString chosenFile_; // the dialog's last choice, kept when it is cancelled
    bool busy_ = false;
};
