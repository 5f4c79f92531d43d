#pragma once

#include <QUrl>

// Hands addresses and documents to the desktop (browser, viewer), behind an interface so that
// tests see what would have been opened.
class DesktopService {
public:
    virtual ~DesktopService() = default;

    // True when the desktop accepted the address.
    virtual bool openUrl(const QUrl& url) = 0;
};

// The real desktop (QDesktopServices).
class QtDesktopService : public DesktopService {
public:
    bool openUrl(const QUrl& url) override;
};
