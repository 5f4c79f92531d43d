#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QImage>

#include <QObject>
#include <QString>

#include "app/sheets/sheet_output.h"
#include "imaging/image_bytes.h"
#include "imaging/refined_matte.h"

class QPushButton;
class QWidget;
struct AppEnvironment;
struct BoothState;
struct SubjectState;

struct SheetControls {
    QWidget* window = nullptr;            // parent of the sheet windows
    QPushButton* idPhotoButton = nullptr; // 按钮_一寸照
    QPushButton* stickerButton = nullptr; // 按钮_大头贴
};

// 按钮_一寸照 and 按钮_大头贴: open the ID photo window on the subject photo, and the sticker
// window on the finished picture, or on each shot of the burst the subject was picked from, each
// finished the same way. Without a subject a "提示" message says so and no window opens.
class SheetController : public QObject {
    Q_OBJECT
public:
    // The finished picture as it stands, and the same with another subject photo in its place.
    struct Pictures {
        std::function<ImageBytes()> finished;
        std::function<ImageBytes(const SubjectState&)> finishedWith;
        std::function<QString()> subjectFile; // the file the subject was loaded from
        // The matte's options in 精细, nothing in 标准.
        std::function<std::optional<MatteOptions>()> matte;
    };

    SheetController(const SheetControls& controls, const AppEnvironment& environment,
                    const BoothState& state, Pictures pictures, QObject* parent);

    void openIdPhotos();
    void openStickers();

private:
    bool haveSubject();
    SheetServices services() const;
    // The finished picture of each burst shot when the subject is one of them, else the
    // finished picture alone.
    std::vector<QImage> stickerPictures();

    SheetControls controls_;
    const AppEnvironment& environment_;
    const BoothState& state_;
    Pictures pictures_;
};
