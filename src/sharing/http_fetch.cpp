/*
 * Performs one blocking HTTP GET to an IPv4 address. httpGet fixes the end time once and hands it
 * to connecting, sending and receiving, so the steps share one budget instead of getting one each.
 * The socket is non-blocking and waiting happens in poll, which keeps a silent peer from holding
 * the caller past the deadline. Without a complete HTTP/1.x header the result keeps status 0.
 */
#include "sharing/http_fetch.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Clamped at 0 because poll takes a negative timeout as "wait forever".
int msLeft(Clock::time_point end) {
    return int(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()));
}

bool waitFor(int fd, short events, Clock::time_point end) {
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, msLeft(end)) == 1;
}

bool connectTo(const Socket& socket, const QByteArray& address, quint16 port,
               Clock::time_point end) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    // Takes dotted IPv4 only; a host name fails here, as nothing is looked up.
    if (inet_pton(AF_INET, address.constData(), &where.sin_addr) != 1)
        return false;
    if (::connect(socket.fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0)
        return true;
    if (errno != EINPROGRESS || !waitFor(socket.fd, POLLOUT, end))
        return false;
    // Writable only means that the connection attempt has ended; SO_ERROR tells whether it
    // succeeded.
    int failure = 0;
    socklen_t length = sizeof failure;
    return getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 && failure == 0;
}

bool sendAll(const Socket& socket, const QByteArray& bytes, Clock::time_point end) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(socket.fd, POLLOUT, end))
            return false;
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(socket.fd, bytes.constData() + sent,
                                 std::size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

} // namespace

HttpFetch httpGet(const QByteArray& address, quint16 port, const QByteArray& path, int timeoutMs,
                  qsizetype maxBody) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Socket socket{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    if (socket.fd < 0 || !connectTo(socket, address, port, end) ||
        !sendAll(socket,
                 "GET " + path + " HTTP/1.1\r\nHost: " + address + ':' + QByteArray::number(port) +
                     "\r\nConnection: close\r\n\r\n",
                 end))
        return {};
    QByteArray received;
    char buffer[16384];
    // Leaves 64 KiB for the header on top of the body; the last recv may overshoot this by up to
    // one buffer.
    const qsizetype most = maxBody + 65536;
    while (received.size() <= most && waitFor(socket.fd, POLLIN, end)) {
        const ssize_t n = ::recv(socket.fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    const qsizetype split = received.indexOf("\r\n\r\n");
    if (!received.startsWith("HTTP/1.") || split < 0)
        return {};
    HttpFetch fetch;
    // In "HTTP/1.1 200 OK" the code starts at index 9; text that is no number gives 0.
    fetch.status = received.mid(9, 3).toInt();
    fetch.body = received.mid(split + 4, maxBody);
    return fetch;
}
