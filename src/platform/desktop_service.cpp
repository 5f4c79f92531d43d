/*
 * Passes the address to QDesktopServices and returns its answer unchanged.
 */
#include "platform/desktop_service.h"

#include <QDesktopServices>

bool QtDesktopService::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
