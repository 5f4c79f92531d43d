#pragma once

#include <QByteArray>
#include <QString>

struct MHD_Daemon;
class GuestSite;

// Limits that keep the server small and a slow or hostile client from holding it.
struct GuestServerLimits {
    unsigned threads = 2;       // worker threads, each with its own event loop
    unsigned connections = 512; // in all; more are closed as they come
    unsigned connectionsPerClient = 64;
    unsigned idleSeconds = 15;         // a connection quiet this long is closed
    std::size_t requestMemory = 16384; // request line and headers of one connection
};

// The guest site served over HTTP by libmicrohttpd on threads of its own (run at a lower
// priority than the window), GET and HEAD only, pictures sent straight from their files.
class GuestServer {
public:
    explicit GuestServer(GuestSite& site);
    ~GuestServer();
    GuestServer(const GuestServer&) = delete;
    GuestServer& operator=(const GuestServer&) = delete;

    // Listens on `address` (an IPv4 address; "0.0.0.0" for all) and `port` (0: any free one).
    // False with a message for the operator when it cannot.
    bool start(const QByteArray& address, quint16 port, QString* error = nullptr,
               const GuestServerLimits& limits = {});
    void stop();
    bool running() const { return daemon_ != nullptr; }
    quint16 port() const { return port_; }

private:
    GuestSite& site_;
    MHD_Daemon* daemon_ = nullptr;
    quint16 port_ = 0;
};
