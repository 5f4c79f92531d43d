/*
 * Turns an extraction result into the sentence shown to the user. failureMessage chooses the text
 * by the overall error; only when a single entry failed does it ask entryReason, which looks at
 * the entry's own problem. Nothing here keeps state or shows a box.
 */
#include "installer/installer_texts.h"

#include <QLocale>

#include "installer/archive_extractor.h"

namespace {

// An empty detail leaves no empty brackets behind. Both values go into one arg() call, so a %2
// inside the first is not taken for a placeholder.
QString withDetail(const QString& text, const QString& detail) {
    return detail.isEmpty() ? text : QStringLiteral("%1（%2）").arg(text, detail);
}

// Returns the rest of a sentence, not a whole one: failureMessage puts it straight after the
// quoted entry name, so a new text must read on from there.
QString entryReason(const ExtractionResult& result) {
    switch (result.entryProblem) {
    case EntryProblem::UnsafeName:
        return QStringLiteral("的路径指向安装目录之外，不予写入");
    case EntryProblem::Encrypted:
        return QStringLiteral("已加密，无法解压");
    case EntryProblem::InvalidName:
        return QStringLiteral("的名字中含有空字符，不予写入");
    case EntryProblem::SymbolicLink:
        return QStringLiteral("是符号链接或要经过符号链接写入，不予写入");
    case EntryProblem::Overlapping:
        return QStringLiteral("与其他文件共用压缩数据，安装包已损坏或被篡改");
    case EntryProblem::FolderNotCreatable:
        return withDetail(QStringLiteral("所在的文件夹无法创建"), result.detail);
    case EntryProblem::ReadFailed:
        return QStringLiteral("已损坏，无法读取");
    case EntryProblem::Damaged:
        return QStringLiteral("已损坏：解压出的内容与记录的大小或校验值不符");
    case EntryProblem::WriteFailed:
        return withDetail(QStringLiteral("无法写入"), result.detail);
    // No default branch, so a compiler that checks enum switches can point out a value not handled
    // here.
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
    case ExtractionError::NoSpace:
        // Sizes are formatted for the system locale, with a unit. The folder goes into the same
        // arg() call, so percent signs in its path stay as they are.
        return QStringLiteral("磁盘空间不足：安装需要%1，安装目录所在的磁盘只剩%2。\n%3")
            .arg(QLocale::system().formattedDataSize(result.bytesNeeded),
                 QLocale::system().formattedDataSize(result.bytesAvailable), installFolder);
    case ExtractionError::StagingFailed:
        return QStringLiteral("无法在安装目录中写入文件：\n%1\n%2")
            .arg(installFolder, result.detail);
    case ExtractionError::EntryFailed:
        // The entry name comes from the archive and may hold something like %2; filling both
        // places in one call keeps it literal.
        return QStringLiteral("安装未完成：安装包中的文件“%1”%2。\n安装目录中原有的文件没有改动。")
            .arg(result.entryName, entryReason(result));
    }
    return {};
}

QString launcherFailureMessage(const QString& launcherPath, const QString& reason) {
    return QStringLiteral("程序已安装，但无法在桌面创建快捷方式：\n%1\n%2")
        .arg(launcherPath, reason);
}
