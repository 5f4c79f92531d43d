#include "app/composition/save_controller.h"

#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "app/booth_state.h"
#include "app/file_dialogs.h"
#include "core/picture_files.h"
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

struct SaveTarget {
    QString path;
    ConvertedFormat format = ConvertedFormat::Jpeg;
};

// A typed known ending decides the format; otherwise the type chosen in the dialog's list does
// (a JPEG when it is unknown) and its ending is appended.
SaveTarget saveTarget(QString path, const QString& chosenFilter) {
    if (const auto typed = formatOfSuffix(QFileInfo(path).suffix()))
        return {path, *typed};
    const QStringList entries = qtFileFilter(kSaveDialog.filter).split(QStringLiteral(";;"));
    const QStringList endings = kSaveDialog.defaultExtensions.toString().split(u'|');
    const qsizetype chosen = chosenFilter.isEmpty() ? -1 : entries.indexOf(chosenFilter);
    const QString ending =
        chosen >= 0 && chosen < endings.size() ? endings[chosen] : QStringLiteral(".jpg");
    if (path.endsWith(u'.'))
        path.chop(1);
    return {path + ending, formatOfSuffix(ending.mid(1)).value_or(ConvertedFormat::Jpeg)};
}

// The file there, also a link (even one leading nowhere).
bool isTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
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
    QString chosenFilter;
    const QString chosen = environment_.fileDialogs->saveFileOfType(
        window_, kSaveDialog.title.toString(), qtFileFilter(kSaveDialog.filter),
        proposedPicturePath(u"Lumivex"), chosenFilter);
    if (chosen.isEmpty())
        return;
    const auto [path, format] = saveTarget(chosen, chosenFilter);
    if (!confirmReplacing(path))
        return;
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

// Every file the save would replace, the picture and what goes beside it, is named in one
// question; no file is replaced unless the operator agrees.
bool SaveController::confirmReplacing(const QString& path) {
    QStringList taken;
    if (isTaken(path))
        taken << path;
    if (filesBeside_)
        taken += filesBeside_(path);
    if (taken.isEmpty())
        return true;
    for (QString& file : taken)
        file = QDir::toNativeSeparators(file);
    return environment_.messages->question(
        window_, QStringLiteral("提示"),
        QStringLiteral("以下文件已存在，保存将替换它们：\n%1\n要替换吗？").arg(taken.join(u'\n')));
}

void SaveController::tell(const QString& text) {
    environment_.messages->information(window_, QStringLiteral("提示"), text);
}
