/*
 * Tries the work at once and repeats it from the start in the background if a lock stopped it.
 */
#include "app/gallery/gallery_without_blocking.h"

#include <chrono>

#include <QString>

#include "app/background_task.h"

GalleryFailure runWithoutBlocking(QWidget* window, GalleryConnection& connection,
                                  const std::function<GalleryFailure()>& work) {
    GalleryFailure failure = GalleryFailure::None;
    {
        // Lives only in this block, so the repeat no longer runs with the zero timeout.
        const ScopedBusyTimeout noWait(connection, 0);
        failure = work();
    }
    if (failure == GalleryFailure::Busy)
        runBackgroundTask(
            window, QStringLiteral("图库文件正被其他程序使用，正在等待……"),
            [&] { failure = work(); }, std::chrono::milliseconds(0));
    return failure;
}
