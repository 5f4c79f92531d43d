#include "installer/installer_texts.h"

#include "installer/archive_extractor.h"

namespace {

QString entryReason(const ExtractionResult& result) {
    switch (result.entryProblem) {
    case EntryProblem::UnsafeName:
        return QStringLiteral("的路径指向安装目录之外，不予写入");
    case EntryProblem::Encrypted:
        return QStringLiteral("已加密，无法解压");
    case EntryProblem::SymbolicLink:
        return QStringLiteral("是符号链接或要经过符号链接写入，不予写入");
    case EntryProblem::FolderNotCreatable:
        return QStringLiteral("所在的文件夹无法创建");
    case EntryProblem::ReadFailed:
        return QStringLiteral("已损坏，无法读取");
    case EntryProblem::WriteFailed:
        return result.detail.isEmpty() ? QStringLiteral("无法写入")
                                       : QStringLiteral("无法写入（%1）").arg(result.detail);
    case EntryProblem::None:
        break;
    }
    return {};
}

} // namespace

QString progressText(int percentage) {
    return kProgressPrefix.toString() + QString::number(percentage) + u'%';
}

QString failureMessage(const ExtractionResult& result, const QString& packagePath,
                       const QString& installFolder) {
    switch (result.error) {
    case ExtractionError::None:
        return {};
    case ExtractionError::MissingPath:
        return QStringLiteral("请填写安装目录。");
    case ExtractionError::PackageMissing:
        return QStringLiteral("找不到安装包：\n%1").arg(packagePath);
    case ExtractionError::NotZipArchive:
        return QStringLiteral("安装包不是有效的ZIP压缩文件：\n%1").arg(packagePath);
    case ExtractionError::FolderNotCreatable:
        return QStringLiteral("无法创建安装目录：\n%1").arg(installFolder);
    case ExtractionError::EntryFailed:
        return QStringLiteral(
                   "安装未完成：安装包中的文件“%1”%2。\n程序没有安装完整，请检查后重新安装。")
            .arg(result.entryName, entryReason(result));
    }
    return {};
}
