#include "sharing/guest_server.h"

#include <algorithm>
#include <cstring>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <microhttpd.h>

#include "sharing/guest_site.h"

namespace {

// Every answer carries these: no type guessing, nothing loaded from elsewhere, no framing.
constexpr std::pair<const char*, const char*> kSafetyHeaders[] = {
    {"X-Content-Type-Options", "nosniff"},
    {"Content-Security-Policy",
     "default-src 'none'; img-src 'self'; style-src 'self'; form-action 'self'; "
     "base-uri 'none'; frame-ancestors 'none'"},
    {"Referrer-Policy", "no-referrer"},
    {"X-Frame-Options", "DENY"},
};

QByteArray lookup(MHD_Connection* connection, MHD_ValueKind kind, const char* key) {
    const char* value = MHD_lookup_connection_value(connection, kind, key);
    return value ? QByteArray(value) : QByteArray();
}

QByteArray clientAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    const sockaddr* address = info->client_addr;
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    return text;
}

// A picture's file, opened without following a link; null with the reason when it cannot be.
MHD_Response* fileResponse(const QString& path, int* failure) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        *failure = errno;
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *failure = ENOENT;
        ::close(fd);
        return nullptr;
    }
    MHD_Response* response = MHD_create_response_from_fd64(std::uint64_t(info.st_size), fd);
    if (!response) {
        *failure = ENOMEM;
        ::close(fd);
    }
    return response;
}

MHD_Response* bufferResponse(const QByteArray& body) {
    return MHD_create_response_from_buffer(
        std::size_t(body.size()), const_cast<char*>(body.constData()), MHD_RESPMEM_MUST_COPY);
}

void addSafetyHeaders(MHD_Response* response) {
    for (const auto& [name, value] : kSafetyHeaders)
        MHD_add_response_header(response, name, value);
}

void addHeaders(MHD_Response* response,
                const std::vector<std::pair<QByteArray, QByteArray>>& headers) {
    for (const auto& [name, value] : headers)
        MHD_add_response_header(response, name.constData(), value.constData());
}

// The answer when a shared picture's file cannot be sent: gone for good (withdrawn since, its
// files deleted), or for now (too many open files) and then not to be kept by the phone.
MHD_Result send(MHD_Connection* connection, const GuestReply& reply);

MHD_Result sendFileFailure(MHD_Connection* connection, int failure) {
    const bool gone = failure == ENOENT;
    return send(connection, GuestReply{gone ? 410 : 503,
                                       "text/plain; charset=utf-8",
                                       gone ? "gone" : "busy",
                                       {},
                                       {{"Cache-Control", "no-store"}}});
}

MHD_Result send(MHD_Connection* connection, const GuestReply& reply) {
    int failure = 0;
    MHD_Response* response =
        reply.file.isEmpty() ? bufferResponse(reply.body) : fileResponse(reply.file, &failure);
    if (!response)
        return failure ? sendFileFailure(connection, failure) : MHD_NO;
    addSafetyHeaders(response);
    if (!reply.contentType.isEmpty())
        MHD_add_response_header(response, "Content-Type", reply.contentType.constData());
    addHeaders(response, reply.headers);
    const MHD_Result queued = MHD_queue_response(connection, unsigned(reply.status), response);
    MHD_destroy_response(response);
    return queued;
}

// Whether the request is a GET or HEAD that announces no body.
bool bodilessRead(MHD_Connection* connection, const char* method) {
    return (std::strcmp(method, "GET") == 0 || std::strcmp(method, "HEAD") == 0) &&
           !MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length") &&
           !MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Transfer-Encoding");
}

MHD_Result answerRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                         const char*, const char*, std::size_t*, void** requestState) {
    // libmicrohttpd calls once the headers are in and again once the request is complete. An
    // answer queued on the first call makes it close the connection, so a GET or HEAD without a
    // body is answered on the second, and the phone keeps its connection for the style sheet
    // and the pictures. Anything else is answered at once and closed, its body never read.
    static char headersSeen;
    if (*requestState == nullptr && bodilessRead(connection, method)) {
        *requestState = &headersSeen;
        return MHD_YES;
    }
    auto& site = *static_cast<GuestSite*>(cls);
    GuestRequest request;
    request.method = method;
    request.path = url;
    request.code = lookup(connection, MHD_GET_ARGUMENT_KIND, "code");
    request.pin = lookup(connection, MHD_GET_ARGUMENT_KIND, "pin");
    request.session = lookup(connection, MHD_COOKIE_KIND, GuestSite::kSessionCookie);
    request.client = clientAddress(connection);
    // Answered at once: nothing a guest sends in a body is ever read or kept.
    return send(connection, site.answer(request));
}

// Decodes %HH like libmicrohttpd but never lets a decoded zero byte cut a path or value short:
// it becomes a character no route or token contains.
std::size_t unescapeWithoutZeros(void*, MHD_Connection*, char* text) {
    const std::size_t length = MHD_http_unescape(text);
    std::replace(text, text + length, '\0', '\x7f');
    return length;
}

// The window comes first: the server's threads step back the first time they serve.
void lowerThreadPriority(void*, MHD_Connection*, void**, MHD_ConnectionNotificationCode) {
    thread_local bool lowered = false;
    if (!lowered) {
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        lowered = true;
    }
}

QString bindError(int error, quint16 port) {
    if (error == EADDRINUSE)
        return QStringLiteral("端口 %1 已被其他程序占用，请换一个端口。").arg(port);
    if (error == EACCES)
        return QStringLiteral("没有权限使用端口 %1（1024 以下的端口需要管理员权限），"
                              "请改用 8080。")
            .arg(port);
    if (error == EADDRNOTAVAIL)
        return QStringLiteral("这台电脑没有所选的网络地址，请重新选择网络。");
    return QStringLiteral("无法在端口 %1 上开启分享：%2")
        .arg(port)
        .arg(QString::fromLocal8Bit(strerror(error)));
}

// The listening socket, made here so a refused port gets its own reason.
int listenOn(const QByteArray& address, quint16 port, QString* error) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    if (inet_pton(AF_INET, address.constData(), &where.sin_addr) != 1) {
        if (error)
            *error = QStringLiteral("网络地址不对：%1").arg(QString::fromLatin1(address));
        return -1;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(fd, 256) != 0) {
        const int failure = errno;
        if (fd >= 0)
            ::close(fd);
        if (error)
            *error = bindError(failure, port);
        return -1;
    }
    return fd;
}

quint16 boundPort(int fd) {
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    return getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) == 0
               ? ntohs(bound.sin_port)
               : 0;
}

} // namespace

GuestServer::GuestServer(GuestSite& site) : site_(site) {}

GuestServer::~GuestServer() {
    stop();
}

bool GuestServer::start(const QByteArray& address, quint16 port, QString* error,
                        const GuestServerLimits& limits) {
    stop();
    const int fd = listenOn(address, port, error);
    if (fd < 0)
        return false;
    port_ = boundPort(fd);
    // libmicrohttpd owns the socket it is given, also on some of its failures: it gets a copy,
    // and this one is always closed here, so no descriptor is ever closed twice.
    const int given = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    daemon_ = given < 0
                  ? nullptr
                  : MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL, 0, nullptr,
                                     nullptr, &answerRequest, &site_, MHD_OPTION_LISTEN_SOCKET,
                                     given, MHD_OPTION_THREAD_POOL_SIZE, limits.threads,
                                     MHD_OPTION_CONNECTION_LIMIT, limits.connections,
                                     MHD_OPTION_PER_IP_CONNECTION_LIMIT,
                                     limits.connectionsPerClient, MHD_OPTION_CONNECTION_TIMEOUT,
                                     limits.idleSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
                                     limits.requestMemory, MHD_OPTION_NOTIFY_CONNECTION,
                                     &lowerThreadPriority, nullptr, MHD_OPTION_UNESCAPE_CALLBACK,
                                     &unescapeWithoutZeros, nullptr, MHD_OPTION_END);
    ::close(fd);
    if (!daemon_) {
        port_ = 0;
        if (error)
            *error = QStringLiteral("无法开启分享服务（libmicrohttpd 没有启动）。");
        return false;
    }
    return true;
}

void GuestServer::stop() {
    if (daemon_)
        MHD_stop_daemon(daemon_); // closes the listening socket too
    daemon_ = nullptr;
    port_ = 0;
}
