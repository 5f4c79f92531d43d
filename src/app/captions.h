#pragma once

#include <QString>

// Captions that hold a mode: the handlers compare against these.
namespace captions {

inline const QString kSubjectBelow = QStringLiteral("下层"); // foreground over the subject
inline const QString kSubjectAbove = QStringLiteral("上层");
inline const QString kRetouchOff = QStringLiteral("手动修补关");
inline const QString kRetouchOn = QStringLiteral("手动修补开");

} // namespace captions
