/*
 * Picks a fixed Chinese phrase for a gallery failure code, with one general phrase for codes that
 * have none of their own.
 */
#include "app/settings/gallery_failure_text.h"

QString galleryFailureText(GalleryFailure failure) {
    switch (failure) {
    case GalleryFailure::NotOpen:
        return QStringLiteral("图库文件没有打开");
    case GalleryFailure::Missing:
        return QStringLiteral("找不到图库文件 yhtk.dll，或它不是图库");
    case GalleryFailure::Held:
        return QStringLiteral("图库文件正被主窗口使用");
    case GalleryFailure::ReadOnly:
        return QStringLiteral("图库文件是只读的");
    case GalleryFailure::Full:
        return QStringLiteral("磁盘空间不足");
    case GalleryFailure::Busy:
        return QStringLiteral("图库文件正被其他程序使用");
    case GalleryFailure::Damaged:
        return QStringLiteral("图库文件已损坏");
    // None and Other have no phrase of their own and leave the switch for the general one below.
    case GalleryFailure::None:
    case GalleryFailure::Other:
        break;
    }
    return QStringLiteral("图库文件无法写入");
}
