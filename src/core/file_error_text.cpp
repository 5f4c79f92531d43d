/*
 * Turns an errno value into a Chinese message through one switch in which related codes share a
 * text, as ENOSPC and EDQUOT do.
 */
#include "core/file_error_text.h"

#include <cerrno>
#include <cstring>

QString fileErrorText(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EFBIG:
        return QStringLiteral("文件超过了允许的大小");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    case EEXIST:
    case ELOOP:
        return QStringLiteral("同名的文件或链接已经存在");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    default:
        // strerror gives bytes in the locale's encoding, so they are decoded as local 8-bit text.
        return QStringLiteral("系统错误：%1")
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}
