/*
 * Gives tests a TCP client with control over the source address and the exact bytes sent, plus
 * helpers that take a raw HTTP response apart. A test constructs RawClient, checks connected(),
 * calls send() and then receiveAll(), and passes the result to statusOf, headerOf and bodyOf.
 * Failures show in return values, and closedByServer() has meaning after receiveAll().
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include <QByteArray>

// A client socket to the test server from any loopback address, for requests no browser sends.
class RawClient {
public:
    // `waitForConnection` false: the connection is only begun (for opening thousands at once).
    explicit RawClient(quint16 port, const char* from = "127.0.0.1",
                       bool waitForConnection = true) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (waitForConnection ? 0 : SOCK_NONBLOCK),
                       0);
        sockaddr_in local{};
        // The port stays 0 from the zero initialisation, so the system picks a free one.
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        // The steps run in order and stop at the first failure. EINPROGRESS counts as connected
        // for a connection that is only begun, so connected() does not then mean that the server
        // has accepted it.
        connected_ = fd_ >= 0 &&
                     ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     (::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0 ||
                      (!waitForConnection && errno == EINPROGRESS));
    }
    ~RawClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    RawClient(RawClient&& other) noexcept : fd_(other.fd_), connected_(other.connected_) {
        // The moved-from object gives up the descriptor so that just one destructor closes it.
        other.fd_ = -1;
    }

    bool connected() const { return connected_; }

    bool send(const QByteArray& bytes) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return where SIGPIPE would end the test program.
            const ssize_t n = ::send(fd_, bytes.constData() + sent,
                                     std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    // Everything the server sends until it closes or `waitMs` pass without a byte.
    QByteArray receiveAll(int waitMs = 3000, qsizetype most = qsizetype{64} << 20) {
        QByteArray received;
        char buffer[65536];
        pollfd p{fd_, POLLIN, 0};
        // waitMs applies to each wait, not to the whole call. The limit is tested before a read,
        // so the result can exceed it by almost one buffer.
        while (received.size() < most && ::poll(&p, 1, waitMs) == 1) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                // Zero bytes mean an orderly close; an error such as a reset is not counted as
                // one.
                closedByServer_ = n == 0;
                break;
            }
            received.append(buffer, n);
        }
        return received;
    }
    bool closedByServer() const { return closedByServer_; }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closedByServer_ = false;
};

inline int statusOf(const QByteArray& response) {
    // In HTTP/1.1 404 Not Found the code takes positions 9 to 11; input without the prefix gives
    // 0.
    return response.startsWith("HTTP/1.") ? response.mid(9, 3).toInt() : 0;
}

inline QByteArray headerOf(const QByteArray& response, const QByteArray& name) {
    const QByteArray head = response.left(response.indexOf("\r\n\r\n"));
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

inline QByteArray bodyOf(const QByteArray& response) {
    const qsizetype split = response.indexOf("\r\n\r\n");
    return split < 0 ? QByteArray() : response.mid(split + 4);
}
