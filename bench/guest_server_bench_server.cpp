// The guest server for bench/guest_vs_nginx.sh: `guest_server_bench_server FOLDER` writes the
// booth photo (a 4000 x 3000 JPEG of 2.9 MB) as FOLDER/photo.jpg for nginx, shares the same
// bytes from a share folder in FOLDER/share, serves the guest site on 127.0.0.1 at a free port
// with the booth's limits, and prints "PORT /f/TOKEN" on one line. It serves until its standard
// input closes or it gets SIGTERM.
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "booth_photo.h"
#include "sharing/guest_server.h"
#include "sharing/guest_site.h"
#include "sharing/share_store.h"
#include "stop_waiter.h"

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "guest_server_bench_server: %s\n", qPrintable(message));
    return 1;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    StopWaiter stop; // before Qt or the server start threads
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return fail(QStringLiteral("usage: guest_server_bench_server FOLDER"));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QByteArray photo = boothPhotoJpeg(kBoothPhotoQuality3MB);
    if (!writeFile(folder.filePath(QStringLiteral("photo.jpg")), photo))
        return fail(QStringLiteral("cannot write photo.jpg"));

    ShareStore store(folder.filePath(QStringLiteral("share")));
    QString error;
    const std::optional<SharedItem> shared =
        store.share(photo, SharedKind::Picture, QStringLiteral("bench"), &error);
    if (!shared)
        return fail(error);
    GuestSite site(store, "http://127.0.0.1", QString());
    GuestServer server(site);
    if (!server.start("127.0.0.1", 0, &error))
        return fail(error);
    std::printf("%u /f/%s\n", unsigned(server.port()), shared->token.constData());
    std::fflush(stdout);
    stop.wait();
    return 0;
}
