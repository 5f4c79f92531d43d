#pragma once

#include <functional>

#include <QObject>

#include "imaging/image_bytes.h"

class QPushButton;
class QWidget;
struct AppEnvironment;
struct BoothState;

struct SheetControls {
    QWidget* window = nullptr;            // parent of the sheet windows
    QPushButton* idPhotoButton = nullptr; // 按钮_一寸照
    QPushButton* stickerButton = nullptr; // 按钮_大头贴
};

// 按钮_一寸照 and 按钮_大头贴: open the ID photo window on the subject photo, and the sticker
// window on the finished picture. Without a subject a "提示" message says so and no window opens.
class SheetController : public QObject {
    Q_OBJECT
public:
    using PictureSource = std::function<ImageBytes()>;

    SheetController(const SheetControls& controls, const AppEnvironment& environment,
                    const BoothState& state, PictureSource finishedPicture, QObject* parent);

    void openIdPhotos();
    void openStickers();

private:
    bool haveSubject();

    SheetControls controls_;
    const AppEnvironment& environment_;
    const BoothState& state_;
    PictureSource finishedPicture_;
};
