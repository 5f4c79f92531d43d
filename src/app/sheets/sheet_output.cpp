/*
 * Sends a composed sheet out of the booth, to a JPEG file or to the print window, and reports
 * problems in message boxes over the caller's window. Both routes pass the sheet through
 * sheetLeavingTheBooth as the last step before output. Saving settles the file name and the
 * overwrite question before that step, so backing out of either dialog shares, encodes and writes
 * nothing.
 */
#include "app/sheets/sheet_output.h"

#include <QDir>
#include <QFileInfo>

#include "app/printing/print_desk.h"
#include "app/sharing/guest_sharing.h"
#include "core/picture_files.h"
#include "imaging/codecs/jpeg_encoder.h"
#include "imaging/sheets/print_sizes.h"
#include "platform/file_dialog_service.h"
#include "platform/file_filter.h"
#include "platform/message_service.h"

namespace {

void tell(QWidget* parent, const SheetServices& services, const QString& text) {
    services.messages->information(parent, QStringLiteral("提示"), text);
}

} // namespace

QImage sheetLeavingTheBooth(const SheetServices& services, const QImage& sheet,
                            SharedKind kind, QRect codePlace) {
    return services.sharing ? services.sharing->sheetForGuests(sheet, kind, codePlace) : sheet;
}

void saveSheet(QWidget* parent, const SheetServices& services, const QImage& sheet,
               QStringView namePrefix, SharedKind kind, QRect codePlace) {
    QString chosenFilter;
    QString path = services.fileDialogs->saveFileOfType(
        parent, QStringLiteral("保存图片"), qtFileFilter(u"JPEG(*.jpg)|*.jpg"),
        proposedPicturePath(namePrefix), chosenFilter);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is compared in lower case, so "party.JPEG" is kept, while "party.png" becomes
    // "party.png.jpg" and a bare "party" becomes "party.jpg".
    if (suffix != u"jpg" && suffix != u"jpeg")
        path += QStringLiteral(".jpg");
    // The dialog leaves this question to us: only here is the final name known.
    const QFileInfo existing(path);
    // exists() follows a link and is false when its target is gone; isSymLink() makes such a
    // dangling link count as an existing file too.
    if ((existing.exists() || existing.isSymLink()) &&
        !services.messages->question(
            parent, QStringLiteral("提示"),
            QStringLiteral("以下文件已存在，保存将替换它们：\n%1\n要替换吗？")
                .arg(QDir::toNativeSeparators(path))))
        return;
    const std::vector<std::uint8_t> jpeg =
        encodeJpeg(sheetLeavingTheBooth(services, sheet, kind, codePlace), kSheetJpegQuality,
                   kPrintDpi);
    if (jpeg.empty()) {
        tell(parent, services, QStringLiteral("图片没有保存（无法生成图片）：%1").arg(path));
        return;
    }
    // The returned text is the reason for a failure; empty means the file was written.
    const QString failure = writePictureFile(path, jpeg);
    if (!failure.isEmpty()) {
        tell(parent, services, QStringLiteral("图片没有保存（%1）：%2").arg(failure, path));
        return;
    }
    tell(parent, services, QStringLiteral("图片已保存：%1").arg(path));
}

void printSheet(QWidget* parent, const SheetServices& services, const QImage& sheet,
                const PrintPaper& paper, const char* title, SharedKind kind,
                QRect codePlace) {
    // Tested before the sheet is passed on, so a print that cannot happen does not reach the
    // sharing service.
    if (!services.printing) {
        tell(parent, services, QStringLiteral("没有可用的打印服务，图片没有打印。"));
        return;
    }
    services.printing->offer(parent, {sheetLeavingTheBooth(services, sheet, kind, codePlace), paper, title});
}
