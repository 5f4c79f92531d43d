#pragma once

#include <QString>
#include <QStringView>

struct ExtractionResult;

// The installer's texts, and the messages shown when an installation fails.

inline constexpr QStringView kWindowTitle = u"Lumivex安装";
inline constexpr QStringView kAgreementPrompt = u"您必须同意本安装协议才能继续安装《Lumivex》";
inline constexpr QStringView kDirectoryPrompt = u"选择程序安装目录点击安装按钮开始安装";
inline constexpr QStringView kFinishedPrompt = u"安装完成,点击完成按钮退出";
inline constexpr QStringView kFolderBrowseTitle = u"选择安装目录";
inline constexpr QStringView kProgressPrefix = u"安装进度：";
inline constexpr QStringView kProgressFinished = u"安装完成！";
inline constexpr QStringView kInstallCaption = u"安装";
inline constexpr QStringView kFinishCaption = u"完成";
inline constexpr QStringView kMessageTitle = u"提示";

// The progress text for a percentage: "安装进度：" + percentage + "%".
QString progressText(int percentage);

// The message shown when an installation into `installFolder` from `packagePath` ended with
// `result`; empty when it succeeded.
QString failureMessage(const ExtractionResult& result, const QString& packagePath,
                       const QString& installFolder);

// The message shown when the desktop launcher at `launcherPath` could not be written.
QString launcherFailureMessage(const QString& launcherPath, const QString& reason);
