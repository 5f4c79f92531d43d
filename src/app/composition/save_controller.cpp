#include "app/composition/save_controller.h"

#include <QFileInfo>
#include <QPushButton>

#include "app/booth_state.h"
#include "app/file_dialogs.h"
#include "app/picture_files.h"
#include "imaging/bitmap_conversion.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/codecs/picture_conversion.h"
#include "imaging/final_picture.h"
#include "platform/file_dialog_service.h"
#include "platform/file_filter.h"
#include "platform/message_service.h"

namespace {

constexpr int kPrintJpegQuality = 92;
constexpr int kPrintDotsPerInch = 300;

// The format a file name asks for; a name without a known ending becomes a JPEG.
ConvertedFormat formatFor(QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"bmp")
        return ConvertedFormat::Bmp;
    if (suffix == u"gif")
        return ConvertedFormat::Gif;
    if (suffix == u"tif" || suffix == u"tiff")
        return ConvertedFormat::Tiff;
    if (suffix == u"png")
        return ConvertedFormat::Png;
    if (suffix != u"jpg" && suffix != u"jpeg")
        path += QStringLiteral(".jpg");
    return ConvertedFormat::Jpeg;
}

// A picture at a print size is saved as a JPEG of print quality with its resolution recorded;
// the screen size as before.
bool encodePicture(const ImageBytes& picture, ConvertedFormat format, int finishedWidth,
                   std::vector<std::uint8_t>& encoded) {
    if (format != ConvertedFormat::Jpeg || finishedWidth == FinalPictureBuilder::kWidth)
        return convertPicture(picture.bytes(), static_cast<int>(format), QString(), encoded);
    std::vector<std::uint8_t> jpeg =
        encodeJpeg(qImageFromImageBytes(picture), kPrintJpegQuality, kPrintDotsPerInch);
    if (jpeg.empty())
        return false;
    encoded = std::move(jpeg);
    return true;
}

} // namespace

SaveController::SaveController(QWidget* window, QPushButton* saveButton,
                               const AppEnvironment& environment, const BoothState& state,
                               PictureSource finishedPicture, QObject* parent)
    : QObject(parent), window_(window), environment_(environment), state_(state),
      finishedPicture_(std::move(finishedPicture)) {
    connect(saveButton, &QPushButton::clicked, this, &SaveController::savePicture);
}

void SaveController::savePicture() {
    if (!state_.subject.subjectPicture) {
        tell(QStringLiteral("还没有加载人像照片，没有可以保存的图片。"));
        return;
    }
    QString path = environment_.fileDialogs->saveFile(window_, kSaveDialog.title.toString(),
                                                      qtFileFilter(kSaveDialog.filter),
                                                      proposedPicturePath(u"Lumivex"));
    if (path.isEmpty())
        return;
    const ConvertedFormat format = formatFor(path);
    std::vector<std::uint8_t> encoded;
    const ImageBytes picture = finishedPicture_();
    if (!encodePicture(picture, format, state_.finishedWidth, encoded)) {
        tell(QStringLiteral("图片没有保存（无法生成图片）：%1").arg(path));
        return;
    }
    const QString failure = writePictureFile(path, encoded);
    if (!failure.isEmpty()) {
        tell(QStringLiteral("图片没有保存（%1）：%2").arg(failure, path));
        return;
    }
    // The edit record goes beside the picture before the operator reads the message.
    emit pictureSaved(path);
    tell(QStringLiteral("图片已保存：%1").arg(path));
}

void SaveController::tell(const QString& text) {
    environment_.messages->information(window_, QStringLiteral("提示"), text);
}
